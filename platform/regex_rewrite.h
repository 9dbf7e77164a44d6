#pragma once
// Rewrites of a pattern (the system's syntax) into one that the engine
// matches with the same results, the same groups and the same numbering,
// with less backtracking, made on its parsed tree (regex_tree.h). The
// adapter makes them before a pattern is compiled, and the facts before
// they are learnt, so both read the same pattern; a pattern that none
// applies to is given back as it is. regex_rewrite.cpp states, for each,
// the condition under which it is exact.
#include <string>
#include <string_view>

namespace platform::regex {

std::string Rewrite(std::string_view pattern);

// The adapter's reading of the system's syntax (Adapt) without these
// rewrites: what the engine would compile without them, for the tests that
// compare the two.
std::string AdaptAsWritten(std::string_view pattern);

}  // namespace platform::regex
