#pragma once
// Large buffers on huge pages. A buffer of many megabytes that is filled at
// once costs one page fault per 4 KiB otherwise, which showed as a third of
// the time of a whole-process highlight of one megabyte.
#include <cstddef>
#include <string>

namespace platform::memory {

inline constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Asks for huge pages under the huge-page-aligned part of [p, p + bytes), if
// any. Advice only: nothing changes where the kernel gives none.
void PreferHugePages(const void* p, std::size_t bytes);

// Reserves room for n units; from a huge page up, with one huge page more
// (address space only, never touched) so that the aligned part covers all n.
template <class String>
void ReserveLarge(String& s, std::size_t n) {
  constexpr std::size_t unit = sizeof(typename String::value_type);
  if (n * unit < kHugePage) {
    s.reserve(n);
    return;
  }
  s.reserve(n + kHugePage / unit);
  PreferHugePages(s.data(), s.capacity() * unit);
}

}  // namespace platform::memory
