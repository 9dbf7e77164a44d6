#include "platform/budget.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <string>

namespace platform::memory {

Lease::Lease(Lease&& o) noexcept : budget_(o.budget_), bytes_(o.bytes_) {
  o.budget_ = nullptr;
  o.bytes_ = 0;
}

Lease& Lease::operator=(Lease&& o) noexcept {
  if (this != &o) {
    Release(bytes_);
    budget_ = o.budget_;
    bytes_ = o.bytes_;
    o.budget_ = nullptr;
    o.bytes_ = 0;
  }
  return *this;
}

Lease::~Lease() { Release(bytes_); }

bool Lease::Grow(std::size_t more) {
  if (!budget_) return true;
  std::lock_guard lock(budget_->mu_);
  if (more > budget_->total_ - budget_->used_) return false;
  budget_->used_ += more;
  bytes_ += more;
  return true;
}

void Lease::Release(std::size_t less) {
  less = std::min(less, bytes_);
  if (!budget_ || less == 0) return;
  bytes_ -= less;
  budget_->give(less);
}

std::size_t Budget::Used() const {
  std::lock_guard lock(mu_);
  return used_;
}

std::optional<Lease> Budget::Admit(std::size_t bytes) {
  if (bytes > total_) return std::nullopt;
  std::unique_lock lock(mu_);
  const std::uint64_t ticket = nextTicket_++;
  // First come, first served: a large admission is not overtaken for ever
  // by small ones that keep fitting.
  freed_.wait(lock, [&] { return serving_ == ticket && bytes <= total_ - used_; });
  ++serving_;
  used_ += bytes;
  lock.unlock();
  freed_.notify_all();  // the next in line may fit too
  return Lease(this, bytes);
}

void Budget::give(std::size_t bytes) {
  {
    std::lock_guard lock(mu_);
    used_ -= bytes;
  }
  freed_.notify_all();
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

}  // namespace platform::memory
