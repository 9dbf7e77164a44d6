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

// One per source file, called by Init in file order.
void initMake(internal::Registry& r);
void initMako(internal::Registry& r);
void initMarkdown(internal::Registry& r);
void initMason(internal::Registry& r);

}  // namespace tintel::lexers::m
