// Connections against the running program over raw sockets: how they end,
// how they are framed, what they hold and what the process around them
// survives.
#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <memory>

#include "process_util.h"

namespace {

using namespace tinteld::proc;

std::vector<std::string> args(uint16_t port) {
  return {TINTELD_BIN, "--bind", "127.0.0.1:" + std::to_string(port)};
}

// Waits until the process has used no CPU time for half a second.
void waitUntilIdle(pid_t pid, std::chrono::seconds atMost = 180s) {
  auto deadline = std::chrono::steady_clock::now() + atMost;
  long before = cpuTicks(pid);
  while (std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(500ms);
    long now = cpuTicks(pid);
    if (now == before) return;
    before = now;
  }
}

bool servesStatic(uint16_t port, std::chrono::seconds wait = 10s) {
  Conn c(port);
  c.send("GET /static/tinteld.css HTTP/1.1\r\nHost: t\r\n\r\n");
  return statusOf(c.readReply(wait)) == 200;
}

// A request that ends its connection, with bytes still coming after it for
// longer than the server drains them: the drain's reads and its timer must
// not run at once.
TEST(Connections, EndingWhileBytesArrive) {
  uint16_t port = freePort();
  Serving srv(args(port), port);
  ASSERT_TRUE(srv.alive());
  const std::string junk(1024, 'x');
  const std::string requests[] = {
      "GET /static/tinteld.css HTTP/1.1\r\nHost: t\r\nConnection: close\r\n\r\n",
      // refused by the CSRF layer before its body
      "POST /api/render HTTP/1.1\r\nHost: t\r\nContent-Length: 100000000\r\n\r\n",
      "GET /%zz HTTP/1.1\r\nHost: t\r\n\r\n",  // 400
  };
  std::vector<std::thread> clients;
  for (int t = 0; t < 64; ++t)
    clients.emplace_back([&, t] {
      for (int i = 0; i < 3; ++i) {
        Conn c(port);
        if (!c.send(requests[(t + i) % 3])) continue;
        auto until = std::chrono::steady_clock::now() + 1500ms;
        while (std::chrono::steady_clock::now() < until && c.send(junk))
          std::this_thread::sleep_for(1ms);
      }
    });
  for (auto& t : clients) t.join();
  ASSERT_TRUE(srv.alive()) << "the server died";
  // A sanitizer build may take a while to drain what has arrived.
  EXPECT_TRUE(servesStatic(port, 60s));
  std::string log = srv.stopAndReadLog();
  EXPECT_EQ(log.find("ThreadSanitizer"), std::string::npos) << log.substr(0, 20000);
}

// Standard error's reader may go, or stop reading: a line the client makes
// the server log (a reply field too long to send) must cost neither the
// process nor the serving threads.
TEST(Connections, LogReaderGoneOrStalled) {
  const std::string logs = "GET //?" + std::string(65536, 'q') + " HTTP/1.1\r\nHost: t\r\n\r\n";
  for (bool gone : {true, false}) {
    SCOPED_TRACE(gone ? "reader gone" : "reader stalled");
    uint16_t port = freePort();
    Child c = spawn(args(port));
    for (int i = 0; i < 200 && !Fetch(port, {"GET", "/static/", {}, ""}); ++i)
      std::this_thread::sleep_for(50ms);
    if (gone) close(c.err);
    // Far more lines than a pipe holds.
    for (int i = 0; i < 1500; ++i) {
      Conn conn(port);
      conn.send(logs);
      int status = statusOf(conn.readReply(10s));
      if (status != 500) {
        ADD_FAILURE() << "request " << i << " got " << status;
        break;
      }
    }
    EXPECT_TRUE(servesStatic(port));
    int st = 0;
    EXPECT_EQ(waitpid(c.pid, &st, WNOHANG), 0)
        << "the server ended, signal " << (WIFSIGNALED(st) ? WTERMSIG(st) : 0);
    kill(c.pid, SIGTERM);
    waitpid(c.pid, nullptr, 0);
    close(c.out);
    if (!gone) close(c.err);
  }
}

// Under a soft descriptor limit far below the hard one, more clients than
// the soft limit hold half a request each, and others are still served.
TEST(Connections, SoftDescriptorLimitIsRaised) {
  rlimit lim{};
  getrlimit(RLIMIT_NOFILE, &lim);
  if (lim.rlim_max < 1024) GTEST_SKIP() << "hard limit " << lim.rlim_max;
  uint16_t port = freePort();
  Serving srv(args(port), port, maxFiles(64, lim.rlim_max));
  ASSERT_TRUE(srv.alive());
  std::vector<std::unique_ptr<Conn>> held;
  for (int i = 0; i < 200; ++i) {
    held.push_back(std::make_unique<Conn>(port));
    held.back()->send("GET /static/tinteld.css HTTP/1.1\r\nHo");
  }
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(servesStatic(port));
  EXPECT_TRUE(srv.alive());
}

// Each row: the bytes of one connection, the statuses of the replies in
// order, and whether the server then closes the connection.
TEST(Connections, Framing) {
  uint16_t port = freePort();
  Serving srv(args(port), port);
  const std::string css = "GET /static/tinteld.css ";
  const struct {
    const char* what;
    std::string bytes;
    std::vector<int> statuses;
    bool closes;
  } cases[] = {
      {"HTTP/1.1 without Host", css + "HTTP/1.1\r\n\r\n", {400}, true},
      {"HTTP/1.1 with two Hosts", css + "HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n", {400}, true},
      {"two Hosts in one field", css + "HTTP/1.1\r\nHost: a, b\r\n\r\n", {400}, true},
      {"HTTP/1.0 with two Hosts in one field", css + "HTTP/1.0\r\nHost: a,b\r\n\r\n", {400}, true},
      {"a Host with a port", css + "HTTP/1.1\r\nHost: a:8080\r\n\r\n", {200}, false},
      {"HTTP/1.2, served as 1.1",
       css + "HTTP/1.2\r\nHost: t\r\n\r\n" + css + "HTTP/1.9\r\nHost: t\r\n\r\n",
       {200, 200},
       false},
      {"HTTP/1.2 without Host", css + "HTTP/1.2\r\n\r\n", {400}, true},
      {"HTTP/2.0", css + "HTTP/2.0\r\nHost: t\r\n\r\n", {400}, true},
      {"HTTP/1.0 without Host", css + "HTTP/1.0\r\n\r\n", {200}, true},
      {"empty lines first", "\r\n\n\r\n" + css + "HTTP/1.1\r\nHost: t\r\n\r\n", {200}, false},
      {"empty line between requests",
       css + "HTTP/1.1\r\nHost: t\r\n\r\n\r\n" + css + "HTTP/1.1\r\nHost: t\r\n\r\n",
       {200, 200},
       false},
      {"HTTP/1.0 with Transfer-Encoding",
       css + "HTTP/1.0\r\nConnection: keep-alive\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n" +
           css + "HTTP/1.1\r\nHost: t\r\n\r\n",
       {200},
       true},
      {"HTTP/1.0 keep-alive",
       css + "HTTP/1.0\r\nConnection: keep-alive\r\n\r\n" + css + "HTTP/1.0\r\n\r\n",
       {200, 200},
       true},
      {"HEAD", "HEAD /static/tinteld.css HTTP/1.1\r\nHost: t\r\n\r\n", {405}, false},
  };
  for (const auto& c : cases) {
    Conn conn(port);
    conn.send(c.bytes);
    std::string got = conn.readUntil(
        [&](const std::string& s) { return replyCount(s) > static_cast<int>(c.statuses.size()); },
        2s);
    std::vector<int> statuses;
    for (std::size_t at = 0; (at = got.find("HTTP/1.1 ", at)) != std::string::npos; ++at)
      statuses.push_back(statusOf(std::string_view(got).substr(at)));
    EXPECT_EQ(statuses, c.statuses) << c.what << ": " << got.substr(0, 300);
    EXPECT_EQ(conn.closed(), c.closes) << c.what;
    // A 1.0 client that asked to keep the connection is told it is kept.
    if (std::string_view(c.what) == "HTTP/1.0 keep-alive") {
      EXPECT_NE(got.find("Connection: keep-alive\r\n"), std::string::npos) << got.substr(0, 300);
    }
  }
}

// The service's threads follow the CPUs it may run on, not the machine's.
TEST(Connections, ThreadsFollowTheAffinityMask) {
  if (platform::UsableCPUs() < 4) GTEST_SKIP() << "too few CPUs";
  uint16_t port = freePort();
  Serving srv(args(port), port, onCPUs(2));
  ASSERT_TRUE(srv.alive());
  auto threads =
      std::distance(fs::directory_iterator("/proc/" + std::to_string(srv.pid()) + "/task"),
                    fs::directory_iterator{});
  // Two for connections, two for renders and one for small renders, the
  // logger, the memory trimmer, the lexing clock's tick and a sanitizer's own.
  EXPECT_LE(threads, 9);
  EXPECT_TRUE(servesStatic(port));
}

// Renders whose clients hang up at once are dropped from the queue or
// stopped: they cost a fraction of what the same renders cost when read,
// whatever the clients sent after the request before they left. A megabyte
// of requests behind it kept the client's close from the server, which read
// no more of them than 64 KiB while it rendered, and the render ran on.
TEST(Connections, AbandonedRendersStop) {
  if (platform::UsableCPUs() < 2) GTEST_SKIP() << "too few CPUs";
  uint16_t port = freePort();
  // On two CPUs, as on the smaller machines: with a render thread per CPU of
  // a large one, all ten renders would run at once while their connections
  // read what was sent behind them, and under ThreadSanitizer that reading
  // lets each get a third of the way.
  Serving srv(args(port), port, onCPUs(2));
  Credentials creds = credentials(port);
  // Racket takes most of a second over these here strings, each of a name
  // of its own and none of them closed.
  std::string text;
  for (int i = 0; i < 4000; ++i) text += "#<<" + std::to_string(i) + "\\n";
  const std::string costly =
      renderRequest(creds, R"({"language":"racket","text":")" + text + "\"}");
  waitUntilIdle(srv.pid());
  long before = cpuTicks(srv.pid());
  {
    Conn c(port);
    c.send(costly);
    ASSERT_EQ(statusOf(c.readReply(120s)), 200);
  }
  long one = cpuTicks(srv.pid()) - before;
  const std::string get = "GET /static/tinteld.css HTTP/1.1\r\nHost: t\r\n\r\n";
  std::string pipelined;
  while (pipelined.size() < 1000000) pipelined += get;
  const std::pair<const char*, std::string> after[] = {
      {"nothing", ""},
      {"a CRLF", "\r\n"},
      {"a byte", "x"},
      {"a request", get},
      {"a megabyte of requests", pipelined},
  };
  constexpr int kAbandoned = 10;
  for (const auto& [what, bytes] : after) {
    waitUntilIdle(srv.pid());
    before = cpuTicks(srv.pid());
    for (int i = 0; i < kAbandoned; ++i) {
      Conn c(port);
      c.sendWithin(costly + bytes, 5s);
    }
    Conn small(port);
    small.send(renderRequest(creds, R"({"language":"python","text":"x = 1"})"));
    std::string reply = small.readReply(120s);
    EXPECT_NE(reply.find("\"language\":\"Python\""), std::string::npos) << what << ": " << reply;
    waitUntilIdle(srv.pid());
    long abandoned = cpuTicks(srv.pid()) - before;
    // Half of what they would cost read: under ThreadSanitizer, with the
    // other builds' tests running beside it, ten cost 2.7 renders.
    EXPECT_LT(abandoned, std::max(10L, kAbandoned * one / 2))
        << what << ": ticks: one render read " << one << ", " << kAbandoned << " abandoned "
        << abandoned;
  }
  EXPECT_TRUE(srv.alive());
}

}  // namespace
