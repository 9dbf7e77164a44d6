// What one client can make the running program spend: processor time that
// grows faster than the request, memory kept after it, memory beyond what the
// machine can give. Figures come from /proc/PID/stat and /proc/PID/status;
// the bounds sit far from both the mended and the faulty figures, so that a
// loaded machine does not decide them.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>

#include "platform/memory.h"
#include "process_util.h"

namespace {

using namespace tinteld::proc;

// Under the sanitizers freed memory is held back on purpose and every
// allocation costs more: the memory figures say nothing there.
constexpr bool kSanitized = TINTELD_SANITIZED;

class Resources : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    port_ = freePort();
    srv_ = new Serving({TINTELD_BIN, "--bind", "127.0.0.1:" + std::to_string(port_)}, port_);
  }
  static void TearDownTestSuite() {
    delete srv_;
    srv_ = nullptr;
  }
  void TearDown() override { ASSERT_TRUE(srv_->alive()) << "the server died"; }

  // A POST of a form body that the CSRF layer reads for its token: the
  // cookie verifies and no header token is sent.
  static std::string formPost(const std::string& contentType, const std::string& body) {
    Credentials creds = credentials(port_);
    Conn c(port_);
    c.send("POST /static/x HTTP/1.1\r\nHost: t\r\nCookie: " + creds.cookie + "\r\nContent-Type: " +
           contentType + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
    return c.readReply(60s);
  }

  static uint16_t port_;
  static Serving* srv_;
};

uint16_t Resources::port_ = 0;
Serving* Resources::srv_ = nullptr;

// A boundary of 60,000 bytes and content that begins like it at every byte:
// a search that compares the whole boundary at each byte took 4.8 s for this.
TEST_F(Resources, MultipartFormWithALongBoundaryIsReadInLinearTime) {
  const std::string boundary = std::string(59999, '-') + "x";
  const std::string body = "--" + boundary +
                           "\r\nContent-Disposition: form-data; name=\"f\"\r\n\r\n" +
                           std::string(4 << 20, '-');
  const double before = cpuSeconds(srv_->pid());
  std::string reply = formPost("multipart/form-data; boundary=" + boundary, body);
  const double used = cpuSeconds(srv_->pid()) - before;
  EXPECT_EQ(statusOf(reply), 403) << reply.substr(0, 200);
  EXPECT_LT(used, 0.5) << "seconds of processor time";
}

// Ten megabytes of empty pairs: a container per pair made this 3 s and
// 600 MB, most of which stayed with the process.
TEST_F(Resources, UrlencodedFormIsReadWithoutMemoryPerPair) {
  std::string body;
  for (int i = 0; i < 5 << 20; ++i) body += "a&";
  const pid_t pid = srv_->pid();
  const double rss = statusMB(pid, "VmRSS");
  resetPeak(pid);
  const double before = cpuSeconds(pid);
  for (int i = 0; i < 3; ++i) {
    std::string reply = formPost("application/x-www-form-urlencoded", body);
    EXPECT_EQ(statusOf(reply), 403) << reply.substr(0, 200);
  }
  EXPECT_LT(cpuSeconds(pid) - before, kSanitized ? 6.0 : 1.5) << "seconds of processor time";
  if (kSanitized) return;
  EXPECT_LT(statusMB(pid, "VmHWM") - rss, 150) << "MB more at the peak";
  EXPECT_LT(statusMB(pid, "VmRSS") - rss, 50) << "MB more after";
}

// Renders at once, each on a connection of its own; the status and the
// first bytes of each reply body ("" for none).
std::vector<std::string> renderAll(uint16_t port, const std::string& request, int n) {
  std::vector<std::string> bodies(n);
  std::vector<std::thread> ts;
  for (int i = 0; i < n; ++i)
    ts.emplace_back([&, i] {
      Conn c(port);
      c.send(request);
      auto [head, total] = c.readLargeReply(4096, 300s);
      auto end = head.find("\r\n\r\n");
      if (statusOf(head) == 200 && end != std::string::npos) bodies[i] = head.substr(end + 4, 120);
    });
  for (auto& t : ts) t.join();
  return bodies;
}

// Long string literals take the matcher's stack some 50 bytes deep per
// character; the threads kept those pages after the call (680 MB after
// these 16 renders).
TEST_F(Resources, ThreadsKeepNoMatchStackAfterACall) {
  Credentials creds = credentials(port_);
  std::string text = "\\\"";
  for (int i = 0; i < 500000; ++i) text += "a\\\\n";
  text += "\\\"";
  const pid_t pid = srv_->pid();
  const double rss = statusMB(pid, "VmRSS");
  for (const auto& body :
       renderAll(port_, renderRequest(creds, R"({"language":"json","text":")" + text + "\"}"), 16))
    EXPECT_TRUE(body.starts_with(R"({"html":)")) << body;
  if (kSanitized) return;
  // After a rest, so that what is left is what the threads keep, not the
  // render buffers kept for the renders that may follow.
  std::this_thread::sleep_for(platform::memory::kIdleTrim * 4);
  EXPECT_LT(statusMB(pid, "VmRSS") - rss, 150) << "MB more after a rest";
}

// Renders reuse the buffers freed before them while they keep coming; at
// rest the server gives that memory back (some 30 MB stayed after these
// renders when it did not, under 1 MB when it does).
TEST_F(Resources, MemoryGoesBackAtRest) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers hold freed memory back on purpose";
  Credentials creds = credentials(port_);
  std::string text;
  while (text.size() < 1'500'000) text += "{\\\"key\\\": [1, 2.5, \\\"<value>\\\", null]},\\n";
  const std::string request = renderRequest(creds, R"({"language":"json","text":")" + text + "\"}");
  const pid_t pid = srv_->pid();
  const double rss = statusMB(pid, "VmRSS");
  for (int round = 0; round < 4; ++round)
    for (const auto& body : renderAll(port_, request, 1))
      ASSERT_TRUE(body.starts_with(R"({"html":)")) << body.substr(0, 200);
  std::this_thread::sleep_for(platform::memory::kIdleTrim * 4);
  EXPECT_LT(statusMB(pid, "VmRSS") - rss, 10) << "MB more after a rest";
}

// Replies whose clients read none of them, cut at the send time-out
// (shortened here), left what they held with an idle service until the next
// render: the memory went back half a second after the last lexing ended,
// and the replies gave back their tokens after it. It now goes back once
// the replies have ended too.
TEST(MemoryAtRest, GoesBackOnceRepliesEnd) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers hold freed memory back on purpose";
  uint16_t port = freePort();
  Serving srv({TINTELD_BIN, "--bind", "127.0.0.1:" + std::to_string(port)}, port, timeoutsOf(2s));
  Credentials creds = credentials(port);
  std::string text;
  while (text.size() < 3'000'000) text += "def f(a, b=[1, 2.5]):\\n    return a + b  # sum\\n";
  const std::string request =
      renderRequest(creds, R"({"language":"python","text":")" + text + "\"}");
  const double rss = statusMB(srv.pid(), "VmRSS");
  {
    std::vector<std::unique_ptr<Conn>> unread;
    for (int i = 0; i < 20; ++i) {
      unread.push_back(std::make_unique<Conn>(port));
      unread.back()->send(request);
    }
    for (auto& c : unread) c->readUntil([](const std::string& got) { return !got.empty(); }, 60s);
    // The time-out, and then a rest.
    std::this_thread::sleep_for(2s + platform::memory::kIdleTrim * 4);
    EXPECT_LT(statusMB(srv.pid(), "VmRSS") - rss, 20) << "MB more after a rest";
  }
  EXPECT_TRUE(srv.alive());
}

// A limited address space stands for a machine without the memory that
// renders at once would take. Each thread of the server reserves 64 MiB for
// its JIT stack, and the server counts its threads from the CPUs it may use,
// as this process may.
constexpr rlim_t kGiB = rlim_t{1} << 30;
rlim_t addressSpace(rlim_t beyondStacks) {
  return beyondStacks + platform::httpserver::Server::Threads() * (kGiB / 16);
}

// One 16 M-character string takes some 900 MB to highlight; four at once
// do not fit in 5 GB of address space (on 15 cores), and three of them
// ended with std::bad_alloc and no reply. They now take turns.
TEST(Budget, RendersThatDoNotFitTogetherTakeTurns) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers reserve more address space than any limit";
  uint16_t port = freePort();
  Serving srv({TINTELD_BIN, "--bind", "127.0.0.1:" + std::to_string(port)}, port,
              maxAddressSpace(addressSpace(3 * kGiB)));
  Credentials creds = credentials(port);
  std::string text = "s = \\\"\\\"\\\"";
  for (int i = 0; i < 8000000; ++i) text += "a\\n";
  text += "\\\"\\\"\\\"\\n";
  const std::string request =
      renderRequest(creds, R"({"language":"python","text":")" + text + "\"}");
  for (const auto& body : renderAll(port, request, 4))
    EXPECT_TRUE(body.starts_with(R"({"html":)")) << body;

  EXPECT_TRUE(srv.alive());
  EXPECT_EQ(srv.stopAndReadLog().find("bad_alloc"), std::string::npos);

  // What could never fit is answered at once: 150 MB of text take some
  // 900 MB, more than a gigabyte of address space leaves.
  port = freePort();
  Serving small({TINTELD_BIN, "--bind", "127.0.0.1:" + std::to_string(port)}, port,
                maxAddressSpace(addressSpace(kGiB)));
  creds = credentials(port);
  const std::string huge =
      R"({"language":"plaintext","text":")" + std::string(150 << 20, 'a') + "\"}";
  const double before = cpuSeconds(small.pid());
  auto refused = renderAll(port, renderRequest(creds, huge), 1);
  EXPECT_TRUE(refused[0].starts_with(
      R"({"error":"not enough memory: highlighting a request of 158 MB takes up to)"))
      << refused[0];
  EXPECT_LT(cpuSeconds(small.pid()) - before, 1.0) << "seconds of processor time";
  EXPECT_TRUE(small.alive());
  EXPECT_EQ(small.stopAndReadLog().find("bad_alloc"), std::string::npos);
}

// 96 clients that do not read a reply of 17 MB each held 1.6 GB, more than
// 3 GB of address space (on 15 cores) leaves for them: 58 of them got no
// reply. Replies waiting to be sent now count in the budget, and further
// renders wait until clients read.
TEST(Budget, RepliesWaitingForSlowReadersCountInTheBudget) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers reserve more address space than any limit";
  uint16_t port = freePort();
  Serving srv({TINTELD_BIN, "--bind", "127.0.0.1:" + std::to_string(port)}, port,
              maxAddressSpace(addressSpace(kGiB + kGiB / 8)));
  Credentials creds = credentials(port);
  std::string css;
  while (css.size() < 1000000) css += "a.b > c:hover { color: #fff; margin: 0 1px 2px 3px; }\\n";
  const std::string request = renderRequest(creds, R"({"language":"css","text":")" + css + "\"}");
  constexpr int kReaders = 96;
  std::vector<std::unique_ptr<Conn>> readers;
  for (int i = 0; i < kReaders; ++i) {
    readers.push_back(std::make_unique<Conn>(port));
    readers.back()->send(request);
  }
  std::this_thread::sleep_for(5s);
  // Each client reads on its own, as independent clients do.
  std::atomic<int> whole = 0;
  std::vector<std::thread> ts;
  for (auto& c : readers)
    ts.emplace_back([&, conn = c.get()] {
      auto [head, total] = conn->readLargeReply(4096, 120s);
      whole += statusOf(head) == 200 && head.find("\r\n\r\n{\"html\":") != std::string::npos;
    });
  for (auto& t : ts) t.join();
  EXPECT_EQ(whole, kReaders);
  EXPECT_TRUE(srv.alive());
  EXPECT_EQ(srv.stopAndReadLog().find("bad_alloc"), std::string::npos);
}

// Four large renders of a text of budget/`divisor` each and, once they are
// under way, a 10-line render: no large reply may come while the small one
// waits, whether the large ones wait for memory or hold every worker.
void expectASmallRenderToGoPastLargeOnes(std::size_t divisor) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers reserve more address space than any limit";
  if (platform::UsableCPUs() < 2) GTEST_SKIP() << "too few CPUs";
  constexpr rlim_t kAddressSpace = 3 * kGiB / 2;
  uint16_t port = freePort();
  Serving srv({TINTELD_BIN, "--bind", "127.0.0.1:" + std::to_string(port)}, port,
              both(onCPUs(2), maxAddressSpace(kAddressSpace)));
  Credentials creds = credentials(port);
  const std::size_t budget = budgetOf(port, creds, kAddressSpace);
  ASSERT_GT(budget, 100'000'000u);
  std::string text;
  while (text.size() < budget / divisor)
    text += "def f(a, b=[1, 2.5]):\\n    return a + b  # sum\\n";
  const std::string large = renderRequest(creds, R"({"language":"python","text":")" + text + "\"}");
  constexpr int kLarge = 4;
  std::atomic<int> sent = 0, answered = 0;
  std::vector<std::thread> ts;
  for (int i = 0; i < kLarge; ++i)
    ts.emplace_back([&] {
      Conn c(port);
      sent += c.send(large);
      c.readLargeReply(4096, 300s, [&] { ++answered; });
    });
  for (int i = 0; i < 100 && sent < kLarge; ++i) std::this_thread::sleep_for(20ms);
  std::this_thread::sleep_for(200ms);  // for the last bodies to be read
  std::string lines;
  for (int i = 0; i < 10; ++i) lines += "x = f(1, 2)  # line\\n";
  Conn small(port);
  const int answeredBefore = answered;
  const auto start = std::chrono::steady_clock::now();
  small.send(renderRequest(creds, R"({"language":"python","text":")" + lines + "\"}"));
  const std::string reply = small.readReply(300s);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(statusOf(reply), 200) << reply.substr(0, 300);
  EXPECT_NE(reply.find("\r\n\r\n{\"html\":"), std::string::npos) << reply.substr(0, 300);
  // A large one may end within the moment the small one takes, rarely.
  EXPECT_TRUE(answered == answeredBefore || waited < 50ms)
      << "large renders were answered while the small one waited "
      << std::chrono::duration_cast<std::chrono::milliseconds>(waited).count() << " ms";
  for (auto& t : ts) t.join();
  EXPECT_EQ(answered, kLarge);
  EXPECT_TRUE(srv.alive());
}

// Renders that wait for memory hold no worker. A render takes some six times
// its text: two of these and the bodies of all do not fit together, one and
// the bodies do. With two workers, a 10-line render waited for a worker until
// a large one was done, the waiting one holding the other worker; it now
// comes while the first still runs.
TEST(Budget, ASmallRenderGoesPastLargeOnesThatWaitForMemory) {
  expectASmallRenderToGoPastLargeOnes(14);
}

// All four fit at once, and two of them hold both workers: small renders have
// a lane of their own besides them.
TEST(Budget, ASmallRenderGoesPastLargeOnesThatHoldEveryWorker) {
  expectASmallRenderToGoPastLargeOnes(60);
}

}  // namespace
