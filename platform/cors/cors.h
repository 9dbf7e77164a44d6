#pragma once
// Cross-origin requests: any origin may read replies; preflights (every
// OPTIONS request) end here and allow simple methods and headers only.
#include <string>
#include <vector>

#include "platform/httpserver/http.h"

namespace platform::cors {

using httpserver::Handler;
using httpserver::Request;
using httpserver::Response;

struct Options {
  std::vector<std::string> AllowedMethods = {"GET", "HEAD", "POST"};
  std::vector<std::string> AllowedHeaders = {"Accept", "Accept-Language", "Content-Language",
                                             "Origin"};
};

// A request with a non-empty Origin gets "Access-Control-Allow-Origin: *".
// OPTIONS never reaches `next`: without Origin an empty 200; a preflight
// without "Access-Control-Request-Method" 400, with another method 405, with
// another request header 403, else an empty 200 with the allowances.
Handler New(Options options, Handler next);

}  // namespace platform::cors
