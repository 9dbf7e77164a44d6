#pragma once
// A memory budget that concurrent work takes its share of before it uses the
// memory: work that does not fit waits its turn, work that could never fit
// is told so at once, and what has been admitted never holds more than the
// budget.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace platform::memory {

class Budget;

// What a share is for: a small or a large piece of work, or what a
// connection holds while it reads a request.
enum class Kind { Small, Large, Connection };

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
  // Takes over what another lease of the same budget holds.
  void Join(Lease&& other);

 private:
  friend class Budget;
  Lease(Budget* b, std::size_t bytes, Kind kind) : budget_(b), bytes_(bytes), kind_(kind) {}
  Budget* budget_ = nullptr;
  std::size_t bytes_ = 0;
  Kind kind_ = Kind::Small;
};

// Admissions come in two sizes. Small ones (under 1 % of the budget) wait
// only for each other, so a short render is not kept behind large ones: a
// tenth of the budget is theirs, which large admissions never take, and
// while a large one waits the small ones keep to that tenth, so that they
// cannot keep it waiting for ever either. Within each size, first come,
// first served, but for work that holds memory elsewhere while it waits (a
// render whose body its connection holds): it goes on past the first in
// line as soon as it fits, for what it holds may be what the first in line
// waits for, and comes back only once it has gone on. What connections
// hold while they read requests is kept to half of the budget, so that
// clients that only send never leave the work without memory. Connections
// that wait for more while they hold part of a request can hold that half
// between them with none able to go on until one leaves: once those that
// wait hold more than half of it and none of them fits, the one with the
// most of its request still to come is refused, and gives back what it
// holds, until one fits. A waiting admission may be a callback (AdmitLater)
// rather than a thread.
class Budget {
 public:
  explicit Budget(std::size_t total) : total_(total) {}
  Budget(const Budget&) = delete;
  Budget& operator=(const Budget&) = delete;

  std::size_t Total() const { return total_; }
  std::size_t Used() const;
  // Whether an admission of `bytes` is a small one, which has its slice.
  bool Small(std::size_t bytes) const { return kindOf(bytes) == Kind::Small; }
  // Whether an admission of `bytes` could ever be made.
  bool Fits(std::size_t bytes) const { return bytes <= most(kindOf(bytes)); }
  bool Fits(std::size_t bytes, Kind kind) const { return bytes <= most(kind); }
  // The most that shares of a kind may ever hold together.
  std::size_t Most(Kind kind) const { return most(kind); }
  bool Closed() const;

  using Then = std::move_only_function<void(std::optional<Lease>)>;
  // Names an admission that waits, to withdraw it; 0 for one answered at once.
  using Ticket = std::uint64_t;
  // Calls `then` with the lease once `bytes` are free, at once (on this
  // thread) when they are free now, else on the thread that frees them;
  // with nothing when they could never fit or the budget is closed, or when
  // a connection that waits is refused to let others go on. A connection
  // tells what it holds already (`held`, a Connection lease's bytes) and
  // how much of its request is still to come (`rest`, SIZE_MAX when that
  // is not known). Other work tells what it holds elsewhere (`held`, a
  // render's body that its connection holds): such work goes on past those
  // of its size that wait ahead of it, as soon as it fits.
  Ticket AdmitLater(std::size_t bytes, Then then) {
    return AdmitLater(bytes, kindOf(bytes), std::move(then));
  }
  Ticket AdmitLater(std::size_t bytes, Kind kind, Then then, std::size_t held = 0,
                    std::size_t rest = 0);
  // Withdraws an admission that still waits: its `then` is never called but
  // destroyed here, and those behind it may go on. False when it has been
  // answered (its `then` may be running now).
  bool Withdraw(Ticket ticket);
  // The same, waiting on this thread.
  std::optional<Lease> Admit(std::size_t bytes);
  // An admission of `bytes` made now if it can be without waiting (and
  // with none of its size waiting ahead of it); nothing otherwise.
  std::optional<Lease> TryAdmit(std::size_t bytes);
  // A lease of nothing, to grow, for what a connection holds.
  Lease Empty() { return Lease(this, 0, Kind::Connection); }
  // Answers every waiting admission with nothing, and every later one.
  void Close();

 private:
  friend class Lease;
  struct Waiter {
    std::size_t bytes;
    Then then;
    Ticket ticket;
    std::size_t held = 0;  // by the connection that waits
    std::size_t rest = 0;  // of its request, still to come
    bool holds = false;    // work that holds memory elsewhere
  };
  Kind kindOf(std::size_t bytes) const { return bytes < total_ / 100 ? Kind::Small : Kind::Large; }
  std::size_t slice() const { return total_ / 10; }
  // The most that shares of a kind may hold together.
  std::size_t most(Kind kind) const;
  // Whether `bytes` of the given kind may be taken now, waiters aside.
  bool room(std::size_t bytes, Kind kind) const;
  void take(std::size_t bytes, Kind kind);
  // Takes `bytes` when none of the kind waits and they may be taken now.
  bool takeNow(std::size_t bytes, Kind kind);
  void give(std::size_t bytes, Kind kind);
  // Admits the waiters that may go now; their callbacks are run by the
  // caller, outside the lock.
  std::vector<std::pair<Then, Lease>> admitWaiting();
  static void run(std::vector<std::pair<Then, Lease>> admitted);
  // Takes out of the queue the connections that must give way; their
  // callbacks are run by the caller, outside the lock.
  std::vector<Then> giveWay();

  const std::size_t total_;
  mutable std::mutex mu_;
  std::size_t used_ = 0, usedBy_[3] = {};
  // What the connections in the queue hold.
  std::size_t waitingHeld_ = 0;
  std::deque<Waiter> waiting_[3];
  Ticket lastTicket_ = 0;
  // Given back since the allocator was last told (memory::Freed).
  std::size_t freed_ = 0;
  bool closed_ = false;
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

// The budget of a service that is about to serve, from the limits less what
// it holds now: three quarters of the resident memory it may still take
// and, where the address space is limited, half of what is left of that
// once `threads` more threads have their stacks and every thread
// `perThread` bytes more.
std::size_t ServiceBudget(std::size_t threads, std::size_t perThread);

}  // namespace platform::memory
