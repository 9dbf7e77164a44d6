#pragma once
// The engine's (PCRE2's) form of a pattern, written from its tree once the
// rewrites are made (adapt.cpp lists what differs between the two syntaxes).
#include <expected>
#include <string>
#include <vector>

#include "platform/regex/tree.h"

namespace platform::regex {

// The PCRE2 form of a pattern; for one whose tree could not be read, the
// error "syntax not supported at offset N", N where reading stopped.
std::expected<std::string, std::string> Adapt(const ParsedPattern& rewritten);
// The same for a read pattern, with a callout before each of `looks`: the
// form of a pattern that looks at its deadline where its steps may scan
// far (scan.h).
std::string AdaptWithLooks(const ParsedPattern& rewritten, const std::vector<const Node*>& looks);

}  // namespace platform::regex
