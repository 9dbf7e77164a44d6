#pragma once
// Catalogue unit c: its exported lexers and its initialiser.
#include "lexers/internal/registry.h"

namespace tintel::lexers::c {

// Builds and registers the unit's lexers, in the order of their files.
void Init(internal::Registry& registry);

extern const Lexer* C;
extern const Lexer* CSS;
extern const Lexer* CPP;

// One per source file, called by Init in file order.
void initC(internal::Registry& r);
void initCSS(internal::Registry& r);
void initCPP(internal::Registry& r);

}  // namespace tintel::lexers::c
