#include "platform/budget.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <limits>
#include <string>

#include "platform/memory.h"

namespace platform::memory {

Lease::Lease(Lease&& o) noexcept : budget_(o.budget_), bytes_(o.bytes_), kind_(o.kind_) {
  o.budget_ = nullptr;
  o.bytes_ = 0;
}

Lease& Lease::operator=(Lease&& o) noexcept {
  if (this != &o) {
    Release(bytes_);
    budget_ = o.budget_;
    bytes_ = o.bytes_;
    kind_ = o.kind_;
    o.budget_ = nullptr;
    o.bytes_ = 0;
  }
  return *this;
}

Lease::~Lease() { Release(bytes_); }

bool Lease::Grow(std::size_t more) {
  if (!budget_) return true;
  std::lock_guard lock(budget_->mu_);
  if (!budget_->room(more, kind_)) return false;
  budget_->take(more, kind_);
  bytes_ += more;
  return true;
}

void Lease::Release(std::size_t less) {
  less = std::min(less, bytes_);
  if (!budget_ || less == 0) return;
  bytes_ -= less;
  budget_->give(less, kind_);
}

void Lease::Join(Lease&& other) {
  if (!other.budget_) return;
  if (!budget_) {
    *this = std::move(other);
    return;
  }
  {
    // What the other held now counts as this lease's kind.
    std::lock_guard lock(budget_->mu_);
    budget_->usedBy_[static_cast<int>(other.kind_)] -= other.bytes_;
    budget_->usedBy_[static_cast<int>(kind_)] += other.bytes_;
    bytes_ += other.bytes_;
  }
  other.budget_ = nullptr;
  other.bytes_ = 0;
}

std::size_t Budget::Used() const {
  std::lock_guard lock(mu_);
  return used_;
}

std::size_t Budget::most(Kind kind) const {
  switch (kind) {
    case Kind::Small:
      return total_;
    case Kind::Large:
      return total_ - slice();
    case Kind::Connection:
      return total_ / 2;
  }
  return 0;
}

bool Budget::room(std::size_t bytes, Kind kind) const {
  const std::size_t held = usedBy_[static_cast<int>(kind)];
  if (bytes > total_ - used_ || bytes > most(kind) - std::min(most(kind), held)) return false;
  // While a large admission waits, small ones keep to their slice.
  return kind == Kind::Large || waiting_[static_cast<int>(Kind::Large)].empty() ||
         kind == Kind::Connection || bytes <= slice() - std::min(slice(), held);
}

void Budget::take(std::size_t bytes, Kind kind) {
  used_ += bytes;
  usedBy_[static_cast<int>(kind)] += bytes;
}

bool Budget::Closed() const {
  std::lock_guard lock(mu_);
  return closed_;
}

Budget::Ticket Budget::AdmitLater(std::size_t bytes, Kind kind, Then then, std::size_t held,
                                  std::size_t rest) {
  std::unique_lock lock(mu_);
  if (closed_ || bytes > most(kind)) {
    lock.unlock();
    then(std::nullopt);
    return 0;
  }
  auto& queue = waiting_[static_cast<int>(kind)];
  // Work that holds memory elsewhere goes on past those that wait for it.
  const bool holds = kind != Kind::Connection && held > 0;
  if (holds && room(bytes, kind) ? (take(bytes, kind), true) : takeNow(bytes, kind)) {
    lock.unlock();
    then(Lease(this, bytes, kind));
    return 0;
  }
  const Ticket ticket = ++lastTicket_;
  if (kind != Kind::Connection) held = 0;
  queue.push_back({bytes, std::move(then), ticket, held, rest, holds});
  waitingHeld_ += held;
  std::vector<Then> refused = giveWay();
  lock.unlock();
  for (auto& t : refused) t(std::nullopt);
  return ticket;
}

bool Budget::takeNow(std::size_t bytes, Kind kind) {
  if (!waiting_[static_cast<int>(kind)].empty() || !room(bytes, kind)) return false;
  take(bytes, kind);
  return true;
}

std::optional<Lease> Budget::TryAdmit(std::size_t bytes) {
  const Kind kind = kindOf(bytes);
  std::lock_guard lock(mu_);
  if (closed_ || !takeNow(bytes, kind)) return std::nullopt;
  return Lease(this, bytes, kind);
}

std::vector<Budget::Then> Budget::giveWay() {
  std::vector<Then> refused;
  auto& queue = waiting_[static_cast<int>(Kind::Connection)];
  const std::size_t share = most(Kind::Connection);
  std::size_t leaving = 0;  // held by those refused here, about to come back
  // Connections that read may hold what comes back or lets them end, or
  // may sit idle on it; but once those that wait hold more than half of
  // what connections may hold and none of them fits, the others cannot
  // make room for them.
  while (2 * waitingHeld_ > share) {
    const std::size_t free =
        share - std::min(share, usedBy_[static_cast<int>(Kind::Connection)] - leaving);
    if (std::any_of(queue.begin(), queue.end(), [&](const Waiter& w) { return w.bytes <= free; }))
      break;
    // Of those that hold something, the one furthest from having its
    // request whole: a short request that waits among large ones, or a
    // large one nearly in, is not the one refused.
    auto furthest = queue.end();
    for (auto w = queue.begin(); w != queue.end(); ++w)
      if (w->held > 0 && (furthest == queue.end() || w->rest > furthest->rest)) furthest = w;
    if (furthest == queue.end()) break;
    leaving += furthest->held;
    waitingHeld_ -= furthest->held;
    refused.push_back(std::move(furthest->then));
    queue.erase(furthest);
  }
  return refused;
}

bool Budget::Withdraw(Ticket ticket) {
  if (ticket == 0) return false;
  Then withdrawn;
  std::vector<std::pair<Then, Lease>> admitted;
  {
    std::lock_guard lock(mu_);
    for (auto& queue : waiting_) {
      auto it = std::find_if(queue.begin(), queue.end(),
                             [&](const Waiter& w) { return w.ticket == ticket; });
      if (it == queue.end()) continue;
      withdrawn = std::move(it->then);
      waitingHeld_ -= it->held;
      queue.erase(it);
      // One that waited ahead may have held others back (a large one keeps
      // small ones to their slice, the first waiter its kind's turn).
      admitted = admitWaiting();
      break;
    }
  }
  if (!withdrawn) return false;
  // What the callback holds is let go of outside the lock: it may hold a
  // lease of this budget.
  withdrawn = nullptr;
  run(std::move(admitted));
  return true;
}

std::optional<Lease> Budget::Admit(std::size_t bytes) {
  std::mutex mu;
  std::condition_variable done;
  std::optional<std::optional<Lease>> got;
  AdmitLater(bytes, [&](std::optional<Lease> l) {
    std::lock_guard lock(mu);
    got = std::move(l);
    done.notify_one();
  });
  std::unique_lock lock(mu);
  done.wait(lock, [&] { return got.has_value(); });
  return std::move(*got);
}

void Budget::Close() {
  std::vector<Waiter> waiting;
  {
    std::lock_guard lock(mu_);
    closed_ = true;
    waitingHeld_ = 0;
    for (auto& queue : waiting_) {
      for (auto& w : queue) waiting.push_back(std::move(w));
      queue.clear();
    }
  }
  for (auto& w : waiting) w.then(std::nullopt);
}

std::vector<std::pair<Budget::Then, Lease>> Budget::admitWaiting() {
  std::vector<std::pair<Then, Lease>> admitted;
  for (bool progress = true; progress;) {
    progress = false;
    for (Kind kind : {Kind::Small, Kind::Large, Kind::Connection}) {
      auto& queue = waiting_[static_cast<int>(kind)];
      // Connections take turns among those that fit: one that needs little
      // goes on past one that needs much. Other work waits its turn, but
      // for work that holds memory elsewhere, which may go on past the
      // first that does not fit: what it holds comes back only once it has.
      auto next = queue.begin();
      while (next != queue.end() && !room(next->bytes, kind) &&
             (kind == Kind::Connection || next == queue.begin() || !next->holds))
        ++next;
      if (next == queue.end() || !room(next->bytes, kind)) continue;
      Waiter w = std::move(*next);
      queue.erase(next);
      waitingHeld_ -= w.held;
      take(w.bytes, kind);
      admitted.emplace_back(std::move(w.then), Lease(this, w.bytes, kind));
      progress = true;
    }
  }
  return admitted;
}

void Budget::run(std::vector<std::pair<Then, Lease>> admitted) {
  for (auto& [then, lease] : admitted) then(std::move(lease));
}

void Budget::give(std::size_t bytes, Kind kind) {
  // Less than this given back is not worth a look at the allocator's heaps.
  constexpr std::size_t kWorthTrimming = std::size_t{1} << 20;
  std::vector<std::pair<Then, Lease>> admitted;
  bool trim = false;
  {
    std::lock_guard lock(mu_);
    used_ -= bytes;
    usedBy_[static_cast<int>(kind)] -= bytes;
    freed_ += bytes;
    if (freed_ >= kWorthTrimming) {
      freed_ = 0;
      trim = true;
    }
    admitted = admitWaiting();
  }
  run(std::move(admitted));
  // Whatever gave it back (a reply sent, a connection closed), the memory
  // goes back to the system once the process rests, as after a render.
  if (trim) Freed();
}

namespace {

thread_local Lease* current = nullptr;

constexpr std::size_t kUnlimited = std::numeric_limits<std::size_t>::max();

// A cgroup's memory.max: a number of bytes, or "max".
std::size_t readLimit(const std::string& path) {
  std::ifstream in(path);
  std::string v;
  if (!(in >> v) || v == "max") return kUnlimited;
  try {
    return std::stoull(v);
  } catch (...) {
    return kUnlimited;
  }
}

std::size_t cgroupLimit() {
  std::ifstream in("/proc/self/cgroup");
  std::string line, path;
  while (std::getline(in, line))
    if (line.starts_with("0::")) path = line.substr(3);
  if (path.empty()) return kUnlimited;
  // A limit anywhere above the process's own cgroup holds as well.
  std::size_t limit = kUnlimited;
  for (;;) {
    limit = std::min(limit, readLimit("/sys/fs/cgroup" + path + "/memory.max"));
    if (path.empty() || path == "/") break;
    path = path.substr(0, path.rfind('/'));
  }
  return limit;
}

std::size_t statusField(const char* name) {
  std::ifstream in("/proc/self/status");
  std::string key;
  std::size_t value = 0;
  while (in >> key) {
    if (key == name) return in >> value ? value : 0;
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  }
  return 0;
}

}  // namespace

Lease* CurrentLease() { return current; }

LeaseScope::LeaseScope(Lease* lease) : previous_(current) { current = lease; }
LeaseScope::~LeaseScope() { current = previous_; }

Limits ProcessLimits() {
  const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
  Limits l{kUnlimited, kUnlimited};
  if (pages > 0 && pageSize > 0) l.Resident = std::size_t(pages) * std::size_t(pageSize);
  l.Resident = std::min(l.Resident, cgroupLimit());
  rlimit as{};
  if (getrlimit(RLIMIT_AS, &as) == 0 && as.rlim_cur != RLIM_INFINITY) l.AddressSpace = as.rlim_cur;
  return l;
}

std::size_t ResidentBytes() { return statusField("VmRSS:") * 1024; }
std::size_t AddressSpaceBytes() { return statusField("VmSize:") * 1024; }
std::size_t Threads() { return statusField("Threads:"); }

std::size_t ServiceBudget(std::size_t threads, std::size_t perThread) {
  // What a new thread maps for its stack, by default.
  constexpr std::size_t kStack = std::size_t{8} << 20;
  const Limits limits = ProcessLimits();
  auto left = [](std::size_t limit, std::size_t used) { return limit > used ? limit - used : 0; };
  const std::size_t stacks = threads * kStack + (Threads() + threads) * perThread;
  return std::min(left(limits.Resident, ResidentBytes()) / 4 * 3,
                  left(limits.AddressSpace, AddressSpaceBytes() + stacks) / 2);
}

}  // namespace platform::memory
