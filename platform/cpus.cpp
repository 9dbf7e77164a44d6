#include "platform/cpus.h"

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace platform {

namespace {

std::optional<std::string> firstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  if (!in || !std::getline(in, line)) return std::nullopt;
  return line;
}

// CPUs' worth of time a quota grants per period, rounded up; nullopt: none.
std::optional<unsigned> quotaCPUs(double quota, double period) {
  if (quota <= 0 || period <= 0) return std::nullopt;
  return static_cast<unsigned>(std::max(1.0, std::ceil(quota / period)));
}

// The tightest CPU quota of the process's control group and its ancestors:
// "cpu.max" ("max 100000" or "200000 100000") under cgroup v2, the CFS
// quota and period under v1.
std::optional<unsigned> cgroupCPUs() {
  std::ifstream in("/proc/self/cgroup");
  std::optional<unsigned> least;
  auto take = [&](std::optional<unsigned> n) {
    if (n && (!least || *n < *least)) least = n;
  };
  for (std::string line; std::getline(in, line);) {
    auto a = line.find(':'), b = line.find(':', a + 1);
    if (a == std::string::npos || b == std::string::npos) continue;
    std::string controllers = line.substr(a + 1, b - a - 1);
    std::string path = line.substr(b + 1);
    bool v2 = line.compare(0, a, "0") == 0 && controllers.empty();
    bool v1 = ("," + controllers + ",").find(",cpu,") != std::string::npos;
    if (!v2 && !v1) continue;
    for (;;) {
      std::string dir = (v2 ? "/sys/fs/cgroup" : "/sys/fs/cgroup/cpu") + path;
      if (v2) {
        if (auto max = firstLine(dir + "/cpu.max")) {
          std::istringstream fields(*max);
          std::string quota;
          double period = 0;
          if (fields >> quota >> period && quota != "max")
            take(quotaCPUs(std::stod(quota), period));
        }
      } else {
        auto quota = firstLine(dir + "/cpu.cfs_quota_us");
        auto period = firstLine(dir + "/cpu.cfs_period_us");
        if (quota && period) take(quotaCPUs(std::stod(*quota), std::stod(*period)));
      }
      if (path.empty() || path == "/") break;
      auto slash = path.rfind('/');
      path = slash == 0 ? "/" : path.substr(0, slash);
    }
  }
  return least;
}

}  // namespace

unsigned UsableCPUs() {
  unsigned n = std::thread::hardware_concurrency();
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) n = static_cast<unsigned>(CPU_COUNT(&set));
  try {
    if (auto quota = cgroupCPUs()) n = std::min(n, *quota);
  } catch (const std::exception&) {
    // A control file that does not read as numbers sets no quota.
  }
  return std::max(1u, n);
}

}  // namespace platform
