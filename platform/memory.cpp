#include "platform/memory.h"

#include <malloc.h>
#include <sys/mman.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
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

void TrimNow() { malloc_trim(0); }

namespace {

// Waits for the busy count to fall to zero and stay there for kIdleTrim,
// then trims once; again after the next busy spell.
struct Trimmer {
  std::mutex mu;
  std::condition_variable changed;
  int busy = 0;
  bool freed = false;      // busy work ended since the last trim
  std::uint64_t ends = 0;  // busy spells ended, to tell a new one from a spurious wake

  [[noreturn]] void run() {
    std::unique_lock lock(mu);
    for (;;) {
      changed.wait(lock, [&] { return freed && busy == 0; });
      const std::uint64_t seen = ends;
      if (changed.wait_for(lock, kIdleTrim, [&] { return busy > 0 || ends != seen; })) continue;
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

}  // namespace

void StartTrimming() { trimmer(); }

Busy::Busy() {
  Trimmer& t = trimmer();
  std::lock_guard lock(t.mu);
  ++t.busy;
}

Busy::~Busy() {
  Trimmer& t = trimmer();
  {
    std::lock_guard lock(t.mu);
    --t.busy;
    t.freed = true;
    ++t.ends;
  }
  t.changed.notify_one();
}

}  // namespace platform::memory
