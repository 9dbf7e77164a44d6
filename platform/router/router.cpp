/*
 * Turns path templates into anchored regular expressions and serves a request with the first
 * registered route whose pattern and method both match. Registration appends to one route table,
 * which serving only reads, so the order of registration decides between overlapping templates. A
 * path that differs from its cleaned form is redirected before the table is consulted. Captured
 * variables are copied into the request's context before the handler runs, and a prefix-stripping
 * wrapper can hand its inner handler a shortened copy of that request.
 */
#include "platform/router/router.h"

#include "platform/utf8.h"
#include "platform/err.h"

namespace platform::router {

namespace {

std::u32string codePoints(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  // Decode reports through n how many bytes it consumed, and the loop steps by that amount.
  for (std::size_t i = 0, n = 0; i < s.size(); i += n) out.push_back(utf8::Decode(s, i, n));
  return out;
}

std::string quoteMeta(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (std::string_view(R"(\.+*?()|[]{}^$/-)").find(c) != std::string_view::npos)
      out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

}  // namespace

std::string CleanRequestPath(std::string_view p) {
  if (p.empty()) return "/";
  std::string rooted = p.front() == '/' ? std::string(p) : "/" + std::string(p);
  std::string clean = httpserver::CleanPath(rooted);
  // Cleaning drops a trailing slash, so it is put back: "/a/./b/" becomes "/a/b/". The root is
  // already a slash and must not be doubled.
  if (rooted.back() == '/' && clean != "/") clean.push_back('/');
  return clean;
}

Router& Router::Handle(std::string_view path, std::string_view method, Handler handler) {
  Route route;
  std::string re = "\\A";
  std::size_t i = 0;
  while (i < path.size()) {
    auto open = path.find('{', i);
    // Literal text is quoted and variables become groups, so "/n/{id:[0-9]{2,3}}" compiles as
    // \A\/n\/([0-9]{2,3})\z.
    re += quoteMeta(path.substr(i, open == std::string_view::npos ? open : open - i));
    if (open == std::string_view::npos) break;
    // The variable ends at the brace that balances this one, so patterns may
    // hold repetitions such as {2,3}.
    int depth = 0;
    std::size_t close = open;
    for (; close < path.size(); ++close) {
      if (path[close] == '{') ++depth;
      if (path[close] == '}' && --depth == 0) break;
    }
    if (close >= path.size())
      throw platform::Fault("router: unbalanced braces in " + std::string(path));
    std::string_view var = path.substr(open + 1, close - open - 1);
    auto colon = var.find(':');
    std::string name(var.substr(0, colon));
    std::string pattern =
        colon == std::string_view::npos ? "[^/]+" : std::string(var.substr(colon + 1));
    if (name.empty())
      throw platform::Fault("router: missing name in variable of " + std::string(path));
    route.vars.push_back(name);
    re += "(" + pattern + ")";
    i = close + 1;
  }
  re += "\\z";
  auto compiled = regex::Pattern::Compile(re);
  if (!compiled) throw platform::Fault("router: " + std::string(path) + ": " + compiled.error());
  // Serving reads variable v from group v + 1, so an extra group inside a variable's pattern would
  // shift each later value.
  if ((*compiled)->CaptureCount() != route.vars.size())
    throw platform::Fault("router: variable patterns of " + std::string(path) +
                        " must not hold capturing groups");
  route.pattern = std::move(*compiled);
  route.method = std::string(method);
  route.handler = std::move(handler);
  routes_.push_back(std::move(route));
  return *this;
}

void Router::ServeHTTP(Response& w, Request& r) const {
  std::string clean = CleanRequestPath(r.Path);
  if (clean != r.Path) {
    std::string location = httpserver::PathEscape(clean);
    if (!r.RawQuery.empty()) location += "?" + r.RawQuery;
    w.Header.Set("Location", std::move(location));
    w.WriteHeader(301);
    return;
  }
  std::u32string subject = codePoints(r.Path);
  bool pathKnown = false;
  for (const auto& route : routes_) {
    regex::Matcher m(route.pattern->CaptureCount());
    if (!m.Match(*route.pattern, subject, 0) || m.Start(0) != 0) continue;
    // A method mismatch does not end the search, since a later route may accept the same path. The
    // 405 is sent only once the table is exhausted.
    if (route.method != r.Method) {
      pathKnown = true;
      continue;
    }
    for (std::size_t v = 0; v < route.vars.size(); ++v) {
      std::string value;
      // Match offsets count code points of the UTF-32 subject, not bytes of the path, so the value
      // is rebuilt as UTF-8.
      for (std::size_t k = m.Start(v + 1); k < m.End(v + 1); ++k) utf8::Append(value, subject[k]);
      r.Context["route." + route.vars[v]] = std::move(value);
    }
    route.handler(w, r);
    return;
  }
  if (pathKnown) {
    httpserver::Error(w, "405 method not allowed", 405);
    return;
  }
  httpserver::NotFound(w);
}

Handler StripPrefix(std::string prefix, Handler h) {
  return [prefix = std::move(prefix), h = std::move(h)](Response& w, Request& r) {
    if (!r.Path.starts_with(prefix)) return httpserver::NotFound(w);
    Request inner = r;
    inner.Path = r.Path.substr(prefix.size());
    // The raw path may spell the prefix with percent escapes and so fail the literal comparison;
    // the stripped decoded path then stands in for it.
    inner.RawPath = r.RawPath.starts_with(prefix) ? r.RawPath.substr(prefix.size()) : inner.Path;
    h(w, inner);
  };
}

}  // namespace platform::router
