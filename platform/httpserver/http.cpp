/*
 * Turns the text of HTTP messages into the shared request and reply model, and fills in common
 * replies. ParseTarget splits a target and decodes its path through PercentDecode, which form
 * parsing also uses after turning plus signs into spaces. Header lookups, cookies among them, scan
 * one ordered list with EqualFold. The reply helpers only change the Response they are given,
 * while Finish and WholeBody complete a reply for callers that have no server to do so.
 */
#include "platform/httpserver/http.h"

#include <cctype>
#include <ctime>

namespace platform::httpserver {

bool EqualFold(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The casts are needed because tolower is undefined for negative values, which a plain char
    // above 0x7F may have.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

std::string Headers::Get(std::string_view name) const {
  for (const auto& [k, v] : fields_)
    if (EqualFold(k, name)) return v;
  // A field present with an empty value gives the same result; Has tells the two apart.
  return {};
}

bool Headers::Has(std::string_view name) const {
  for (const auto& f : fields_)
    if (EqualFold(f.first, name)) return true;
  return false;
}

std::vector<std::string> Headers::Values(std::string_view name) const {
  std::vector<std::string> out;
  for (const auto& [k, v] : fields_)
    if (EqualFold(k, name)) out.push_back(v);
  return out;
}

// Del removes every spelling of the name first, so exactly one field remains, and it moves to the
// end of the list.
void Headers::Set(std::string_view name, std::string value) {
  Del(name);
  Add(name, std::move(value));
}

void Headers::Add(std::string_view name, std::string value) {
  fields_.emplace_back(std::string(name), std::move(value));
}

void Headers::Del(std::string_view name) {
  std::erase_if(fields_, [&](const auto& f) { return EqualFold(f.first, name); });
}

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Searches the Cookie fields in arrival order and returns the first match. Cookie names compare
// with case, unlike field names. A part without "=" is skipped, while "a=" gives an empty string
// rather than nullopt.
std::optional<std::string> Request::Cookie(std::string_view name) const {
  for (const auto& line : Header.Values("Cookie")) {
    std::string_view rest = line;
    while (!rest.empty()) {
      auto semi = rest.find(';');
      std::string_view part = trim(rest.substr(0, semi));
      rest = semi == std::string_view::npos ? std::string_view{} : rest.substr(semi + 1);
      auto eq = part.find('=');
      if (eq == std::string_view::npos || trim(part.substr(0, eq)) != name) continue;
      std::string_view value = trim(part.substr(eq + 1));
      // The length check keeps a lone quote from counting as both the opening and the closing one.
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
      return std::string(value);
    }
  }
  return std::nullopt;
}

std::optional<std::string> PercentDecode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out.push_back(s[i]);
      continue;
    }
    // Both digits must lie within the input: in "/a%4" the escape starts at index 2, and 2 + 2
    // reaches the size 4, so it is refused.
    if (i + 2 >= s.size()) return std::nullopt;
    int hi = hexValue(s[i + 1]), lo = hexValue(s[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<char>(hi * 16 + lo));
    i += 2;
  }
  return out;
}

// The percent sign is escaped as well, so text that is already escaped gains a second layer: "%2F"
// becomes "%252F".
std::string PathEscape(std::string_view s) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '/') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

// When this returns false, r may already be partly filled, Target at least. Scheme and Host are
// written only for the absolute form and otherwise keep what they held. Path is decoded but not
// cleaned, so ".." elements survive; resolving them is left to CleanPath.
bool ParseTarget(Request& r, std::string_view target) {
  r.Target = std::string(target);
  if (target.empty()) return false;
  std::string_view rest = target;
  if (rest.front() != '/' && rest != "*") {
    // Absolute form: scheme "://" authority path.
    auto colon = rest.find("://");
    if (colon == std::string_view::npos || colon == 0) return false;
    r.Scheme = std::string(rest.substr(0, colon));
    for (auto& c : r.Scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    rest.remove_prefix(colon + 3);
    auto slash = rest.find_first_of("/?");
    r.Host = std::string(rest.substr(0, slash));
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
  }
  auto q = rest.find('?');
  // The query is cut off before decoding, so an escaped "%3F" stays part of the path.
  std::string_view path = rest.substr(0, q);
  r.RawQuery = q == std::string_view::npos ? "" : std::string(rest.substr(q + 1));
  r.RawPath = std::string(path);
  auto decoded = PercentDecode(path);
  if (!decoded) return false;
  r.Path = std::move(*decoded);
  if (r.Path.empty()) r.Path = "/";
  return true;
}

std::string CleanPath(std::string_view p) {
  if (p.empty()) return ".";
  bool rooted = p.front() == '/';
  std::vector<std::string_view> parts;
  std::size_t dotdots = 0;  // leading ".." kept in a relative path
  std::size_t i = 0;
  while (i < p.size()) {
    auto j = p.find('/', i);
    if (j == std::string_view::npos) j = p.size();
    std::string_view e = p.substr(i, j - i);
    i = j + 1;
    if (e.empty() || e == ".") continue;
    if (e == "..") {
      // Only ordinary elements can be popped, never a kept "..". For "a/../../b" the first ".."
      // removes "a", the second finds nothing to remove and is kept, and the result is "../b". In
      // a rooted path the second would be dropped.
      if (parts.size() > dotdots) {
        parts.pop_back();
      } else if (!rooted) {
        parts.push_back(e);
        ++dotdots;
      }
      continue;
    }
    parts.push_back(e);
  }
  std::string out = rooted ? "/" : "";
  for (std::size_t k = 0; k < parts.size(); ++k) {
    if (k) out.push_back('/');
    out.append(parts[k]);
  }
  return out.empty() ? "." : out;
}

std::optional<std::string> FormUnescape(std::string_view s) {
  std::string plus(s);
  // Must come before decoding: "%2B" then still yields a real plus sign instead of a space.
  for (auto& c : plus)
    if (c == '+') c = ' ';
  return PercentDecode(plus);
}

std::multimap<std::string, std::string> ParseForm(std::string_view s) {
  std::multimap<std::string, std::string> out;
  while (!s.empty()) {
    auto amp = s.find('&');
    std::string_view pair = s.substr(0, amp);
    s = amp == std::string_view::npos ? std::string_view{} : s.substr(amp + 1);
    if (pair.empty()) continue;
    auto eq = pair.find('=');
    auto k = FormUnescape(pair.substr(0, eq));
    auto v = FormUnescape(eq == std::string_view::npos ? "" : pair.substr(eq + 1));
    // A pair with a malformed escape is dropped alone and the rest of the form is kept. Repeated
    // names each keep their entry.
    if (k && v) out.emplace(std::move(*k), std::move(*v));
  }
  return out;
}

std::string_view StatusText(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 204:
      return "No Content";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 304:
      return "Not Modified";
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 413:
      return "Content Too Large";
    case 431:
      return "Request Header Fields Too Large";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    default:
      return "";
  }
}

// Leaves Body as it is but uses up Source, whose pieces are handed out once. The piece is cleared
// between calls because Next expects an empty argument.
std::string WholeBody(Response& w) {
  std::string body = w.Body;
  if (w.Source)
    for (std::string piece; w.Source.Next(piece); piece.clear()) body += piece;
  return body;
}

void Finish(Response& w, Request& r) {
  while (w.Later) {
    // Later is emptied before Then runs, so that Then can leave further work there and the loop
    // ends once it does not.
    Pending p = std::exchange(w.Later, {});
    p.Then(w, r, p.Budget->Admit(p.Bytes));
  }
}

// Replaces any body written so far, but a status set earlier stays, because WriteHeader takes only
// the first.
void Error(Response& w, std::string_view message, int status) {
  w.Header.Set("Content-Type", "text/plain; charset=utf-8");
  w.Header.Set("X-Content-Type-Options", "nosniff");
  w.WriteHeader(status);
  w.Body.assign(message);
  w.Body.push_back('\n');
}

void NotFound(Response& w) { Error(w, "404 page not found", 404); }

void Redirect(Response& w, const Request& r, std::string location, int status) {
  if (r.Method == "GET" || r.Method == "HEAD") {
    w.Header.Set("Content-Type", "text/html; charset=utf-8");
    w.Body = "<a href=\"" + location + "\">" + std::string(StatusText(status)) + "</a>.\n\n";
  }
  // Moves location away, so this has to follow the body above, which still reads it.
  w.Header.Set("Location", std::move(location));
  w.WriteHeader(status);
}

std::string DetectContentType(std::string_view data) {
  // Bounds the work: nothing beyond the first 512 bytes affects the result.
  data = data.substr(0, 512);
  std::size_t i = 0;
  while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\n' ||
                             data[i] == '\r' || data[i] == '\f'))
    ++i;
  std::string_view rest = data.substr(i);
  static constexpr std::string_view kHtml[] = {"<!DOCTYPE HTML",
                                               "<HTML",
                                               "<HEAD",
                                               "<SCRIPT",
                                               "<IFRAME",
                                               "<H1",
                                               "<DIV",
                                               "<FONT",
                                               "<TABLE",
                                               "<A",
                                               "<STYLE",
                                               "<TITLE",
                                               "<B",
                                               "<BODY",
                                               "<BR",
                                               "<P",
                                               "<!--"};
  for (auto sig : kHtml) {
    // A signature needs one more byte after it, read as next below. That byte keeps "<B" from
    // matching "<BODY>", where it is "O"; the longer entry then matches on ">".
    if (rest.size() <= sig.size() || !EqualFold(rest.substr(0, sig.size()), sig)) continue;
    char next = rest[sig.size()];
    if (sig == "<!--" || next == ' ' || next == '>') return "text/html; charset=utf-8";
  }
  if (rest.starts_with("<?xml")) return "text/xml; charset=utf-8";
  // The binary signatures are compared with data, not rest, so they must start at the very first
  // byte.
  if (data.starts_with("\x89PNG\r\n\x1a\n")) return "image/png";
  if (data.starts_with("GIF8")) return "image/gif";
  if (data.starts_with("\xff\xd8\xff")) return "image/jpeg";
  for (unsigned char c : data) {
    // Tab, line feed, form feed, carriage return and escape (0x1b) pass as text, as do bytes from
    // 0x80 up. Empty input has nothing to reject and counts as plain text.
    if (c <= 0x08 || c == 0x0b || (c >= 0x0e && c <= 0x1a) || (c >= 0x1c && c <= 0x1f))
      return "application/octet-stream";
  }
  return "text/plain; charset=utf-8";
}

std::string HTTPDate(int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S GMT", &tm);
  return buf;
}

std::optional<int64_t> ParseHTTPDate(std::string_view s) {
  std::tm tm{};
  std::string str(s);
  const char* end = strptime(str.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &tm);
  // A null end means the format did not match; a character left at end means text follows the
  // date. Both are refused.
  if (!end || *end) return std::nullopt;
  return static_cast<int64_t>(timegm(&tm));
}

}  // namespace platform::httpserver
