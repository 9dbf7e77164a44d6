#pragma once
// Catalogue unit y: its exported lexers and its initialiser.
#include "lexers/internal/registry.h"

namespace tintel::lexers::y {

// Builds and registers the unit's lexers, in the order of their files.
void Init(internal::Registry& registry);

extern const Lexer* YAML;

// One per source file, called by Init in file order.
void initYAML(internal::Registry& r);

}  // namespace tintel::lexers::y
