/*
 * Splits a URL reference into its parts and joins them again. ParseURL cuts the fragment off the
 * end, the scheme off the front and the query off the end, then takes the authority if "//"
 * follows; what is left is the path. The order matters, as each step assumes the earlier
 * delimiters are gone. Escapes are decoded only after splitting, so an encoded "?" or "#" stays
 * inside its part.
 */
#include "platform/textparse/url.h"

#include "platform/quote.h"

namespace platform::textparse {
namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes %XX escapes; the error is the bad escape.
std::expected<std::string, std::string> unescape(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out += s[i];
      continue;
    }
    // Two characters must follow the "%". At the end of the text the reported escape is shorter,
    // such as "%4".
    if (i + 2 >= s.size()) return std::unexpected(std::string(s.substr(i, 3)));
    const int hi = hexValue(s[i + 1]), lo = hexValue(s[i + 2]);
    if (hi < 0 || lo < 0) return std::unexpected(std::string(s.substr(i, 3)));
    out += static_cast<char>(hi * 16 + lo);
    // Skips the two digits, so decoded output is not scanned again: "%2541" gives "%41".
    i += 2;
  }
  return out;
}

bool schemeChar(char c, bool first) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  return !first && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.');
}

}  // namespace

std::expected<URL, std::string> ParseURL(std::string_view s) {
  const std::string_view orig = s;
  auto fail = [&](std::string_view why) {
    return std::unexpected("parse " + Quote(orig) + ": " + std::string(why));
  };
  for (char c : s) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      return fail("invalid control character in URL");
    }
  }
  URL u;
  // Cut first, because a "?" or ":" behind the "#" belongs to the fragment.
  if (auto hash = s.find('#'); hash != std::string_view::npos) {
    auto f = unescape(s.substr(hash + 1));
    if (!f) return fail("invalid URL escape " + Quote(f.error()));
    u.Fragment = *f;
    s = s.substr(0, hash);
  }
  // A scheme is letters first, then letters, digits, "+", "-" or "."; ":" ends it.
  std::size_t i = 0;
  while (i < s.size() && schemeChar(s[i], i == 0)) ++i;
  // Without a ":" right after the run nothing is removed: in "docs/index.html" the run stops at
  // "/" and the text stays a relative path.
  if (i > 0 && i < s.size() && s[i] == ':') {
    u.Scheme = std::string(s.substr(0, i));
    s.remove_prefix(i + 1);
  } else if (i == 0 && !s.empty() && s[0] == ':') {
    return fail("missing protocol scheme");
  }
  if (auto q = s.find('?'); q != std::string_view::npos) {
    u.RawQuery = std::string(s.substr(q + 1));
    s = s.substr(0, q);
  }
  if (s.starts_with("//")) {
    u.HasAuthority = true;
    s.remove_prefix(2);
    // The authority ends at the first "/", which stays with the path. Without one, the whole rest
    // is authority and the path is empty.
    const std::size_t slash = s.find('/');
    std::string_view auth = s.substr(0, slash);
    s = slash == std::string_view::npos ? std::string_view() : s.substr(slash);
    // The last "@" is the divider, so earlier ones stay in the user info.
    if (auto at = auth.rfind('@'); at != std::string_view::npos) {
      u.User = std::string(auth.substr(0, at));
      auth.remove_prefix(at + 1);
    }
    // A "]" behind the last colon means the colon is part of a bracketed address: "[::1]" has no
    // port, "[::1]:80" has port 80. An empty port, as in "host:", passes.
    if (auto colon = auth.rfind(':');
        colon != std::string_view::npos && auth.find(']', colon) == std::string_view::npos) {
      for (char c : auth.substr(colon + 1)) {
        if (c < '0' || c > '9')
          return fail("invalid port " + Quote(auth.substr(colon)) + " after host");
      }
    }
    u.Host = std::string(auth);
  } else if (u.Scheme.empty()) {
    // Such a colon would look like the end of a scheme: "1a:b" is refused, "x/a:b" is fine. With
    // no "/" at all, any colon fails.
    const std::size_t colon = s.find(':');
    if (colon != std::string_view::npos && colon < s.find('/')) {
      return fail("first path segment in URL cannot contain colon");
    }
  }
  auto p = unescape(s);
  if (!p) return fail("invalid URL escape " + Quote(p.error()));
  u.Path = *p;
  return u;
}

std::string URL::String() const {
  std::string out;
  if (!Scheme.empty()) out += Scheme + ":";
  if (HasAuthority) {
    out += "//";
    if (!User.empty()) out += User + "@";
    out += Host;
  }
  out += Path;
  if (!RawQuery.empty()) out += "?" + RawQuery;
  if (!Fragment.empty()) out += "#" + Fragment;
  return out;
}

}  // namespace platform::textparse
