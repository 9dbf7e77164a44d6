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
// filler, as far as the server takes them within `wait`, from a few threads
// at once.
std::vector<std::unique_ptr<Conn>> holding(uint16_t port, int n, const std::string& start,
                                           std::size_t bytes,
                                           std::chrono::milliseconds wait = 300ms) {
  const std::string payload = start + std::string(bytes - start.size(), 'a');
  std::vector<std::unique_ptr<Conn>> conns(n);
  std::vector<std::thread> ts;
  constexpr int kThreads = 16;
  for (int t = 0; t < kThreads; ++t)
    ts.emplace_back([&, t] {
      for (int i = t; i < n; i += kThreads) {
        conns[i] = std::make_unique<Conn>(port);
        conns[i]->sendWithin(payload, wait);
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

// The head of a POST to `path` whose body is announced as `length` bytes.
std::string postHead(const Credentials& creds, std::string_view path, std::size_t length) {
  return "POST " + std::string(path) + " HTTP/1.1\r\nHost: t\r\n" + creds.headers() +
         "Content-Length: " + std::to_string(length) + "\r\n\r\n";
}

// The head of a render request whose body is announced by `contentLength`.
std::string renderHead(const Credentials& creds, std::string_view contentLength) {
  return "POST /api/render HTTP/1.1\r\nHost: t\r\nContent-Type: application/json\r\n" +
         creds.headers() + "Content-Length: " + std::string(contentLength) + "\r\n\r\n";
}

// A render of `n` bytes of plain text.
std::string plaintext(const Credentials& creds, std::size_t n) {
  return renderRequest(creds, R"({"language":"plaintext","text":")" + std::string(n, 'a') + "\"}");
}

// 40 bodies of 50 MB each sent but for their last kilobyte were held whole,
// 2 GB, until their clients left; more of them ended in std::bad_alloc.
// Bodies now count in the budget, half of which is all connections may
// hold: the rest stays in the clients' TCP windows. A render that could
// never fit is answered at its head, its body unread, and a small render
// is answered meanwhile. That half is the service's own figure: it grows as the CPUs,
// and the stacks of their threads, grow fewer.
TEST(RequestMemory, BodiesThatWaitForMemoryStayWithTheirClients) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers reserve more address space than any limit";
  moreDescriptors();
  uint16_t port = freePort();
  Serving srv(args(port), port, maxAddressSpace(4 * kGiB));
  Credentials creds = credentials(port);
  const double share = budgetOf(port, creds, 4 * kGiB) / 2 / 1e6;
  ASSERT_GT(share, 100);
  std::this_thread::sleep_for(1s);  // the dropped body's buffers go back
  const double before = statusMB(srv.pid(), "VmRSS");
  auto head = [&](std::size_t body) {
    return "POST /api/render HTTP/1.1\r\nHost: t\r\nContent-Type: application/json\r\n" +
           creds.headers() + "Content-Length: " + std::to_string(body) +
           "\r\n\r\n{\"language\":\"plaintext\",\"text\":\"";
  };
  {
    // More than the share, whatever the number of CPUs.
    const int fitting = static_cast<int>(share * 1.5 / 20) + 1;
    auto bodies = holding(port, fitting, head(20 << 20), (20 << 20) - 1024);
    auto never = holding(port, 4, head(100 << 20), (100 << 20) - 1024);
    std::this_thread::sleep_for(500ms);
    const double held = statusMB(srv.pid(), "VmRSS") - before;
    // The share, and the heap's pieces that bodies grew out of and that
    // have not gone back yet.
    EXPECT_LT(held, share * 1.25) << "MB held for bodies that stopped short, of a share of "
                                  << share << " MB";
    std::string small =
        render(port, renderRequest(creds, R"({"language":"python","text":"x = 1"})"), 20s);
    EXPECT_TRUE(small.starts_with(R"({"html":)")) << small.substr(0, 300);
  }
  EXPECT_TRUE(srv.alive());
  EXPECT_EQ(srv.stopAndReadLog().find("bad_alloc"), std::string::npos);
}

// How many descriptors a process has open.
long descriptors(pid_t pid) {
  return std::distance(fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd"),
                       fs::directory_iterator{});
}

// 40 bodies of 50 MB that stopped a kilobyte short, whose clients then
// closed, left the connections' share spent for good: a connection waiting
// for memory neither gave back what it held nor withdrew its wait when it
// ended, so once all that held the share waited none went on, and every
// later render of more than a read's worth was closed with no reply. A
// connection now gives back all it holds as it ends, and the memory goes
// back to the system. One whose client is seen to have gone ends while it
// waits; these clients' closes wait behind the megabytes they still had to
// send, so their connections end when they are refused, or at the time-out
// (shortened here). (Bodies of renders are read within the renders' own
// shares: these are bodies the connections' share holds.)
TEST(RequestMemory, ConnectionsThatEndGiveBackTheirShareAtOnce) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers reserve more address space than any limit";
  moreDescriptors();
  constexpr auto kTimeout = 8s;
  uint16_t port = freePort();
  Serving srv(args(port), port, both(maxAddressSpace(4 * kGiB), timeoutsOf(kTimeout)));
  Credentials creds = credentials(port);
  const double idle = statusMB(srv.pid(), "VmRSS");
  constexpr std::size_t kBody = 50 << 20;
  const std::string start = R"({"language":"plaintext","text":")";
  auto bodies = holding(port, 40, postHead(creds, "/nope", kBody), kBody - 1024, 1s);
  EXPECT_GT(statusMB(srv.pid(), "VmRSS") - idle, 200) << "MB held for the bodies";
  // Those that could go on only by the others' leaving have been refused,
  // and their connections end within a second.
  std::this_thread::sleep_for(2s);
  // Bodies that wait for memory with the rest of what their clients sent
  // in the socket: their clients' closes are seen.
  const long before = descriptors(srv.pid());
  {
    auto small = holding(port, 50, renderHead(creds, "1000000") + start, 16 << 10);
    for (int i = 0; i < 100 && descriptors(srv.pid()) < before + 50; ++i)
      std::this_thread::sleep_for(100ms);
    EXPECT_GE(descriptors(srv.pid()), before + 50);
    std::this_thread::sleep_for(300ms);
  }
  // Well within the time-out, however busy the machine.
  const auto left = std::chrono::steady_clock::now();
  while (descriptors(srv.pid()) > before && std::chrono::steady_clock::now() - left < 3s)
    std::this_thread::sleep_for(50ms);
  EXPECT_LE(descriptors(srv.pid()), before) << "descriptors 3 s after 50 clients left";
  bodies.clear();
  std::this_thread::sleep_for(kTimeout + 1s);
  std::string reply = render(port, plaintext(creds, 1 << 20), 5s);
  EXPECT_TRUE(reply.starts_with(R"({"html":)")) << reply.substr(0, 300);
  std::this_thread::sleep_for(1s);
  EXPECT_LT(statusMB(srv.pid(), "VmRSS") - idle, 50) << "MB more after the clients left";
  EXPECT_TRUE(srv.alive());
}

// Whole renders whose bodies together needed more than the connections'
// share, from clients that closed with bytes still to send: each body held
// part of the share and waited for more, so none went on until time-outs;
// and each wait counted a time-out afresh, so a body let on for one more
// read waited a whole time-out again. The connections ended in waves, one
// a time-out, for minutes, and a render of a megabyte waited for them. A
// body that waits now has one time-out for all its waits, and bodies that
// can only go on by each other's leaving do not wait for it: the one with
// the most still to come is refused.
TEST(RequestMemory, BodiesThatHoldTheShareBetweenThemDoNotWaitForEachOther) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers reserve more address space than any limit";
  moreDescriptors();
  constexpr auto kTimeout = 30s;
  uint16_t port = freePort();
  Serving srv(args(port), port, both(maxAddressSpace(4 * kGiB), timeoutsOf(kTimeout)));
  Credentials creds = credentials(port);
  const std::size_t share = budgetOf(port, creds, 4 * kGiB) / 2;
  ASSERT_GT(share, 100'000'000u);
  const long idle = descriptors(srv.pid());
  // Four times the share, in bodies of 2 MiB or more, from up to a
  // thousand clients: the share holds a quarter of each.
  const std::size_t n = std::min<std::size_t>(1000, 4 * share / (2 << 20));
  const std::string request = plaintext(creds, 4 * share / n);
  std::vector<std::unique_ptr<Conn>> clients;
  std::vector<std::size_t> sent;
  for (std::size_t i = 0; i < n; ++i) {
    clients.push_back(std::make_unique<Conn>(port));
    sent.push_back(0);
  }
  // A render of a megabyte, a second into it.
  std::atomic<double> took = -1;
  std::thread meanwhile([&] {
    std::this_thread::sleep_for(1s);
    const auto start = std::chrono::steady_clock::now();
    const std::string reply = render(port, plaintext(creds, 1 << 20), 60s);
    if (reply.starts_with(R"({"html":)"))
      took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  });
  const auto begun = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - begun < 3s) {
    for (std::size_t i = 0; i < clients.size(); ++i)
      if (sent[i] < request.size())
        sent[i] += clients[i]->sendNow(std::string_view(request).substr(sent[i]));
    std::this_thread::sleep_for(1ms);
  }
  clients.clear();
  const auto closed = std::chrono::steady_clock::now();
  while (descriptors(srv.pid()) > idle && std::chrono::steady_clock::now() - closed < 3 * kTimeout)
    std::this_thread::sleep_for(50ms);
  const double drained =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - closed).count();
  meanwhile.join();
  // Within one time-out, and mostly at once; where renders whose replies
  // nobody reads hold the rest of the budget (a busy CPU makes them slow),
  // the bodies that wait are answered at their time-out.
  EXPECT_LT(drained, 35) << "s until every connection had ended, of a time-out of 30 s";
  EXPECT_GE(took, 0) << "the render of a megabyte had no reply";
  // It waited for the first time-out at least; it now waits for CPU time
  // on a busy machine, which no bound here can tell from a wait for memory
  // but one short of the time-out: on two CPUs that four test builds share,
  // it took 20.3 s.
  EXPECT_LT(took, 25) << "s for the render of a megabyte, of a time-out of 30 s";
  EXPECT_TRUE(srv.alive());
}

// A length of 2^63 or more made the cost of its render wrap around to a few
// megabytes, so the body was kept as it came instead of dropped, up to the
// connections' share. Such a render could never fit: it is answered at its
// head, and its body is not read.
TEST(RequestMemory, LengthsBeyondAnyMachineAreDropped) {
  uint16_t port = freePort();
  Serving srv(args(port), port);
  Credentials creds = credentials(port);
  const std::string filler(1 << 20, 'a');
  for (const char* length : {"9223372036854775808", "18446744073709551615"}) {
    const double before = statusMB(srv.pid(), "VmRSS");
    Conn c(port);
    ASSERT_TRUE(c.send(renderHead(creds, length) + R"({"language":"plaintext","text":")"));
    for (int i = 0; i < 200 && c.sendWithin(filler, 5s) == filler.size(); ++i) {
    }
    std::this_thread::sleep_for(200ms);
    EXPECT_LT(statusMB(srv.pid(), "VmRSS") - before, 50) << "MB more for a body of " << length;
  }
  EXPECT_TRUE(srv.alive());
}

// The request with an Origin that a page of another origin sends.
std::string fromAnotherOrigin(std::string request) {
  return request.insert(request.find("\r\n") + 2, "Origin: http://a.example\r\n");
}

// A body that could never be held, announced to a path that is not a
// render (the page's own POST with its token, one that no route matches),
// was read some 511 MiB, and its connection then closed with no reply. It
// is now refused as soon as its length is in, in words a page of another
// origin can read, and the body is left unread.
TEST(RequestMemory, ABodyThatCouldNeverBeHeldIs413) {
  uint16_t port = freePort();
  Serving srv(args(port), port, kSanitized ? Prepare{} : maxAddressSpace(4 * kGiB));
  Credentials creds = credentials(port);
  const std::string filler(1 << 20, 'a');
  for (const char* path : {"/", "/nope"}) {
    const double before = statusMB(srv.pid(), "VmRSS");
    Conn c(port);
    ASSERT_TRUE(
        c.send(fromAnotherOrigin("POST " + std::string(path) + " HTTP/1.1\r\nHost: t\r\n" +
                                 creds.headers() + "Content-Length: 100000000000\r\n\r\n")));
    const std::string reply = replyWhileSending(c, filler, SIZE_MAX, 10s);
    const double held = statusMB(srv.pid(), "VmRSS") - before;
    EXPECT_TRUE(reply.starts_with("HTTP/1.1 413 Content Too Large\r\n")) << path << ": " << reply;
    EXPECT_NE(reply.find("\r\nAccess-Control-Allow-Origin: *\r\n"), std::string::npos)
        << path << ": " << reply;
    EXPECT_NE(reply.find("\r\n\r\nContent Too Large - reading the request's body of 100000 MB "
                         "takes up to 150000 MB, more than the "),
              std::string::npos)
        << path << ": " << reply;
    EXPECT_NE(reply.find(" the service has for reading requests\n"), std::string::npos) << reply;
    EXPECT_LT(held, 20) << "MB more for a body to " << path;
    c.readAll(5s);
    EXPECT_TRUE(c.closed()) << path;
  }
  EXPECT_TRUE(srv.alive());
}

// While the connections' share was spent, a render whose body could not be
// read waited a time-out long and was closed with nothing sent; and a body
// stayed charged to its connection until the connection's next read, so
// replies waiting for their readers kept the share spent. A body's share now
// goes back once its request is served, and a request that waits a time-out
// long for memory is told so: 503, when to try again, and for a render,
// which waits for its own share before its body is read, why in JSON.
TEST(RequestMemory, ARenderWhoseBodyCannotGetMemoryIsToldSo) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers reserve more address space than any limit";
  if (platform::UsableCPUs() < 2) GTEST_SKIP() << "too few CPUs";
  constexpr rlim_t kAddressSpace = 3 * kGiB / 2;
  uint16_t port = freePort();
  Serving srv(args(port), port,
              both(onCPUs(2), both(maxAddressSpace(kAddressSpace), timeoutsOf(5s))));
  Credentials creds = credentials(port);
  const std::size_t budget = budgetOf(port, creds, kAddressSpace);
  ASSERT_GT(budget, 200'000'000u);
  // A render of t takes some 6 t at its peak and holds t until its reply
  // has been read; the renders take 0.9 of the budget, 22.5 t. Thirteen
  // replies read a little at a time hold 13 t: a render of 3 t no longer
  // fits beside them, and waits. Five bodies of 2 t that stop short, 10 t,
  // leave the connections' half of the budget, 12.5 t, with less than a
  // body of 3 t needs.
  const std::size_t t = budget / 25;
  constexpr int kReaders = 13;
  std::vector<std::unique_ptr<Conn>> readers(kReaders);
  std::atomic<int> ready = 0;
  std::atomic<bool> stop = false;
  std::thread taking([&] {
    while (!stop) {
      for (int i = 0; i < ready; ++i) {
        readers[i]->readUntil([](const std::string& got) { return got.size() >= 65536; }, 1s);
        readers[i]->clear();
      }
      std::this_thread::sleep_for(250ms);
    }
  });
  const std::string small = plaintext(creds, t);
  for (int i = 0; i < kReaders; ++i) {
    auto reader = std::make_unique<Conn>(port);
    reader->send(small);
    const std::string head =
        reader->readUntil([](const std::string& got) { return !got.empty(); }, 60s);
    EXPECT_EQ(statusOf(head), 200) << "reader " << i << ": " << head.substr(0, 300);
    readers[i] = std::move(reader);
    ready = i + 1;
  }
  const std::string middle = postHead(creds, "/nope", 2 * t) + std::string(2 * t - 1024, 'a');
  std::vector<std::unique_ptr<Conn>> waiting(5);
  std::atomic<int> sent = 0;
  // A byte a second keeps them within the body time-out, each from the
  // moment it is sent: on two busy CPUs sending the others took longer than
  // that, and the first ones, timed out, left room for a body that should
  // not have fitted.
  std::thread trickling([&] {
    while (!stop) {
      for (int i = 0; i < sent; ++i) waiting[i]->sendNow("a");
      std::this_thread::sleep_for(1s);
    }
  });
  for (int i = 0; i < 5; ++i) {
    auto body = std::make_unique<Conn>(port);
    EXPECT_EQ(body->sendWithin(middle, 10s), middle.size()) << "waiting body " << i;
    waiting[i] = std::move(body);
    sent = i + 1;
  }
  std::this_thread::sleep_for(500ms);
  // Its client stops sending once answered: the server takes what still
  // comes only for a moment before it closes, and a close with bytes
  // unread could cost the client the reply. From a page of another
  // origin, which must be able to read it.
  auto refused = [&](const std::string& request, std::string_view end) {
    Conn c(port);
    std::atomic<bool> answered = false;
    std::thread sending([&] {
      for (std::size_t sent = 0; sent < request.size() && !answered;) {
        const std::size_t n = c.sendWithin(std::string_view(request).substr(sent, 1 << 20), 100ms);
        if (n == 0) std::this_thread::sleep_for(10ms);
        sent += n;
      }
    });
    const std::string reply = c.readUntil(
        [&](const std::string& got) { return got.find(end) != std::string::npos; }, 60s);
    answered = true;
    sending.join();
    return reply;
  };
  const std::string reply = refused(fromAnotherOrigin(plaintext(creds, 3 * t)), "}\n");
  // Any other request is told in plain text.
  const std::string plain =
      refused(fromAnotherOrigin("POST /nope HTTP/1.1\r\nHost: t\r\n" + creds.headers() +
                                "Content-Length: " + std::to_string(3 * t) + "\r\n\r\n" +
                                std::string(3 * t, 'a')),
              " s\n");
  stop = true;
  taking.join();
  trickling.join();
  EXPECT_EQ(statusOf(plain), 503) << plain.substr(0, 300);
  EXPECT_NE(plain.find("\r\nRetry-After: 10\r\n"), std::string::npos) << plain.substr(0, 300);
  EXPECT_NE(plain.find("\r\nAccess-Control-Allow-Origin: *\r\n"), std::string::npos)
      << plain.substr(0, 300);
  EXPECT_NE(plain.find("\r\n\r\nService Unavailable - not enough memory: "), std::string::npos)
      << plain.substr(0, 300);
  EXPECT_EQ(statusOf(reply), 503) << reply.substr(0, 300);
  EXPECT_NE(reply.find("\r\nAccess-Control-Allow-Origin: *\r\n"), std::string::npos)
      << reply.substr(0, 300);
  EXPECT_NE(reply.find("\r\nRetry-After: 10\r\n"), std::string::npos) << reply.substr(0, 300);
  EXPECT_NE(reply.find("\r\nContent-Type: application/json\r\n"), std::string::npos)
      << reply.substr(0, 300);
  EXPECT_NE(reply.find("\r\n\r\n{\"error\":\"not enough memory: other requests hold the memory "
                       "the service has for serving them; try again in 10 s\"}\n"),
            std::string::npos)
      << reply.substr(0, 300);
  for (int i = 0; i < kReaders; ++i) EXPECT_FALSE(readers[i]->closed()) << "reader " << i;
  EXPECT_TRUE(srv.alive());
}

// A server under 2 GiB of address space on two CPUs, with what else
// `prepare` sets, and the budget it has.
struct UnderTwoGiB {
  explicit UnderTwoGiB(const Prepare& prepare = [] {})
      : port(freePort()),
        srv(args(port), port, both(onCPUs(2), both(maxAddressSpace(2 * kGiB), prepare))),
        creds(credentials(port)),
        budget(budgetOf(port, creds, 2 * kGiB)) {}
  uint16_t port;
  Serving srv;
  Credentials creds;
  std::size_t budget;
};

// Two large renders sent at once read their bodies into the connections'
// share and then each waited for its own share of about six times the
// text, which the other's body kept from ever being free: neither was
// answered, nor any render after them. Three renders a little smaller did
// the same. A render whose share is that large now takes it before its
// body is read, and waits for it holding nothing, as do the renders that
// come while it waits: they are served one after the other.
TEST(RequestMemory, LargeRendersSentAtOnceAreServedOneAfterTheOther) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers reserve more address space than any limit";
  UnderTwoGiB s;
  const auto& [port, srv, creds, budget] = s;
  ASSERT_GT(budget, 300'000'000u);
  // Each fits alone (six times its text is under 0.9 of the budget), and
  // their bodies together with one's share are more than the budget.
  for (const auto& [renders, part] : {std::pair{2, 0.14}, std::pair{3, 0.12}}) {
    const std::size_t n = static_cast<std::size_t>(static_cast<double>(budget) * part);
    const std::string request = plaintext(creds, n);
    std::vector<std::string> replies(renders);
    std::vector<std::size_t> sizes(renders);
    std::vector<std::thread> clients;
    for (int i = 0; i < renders; ++i)
      clients.emplace_back([&, i] {
        Conn c(port);
        c.send(request);
        std::tie(replies[i], sizes[i]) = c.readLargeReply(300, 120s);
      });
    for (auto& t : clients) t.join();
    for (int i = 0; i < renders; ++i) {
      EXPECT_EQ(statusOf(replies[i]), 200) << renders << " renders of " << n << " bytes, " << i;
      EXPECT_NE(replies[i].find("\r\n\r\n{\"html\":"), std::string::npos)
          << renders << " renders of " << n << " bytes, " << i << ": " << replies[i];
      EXPECT_GT(sizes[i], n) << renders << " renders of " << n << " bytes, " << i;
    }
  }
  EXPECT_TRUE(srv.alive());
}

// A render waits for its share before its body is read; one whose client
// leaves meanwhile ends within a quarter of a second of the close, while
// what it waited for is still held, and those behind it do not wait for it.
// (A close is seen once the bytes the client sent before it are in this
// end's socket: here a head and a little of the body.)
TEST(RequestMemory, ARenderWhoseClientLeavesWhileItWaitsEnds) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers reserve more address space than any limit";
  UnderTwoGiB s;
  const auto& [port, srv, creds, budget] = s;
  ASSERT_GT(budget, 300'000'000u);
  // A reply nobody reads holds its text's tokens, an eighth of the budget:
  // a render of a seventh, six sevenths at its peak, no longer fits beside.
  auto holder = std::make_unique<Conn>(port);
  holder->send(plaintext(creds, budget / 8));
  holder->readUntil([](const std::string& got) { return !got.empty(); }, 60s);
  const long idle = descriptors(srv.pid());
  {
    Conn waiting(port);
    waiting.send(renderHead(creds, std::to_string(budget / 7)) + R"({"language":"plaintext")");
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(descriptors(srv.pid()), idle + 1);
  }
  const auto left = std::chrono::steady_clock::now();
  while (descriptors(srv.pid()) > idle && std::chrono::steady_clock::now() - left < 3s)
    std::this_thread::sleep_for(50ms);
  EXPECT_LE(descriptors(srv.pid()), idle) << "descriptors 3 s after the waiting client left";
  // Once the holder has gone, the memory is there for the next.
  holder.reset();
  const std::string reply = render(port, plaintext(creds, budget / 7), 60s);
  EXPECT_TRUE(reply.starts_with(R"({"html":)")) << reply.substr(0, 300);
  EXPECT_TRUE(srv.alive());
}

// A body to the page's own POST, served 405, stayed held by its connection
// while the client kept it: the buffer of a request that had been served
// was kept for the next, so its share of the connections' share and its
// memory stayed, and another client's body of the same size waited a
// time-out for memory and was answered 503. Both are now served, and the
// memory goes back while the connection is kept.
TEST(RequestMemory, AServedBodyIsNotKeptByItsConnection) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers reserve more address space than any limit";
  UnderTwoGiB s(timeoutsOf(5s));
  const auto& [port, srv, creds, budget] = s;
  const std::size_t share = budget / 2;
  ASSERT_GT(share, 150'000'000u);
  const std::size_t n = share * 6 / 10;
  const std::string post = postHead(creds, "/", n) + std::string(n, 'a');
  std::this_thread::sleep_for(1s);
  const double before = statusMB(srv.pid(), "VmRSS");
  Conn kept(port);
  ASSERT_TRUE(kept.send(post));
  EXPECT_EQ(statusOf(kept.readReply(60s)), 405);
  // The heap's pieces that the body grew out of go back once the service
  // has rested for half a second.
  const auto served = std::chrono::steady_clock::now();
  while (statusMB(srv.pid(), "VmRSS") - before >= 50 &&
         std::chrono::steady_clock::now() - served < 3s)
    std::this_thread::sleep_for(100ms);
  EXPECT_LT(statusMB(srv.pid(), "VmRSS") - before, 50)
      << "MB held by a connection kept after its body of " << n / 1000000 << " MB was served";
  Conn other(port);
  ASSERT_TRUE(other.send(post));
  EXPECT_EQ(statusOf(other.readReply(60s)), 405);
  kept.clear();
  ASSERT_TRUE(kept.send("GET /static/ HTTP/1.1\r\nHost: t\r\n\r\n"));
  EXPECT_EQ(statusOf(kept.readReply(10s)), 200);
  EXPECT_TRUE(srv.alive());
}

// With a length under the connections' share, a body was read for hundreds
// of megabytes and then refused 413 as one that "has grown to more than"
// the share: its buffer, doubled as it grew, held its old and its new
// capacity at once. A body of a known length now grows through halves of
// it, so it holds at most one and a half times its length: one that fits
// so is read whole, and one that does not is refused once its head is in,
// unread, in words that say so. A body without a length that outgrows what
// its reading may take is told how large it had grown.
TEST(RequestMemory, ABodyIsReadWholeOrRefusedAtItsHead) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers reserve more address space than any limit";
  UnderTwoGiB s;
  const auto& [port, srv, creds, budget] = s;
  const std::size_t share = budget / 2;
  ASSERT_GT(share, 150'000'000u);
  const std::string shareWords = " MB the service has for reading requests\n";
  for (const double part : {0.62, 0.7, 0.9}) {
    const auto n = static_cast<std::size_t>(static_cast<double>(share) * part);
    const bool fits = 3 * n / 2 < share - (8 << 20);
    const double before = statusMB(srv.pid(), "VmRSS");
    Conn c(port);
    ASSERT_TRUE(c.send(postHead(creds, "/", n)));
    const std::string reply = replyWhileSending(c, std::string(1 << 20, 'a'), n);
    const double held = statusMB(srv.pid(), "VmRSS") - before;
    if (fits) {
      EXPECT_EQ(statusOf(reply), 405) << part << " of the share: " << reply.substr(0, 300);
      continue;
    }
    EXPECT_EQ(statusOf(reply), 413) << part << " of the share: " << reply.substr(0, 300);
    const std::string words = "\r\n\r\nContent Too Large - reading the request's body of " +
                              std::to_string((n + 999999) / 1000000) + " MB takes up to " +
                              std::to_string((n + (n + 1) / 2 + 999999) / 1000000) +
                              " MB, more than the ";
    EXPECT_NE(reply.find(words), std::string::npos) << part << " of the share: " << reply;
    EXPECT_NE(reply.find(shareWords), std::string::npos) << reply;
    EXPECT_LT(held, 20) << "MB read of a body of " << part << " of the share";
  }
  Conn chunked(port);
  ASSERT_TRUE(chunked.send("POST / HTTP/1.1\r\nHost: t\r\n" + creds.headers() +
                           "Transfer-Encoding: chunked\r\n\r\n"));
  const std::string reply =
      replyWhileSending(chunked, "100000\r\n" + std::string(1 << 20, 'a') + "\r\n", SIZE_MAX);
  EXPECT_EQ(statusOf(reply), 413) << reply.substr(0, 300);
  const std::string grown = "\r\n\r\nContent Too Large - the request's body has grown to ";
  const auto at = reply.find(grown);
  ASSERT_NE(at, std::string::npos) << reply;
  EXPECT_LE(std::stoul(reply.substr(at + grown.size())) * 1000000, share + 999999) << reply;
  EXPECT_NE(reply.find(" MB, and reading more of it takes more than the "), std::string::npos)
      << reply;
  EXPECT_TRUE(srv.alive());
}

// A render whose length gives a share that could never fit was read whole
// and dropped before it was answered (22,794 MiB in 10 s of a length of
// 10^11), and one that asked whether to send its body was told to. It is
// now answered once its head is in, in JSON that says why, and from a
// page of another origin with what lets that page read it.
TEST(RequestMemory, ARenderThatCouldNeverFitIsAnsweredAtItsHead) {
  uint16_t port = freePort();
  Serving srv(args(port), port, kSanitized ? Prepare{} : maxAddressSpace(4 * kGiB));
  Credentials creds = credentials(port);
  for (const char* expect : {"", "Expect: 100-continue\r\n"})
    for (const char* length : {"100000000000", "1099511627776"}) {
      Conn c(port);
      std::string head = fromAnotherOrigin(renderHead(creds, length));
      head.insert(head.find("\r\n") + 2, expect);
      ASSERT_TRUE(c.send(head));
      const std::string reply = c.readReply(5s);
      EXPECT_EQ(statusOf(reply), 200) << length << " " << expect << reply.substr(0, 300);
      EXPECT_NE(reply.find("\r\nAccess-Control-Allow-Origin: *\r\n"), std::string::npos)
          << reply.substr(0, 300);
      EXPECT_NE(reply.find("\r\n\r\n{\"error\":\"not enough memory: highlighting a request of "),
                std::string::npos)
          << reply.substr(0, 300);
      c.readAll(5s);
      EXPECT_TRUE(c.closed()) << length;
    }
  EXPECT_TRUE(srv.alive());
}

}  // namespace
