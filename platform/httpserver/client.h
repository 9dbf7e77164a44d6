#pragma once
// A small blocking HTTP/1.1 client for tests against a running server.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/httpserver/http.h"

namespace platform::httpserver {

struct ClientResponse {
  int Status = 0;
  Headers Header;
  std::string Body;
};

struct ClientRequest {
  std::string Method = "GET";
  std::string Target = "/";
  std::vector<std::pair<std::string, std::string>> Header;
  std::string Body;
};

// One request on its own connection to 127.0.0.1:port. The error is the
// transport's message; a connection closed without a reply is such an error.
std::expected<ClientResponse, std::string> Fetch(uint16_t port, const ClientRequest& req);

// Several requests, one after another on one kept-alive connection.
std::expected<std::vector<ClientResponse>, std::string> FetchAll(
    uint16_t port, const std::vector<ClientRequest>& reqs);

}  // namespace platform::httpserver
