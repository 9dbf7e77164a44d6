#pragma once
// Large buffers on huge pages. A buffer of many megabytes that is filled at
// once costs one page fault per 4 KiB otherwise, which showed as a third of
// the time of a whole-process highlight of one megabyte.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace platform::memory {

inline constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Asks for huge pages under the huge-page-aligned part of [p, p + bytes), if
// any. Advice only: nothing changes where the kernel gives none.
void PreferHugePages(const void* p, std::size_t bytes);

// Gives the free memory of the heaps back to the system now, rather than
// once work has rested (Busy).
void TrimNow();

// The bytes ReserveLarge takes for a buffer of `bytes`.
constexpr std::size_t ReservedFor(std::size_t bytes) {
  return bytes < kHugePage ? bytes : bytes + kHugePage;
}

// Reserves room for n units; from a huge page up, with one huge page more
// (address space only, never touched) so that the aligned part covers all n.
template <class String>
void ReserveLarge(String& s, std::size_t n) {
  constexpr std::size_t unit = sizeof(typename String::value_type);
  s.reserve((ReservedFor(n * unit) + unit - 1) / unit);
  if (n * unit >= kHugePage) PreferHugePages(s.data(), s.capacity() * unit);
}

// Memory from a huge page up, aligned to huge pages and asking for them
// over all of itself; given back by FreeHuge with the same size.
void* AllocateHuge(std::size_t bytes);
void FreeHuge(void* p, std::size_t bytes) noexcept;

// For a buffer of many megabytes that is filled from its start, as a text's
// code points are: ReserveLarge can only ask for huge pages from the first
// boundary inside a buffer, and the part before it, up to 2 MiB, then costs
// a fault per 4 KiB. Aligned, the buffer takes a fault per huge page. What it
// holds stays within ReservedFor its size.
template <class T>
struct HugePageAllocator {
  using value_type = T;
  HugePageAllocator() = default;
  template <class U>
  HugePageAllocator(const HugePageAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    if (n * sizeof(T) < kHugePage) return std::allocator<T>{}.allocate(n);
    return static_cast<T*>(AllocateHuge(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (n * sizeof(T) < kHugePage) return std::allocator<T>{}.deallocate(p, n);
    FreeHuge(p, n * sizeof(T));
  }
  friend bool operator==(const HugePageAllocator&, const HugePageAllocator&) { return true; }
};

// Work that frees large buffers marks itself busy while it runs. Once none
// has run for a moment (kIdleTrim), what the allocator holds free goes back
// to the system, so a process at rest keeps no more than it needs, while a
// burst of such work reuses the freed buffers instead of mapping and zeroing
// new ones each time.
inline constexpr auto kIdleTrim = std::chrono::milliseconds(500);

// Starts the thread that gives free memory back, which Busy would start at
// its first use; a service starts it before it serves, so that no request
// depends on a thread being made.
void StartTrimming();

class Busy {
 public:
  Busy();
  ~Busy();
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;
};

// Memory was freed outside a busy spell (a reply's tokens once it has been
// sent, a connection's buffers): it goes back once work has rested for
// kIdleTrim, as after a busy spell.
void Freed();

}  // namespace platform::memory
