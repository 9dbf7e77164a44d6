// The connection time-outs, against the running program. The head's takes
// its minute, so this runs on its own beside the other tests.
#include <gtest/gtest.h>

#include "process_util.h"

namespace {

using namespace tinteld::proc;

// The request head has a time-out of a minute, counted from the start; a
// body's minute is counted from its last byte, so one that brings a byte
// every 20 s goes on. This test takes that minute.
TEST(HeadTimeout, HalfAHeadIsClosedAndAComingBodyIsNot) {
  uint16_t port = freePort();
  Serving srv({TINTELD_BIN, "--bind", "127.0.0.1:" + std::to_string(port)}, port);
  Credentials creds = credentials(port);
  Conn half(port), body(port), idle(port);
  half.send("GET /static/tinteld.css HTTP/1.1\r\nHost: t\r\n");
  const std::string json = R"({"language":"python","text":"pass"})";
  std::string request = renderRequest(creds, json);
  body.send(request.substr(0, request.size() - json.size()));
  auto start = std::chrono::steady_clock::now();
  std::size_t sent = 0;
  while (!half.closed() && std::chrono::steady_clock::now() - start < 90s) {
    half.readAll(20s);
    body.send(json.substr(sent++, 1));
  }
  auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(half.closed());
  EXPECT_GT(waited, 50s);
  idle.readAll(5s);
  EXPECT_TRUE(idle.closed()) << "a connection that never sent a byte";
  EXPECT_EQ(body.readAll(1s), "");
  EXPECT_FALSE(body.closed());
  body.send(json.substr(sent));
  std::string reply = body.readReply(10s);
  EXPECT_EQ(statusOf(reply), 200) << reply;
  EXPECT_NE(reply.find("\"language\":\"Python\""), std::string::npos) << reply;
}

// With the time-outs shortened (TINTELD_TIMEOUT_MS): a body that stops
// coming is closed once it has brought nothing for that long, while one that
// trickles in goes on for as long as it keeps coming.
TEST(BodyTimeout, ABodyThatStopsIsClosedAndOneThatTricklesIsNot) {
  using std::chrono::steady_clock;
  constexpr auto kTimeout = 1500ms;
  uint16_t port = freePort();
  Serving srv({TINTELD_BIN, "--bind", "127.0.0.1:" + std::to_string(port)}, port,
              timeoutsOf(1500ms));
  Credentials creds = credentials(port);
  const std::string json = R"({"language":"python","text":"pass"})";
  const std::string request = renderRequest(creds, json);
  const std::size_t head = request.size() - json.size();
  Conn stopped(port), trickle(port);
  stopped.send(request.substr(0, head + 3));
  trickle.send(request.substr(0, head));
  const auto start = steady_clock::now();
  // One byte every half time-out: three time-outs long in all.
  for (std::size_t i = 0; i < 6; ++i) {
    std::this_thread::sleep_for(kTimeout / 2);
    ASSERT_TRUE(trickle.send(json.substr(i, 1)));
  }
  EXPECT_EQ(stopped.readAll(5s), "");
  EXPECT_TRUE(stopped.closed());
  EXPECT_LT(steady_clock::now() - start, 4 * kTimeout);
  trickle.send(json.substr(6));
  std::string reply = trickle.readReply(10s);
  EXPECT_EQ(statusOf(reply), 200) << reply;
  EXPECT_NE(reply.find("\"language\":\"Python\""), std::string::npos) << reply;
}

// With the time-outs shortened: a reply whose client takes nothing for the
// time-out is closed then, while one read a little at a time goes on to its
// end, and so does one whose client pauses for less. The first look counted
// what the client's kernel took at the start as taken, so a reply read no
// further was closed only at the second, a time-out later.
TEST(SendTimeout, AReaderThatStopsIsClosedAndASlowOneIsNot) {
  constexpr auto kTimeout = 4000ms;
  uint16_t port = freePort();
  Serving srv({TINTELD_BIN, "--bind", "127.0.0.1:" + std::to_string(port)}, port,
              timeoutsOf(kTimeout));
  Credentials creds = credentials(port);
  std::string css;
  while (css.size() < 400000) css += "a.b > c:hover { color: #fff; margin: 0 1px 2em 3%; }\\n";
  const std::string request = renderRequest(creds, R"({"language":"css","text":")" + css + "\"}");
  // Clients that take the first piece and then nothing for a while: the
  // reply of some megabytes is whole only where the pause was shorter.
  struct Pause {
    std::chrono::milliseconds pause;
    bool whole;
  };
  const Pause pauses[] = {{kTimeout * 6 / 10, true}, {kTimeout * 16 / 10, false}};
  std::vector<std::string> replies(std::size(pauses));
  std::vector<std::thread> paused;
  for (std::size_t i = 0; i < std::size(pauses); ++i)
    paused.emplace_back([&, i] {
      Conn c(port);
      c.send(request);
      c.readUntil([](const std::string& got) { return !got.empty(); }, 60s);
      // Once what waits here stops growing, the sockets between hold all
      // they take, and the client has taken its last byte for the while.
      for (std::size_t was = 0, now = c.unread(); was != now;) {
        was = now;
        std::this_thread::sleep_for(500ms);
        now = c.unread();
      }
      std::this_thread::sleep_for(pauses[i].pause);
      replies[i] = c.readReply(60s);
    });
  Conn slow(port);
  slow.send(request);
  // 64 KiB every 100 ms: the reply takes many time-outs.
  std::size_t total = 0, want = 0;
  std::string head;
  const auto start = std::chrono::steady_clock::now();
  while ((want == 0 || total < want) && std::chrono::steady_clock::now() - start < 120s) {
    std::this_thread::sleep_for(100ms);
    std::string got = slow.readUntil([](const std::string& s) { return s.size() >= 65536; }, 2s);
    slow.clear();
    if (got.empty() && slow.closed()) break;
    if (head.size() < 4096) head += got.substr(0, 4096);
    total += got.size();
    auto end = head.find("\r\n\r\n"), cl = head.find("Content-Length: ");
    if (want == 0 && end != std::string::npos && cl < end)
      want = end + 4 + std::stoul(head.substr(cl + 16, 20));
  }
  EXPECT_GT(std::chrono::steady_clock::now() - start, 2 * kTimeout)
      << "the reply was read too fast to show";
  EXPECT_EQ(statusOf(head), 200) << head.substr(0, 300);
  EXPECT_EQ(total, want);
  for (auto& t : paused) t.join();
  for (std::size_t i = 0; i < std::size(pauses); ++i) {
    const std::string& r = replies[i];
    const auto end = r.find("\r\n\r\n"), cl = r.find("Content-Length: ");
    ASSERT_LT(cl, end) << r.substr(0, 300);
    const bool whole = r.size() == end + 4 + std::stoul(r.substr(cl + 16, 20));
    EXPECT_EQ(whole, pauses[i].whole)
        << "a pause of " << pauses[i].pause.count() << " ms: " << r.size() << " bytes";
  }
}

}  // namespace
