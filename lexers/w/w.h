#pragma once
// Catalogue unit w: its exported lexers and its initialiser.
#include "lexers/internal/registry.h"

namespace tintel::lexers::w {

// Builds and registers the unit's lexers, in the order of their files.
void Init(internal::Registry& registry);

extern const Lexer* WDTE;

// One per source file, called by Init in file order.
void initWDTE(internal::Registry& r);

}  // namespace tintel::lexers::w
