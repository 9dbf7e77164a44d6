#pragma once
// A memory budget that concurrent work takes its share of before it uses the
// memory: work that does not fit waits its turn, work that could never fit
// is told so at once, and what has been admitted never holds more than the
// budget.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

namespace platform::memory {

class Budget;

// A share of a budget, given back when the lease ends.
class Lease {
 public:
  Lease() = default;
  Lease(Lease&& o) noexcept;
  Lease& operator=(Lease&& o) noexcept;
  ~Lease();

  std::size_t Bytes() const { return bytes_; }
  // Takes `more` bytes if they are free now, ahead of any admission that
  // waits (the work holding this lease finishes sooner); never waits.
  bool Grow(std::size_t more);
  // Gives back `less` bytes (at most what the lease holds).
  void Release(std::size_t less);

 private:
  friend class Budget;
  Lease(Budget* b, std::size_t bytes) : budget_(b), bytes_(bytes) {}
  Budget* budget_ = nullptr;
  std::size_t bytes_ = 0;
};

class Budget {
 public:
  explicit Budget(std::size_t total) : total_(total) {}
  Budget(const Budget&) = delete;
  Budget& operator=(const Budget&) = delete;

  std::size_t Total() const { return total_; }
  std::size_t Used() const;

  // Waits, in the order of arrival, until `bytes` are free and takes them;
  // nothing when they are more than the whole budget.
  std::optional<Lease> Admit(std::size_t bytes);

 private:
  friend class Lease;
  void give(std::size_t bytes);

  const std::size_t total_;
  mutable std::mutex mu_;
  std::condition_variable freed_;
  std::size_t used_ = 0;
  std::uint64_t nextTicket_ = 0, serving_ = 0;
};

// The lease that memory taken on this thread beyond a first estimate is
// charged to, while a LeaseScope is open; null outside one.
Lease* CurrentLease();

class LeaseScope {
 public:
  explicit LeaseScope(Lease* lease);
  ~LeaseScope();
  LeaseScope(const LeaseScope&) = delete;
  LeaseScope& operator=(const LeaseScope&) = delete;

 private:
  Lease* previous_;
};

// What the process may hold: resident memory (the physical memory, or the
// memory.max of its cgroup or of a cgroup above it where smaller) and
// address space (RLIMIT_AS); SIZE_MAX where nothing is set.
struct Limits {
  std::size_t Resident, AddressSpace;
};
Limits ProcessLimits();

// What the process holds now (VmRSS), the address space it has (VmSize) and
// its number of threads, from /proc/self/status; 0 where unknown.
std::size_t ResidentBytes();
std::size_t AddressSpaceBytes();
std::size_t Threads();

}  // namespace platform::memory
