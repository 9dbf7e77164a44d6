#pragma once
// Rewrites of a pattern (the system's syntax) into one that the engine
// matches with the same results, the same groups and the same numbering,
// with less backtracking, made on its parsed tree (regex/tree.h). The
// adapter makes them before a pattern is compiled, and the facts before
// they are learnt, so both read the same pattern; a pattern that none
// applies to is given back as it is. regex/rewrite.cpp states, for each,
// the condition under which it is exact.
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "platform/regex/tree.h"

namespace platform::regex {

// The pattern rewritten, with its tree; one that none applies to, or whose
// tree cannot be read, is given back as it is.
ParsedPattern Rewritten(std::string_view pattern);
// The same as text.
std::string Rewrite(std::string_view pattern);

// The PCRE2 form of a pattern already rewritten (Adapt without the parse).
std::expected<std::string, std::string> Adapt(const ParsedPattern& rewritten);
// The same, read (its tree known), with a callout before each of `looks`:
// the form of a pattern that looks at its deadline where its steps may scan
// far (regex/scan.h).
std::string AdaptWithLooks(const ParsedPattern& rewritten, const std::vector<const Node*>& looks);
// The adapter's reading of the system's syntax (Adapt) without these
// rewrites: what the engine would compile without them, for the tests that
// compare the two.
std::expected<std::string, std::string> AdaptAsWritten(std::string_view pattern);

}  // namespace platform::regex
