#pragma once
// Plain HTTP/1.1 over Boost.Beast: one io_context run by a pool of threads,
// every connection served concurrently with keep-alive, no limit on request
// bodies; a head must come in time, and a body must keep coming. A fault in
// one connection ends that connection only.
#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include "platform/budget.h"
#include "platform/err.h"
#include "platform/httpserver/http.h"

namespace platform::httpserver {

// What a connection may take before it is closed. A request head must be
// in within Head, counted from the connection's start or the end of the
// last reply; a body must bring a byte within Body of the last one; a
// reply must be taken a byte at least within Send of the last write.
struct Timeouts {
  std::chrono::milliseconds Head{std::chrono::seconds(60)};
  std::chrono::milliseconds Body{std::chrono::seconds(60)};
  std::chrono::milliseconds Send{std::chrono::seconds(60)};
};

class Server {
 public:
  // Binds and listens on "host:port" (an empty host: every interface; an
  // empty address: every interface on port 80). The error reads like
  // "listen tcp 127.0.0.1:8080: bind: address already in use".
  static std::expected<std::unique_ptr<Server>, platform::Err> Listen(std::string_view address,
                                                                      Handler handler,
                                                                      Hooks hooks = {});
  ~Server();

  uint16_t Port() const;

  // Set before Serve.
  void SetTimeouts(const Timeouts& timeouts);
  // The memory budget that request heads and bodies are counted in as they
  // arrive, and against which an offloaded request's cost (Hooks::Cost) is
  // told to fit or never to. While it is spent, connections that need more
  // are not read from. Set before Serve; Stop closes it.
  void SetBudget(memory::Budget* budget);

  // Serves on `threads` threads (0: one per usable CPU), and as many workers for
  // the requests the hooks offload, until the listener fails or Stop() is
  // called; gives the listener's error.
  platform::Err Serve(unsigned threads = 0);
  // The threads Serve(threads) starts for a service that offloads requests
  // and has a budget: those for connections, as many workers, and one for
  // small offloaded work.
  static unsigned Threads(unsigned threads = 0);
  // Ends serving: no more connections, admissions that wait are refused,
  // and offloaded requests in flight are told their clients have gone.
  void Stop();

  struct State;

 private:
  explicit Server(std::unique_ptr<State> s);
  std::unique_ptr<State> s_;
};

// Listen and Serve in one; returns only with an error.
platform::Err ListenAndServe(std::string_view address, Handler handler, Hooks hooks = {});

}  // namespace platform::httpserver
