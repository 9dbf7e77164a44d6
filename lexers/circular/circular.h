#pragma once
// Catalogue unit circular: its exported lexers and its initialiser.
#include <string_view>

#include "lexers/internal/registry.h"

namespace tintel::lexers::circular {

// Builds and registers the unit's lexers, in the order of their files.
void Init(internal::Registry& registry);

// PHP inside HTML: a delegating lexer over the HTML lexer.
extern const Lexer* PHP;

// The content score of the inner PHP lexer: 0.5 when the text holds "<?php".
float phpAnalyser(std::string_view text);

// One per source file, called by Init in file order.
void initPHP(internal::Registry& r);

}  // namespace tintel::lexers::circular
