#pragma once
// Catalogue unit p: its exported lexers and its initialiser.
#include "lexers/internal/registry.h"

namespace tintel::lexers::p {

// Builds and registers the unit's lexers, in the order of their files.
void Init(internal::Registry& registry);

extern const Lexer* Pacmanconf;
extern const Lexer* Perl;
extern const Lexer* Python;

// One per source file, called by Init in file order.
void initPacman(internal::Registry& r);
void initPerl(internal::Registry& r);
void initPython(internal::Registry& r);

}  // namespace tintel::lexers::p
