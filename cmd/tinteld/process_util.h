#pragma once
// Helpers for tests that run the program as users do: child processes, a
// server process per test, and raw connections to it.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/cpus.h"
#include "platform/httpserver/client.h"
#include "platform/httpserver/server.h"

namespace tinteld::proc {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::httpserver::Fetch;

struct Child {
  pid_t pid = -1;
  int out = -1, err = -1;
};

// Runs in the child before it starts the program: sets its limits, its CPUs.
using Prepare = std::function<void()>;

// Lowers the child's limit of open descriptors (soft, and hard if given).
inline Prepare maxFiles(rlim_t soft, std::optional<rlim_t> hard = {}) {
  return [=] {
    rlimit lim{soft, hard.value_or(soft)};
    setrlimit(RLIMIT_NOFILE, &lim);
  };
}

// Lowers the child's limit of address space.
inline Prepare maxAddressSpace(rlim_t bytes) {
  return [=] {
    rlimit lim{bytes, bytes};
    setrlimit(RLIMIT_AS, &lim);
  };
}

// Keeps the child to the first n of the CPUs it may run on.
inline Prepare onCPUs(int n) {
  return [=] {
    cpu_set_t mine, set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof mine, &mine) != 0) return;
    for (int c = 0, k = 0; c < CPU_SETSIZE && k < n; ++c)
      if (CPU_ISSET(c, &mine)) {
        CPU_SET(c, &set);
        ++k;
      }
    sched_setaffinity(0, sizeof set, &set);
  };
}

// Sets the child's connection time-outs (TINTELD_TIMEOUT_MS) to `each`.
inline Prepare timeoutsOf(std::chrono::milliseconds each) {
  return [ms = std::to_string(each.count())] { setenv("TINTELD_TIMEOUT_MS", ms.c_str(), 1); };
}

// Both preparations, in turn.
inline Prepare both(Prepare a, Prepare b) {
  return [=] {
    a();
    b();
  };
}

// Starts argv[0] with its output on two pipes.
inline Child spawn(const std::vector<std::string>& argv, const Prepare& prepare = {}) {
  int o[2], e[2];
  if (pipe2(o, O_CLOEXEC) != 0 || pipe2(e, O_CLOEXEC) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(o[1], 1);
    dup2(e[1], 2);
    if (prepare) prepare();
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  close(o[1]);
  close(e[1]);
  return {pid, o[0], e[0]};
}

inline std::string drain(int fd) {
  std::string s;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) s.append(buf, static_cast<std::size_t>(n));
  close(fd);
  return s;
}

struct Finished {
  int status = -1;
  std::string out, err;
};

// Runs a program that is expected to end by itself.
inline Finished run(const std::vector<std::string>& argv) {
  Child c = spawn(argv);
  std::string err;
  std::thread errReader([&] { err = drain(c.err); });
  Finished f;
  f.out = drain(c.out);
  errReader.join();
  int st = 0;
  waitpid(c.pid, &st, 0);
  f.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  f.err = std::move(err);
  return f;
}

inline uint16_t freePort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  close(s);
  return ntohs(a.sin_port);
}

// A server process for one test, stopped (by its own pid) at the end.
class Serving {
 public:
  Serving(std::vector<std::string> argv, uint16_t port, const Prepare& prepare = {}) : port_(port) {
    child_ = spawn(argv, prepare);
    // Standard error is read all along, so a chatty server never blocks on it.
    errReader_ = std::thread([this] { log_ = drain(child_.err); });
    for (int i = 0; i < 200; ++i) {
      if (Fetch(port_, {"GET", "/static/", {}, ""})) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  ~Serving() { stopAndReadLog(); }
  // Stops the server and gives what it wrote to standard error.
  std::string stopAndReadLog() {
    if (child_.pid < 0) return log_;
    kill(child_.pid, SIGTERM);
    waitpid(child_.pid, nullptr, 0);
    child_.pid = -1;
    close(child_.out);
    errReader_.join();
    return log_;
  }
  // True while the process runs (it has not died of a request).
  bool alive() const {
    int st = 0;
    return child_.pid > 0 && waitpid(child_.pid, &st, WNOHANG) == 0;
  }
  pid_t pid() const { return child_.pid; }
  uint16_t port() const { return port_; }
  platform::httpserver::ClientResponse get(std::string target) {
    auto r = Fetch(port_, {"GET", std::move(target), {}, ""});
    EXPECT_TRUE(r) << r.error();
    return r ? *r : platform::httpserver::ClientResponse{};
  }

 private:
  Child child_;
  uint16_t port_;
  std::thread errReader_;
  std::string log_;
};

inline std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// CPU time a process has used, in clock ticks.
inline long cpuTicks(pid_t pid) {
  std::string stat = slurp("/proc/" + std::to_string(pid) + "/stat");
  std::istringstream in(stat.substr(stat.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && in >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return utime + stime;
}

inline double cpuSeconds(pid_t pid) {
  return static_cast<double>(cpuTicks(pid)) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A size field of /proc/PID/status ("VmRSS", "VmHWM"), in megabytes.
inline double statusMB(pid_t pid, std::string_view field) {
  std::istringstream in(slurp("/proc/" + std::to_string(pid) + "/status"));
  std::string key;
  long kib = 0;
  while (in >> key) {
    if (key.size() == field.size() + 1 && key.starts_with(field))
      return in >> kib ? kib / 1024.0 : 0;
    in.ignore(1 << 20, '\n');
  }
  return 0;
}

// Starts the peak resident size (VmHWM) afresh from the current one.
inline void resetPeak(pid_t pid) {
  std::ofstream("/proc/" + std::to_string(pid) + "/clear_refs") << "5";
}

class TempDir {
 public:
  TempDir() {
    std::string t = (fs::temp_directory_path() / "tinteld-XXXXXX").string();
    path_ = mkdtemp(t.data());
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// A raw connection to 127.0.0.1:port, for requests no client library sends.
class Conn {
 public:
  explicit Conn(uint16_t port) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~Conn() {
    if (fd_ >= 0) close(fd_);
  }
  Conn(const Conn&) = delete;
  Conn& operator=(const Conn&) = delete;
  bool ok() const { return fd_ >= 0; }

  // False when the server stopped taking bytes (closed or reset).
  bool send(std::string_view bytes) {
    while (!bytes.empty()) {
      ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (n <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }
  void shutdownWrite() { shutdown(fd_, SHUT_WR); }
  // Sends as much as the server takes within `wait`; gives how much that was.
  std::size_t sendWithin(std::string_view bytes, std::chrono::milliseconds wait) {
    auto deadline = std::chrono::steady_clock::now() + wait;
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd p{fd_, POLLOUT, 0};
      if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
      ssize_t n =
          ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    return sent;
  }

  // Sends as much as the socket takes now, without waiting; gives how much.
  std::size_t sendNow(std::string_view bytes) {
    ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    return n > 0 ? static_cast<std::size_t>(n) : 0;
  }

  // Reads until `done` holds for what has arrived, the server closes, or
  // `wait` passes; closed() tells which.
  template <class Done>
  std::string readUntil(Done done, std::chrono::milliseconds wait = 10s) {
    auto deadline = std::chrono::steady_clock::now() + wait;
    if (fd_ < 0) closed_ = true;
    while (!done(got_) && !closed_) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
      char buf[65536];
      ssize_t n = recv(fd_, buf, sizeof buf, 0);
      if (n <= 0) {
        closed_ = true;
        break;
      }
      got_.append(buf, static_cast<std::size_t>(n));
    }
    return got_;
  }
  // Everything until the server closes the connection.
  std::string readAll(std::chrono::milliseconds wait = 10s) {
    return readUntil([](const std::string&) { return false; }, wait);
  }
  // One whole reply whose body has a Content-Length (or none at all).
  std::string readReply(std::chrono::milliseconds wait = 10s) {
    return readUntil(
        [](const std::string& s) {
          auto end = s.find("\r\n\r\n");
          if (end == std::string::npos) return false;
          auto cl = s.find("Content-Length: ");
          if (cl == std::string::npos || cl > end) return true;
          return s.size() >= end + 4 + std::stoul(s.substr(cl + 16, 20));
        },
        wait);
  }
  // One whole reply with a Content-Length, of which only the first `keep`
  // bytes are kept (replies too large to hold); gives them and the number of
  // bytes that arrived. `onHead` is told once the head has come.
  std::pair<std::string, std::size_t> readLargeReply(std::size_t keep,
                                                     std::chrono::milliseconds wait = 60s,
                                                     const std::function<void()>& onHead = {}) {
    auto deadline = std::chrono::steady_clock::now() + wait;
    std::string head;
    std::size_t total = 0, want = 0;
    std::vector<char> buf(1 << 20);
    while (fd_ >= 0 && (want == 0 || total < want)) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd p{fd_, POLLIN, 0};
      if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
      ssize_t n = recv(fd_, buf.data(), buf.size(), 0);
      if (n <= 0) break;
      head.append(buf.data(),
                  std::min(static_cast<std::size_t>(n), keep - std::min(keep, head.size())));
      total += static_cast<std::size_t>(n);
      auto end = head.find("\r\n\r\n"), cl = head.find("Content-Length: ");
      if (want == 0 && end != std::string::npos && cl < end) {
        want = end + 4 + std::stoul(head.substr(cl + 16, 20));
        if (onHead) onHead();
      }
    }
    return {head, total};
  }
  bool closed() const { return closed_; }
  void clear() { got_.clear(); }
  // Bytes that have arrived and wait to be read.
  std::size_t unread() const {
    int n = 0;
    return ioctl(fd_, FIONREAD, &n) == 0 ? static_cast<std::size_t>(n) : 0;
  }

 private:
  int fd_ = -1;
  bool closed_ = false;
  std::string got_;
};

// The status of the first reply in raw bytes, or 0.
inline int statusOf(std::string_view reply) {
  if (!reply.starts_with("HTTP/1.1 ") || reply.size() < 12) return 0;
  return std::stoi(std::string(reply.substr(9, 3)));
}

// How many replies (status lines) the bytes hold.
inline int replyCount(std::string_view bytes) {
  int n = 0;
  for (std::size_t at = 0; (at = bytes.find("HTTP/1.1 ", at)) != std::string_view::npos; ++at) ++n;
  return n;
}

// The CSRF cookie and a masked token from the page, as a browser holds them.
struct Credentials {
  std::string cookie, token;
  std::string headers() const {
    return "Cookie: " + cookie + "\r\nX-CSRF-Token: " + token + "\r\n";
  }
};

inline Credentials credentials(uint16_t port) {
  Credentials c;
  auto page = Fetch(port, {"GET", "/", {}, ""});
  EXPECT_TRUE(page);
  if (!page) return c;
  std::string setCookie = page->Header.Get("Set-Cookie");
  c.cookie = setCookie.substr(0, setCookie.find(';'));
  const std::string field = "name=\"pellam.csrf.Token\" value=\"";
  auto at = page->Body.find(field);
  EXPECT_NE(at, std::string::npos);
  if (at == std::string::npos) return c;
  at += field.size();
  c.token = page->Body.substr(at, page->Body.find('"', at) - at);
  return c;
}

// A render request with a body of the given JSON.
inline std::string renderRequest(const Credentials& c, std::string_view json) {
  return "POST /api/render HTTP/1.1\r\nHost: t\r\nContent-Type: application/json\r\n" +
         c.headers() + "Content-Length: " + std::to_string(json.size()) + "\r\n\r\n" +
         std::string(json);
}

// Sends `piece` again and again, up to `most` bytes, while it waits for the
// reply, and stops once that has come: the server may answer before it has
// read them all, or any. Gives the reply.
inline std::string replyWhileSending(Conn& c, std::string_view piece, std::size_t most,
                                     std::chrono::milliseconds wait = 60s) {
  std::atomic<bool> answered = false;
  std::thread sending([&] {
    for (std::size_t sent = 0, at = 0; sent < most && !answered;) {
      const std::size_t n =
          c.sendWithin(piece.substr(at, std::min(piece.size() - at, most - sent)), 100ms);
      sent += n;
      at = (at + n) % piece.size();
    }
  });
  const std::string reply = c.readReply(wait);
  answered = true;
  sending.join();
  return reply;
}

// What the server has for highlighting, as it tells a render that could
// never fit in `addressSpace` bytes, once the head is in.
inline std::size_t budgetOf(uint16_t port, const Credentials& creds, std::size_t addressSpace) {
  const std::size_t n = addressSpace / 12;
  Conn c(port);
  c.send("POST /api/render HTTP/1.1\r\nHost: t\r\nContent-Type: application/json\r\n" +
         creds.headers() + "Content-Length: " + std::to_string(n) + "\r\n\r\n");
  const std::string reply = replyWhileSending(c, std::string(1 << 20, ' '), n);
  const std::string has = "the service has ";
  const auto at = reply.find(has);
  EXPECT_NE(at, std::string::npos) << reply.substr(0, 300);
  return at == std::string::npos ? 0 : std::stoul(reply.substr(at + has.size())) * 1000000;
}

}  // namespace tinteld::proc
