#include "platform/budget.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <limits>
#include <string>

namespace platform::memory {

Lease::Lease(Lease&& o) noexcept : budget_(o.budget_), bytes_(o.bytes_), small_(o.small_) {
  o.budget_ = nullptr;
  o.bytes_ = 0;
}

Lease& Lease::operator=(Lease&& o) noexcept {
  if (this != &o) {
    Release(bytes_);
    budget_ = o.budget_;
    bytes_ = o.bytes_;
    small_ = o.small_;
    o.budget_ = nullptr;
    o.bytes_ = 0;
  }
  return *this;
}

Lease::~Lease() { Release(bytes_); }

bool Lease::Grow(std::size_t more) {
  if (!budget_) return true;
  std::lock_guard lock(budget_->mu_);
  if (!budget_->room(more, small_)) return false;
  budget_->take(more, small_);
  bytes_ += more;
  return true;
}

void Lease::Release(std::size_t less) {
  less = std::min(less, bytes_);
  if (!budget_ || less == 0) return;
  bytes_ -= less;
  budget_->give(less, small_);
}

void Lease::Join(Lease&& other) {
  if (!other.budget_) return;
  if (!budget_) {
    *this = std::move(other);
    return;
  }
  {
    std::lock_guard lock(budget_->mu_);
    if (small_ != other.small_) {
      // What the other held now counts as this lease's size.
      if (small_) budget_->usedSmall_ += other.bytes_;
      else budget_->usedSmall_ -= other.bytes_;
    }
    bytes_ += other.bytes_;
  }
  other.budget_ = nullptr;
  other.bytes_ = 0;
}

std::size_t Budget::Used() const {
  std::lock_guard lock(mu_);
  return used_;
}

bool Budget::Fits(std::size_t bytes) const {
  return small(bytes) ? bytes <= total_ : bytes <= total_ - slice();
}

bool Budget::room(std::size_t bytes, bool isSmall) const {
  if (bytes > total_ - used_) return false;
  if (isSmall) return large_.empty() || bytes <= slice() - std::min(slice(), usedSmall_);
  return bytes <= total_ - slice() - std::min(total_ - slice(), used_ - usedSmall_);
}

void Budget::take(std::size_t bytes, bool isSmall) {
  used_ += bytes;
  if (isSmall) usedSmall_ += bytes;
}

void Budget::AdmitLater(std::size_t bytes, Then then) {
  const bool isSmall = small(bytes);
  std::unique_lock lock(mu_);
  if (closed_ || !Fits(bytes)) {
    lock.unlock();
    return then(std::nullopt);
  }
  auto& queue = isSmall ? small_ : large_;
  if (queue.empty() && room(bytes, isSmall)) {
    take(bytes, isSmall);
    lock.unlock();
    return then(Lease(this, bytes, isSmall));
  }
  queue.push_back({bytes, std::move(then)});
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
  std::deque<Waiter> waiting;
  {
    std::lock_guard lock(mu_);
    closed_ = true;
    waiting = std::move(small_);
    for (auto& w : large_) waiting.push_back(std::move(w));
    small_.clear();
    large_.clear();
  }
  for (auto& w : waiting) w.then(std::nullopt);
}

std::vector<std::pair<Budget::Then, Lease>> Budget::admitWaiting() {
  std::vector<std::pair<Then, Lease>> admitted;
  for (bool progress = true; progress;) {
    progress = false;
    for (auto* queue : {&small_, &large_}) {
      const bool isSmall = queue == &small_;
      if (queue->empty() || !room(queue->front().bytes, isSmall)) continue;
      Waiter w = std::move(queue->front());
      queue->pop_front();
      take(w.bytes, isSmall);
      admitted.emplace_back(std::move(w.then), Lease(this, w.bytes, isSmall));
      progress = true;
    }
  }
  return admitted;
}

void Budget::run(std::vector<std::pair<Then, Lease>> admitted) {
  for (auto& [then, lease] : admitted) then(std::move(lease));
}

void Budget::give(std::size_t bytes, bool isSmall) {
  std::vector<std::pair<Then, Lease>> admitted;
  {
    std::lock_guard lock(mu_);
    used_ -= bytes;
    if (isSmall) usedSmall_ -= bytes;
    admitted = admitWaiting();
  }
  run(std::move(admitted));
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
