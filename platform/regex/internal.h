#pragma once
// What the facts' reader and the outlook share, and no one else.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace platform::regex::internal {

// The most groups a keyed body's opener may hold, and the most code points
// a call keeps of their texts (beyond the text's own length).
constexpr uint32_t kKeyGroups = 16;
constexpr std::size_t kKeptKeys = 4096;

#ifdef TINTEL_CHECK_INVARIANTS
constexpr bool kCheckInvariants = true;
#else
constexpr bool kCheckInvariants = false;
#endif

inline void invariant(bool holds, const char* what) {
  if (kCheckInvariants && !holds) {
    std::fprintf(stderr, "regex facts invariant broken: %s\n", what);
    std::abort();
  }
}

}  // namespace platform::regex::internal
