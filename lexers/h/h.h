#pragma once
// Catalogue unit h: its exported lexers and its initialiser.
#include "lexers/internal/registry.h"

namespace tintel::lexers::h {

// Builds and registers the unit's lexers, in the order of their files.
void Init(internal::Registry& registry);

}  // namespace tintel::lexers::h
