#include "platform/memory.h"

#include <malloc.h>
#include <sys/mman.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <new>
#include <thread>

namespace platform::memory {

void PreferHugePages(const void* p, std::size_t bytes) {
  constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
  const auto begin = reinterpret_cast<std::uintptr_t>(p);
  const std::uintptr_t from = (begin + kHuge - 1) & ~(kHuge - 1);
  const std::uintptr_t to = (begin + bytes) & ~(kHuge - 1);
  if (to <= from) return;
  (void)madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

namespace {
std::size_t wholeHugePages(std::size_t bytes) { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }
}  // namespace

void* AllocateHuge(std::size_t bytes) {
  // Whole huge pages, as the last one is zeroed whole once touched anyway.
  // Mapped with a huge page to spare and trimmed to the aligned part, so
  // that no more address space is held than ReservedFor says.
  const std::size_t size = wholeHugePages(bytes);
  if (size < bytes || size + kHugePage < size) throw std::bad_alloc();
  void* got =
      mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (got == MAP_FAILED) throw std::bad_alloc();
  const auto begin = reinterpret_cast<std::uintptr_t>(got);
  const std::uintptr_t aligned = (begin + kHugePage - 1) & ~std::uintptr_t{kHugePage - 1};
  if (aligned > begin) munmap(got, aligned - begin);
  if (const std::size_t after = begin + kHugePage - aligned; after > 0)
    munmap(reinterpret_cast<void*>(aligned + size), after);
  void* p = reinterpret_cast<void*>(aligned);
  PreferHugePages(p, size);
  return p;
}

void FreeHuge(void* p, std::size_t bytes) noexcept { munmap(p, wholeHugePages(bytes)); }

void TrimNow() { malloc_trim(0); }

namespace {

// Waits for memory to be freed, then for work to have rested for kIdleTrim,
// then trims once. Only a trimmer with nothing to do is woken: while it
// waits out a rest it sleeps to the end of the rest as last seen and looks
// again, so work that ends many times a second costs no wake-up each time.
struct Trimmer {
  using Clock = std::chrono::steady_clock;
  std::mutex mu;
  std::condition_variable changed;
  int busy = 0;
  bool freed = false;      // busy work ended, or memory was freed, since the last trim
  bool idle = false;       // the trimmer waits for that, and is woken for it
  Clock::time_point last;  // when work last ended or memory was last freed

  [[noreturn]] void run() {
    std::unique_lock lock(mu);
    for (;;) {
      idle = true;
      changed.wait(lock, [&] { return freed; });
      idle = false;
      for (auto now = Clock::now(); busy > 0 || now < last + kIdleTrim; now = Clock::now())
        changed.wait_until(lock, busy > 0 ? now + kIdleTrim : last + kIdleTrim);
      freed = false;
      lock.unlock();
      malloc_trim(0);
      lock.lock();
    }
  }
};

Trimmer& trimmer() {
  // Never destroyed: its thread runs until the process ends.
  static Trimmer* t = [] {
    auto* made = new Trimmer;
    std::thread([made] { made->run(); }).detach();
    return made;
  }();
  return *t;
}

// A busy spell ended, or memory was freed outside one.
void rested(int busyEnded) {
  Trimmer& t = trimmer();
  bool wake = false;
  {
    std::lock_guard lock(t.mu);
    t.busy -= busyEnded;
    t.freed = true;
    t.last = Trimmer::Clock::now();
    wake = t.idle;
    t.idle = false;
  }
  if (wake) t.changed.notify_one();
}

}  // namespace

void StartTrimming() { trimmer(); }

Busy::Busy() {
  Trimmer& t = trimmer();
  std::lock_guard lock(t.mu);
  ++t.busy;
}

Busy::~Busy() { rested(1); }

void Freed() { rested(0); }

}  // namespace platform::memory
