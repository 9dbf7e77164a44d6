// The HTTP layer as clients meet it: any bytes into a connection of the real
// server, with the service's whole handler chain behind it. The server must
// stay up, answer in HTTP/1.1 or not at all, and end the connection once the
// client has ended its side. The CSRF key is fixed, so seeds carry a cookie
// and token that verify.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "cmd/tinteld/service.h"
#include "lexers/lexers.h"
#include "platform/httpserver/server.h"
#include "styles/styles.h"

namespace {

uint16_t serverPort() {
  static const uint16_t port = [] {
    tintel::lexers::Init();
    tintel::styles::Init();
    tinteld::StartUp();
    auto chain = tinteld::NewHandler({.CSRFKey = "fuzz-key"});
    if (!chain) std::abort();
    auto s = platform::httpserver::Server::Listen("127.0.0.1:0", std::move(chain->Serve),
                                                  std::move(chain->Hooks));
    if (!s) std::abort();
    // Serves for the life of the process.
    platform::httpserver::Server* server = s->release();
    std::thread([server] { server->Serve(4); }).detach();
    return server->Port();
  }();
  return port;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The client ends its side first, so each connection leaves a TIME_WAIT
  // behind for a minute: a new local address for each keeps hundreds of runs
  // a second from using up the ephemeral ports of one.
  static uint32_t next = 0;
  next = next % 0xfffe + 1;
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(0x7f010000u | next);
  if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
    std::perror("bind");
    std::abort();
  }
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(serverPort());
  int connected = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  if (connected != 0 && errno == EINTR) {
    // Interrupted by libFuzzer's timer, the connection still goes on.
    pollfd p{fd, POLLOUT, 0};
    while (poll(&p, 1, 30000) < 0 && errno == EINTR) {
    }
    int err = 0;
    socklen_t len = sizeof err;
    getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
    connected = err == 0 ? 0 : -1;
    errno = err;
  }
  if (connected != 0) {
    std::perror("connect");
    std::abort();
  }
  // The server may answer and close before it has taken everything.
  for (size_t sent = 0; sent < size;) {
    ssize_t n = send(fd, data + sent, size - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
  shutdown(fd, SHUT_WR);
  std::string reply;
  size_t got = 0;
  char buf[65536];
  // The timer interrupts the wait now and then: count from the start.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd p{fd, POLLIN, 0};
    int ready = left.count() > 0 ? poll(&p, 1, static_cast<int>(left.count())) : 0;
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      std::fprintf(stderr,
                   "the server kept a connection the client had ended (%zu bytes of reply: %.*s)\n",
                   got, static_cast<int>(reply.size()), reply.data());
      std::abort();
    }
    ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
    if (reply.size() < 16) reply.append(buf, static_cast<size_t>(n));
  }
  close(fd);
  if (!reply.empty() && reply.compare(0, 9, "HTTP/1.1 ") != 0) std::abort();
  return 0;
}
