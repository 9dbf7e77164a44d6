#pragma once
// Catalogue unit r: its exported lexers and its initialiser.
#include "lexers/internal/registry.h"

namespace tintel::lexers::r {

// Builds and registers the unit's lexers, in the order of their files.
void Init(internal::Registry& registry);

}  // namespace tintel::lexers::r
