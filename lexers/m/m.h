#pragma once
// Catalogue unit m: its exported lexers and its initialiser.
#include "lexers/internal/registry.h"

namespace tintel::lexers::m {

// Builds and registers the unit's lexers, in the order of their files.
void Init(internal::Registry& registry);

extern const Lexer* Makefile;
extern const Lexer* Mako;
extern const Lexer* Markdown;
extern const Lexer* Mason;
extern const Lexer* Mathematica;
extern const Lexer* Matlab;
extern const Lexer* MZN;
extern const Lexer* Modula2;
extern const Lexer* MonkeyC;
extern const Lexer* MorrowindScript;
extern const Lexer* Myghty;
extern const Lexer* MySQL;

// One per source file, called by Init in file order.
void initMake(internal::Registry& r);
void initMako(internal::Registry& r);
void initMarkdown(internal::Registry& r);
void initMason(internal::Registry& r);
void initMathematica(internal::Registry& r);
void initMatlab(internal::Registry& r);
void initMinizinc(internal::Registry& r);
void initModula2(internal::Registry& r);
void initMonkeyc(internal::Registry& r);
void initMwscript(internal::Registry& r);
void initMyghty(internal::Registry& r);
void initMysql(internal::Registry& r);

}  // namespace tintel::lexers::m
