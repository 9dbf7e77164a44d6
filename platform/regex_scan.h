#pragma once
// Whether one step of the engine's match limit may cost more than a bounded
// amount of work, read from a pattern's parsed tree (regex_tree.h). Only a
// pattern whose steps may scan far, given a deadline, runs its first try on
// a small step limit and its long tries on the form that looks at the
// deadline (regex.h, Deadline); for every other pattern the step limit
// bounds the time of a try. regex_scan.cpp tells why each case it lets
// through is bounded.
#include <string_view>

namespace platform::regex {

struct Tree;

bool MayScanPerStep(const Tree& tree);
// The same for a pattern of the system's syntax, or of the engine's as
// Adapt writes it (which the tree reads alike); true where the tree cannot
// read it.
bool MayScanPerStep(std::string_view pattern);

}  // namespace platform::regex
