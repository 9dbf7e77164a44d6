#pragma once
// The engine's (PCRE2's) form of a pattern, written from its tree once the
// rewrites are made (adapt.cpp lists what differs between the two syntaxes).
#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "platform/regex/tree.h"

namespace platform::regex {

// How the memo points of a pattern (tree.h, MemoPoints) are written: not at
// all, as callouts where a state begins and where every way on from it has
// failed, or with those last able to hold the look-ahead too. A remembering
// pattern is matched with its callouts set, whether it learns or not.
enum class Remember : uint8_t { kNo, kFailures, kFailuresAndHolds };
// The numbers of those callouts: the look-ahead's success, then three for
// each point, the loops in the order of MemoPoints::loops and then the
// lines: where a state is entered, where every way on from it has failed,
// and, for a body known by its closers, where a state found known as it was
// entered holds if it held; for a line, where its guard stood. A
// deadline's are 0 and 255.
inline constexpr uint32_t kHeldCallout = 1;
inline constexpr uint32_t MemoCallout(std::size_t point, uint32_t which) {
  return 2 + 3 * static_cast<uint32_t>(point) + which;
}
enum MemoCalloutKind : uint32_t { kEnterCallout, kLeaveCallout, kOnCallout };

// The PCRE2 form of a pattern; for one whose tree could not be read, the
// error "syntax not supported at offset N", N where reading stopped.
std::expected<std::string, std::string> Adapt(const ParsedPattern& rewritten,
                                              Remember remember = Remember::kNo);
// The same for a read pattern, with a callout before each of `looks`: the
// form of a pattern that looks at its deadline where its steps may scan
// far (scan.h). `memo`: the points of the pattern it was parsed again from.
std::string AdaptWithLooks(const ParsedPattern& rewritten, const std::vector<const Node*>& looks,
                           const MemoPoints& memo = {}, Remember remember = Remember::kNo);

}  // namespace platform::regex
