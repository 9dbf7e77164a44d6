#include "platform/httpserver/log.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace platform::log {

namespace {

// Lines wait here for one writer thread, so a standard error that nobody
// reads stalls that thread only. Past this much waiting text new lines are
// dropped. A caller waits for its line while the reader keeps up (so a line
// is out before, say, the process is killed), but not once a write has been
// stuck for a moment, and never for longer than kMaxWait.
constexpr std::size_t kMaxWaiting = 1 << 20;
constexpr auto kStuck = std::chrono::milliseconds(20);
constexpr auto kMaxWait = std::chrono::seconds(1);

struct Queue {
  std::mutex mu;
  std::condition_variable ready, drained;
  std::deque<std::string> lines;
  std::size_t waiting = 0;        // bytes in lines
  uint64_t queued = 0, done = 0;  // lines queued, and written or lost
  bool writing = false;
  std::chrono::steady_clock::time_point writeStart;
  bool started = false;
};

// Never destroyed: lines may be logged while the process ends.
Queue& queue() {
  static Queue* q = new Queue;
  return *q;
}

// A failed write (the reader gone) loses the line, nothing more.
void writeAll(const std::string& line) {
  std::size_t at = 0;
  while (at < line.size()) {
    ssize_t n = ::write(STDERR_FILENO, line.data() + at, line.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    at += static_cast<std::size_t>(n);
  }
}

void writer() {
  Queue& q = queue();
  std::unique_lock lock(q.mu);
  for (;;) {
    q.ready.wait(lock, [&] { return !q.lines.empty(); });
    std::string line = std::move(q.lines.front());
    q.lines.pop_front();
    q.writing = true;
    q.writeStart = std::chrono::steady_clock::now();
    lock.unlock();
    writeAll(line);
    lock.lock();
    q.waiting -= line.size();
    q.writing = false;
    ++q.done;
    q.drained.notify_all();
  }
}

}  // namespace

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
  Queue& q = queue();
  std::unique_lock lock(q.mu);
  if (q.waiting + line.size() > kMaxWaiting && !q.lines.empty()) return;
  if (!q.started) {
    std::thread(writer).detach();
    q.started = true;
  }
  q.waiting += line.size();
  q.lines.push_back(std::move(line));
  const uint64_t mine = ++q.queued;
  q.ready.notify_one();
  if (q.writing && std::chrono::steady_clock::now() - q.writeStart > kStuck) return;
  q.drained.wait_for(lock, kMaxWait, [&] { return q.done >= mine; });
}

bool Flush(std::chrono::milliseconds wait) {
  Queue& q = queue();
  std::unique_lock lock(q.mu);
  return q.drained.wait_for(lock, wait, [&] { return q.done == q.queued; });
}

}  // namespace platform::log
