#pragma once
// Catalogue unit l: its exported lexers and its initialiser.
#include "lexers/internal/registry.h"

namespace tintel::lexers::l {

// Builds and registers the unit's lexers, in the order of their files.
void Init(internal::Registry& registry);

}  // namespace tintel::lexers::l
