#include "platform/httpserver/log.h"

#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>

namespace platform::log {

void Print(std::string_view message) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M:%S ", &tm);
  std::string line = stamp;
  line.append(message);
  if (line.back() != '\n') line.push_back('\n');
  // One write per line so lines of concurrent requests never interleave.
  static std::mutex mu;
  std::lock_guard lock(mu);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace platform::log
