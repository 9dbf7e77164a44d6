#pragma once
// The registry's public front. Its first use initialises every catalogue
// unit in order; afterwards everything here is read-only and thread-safe.
#include <string_view>

#include "lexers/internal/registry.h"

namespace tintel::lexers {

// Builds and registers every catalogue lexer (once; later calls do nothing).
void Init();

const internal::Registry& Registry();
// The unregistered plain-text lexer "fallback".
const Lexer* Fallback();
const Lexer* Get(std::string_view name);
const Lexer* Analyse(std::string_view text);

}  // namespace tintel::lexers
