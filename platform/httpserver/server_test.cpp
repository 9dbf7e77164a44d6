#include "platform/httpserver/server.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/httpserver/client.h"

namespace platform::httpserver {
namespace {

// A server on a port of the kernel's choosing, served on a background thread.
class Running {
 public:
  explicit Running(Handler h, Hooks hooks = {}) {
    auto s = Server::Listen("127.0.0.1:0", std::move(h), std::move(hooks));
    if (!s) throw std::runtime_error(s.error().Message);
    server_ = std::move(*s);
    thread_ = std::thread([this] { server_->Serve(4); });
  }
  ~Running() {
    server_->Stop();
    thread_.join();
  }
  uint16_t Port() const { return server_->Port(); }

 private:
  std::unique_ptr<Server> server_;
  std::thread thread_;
};

TEST(Server, ServesKeepAliveRequestsAndSniffsContentType) {
  Running srv([](Response& w, Request& r) {
    if (r.Path == "/page") return w.Write("<!DOCTYPE html><p>" + r.Body);
    w.Header.Set("Content-Type", "application/json");
    w.Write("{\"path\":\"" + r.Path + "\",\"q\":\"" + r.RawQuery + "\"}");
  });
  std::string big(3 << 20, 'x');  // well past Beast's default body limit
  auto res = FetchAll(srv.Port(), {{"POST", "/page", {}, big}, {"GET", "/a%20b?x=1", {}, ""}});
  ASSERT_TRUE(res) << res.error();
  EXPECT_EQ((*res)[0].Status, 200);
  EXPECT_EQ((*res)[0].Header.Get("Content-Type"), "text/html; charset=utf-8");
  EXPECT_EQ((*res)[0].Body.size(), big.size() + 18);
  EXPECT_EQ((*res)[1].Body, "{\"path\":\"/a b\",\"q\":\"x=1\"}");
  EXPECT_EQ((*res)[1].Header.Get("Content-Type"), "application/json");
}

// A body made in pieces as it is sent: a piece of counted bytes each call,
// the first of them told by the body when one was written.
BodySource counted(std::size_t pieces, std::size_t each, std::size_t announced) {
  return {announced, [pieces, each, n = std::size_t{0}](std::string& out) mutable {
            if (n == pieces) return false;
            out.assign(each, static_cast<char>('a' + n++ % 26));
            return true;
          }};
}

TEST(Server, SendsAMadeBodyAsTheSocketTakesIt) {
  Running srv([](Response& w, Request& r) {
    if (r.Path == "/short") {
      w.Source = counted(3, 1000, 5000);  // announces more than it makes
      return;
    }
    if (r.Path == "/html") w.Write("<!DOCTYPE html>");
    w.Source = counted(40, 100000, 4000000);
  });
  auto res = FetchAll(srv.Port(), {{"GET", "/html", {}, ""}, {"GET", "/plain", {}, ""}});
  ASSERT_TRUE(res) << res.error();
  const std::string& html = (*res)[0].Body;
  ASSERT_EQ(html.size(), 15u + 4000000);
  EXPECT_TRUE(html.starts_with("<!DOCTYPE html>aaa"));
  EXPECT_EQ(html.substr(15 + 39 * 100000, 3), "nnn");
  EXPECT_EQ((*res)[0].Header.Get("Content-Type"), "text/html; charset=utf-8");
  // The type is told by the first piece, on the same connection.
  EXPECT_EQ((*res)[1].Body.size(), 4000000u);
  EXPECT_EQ((*res)[1].Header.Get("Content-Type"), "text/plain; charset=utf-8");
  // A body shorter than it said ends its connection: no reply is taken for whole.
  EXPECT_FALSE(Fetch(srv.Port(), {"GET", "/short", {}, ""}));
  auto head = Fetch(srv.Port(), {"HEAD", "/plain", {}, ""});
  ASSERT_TRUE(head) << head.error();
  EXPECT_EQ(head->Header.Get("Content-Length"), "4000000");
  EXPECT_EQ(head->Body, "");
}

// A request that runs until its client is told it has gone (by a stop), or
// for a minute.
void runUntilAbandoned(Response& w, Request& r, std::atomic<bool>& running,
                       std::atomic<bool>& told) {
  running = true;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!r.Abandoned->load() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  told = r.Abandoned->load();
  w.Write("late");
}

// A stop under load: one offloaded request runs until it is told its
// client has gone, and more wait on their workers for memory that it holds.
// The stop must reach them all, and Serve must return.
TEST(Server, StopReachesRunningAndWaitingRequests) {
  constexpr std::size_t kMB = 1 << 20;
  memory::Budget budget(100 * kMB);
  std::atomic<bool> running = false, told = false;
  Hooks hooks;
  hooks.Offload = [](const Request&) { return true; };
  auto s = Server::Listen("127.0.0.1:0", [&](Response& w, Request& r) {
    // As a render does: its share first, waiting on its worker.
    auto lease = budget.Admit(60 * kMB);
    if (!lease) return w.Write("refused");
    runUntilAbandoned(w, r, running, told);
  }, hooks);
  ASSERT_TRUE(s) << s.error().Message;
  auto& server = **s;
  server.SetBudget(&budget);
  std::thread serving([&] { server.Serve(4); });
  std::vector<std::thread> clients;
  std::atomic<int> answered = 0;
  for (int i = 0; i < 6; ++i)
    clients.emplace_back([&] { answered += Fetch(server.Port(), {"POST", "/r", {}, "body"}).has_value(); });
  while (!running) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_LT(budget.Used(), 2 * 60 * kMB) << "one admitted, the others waiting";
  const auto stopped = std::chrono::steady_clock::now();
  server.Stop();
  serving.join();
  EXPECT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::seconds(20));
  EXPECT_TRUE(told);
  s->reset();  // the connections end with the server
  for (auto& c : clients) c.join();
  EXPECT_EQ(answered, 0);
}

// Requests that wait for memory hold no worker: with two workers, one
// request running and five waiting for the memory it holds, a request that
// needs none is served at once. A stop then reaches the running one and
// every waiter, and nothing stays held.
TEST(Server, RequestsWaitingForMemoryHoldNoWorker) {
  constexpr std::size_t kMB = 1 << 20;
  memory::Budget budget(100 * kMB);
  std::atomic<bool> running = false, told = false;
  Hooks hooks;
  hooks.Offload = [](const Request&) { return true; };
  auto s = Server::Listen(
      "127.0.0.1:0",
      [&](Response& w, Request& r) {
        if (r.Path == "/small") return w.Write("small");
        w.Later = {&budget, 60 * kMB, [&](Response& w, Request& r, std::optional<memory::Lease> l) {
                     if (!l) return w.Write("refused");
                     runUntilAbandoned(w, r, running, told);
                   }};
      },
      hooks);
  ASSERT_TRUE(s) << s.error().Message;
  auto& server = **s;
  server.SetBudget(&budget);
  std::thread serving([&] { server.Serve(2); });
  std::vector<std::thread> clients;
  std::atomic<int> answered = 0;
  for (int i = 0; i < 6; ++i)
    clients.emplace_back([&] {
      answered += Fetch(server.Port(), {"POST", "/r", {}, "body"}).has_value();
    });
  while (!running) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_LT(budget.Used(), 2 * 60 * kMB) << "one admitted, the others waiting";
  std::promise<std::string> small;
  auto got = small.get_future();
  clients.emplace_back([&] {
    auto res = Fetch(server.Port(), {"GET", "/small", {}, ""});
    small.set_value(res ? res->Body : res.error());
  });
  const bool prompt = got.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
  EXPECT_TRUE(prompt) << "the small request waited for a worker";
  server.Stop();
  serving.join();
  EXPECT_TRUE(told);
  s->reset();  // the connections end with the server
  for (auto& c : clients) c.join();
  EXPECT_EQ(answered, 0);
  EXPECT_EQ(budget.Used(), 0u);
  if (prompt) {
    EXPECT_EQ(got.get(), "small");
  }
}

TEST(Server, FaultEndsOnlyItsRequest) {
  Running srv([](Response& w, Request& r) {
    if (r.Path == "/boom") throw std::runtime_error("broken lexer");
    w.Write("fine");
  });
  auto boom = Fetch(srv.Port(), {"GET", "/boom", {}, ""});
  EXPECT_FALSE(boom);  // connection closed without a reply
  auto ok = Fetch(srv.Port(), {"GET", "/", {}, ""});
  ASSERT_TRUE(ok) << ok.error();
  EXPECT_EQ(ok->Body, "fine");
}

TEST(Server, BadTargetIs400AndHeadHasNoBody) {
  Running srv([](Response& w, Request&) {
    w.WriteHeader(405);
    w.Write("nope");
  });
  auto bad = Fetch(srv.Port(), {"GET", "/%zz", {}, ""});
  ASSERT_TRUE(bad) << bad.error();
  EXPECT_EQ(bad->Status, 400);
  auto head = Fetch(srv.Port(), {"HEAD", "/", {}, ""});
  ASSERT_TRUE(head) << head.error();
  EXPECT_EQ(head->Status, 405);
  EXPECT_EQ(head->Body, "");
}

TEST(Server, ConcurrentConnections) {
  std::atomic<int> inside{0}, peak{0};
  Running srv([&](Response& w, Request&) {
    int now = ++inside;
    int p = peak.load();
    while (now > p && !peak.compare_exchange_weak(p, now)) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    --inside;
    w.Write("ok");
  });
  std::vector<std::thread> clients;
  for (int i = 0; i < 4; ++i)
    clients.emplace_back([&] { EXPECT_TRUE(Fetch(srv.Port(), {"GET", "/", {}, ""})); });
  for (auto& c : clients) c.join();
  EXPECT_GT(peak.load(), 1);
}

// Long requests on the worker pool leave the connection threads free: a quick
// request is answered while more long ones run than there are threads.
TEST(Server, OffloadedRequestsLeaveOthersServed) {
  Hooks hooks;
  hooks.Offload = [](const Request& r) { return r.Path == "/slow"; };
  Running srv(
      [](Response& w, Request& r) {
        if (r.Path == "/slow") std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        w.Write("done");
      },
      std::move(hooks));
  std::vector<std::thread> slow;
  for (int i = 0; i < 15; ++i)
    slow.emplace_back([&] { EXPECT_TRUE(Fetch(srv.Port(), {"GET", "/slow", {}, ""})); });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  auto start = std::chrono::steady_clock::now();
  auto quick = Fetch(srv.Port(), {"GET", "/quick", {}, ""});
  auto took = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(quick) << quick.error();
  EXPECT_EQ(quick->Body, "done");
  EXPECT_LT(took, std::chrono::milliseconds(1000));
  for (auto& t : slow) t.join();
}

TEST(Server, ListenErrors) {
  auto first = Server::Listen("127.0.0.1:0", [](Response&, Request&) {});
  ASSERT_TRUE(first);
  std::string taken = "127.0.0.1:" + std::to_string((*first)->Port());
  auto second = Server::Listen(taken, [](Response&, Request&) {});
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error().Message, "listen tcp " + taken + ": bind: address already in use");
  auto noPort = Server::Listen("127.0.0.1", [](Response&, Request&) {});
  ASSERT_FALSE(noPort);
  EXPECT_EQ(noPort.error().Message, "listen tcp: address 127.0.0.1: missing port in address");
}

// The resolver would cut these to 16 bits or skip the blank and bind anyway.
TEST(Server, MalformedPortsAreRefused) {
  for (const char* address :
       {"127.0.0.1:99999", "127.0.0.1:65536", "127.0.0.1:131073", "127.0.0.1: 80", "127.0.0.1:80 ",
        "127.0.0.1:+80", "127.0.0.1:-1", "127.0.0.1:8_0", "[::1]:70000"}) {
    auto s = Server::Listen(address, [](Response&, Request&) {});
    ASSERT_FALSE(s) << address << " bound port " << (*s)->Port();
    EXPECT_EQ(s.error().Message, std::string("listen tcp: address ") + address + ": invalid port");
  }
  auto top = Server::Listen("127.0.0.1:00000", [](Response&, Request&) {});
  EXPECT_TRUE(top) << top.error().Message;  // leading zeros: port 0, any free port
}

}  // namespace
}  // namespace platform::httpserver
