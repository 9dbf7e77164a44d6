#pragma once
// The request router: path templates with variables constrained by a regular
// expression ("/static/{file:.*}"; a bare "{name}" takes one path element),
// matching by method, 404 for an unknown path, 405 for a known path with
// another method, and a 301 redirect for a path that is not clean.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/httpserver/http.h"
#include "platform/regex/pattern.h"

namespace platform::router {

using httpserver::Handler;
using httpserver::Request;
using httpserver::Response;

class Router {
 public:
  // Registers a route for one method. A template that does not compile
  // (unbalanced braces, a bad variable pattern) is a fault: routes are fixed
  // at start-up.
  Router& Handle(std::string_view path, std::string_view method, Handler handler);

  // Path variables reach the handler as Context entries "route.<name>".
  void ServeHTTP(Response& w, Request& r) const;

 private:
  struct Route {
    std::unique_ptr<regex::Pattern> pattern;
    std::vector<std::string> vars;
    std::string method;
    Handler handler;
  };
  std::vector<Route> routes_;
};

// The cleaned form of a request path as the router redirects to it: rooted,
// no "." or ".." elements, no doubled "/", a trailing "/" kept.
std::string CleanRequestPath(std::string_view p);

// Serves `h` with `prefix` removed from the path; 404 when the path lacks it.
Handler StripPrefix(std::string prefix, Handler h);

}  // namespace platform::router
