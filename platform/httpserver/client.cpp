/*
 * Sends a list of requests over a single loopback connection and collects the replies in the same
 * order. Fetch is the one-element case of FetchAll. Failures of the transport arise as exceptions
 * and leave as the error string.
 */
#include "platform/httpserver/client.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <limits>

namespace platform::httpserver {

namespace beast = boost::beast;
namespace bhttp = beast::http;
using tcp = boost::asio::ip::tcp;

std::expected<std::vector<ClientResponse>, std::string> FetchAll(
    uint16_t port, const std::vector<ClientRequest>& reqs) {
  try {
    boost::asio::io_context io;
    beast::tcp_stream stream(io);
    stream.connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port));
    // Shared by all reads on the connection, since one read may take in bytes that already belong
    // to the next reply.
    beast::flat_buffer buffer;
    std::vector<ClientResponse> out;
    for (const auto& r : reqs) {
      bhttp::request<bhttp::string_body> req;
      req.version(11);
      req.method_string(r.Method);
      req.target(r.Target);
      req.set(bhttp::field::host, "127.0.0.1:" + std::to_string(port));
      for (const auto& [k, v] : r.Header) req.insert(k, v);
      req.body() = r.Body;
      // Sets the length header from the body, so a POST without a body still announces a length of
      // zero.
      if (!r.Body.empty() || r.Method == "POST") req.prepare_payload();
      bhttp::write(stream, req);
      bhttp::response_parser<bhttp::string_body> parser;
      parser.body_limit(std::numeric_limits<std::uint64_t>::max());
      // A reply to HEAD may announce a length yet carries no body; without this the read would
      // wait for bytes that never come.
      if (r.Method == "HEAD") parser.skip(true);
      bhttp::read(stream, buffer, parser);
      auto& res = parser.get();
      ClientResponse c;
      c.Status = res.result_int();
      for (const auto& f : res) c.Header.Add(std::string(f.name_string()), std::string(f.value()));
      c.Body = std::move(res.body());
      out.push_back(std::move(c));
    }
    beast::error_code ec;
    stream.socket().shutdown(tcp::socket::shutdown_both, ec);
    return out;
  } catch (const std::exception& e) {
    // One failure discards the replies already collected.
    return std::unexpected(std::string(e.what()));
  }
}

std::expected<ClientResponse, std::string> Fetch(uint16_t port, const ClientRequest& req) {
  auto all = FetchAll(port, {req});
  if (!all) return std::unexpected(all.error());
  return std::move(all->front());
}

}  // namespace platform::httpserver
