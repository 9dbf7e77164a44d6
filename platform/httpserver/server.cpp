#include "platform/httpserver/server.h"

#include <algorithm>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cctype>
#include <exception>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/httpserver/log.h"

namespace platform::httpserver {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = beast::http;
using tcp = asio::ip::tcp;

struct Server::State {
  asio::io_context io;
  tcp::acceptor acceptor{io};
  Handler handler;
  std::string address;
  boost::system::error_code failure;
  std::mutex mu;
};

namespace {

std::string_view sv(beast::string_view s) { return {s.data(), s.size()}; }

std::string lowerFirst(std::string s) {
  if (!s.empty()) s[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[0])));
  return s;
}

// One connection: read a request, run the handler chain, write the reply,
// and again while the client keeps the connection alive.
class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, Server::State& state) : stream_(std::move(socket)), state_(state) {}

  void Start() {
    boost::system::error_code ec;
    auto ep = stream_.socket().remote_endpoint(ec);
    if (!ec) remote_ = ep.address().to_string() + ":" + std::to_string(ep.port());
    read();
  }

 private:
  void read() {
    parser_.emplace();
    // No body limit. Beast 1.74 compares an unset limit as smaller than any
    // length, so "no limit" is the largest one.
    parser_->body_limit(std::numeric_limits<std::uint64_t>::max());
    parser_->header_limit(1u << 20);
    bhttp::async_read(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onRead(ec); });
  }

  void onRead(beast::error_code ec) {
    if (ec == bhttp::error::end_of_stream || ec == asio::error::eof ||
        ec == asio::error::connection_reset || ec == asio::error::operation_aborted)
      return close();
    if (ec) return reply(badRequest(), false);
    auto& in = parser_->get();
    Request req;
    req.Method = std::string(in.method_string());
    req.RemoteAddr = remote_;
    if (!ParseTarget(req, sv(in.target()))) return reply(badRequest(), false);
    for (const auto& f : in) req.Header.Add(sv(f.name_string()), std::string(f.value()));
    if (req.Host.empty()) req.Host = std::string(in[bhttp::field::host]);
    req.Body = std::move(in.body());
    bool keepAlive = in.keep_alive();
    Response res;
    try {
      state_.handler(res, req);
    } catch (const std::exception& e) {
      // A fault ends this request only: log it and drop the connection.
      log::Print("http: panic serving " + remote_ + ": " + e.what());
      return close();
    } catch (...) {
      log::Print("http: panic serving " + remote_ + ": unknown fault");
      return close();
    }
    reply(toBeast(std::move(res), req.Method == "HEAD"), keepAlive);
  }

  static bhttp::response<bhttp::string_body> badRequest() {
    bhttp::response<bhttp::string_body> out{bhttp::status::bad_request, 11};
    out.set(bhttp::field::content_type, "text/plain; charset=utf-8");
    out.body() = "400 Bad Request";
    out.prepare_payload();
    return out;
  }

  static bhttp::response<bhttp::string_body> toBeast(Response res, bool head) {
    bhttp::response<bhttp::string_body> out;
    out.version(11);
    out.result(res.Status == 0 ? 200 : res.Status);
    for (const auto& [k, v] : res.Header.All()) out.insert(k, v);
    bool bodyAllowed =
        out.result_int() >= 200 && out.result_int() != 204 && out.result_int() != 304;
    if (bodyAllowed && !res.Header.Has("Content-Type") && !res.Body.empty())
      out.set(bhttp::field::content_type, DetectContentType(res.Body));
    out.set(bhttp::field::date, HTTPDate(std::time(nullptr)));
    std::size_t length = res.Body.size();
    if (bodyAllowed) {
      if (!head) out.body() = std::move(res.Body);
      out.content_length(length);
    }
    return out;
  }

  void reply(bhttp::response<bhttp::string_body> res, bool keepAlive) {
    res.keep_alive(keepAlive);
    auto msg = std::make_shared<bhttp::response<bhttp::string_body>>(std::move(res));
    bool again = keepAlive;
    bhttp::async_write(stream_, *msg,
                       [self = shared_from_this(), msg, again](beast::error_code ec, std::size_t) {
                         if (ec || !again) return self->close();
                         self->read();
                       });
  }

  void close() {
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    stream_.socket().close(ec);
  }

  beast::tcp_stream stream_;
  Server::State& state_;
  beast::flat_buffer buffer_;
  std::optional<bhttp::request_parser<bhttp::string_body>> parser_;
  std::string remote_;
};

void accept(Server::State& s) {
  s.acceptor.async_accept([&s](boost::system::error_code ec, tcp::socket socket) {
    if (ec) {
      if (ec == asio::error::operation_aborted) return s.io.stop();
      // Running out of descriptors is passing; anything else ends serving.
      if (ec != asio::error::no_descriptors && ec != asio::error::connection_aborted) {
        std::lock_guard lock(s.mu);
        s.failure = ec;
        return s.io.stop();
      }
    } else {
      std::make_shared<Session>(std::move(socket), s)->Start();
    }
    accept(s);
  });
}

// A decimal number up to 65535, or a service name: letters, digits and '-',
// at least one letter. The resolver reads a number with strtoul and keeps its
// low 16 bits, so it must never see "65536", " 80" or "-1".
bool validPort(std::string_view port) {
  unsigned long n = 0;
  bool letter = false, number = true;
  for (unsigned char c : port) {
    if (std::isdigit(c)) {
      n = std::min(n * 10 + (c - '0'), 65536ul);
    } else if (std::isalpha(c) || c == '-') {
      letter = letter || c != '-';
      number = false;
    } else {
      return false;
    }
  }
  return number ? n <= 65535 : letter;
}

// Splits "host:port"; the port may be a number or a service name.
std::expected<std::pair<std::string, std::string>, tintel::Err> splitHostPort(
    std::string_view address) {
  if (address.empty()) return std::pair<std::string, std::string>{"", "80"};
  auto missing = [&] {
    return tintel::Fail("listen tcp: address " + std::string(address) +
                        ": missing port in address");
  };
  std::string host, port;
  if (address.front() == '[') {
    auto close = address.find(']');
    if (close == std::string_view::npos)
      return tintel::Fail("listen tcp: address " + std::string(address) +
                          ": missing ']' in address");
    host = std::string(address.substr(1, close - 1));
    if (close + 1 >= address.size() || address[close + 1] != ':') return missing();
    port = std::string(address.substr(close + 2));
  } else {
    auto colon = address.rfind(':');
    if (colon == std::string_view::npos) return missing();
    host = std::string(address.substr(0, colon));
    if (host.find(':') != std::string::npos)
      return tintel::Fail("listen tcp: address " + std::string(address) +
                          ": too many colons in address");
    port = std::string(address.substr(colon + 1));
  }
  if (port.empty()) port = "80";
  if (!validPort(port))
    return tintel::Fail("listen tcp: address " + std::string(address) + ": invalid port");
  return std::pair{host, port};
}

}  // namespace

Server::Server(std::unique_ptr<State> s) : s_(std::move(s)) {}
Server::~Server() = default;

std::expected<std::unique_ptr<Server>, tintel::Err> Server::Listen(std::string_view address,
                                                                   Handler handler) {
  auto hp = splitHostPort(address);
  if (!hp) return std::unexpected(hp.error());
  auto state = std::make_unique<State>();
  state->handler = std::move(handler);
  state->address = std::string(address);
  std::string prefix = "listen tcp " + std::string(address) + ": ";
  boost::system::error_code ec;
  tcp::endpoint ep;
  if (hp->first.empty()) {
    tcp::resolver resolver(state->io);
    auto results = resolver.resolve("0.0.0.0", hp->second, tcp::resolver::passive, ec);
    if (ec || results.empty())
      return tintel::Fail(prefix + "unknown port: " + lowerFirst(ec.message()));
    ep = tcp::endpoint(tcp::v6(), results.begin()->endpoint().port());
  } else {
    tcp::resolver resolver(state->io);
    auto results = resolver.resolve(hp->first, hp->second, ec);
    if (ec || results.empty())
      return tintel::Fail(prefix + "lookup " + hp->first + ": " + lowerFirst(ec.message()));
    ep = results.begin()->endpoint();
  }
  auto& acc = state->acceptor;
  acc.open(ep.protocol(), ec);
  if (!ec && ep.address().is_v6() && ep.address().is_unspecified())
    acc.set_option(asio::ip::v6_only(false), ec);
  if (ec) return tintel::Fail(prefix + "socket: " + lowerFirst(ec.message()));
  acc.set_option(asio::socket_base::reuse_address(true), ec);
  acc.bind(ep, ec);
  if (ec) return tintel::Fail(prefix + "bind: " + lowerFirst(ec.message()));
  acc.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) return tintel::Fail(prefix + "listen: " + lowerFirst(ec.message()));
  return std::unique_ptr<Server>(new Server(std::move(state)));
}

uint16_t Server::Port() const {
  boost::system::error_code ec;
  return s_->acceptor.local_endpoint(ec).port();
}

tintel::Err Server::Serve(unsigned threads) {
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  accept(*s_);
  std::vector<std::thread> pool;
  for (unsigned i = 1; i < threads; ++i) pool.emplace_back([this] { s_->io.run(); });
  s_->io.run();
  for (auto& t : pool) t.join();
  std::lock_guard lock(s_->mu);
  if (s_->failure)
    return tintel::Err{"accept tcp " + s_->address + ": " + lowerFirst(s_->failure.message())};
  return tintel::Err{"http: Server closed"};
}

void Server::Stop() {
  asio::post(s_->io, [this] {
    boost::system::error_code ec;
    s_->acceptor.close(ec);
    s_->io.stop();
  });
}

tintel::Err ListenAndServe(std::string_view address, Handler handler) {
  auto server = Server::Listen(address, std::move(handler));
  if (!server) return server.error();
  return (*server)->Serve();
}

}  // namespace platform::httpserver
