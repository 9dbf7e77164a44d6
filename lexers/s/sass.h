#pragma once
// What SCSS takes over from Sass: the three word lists of "value", its first
// rules, and the states whose rules the two lexers share.
#include <span>
#include <string_view>
#include <vector>

#include "tintel/tintel.h"

namespace tintel::lexers::s {

// Property names and keyword values, the sixteen basic colours, the colour names.
extern const std::span<const std::string_view> sassConstants;
extern const std::span<const std::string_view> sassBasicColours;
extern const std::span<const std::string_view> sassColourNames;

// The rules of Sass's "value" up to its newline rule (SCSS adds its own ends).
std::vector<Rule> sassValueRules();

// Adds "interpolation", "string-double", "string-single", "string-url",
// "pseudo-class", "class", "id" and "for", whose "value" is the lexer's own.
void addSassSharedStates(Rules& rules);

}  // namespace tintel::lexers::s
