// What clients can make the running program hold, under a limit on its
// address space (4 GiB, as `prlimit --as=4G` sets): request heads and bodies
// count in its memory budget as they arrive, the budget is set at start,
// and a client that fills it stops no one else. Memory is read from
// /proc/PID/status.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "process_util.h"

namespace {

using namespace tinteld::proc;

// Under the sanitizers every allocation reserves more address space than
// any such limit leaves.
constexpr bool kSanitized = TINTELD_SANITIZED;
constexpr rlim_t kGiB = rlim_t{1} << 30;

std::vector<std::string> args(uint16_t port) {
  return {TINTELD_BIN, "--bind", "127.0.0.1:" + std::to_string(port)};
}

void moreDescriptors() {
  rlimit lim{};
  getrlimit(RLIMIT_NOFILE, &lim);
  lim.rlim_cur = lim.rlim_max;
  setrlimit(RLIMIT_NOFILE, &lim);
}

// `n` connections that each send up to `bytes` of `start` followed by
// filler, as far as the server takes them within a moment, from a few
// threads at once.
std::vector<std::unique_ptr<Conn>> holding(uint16_t port, int n, const std::string& start,
                                           std::size_t bytes) {
  const std::string payload = start + std::string(bytes - start.size(), 'a');
  std::vector<std::unique_ptr<Conn>> conns(n);
  std::vector<std::thread> ts;
  constexpr int kThreads = 16;
  for (int t = 0; t < kThreads; ++t)
    ts.emplace_back([&, t] {
      for (int i = t; i < n; i += kThreads) {
        conns[i] = std::make_unique<Conn>(port);
        conns[i]->sendWithin(payload, 300ms);
      }
    });
  for (auto& t : ts) t.join();
  return conns;
}

std::string render(uint16_t port, const std::string& request, std::chrono::seconds wait = 120s) {
  Conn c(port);
  c.send(request);
  auto [head, total] = c.readLargeReply(300, wait);
  auto body = head.find("\r\n\r\n");
  return body == std::string::npos ? head : head.substr(body + 4);
}

// Under 256 MiB of address space the stacks of the threads left no memory
// for requests: the service started, logged "Starting" and closed every
// connection without a reply. It now says why and does not start.
TEST(RequestMemory, LimitsThatLeaveNothingForRequestsStopTheStart) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers reserve more address space than any limit";
  Child c = spawn(args(freePort()), both(maxAddressSpace(kGiB / 4), onCPUs(1)));
  // One that starts all the same is stopped, and fails below.
  std::atomic<bool> ended{false};
  std::thread stopper([&] {
    for (int i = 0; i < 100 && !ended; ++i) std::this_thread::sleep_for(100ms);
    if (!ended) kill(c.pid, SIGKILL);
  });
  std::string err;
  std::thread errReader([&] { err = drain(c.err); });
  drain(c.out);
  errReader.join();
  int st = 0;
  waitpid(c.pid, &st, 0);
  ended = true;
  stopper.join();
  ASSERT_TRUE(WIFEXITED(st)) << err;
  EXPECT_EQ(WEXITSTATUS(st), 2) << err;
  EXPECT_NE(err.find("leave 0 KiB of memory for requests"), std::string::npos) << err;
  // Two for connections and renders, and one for small renders.
  EXPECT_NE(err.find("the stacks of its 3 threads"), std::string::npos) << err;
  EXPECT_NE(err.find("raise the limit on its address space"), std::string::npos) << err;
}

// 1,500 half-sent heads of 1 MB held when the first render came fixed the
// budget at what was left then, for good: a later render of 12 MB was told
// "the service has 0 MB for highlighting" after the heads had gone. The
// budget is now set at start, and the heads count in it: they hold no more
// than half of it.
TEST(RequestMemory, HeadsHeldAtTheFirstRenderLeaveTheBudgetAlone) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers reserve more address space than any limit";
  moreDescriptors();
  uint16_t port = freePort();
  Serving srv(args(port), port, maxAddressSpace(4 * kGiB));
  Credentials creds = credentials(port);
  const double before = statusMB(srv.pid(), "VmRSS");
  {
    auto heads = holding(port, 1500, "GET / HTTP/1.1\r\nHost: t\r\nX-Long: ", 1 << 20);
    std::this_thread::sleep_for(500ms);
    const double held = statusMB(srv.pid(), "VmRSS") - before;
    EXPECT_LT(held, 1200) << "MB held for half heads";
    std::string first =
        render(port, renderRequest(creds, R"({"language":"python","text":"x = 1"})"));
    EXPECT_TRUE(first.starts_with(R"({"html":)")) << first.substr(0, 300);
  }
  std::this_thread::sleep_for(500ms);
  const std::string text(12 << 20, 'a');
  std::string later =
      render(port, renderRequest(creds, R"({"language":"plaintext","text":")" + text + "\"}"));
  EXPECT_TRUE(later.starts_with(R"({"html":)")) << later.substr(0, 300);
  EXPECT_TRUE(srv.alive());
  EXPECT_EQ(srv.stopAndReadLog().find("bad_alloc"), std::string::npos);
}

// 40 bodies of 50 MB each sent but for their last kilobyte were held whole,
// 2 GB, until their clients left; more of them ended in std::bad_alloc.
// Bodies now count in the budget, half of which (some 450 MB here) is all
// connections may hold: the rest stays in the clients' TCP windows. A body
// whose render could never fit is dropped as it comes, and a small render
// is answered meanwhile.
TEST(RequestMemory, BodiesThatWaitForMemoryStayWithTheirClients) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers reserve more address space than any limit";
  moreDescriptors();
  uint16_t port = freePort();
  Serving srv(args(port), port, maxAddressSpace(4 * kGiB));
  Credentials creds = credentials(port);
  const double before = statusMB(srv.pid(), "VmRSS");
  auto head = [&](std::size_t body) {
    return "POST /api/render HTTP/1.1\r\nHost: t\r\nContent-Type: application/json\r\n" +
           creds.headers() + "Content-Length: " + std::to_string(body) +
           "\r\n\r\n{\"language\":\"plaintext\",\"text\":\"";
  };
  {
    auto fitting = holding(port, 24, head(20 << 20), (20 << 20) - 1024);
    auto never = holding(port, 4, head(100 << 20), (100 << 20) - 1024);
    std::this_thread::sleep_for(500ms);
    const double held = statusMB(srv.pid(), "VmRSS") - before;
    EXPECT_LT(held, 600) << "MB held for bodies that stopped short";
    std::string small =
        render(port, renderRequest(creds, R"({"language":"python","text":"x = 1"})"), 20s);
    EXPECT_TRUE(small.starts_with(R"({"html":)")) << small.substr(0, 300);
  }
  EXPECT_TRUE(srv.alive());
  EXPECT_EQ(srv.stopAndReadLog().find("bad_alloc"), std::string::npos);
}

}  // namespace
