#pragma once
// Catalogue unit f: its exported lexers and its initialiser.
#include "lexers/internal/registry.h"

namespace tintel::lexers::f {

// Builds and registers the unit's lexers, in the order of their files.
void Init(internal::Registry& registry);

extern const Lexer* Factor;
extern const Lexer* Fish;
extern const Lexer* Forth;
extern const Lexer* Fortran;
extern const Lexer* Fsharp;

// One per source file, called by Init in file order.
void initFactor(internal::Registry& r);
void initFish(internal::Registry& r);
void initForth(internal::Registry& r);
void initFortran(internal::Registry& r);
void initFsharp(internal::Registry& r);

}  // namespace tintel::lexers::f
