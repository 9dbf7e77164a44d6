#pragma once
// Plain HTTP/1.1 over Boost.Beast: one io_context run by a pool of threads,
// every connection served concurrently with keep-alive, no limit on request
// bodies and no time-out but the request head's. A fault in one connection
// ends that connection only.
#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include "platform/httpserver/http.h"
#include "platform/err.h"

namespace platform::httpserver {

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

  // A request head (up to its blank line) must arrive within this time,
  // counted from the connection's start or the end of the last reply;
  // otherwise the connection is closed. 60 seconds unless set before Serve.
  void SetHeadTimeout(std::chrono::milliseconds timeout);

  // Serves on `threads` threads (0: one per usable CPU), and as many workers for
  // the requests the hooks offload, until the listener fails or Stop() is
  // called; gives the listener's error.
  platform::Err Serve(unsigned threads = 0);
  void Stop();

  struct State;

 private:
  explicit Server(std::unique_ptr<State> s);
  std::unique_ptr<State> s_;
};

// The CPUs this process may run on: its affinity mask, capped by a control
// group's CPU quota where one is set.
unsigned UsableCPUs();

// Listen and Serve in one; returns only with an error.
platform::Err ListenAndServe(std::string_view address, Handler handler, Hooks hooks = {});

}  // namespace platform::httpserver
