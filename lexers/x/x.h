#pragma once
// Catalogue unit x: its exported lexers and its initialiser.
#include "lexers/internal/registry.h"

namespace tintel::lexers::x {

// Builds and registers the unit's lexers, in the order of their files.
void Init(internal::Registry& registry);

extern const Lexer* XML;
extern const Lexer* Xorg;

// One per source file, called by Init in file order.
void initXML(internal::Registry& r);
void initXorg(internal::Registry& r);

}  // namespace tintel::lexers::x
