#pragma once
// Catalogue unit q: its exported lexers and its initialiser.
#include "lexers/internal/registry.h"

namespace tintel::lexers::q {

// Builds and registers the unit's lexers, in the order of their files.
void Init(internal::Registry& registry);

extern const Lexer* Qbasic;

// One per source file, called by Init in file order.
void initQbasic(internal::Registry& r);

}  // namespace tintel::lexers::q
