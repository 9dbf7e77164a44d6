#pragma once
// Rewrites of a pattern (the system's syntax) into one that the engine
// matches with the same results, the same groups and the same numbering,
// with less backtracking, made on its parsed tree (tree.h). The
// adapter makes them before a pattern is compiled, and the facts before
// they are learnt, so both read the same pattern; a pattern that none
// applies to is given back as it is. rewrite.cpp states, for each,
// the condition under which it is exact.
#include <string>
#include <string_view>

#include "platform/regex/tree.h"

namespace platform::regex {

// The pattern rewritten, with its tree; one that none applies to, or whose
// tree cannot be read, is given back as it is. Read for writing, the tree
// is one only the adapter may read (Reading).
ParsedPattern Rewritten(std::string_view pattern, const ItemProbe& probe,
                        Reading reading = Reading::kWhole);
// The same as text.
std::string Rewrite(std::string_view pattern, const ItemProbe& probe);

}  // namespace platform::regex
