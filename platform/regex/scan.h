#pragma once
// Whether one step of the engine's match limit may cost more than a bounded
// amount of work, read from a pattern's parsed tree (tree.h). Only a
// pattern whose steps may scan far, given a deadline, runs its first try on
// a small step limit and its long tries on the form that looks at the
// deadline (pattern.h, Deadline); for every other pattern the step limit
// bounds the time of a try. scan.cpp tells why each case it lets
// through is bounded.
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform::regex {

struct Tree;
struct Node;
class ItemProbe;

bool MayScanPerStep(const Tree& tree);

// Where a pattern's steps may scan far: the nodes that may (a scanner read
// again after something restless, a back-reference), or, for a recursion,
// a verb and the like, anywhere. A look at the deadline just before each of
// those nodes bounds the work between two looks as the step limit bounds a
// plain try's: every other step costs a bounded amount, and each scan
// follows a look.
struct ScanReading {
  bool scans = false;
  bool everywhere = false;
  std::vector<const Node*> points;  // when not everywhere
};
ScanReading ReadScans(const Tree& tree);
// The points of a tree parsed again from the same text, by where they
// begin: a pattern keeps those offsets rather than its tree, for the form
// that looks at its deadline, which few patterns ever need.
std::vector<const Node*> NodesAt(const Tree& tree, const std::vector<uint32_t>& begins);
// The same for a pattern of the system's syntax, or of the engine's as
// Adapt writes it (which the tree reads alike); true where the tree cannot
// read it.
bool MayScanPerStep(std::string_view pattern, const ItemProbe& probe);

}  // namespace platform::regex
