#pragma once
// Catalogue unit b: its exported lexers and its initialiser.
#include "lexers/internal/registry.h"

namespace tintel::lexers::b {

// Builds and registers the unit's lexers, in the order of their files.
void Init(internal::Registry& registry);

extern const Lexer* Bash;
extern const Lexer* Batchfile;

// One per source file, called by Init in file order.
void initBash(internal::Registry& r);
void initBatch(internal::Registry& r);

}  // namespace tintel::lexers::b
