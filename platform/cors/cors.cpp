/*
 * Wraps a handler so that OPTIONS requests are answered by checks run in a fixed order, the first
 * that fails setting the status, while other requests get their origin headers and go on to the
 * wrapped handler. The options are moved into the returned closure, so each request is checked
 * against the same lists.
 */
#include "platform/cors/cors.h"

#include <algorithm>
#include <cctype>

namespace platform::cors {

namespace {

std::string upper(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Items are trimmed of spaces and tabs and blank ones dropped: "a,, b" gives "a" and "b", and an
// empty string gives nothing.
std::vector<std::string> splitList(const std::string& s) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i <= s.size()) {
    auto comma = s.find(',', i);
    if (comma == std::string::npos) comma = s.size();
    std::string item = s.substr(i, comma - i);
    auto b = item.find_first_not_of(" \t"), e = item.find_last_not_of(" \t");
    if (b != std::string::npos) out.push_back(item.substr(b, e - b + 1));
    // At the last item comma is s.size(), so this steps past the end and stops the loop.
    i = comma + 1;
  }
  return out;
}

bool contains(const std::vector<std::string>& list, const std::string& v) {
  return std::any_of(list.begin(), list.end(),
                     [&](const std::string& x) { return httpserver::EqualFold(x, v); });
}

void preflight(const Options& o, Response& w, const Request& r) {
  // Added before the first return, so refusals carry them too.
  w.Header.Add("Vary", "Origin");
  w.Header.Add("Vary", "Access-Control-Request-Method");
  w.Header.Add("Vary", "Access-Control-Request-Headers");
  std::string origin = r.Header.Get("Origin");
  if (origin.empty()) return w.WriteHeader(200);
  if (!r.Header.Has("Access-Control-Request-Method")) return w.WriteHeader(400);
  // Upper-cased because this string is also sent back: "post" is answered with "POST".
  std::string method = upper(r.Header.Get("Access-Control-Request-Method"));
  if (!contains(o.AllowedMethods, method)) return w.WriteHeader(405);
  std::vector<std::string> headers;
  for (const auto& line : r.Header.Values("Access-Control-Request-Headers"))
    for (auto& h : splitList(line)) headers.push_back(std::move(h));
  for (const auto& h : headers)
    if (!contains(o.AllowedHeaders, h)) return w.WriteHeader(403);
  // Allowances are set only once every check has passed, so a refusal carries none.
  w.Header.Set("Access-Control-Allow-Origin", "*");
  w.Header.Set("Access-Control-Allow-Methods", method);
  if (!headers.empty()) {
    std::string joined;
    for (const auto& h : headers) joined += (joined.empty() ? "" : ", ") + h;
    w.Header.Set("Access-Control-Allow-Headers", joined);
  }
  w.WriteHeader(200);
}

}  // namespace

Handler New(Options options, Handler next) {
  return [o = std::move(options), next = std::move(next)](Response& w, Request& r) {
    if (r.Method == "OPTIONS") return preflight(o, w, r);
    // Added even without an Origin, since the reply differs by whether one was sent.
    w.Header.Add("Vary", "Origin");
    if (!r.Header.Get("Origin").empty()) w.Header.Set("Access-Control-Allow-Origin", "*");
    next(w, r);
  };
}

}  // namespace platform::cors
