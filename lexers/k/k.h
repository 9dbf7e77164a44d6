#pragma once
// Catalogue unit k: its exported lexers and its initialiser.
#include <string>

#include "lexers/internal/registry.h"

namespace tintel::lexers::k {

// Builds and registers the unit's lexers, in the order of their files.
void Init(internal::Registry& registry);

extern const Lexer* Kotlin;

// One per source file, called by Init in file order.
void initKotlin(internal::Registry& r);

// The identifier classes that Kotlin's name rules splice in: the start class,
// "][", the part class, "]*|`@?[", the start class, "][", the part class. Not
// a pattern by itself: it opens and ends inside bracket expressions. Built on
// first use.
const std::string& kotlinIdentifier();

}  // namespace tintel::lexers::k
