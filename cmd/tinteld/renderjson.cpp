#include "renderjson.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/httpserver/http.h"
#include "platform/utf8.h"

namespace tinteld {

namespace {

using json = nlohmann::ordered_json;

std::string kindOf(const json& v) {
  switch (v.type()) {
    case json::value_t::object:
      return "object";
    case json::value_t::array:
      return "array";
    case json::value_t::string:
      return "string";
    case json::value_t::boolean:
      return "bool";
    case json::value_t::null:
      return "null";
    default:
      return "number";
  }
}

// nlohmann's messages carry an id in brackets that means nothing to users.
std::string parseMessage(const std::string& what) {
  auto close = what.find("] ");
  return close == std::string::npos ? what : what.substr(close + 2);
}

// How many bytes the reply writes for an ASCII byte: 1 for one copied as
// is, else the length of its escape. Bytes from 0x80 up are copied as they
// stand, but for the line and paragraph separators (E2 80 A8, E2 80 A9).
constexpr std::array<std::uint8_t, 128> kWidth = [] {
  std::array<std::uint8_t, 128> w{};
  for (std::size_t c = 0; c < 128; ++c) w[c] = c < 0x20 ? 6 : 1;
  w['"'] = w['\\'] = w['\n'] = w['\r'] = w['\t'] = 2;
  w['<'] = w['>'] = w['&'] = 6;
  return w;
}();

// Writes the escape of an ASCII byte whose width is above 1.
char* writeEscape(char* out, unsigned char c) {
  static constexpr char kHex[] = "0123456789abcdef";
  *out++ = '\\';
  switch (c) {
    case '"': *out++ = '"'; return out;
    case '\\': *out++ = '\\'; return out;
    case '\n': *out++ = 'n'; return out;
    case '\r': *out++ = 'r'; return out;
    case '\t': *out++ = 't'; return out;
    default:
      *out++ = 'u';
      *out++ = '0';
      *out++ = '0';
      *out++ = kHex[c >> 4];
      *out++ = kHex[c & 15];
      return out;
  }
}

bool isSeparator(std::string_view s, std::size_t i) {
  return i + 2 < s.size() && s[i] == '\xE2' && s[i + 1] == '\x80' &&
         (s[i + 2] == '\xA8' || s[i + 2] == '\xA9');
}

// The escaped length of a valid UTF-8 text.
std::size_t escapedSize(std::string_view s) {
  std::size_t n = s.size();
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80)
      n += kWidth[c] - 1;
    else if (c == 0xE2 && isSeparator(s, i))
      n += 3;
  }
  return n;
}

// Appends s as a JSON string; runs of bytes that need no escape are copied
// at once, and invalid UTF-8 is written as U+FFFD.
void appendString(std::string& out, std::string_view s) {
  out.push_back('"');
  char buf[8];
  for (std::size_t i = 0; i < s.size();) {
    std::size_t run = i;
    while (run < s.size()) {
      const auto c = static_cast<unsigned char>(s[run]);
      if (c >= 0x80 || kWidth[c] != 1) break;
      ++run;
    }
    out.append(s.data() + i, run - i);
    if (run == s.size()) break;
    const auto c = static_cast<unsigned char>(s[run]);
    if (c < 0x80) {
      out.append(buf, writeEscape(buf, c));
      i = run + 1;
      continue;
    }
    std::size_t len = 0;
    const char32_t cp = platform::utf8::Decode(s, run, len);
    if (cp == 0x2028 || cp == 0x2029)
      out += cp == 0x2028 ? "\\u2028" : "\\u2029";
    else if (cp == platform::utf8::kReplacement && len == 1)
      out += "\xEF\xBF\xBD";
    else
      out.append(s.data() + run, len);
    i = run + len;
  }
  out.push_back('"');
}

// Escapes buf[0, n) in place, moving it to start at `offset`: the escaped
// text is never shorter than the text, so filling from the end never
// overwrites a byte not yet read. buf must hold offset + escapedSize.
void escapeInPlace(char* buf, std::size_t n, std::size_t offset, std::size_t escaped) {
  std::size_t r = n;
  char* w = buf + offset + escaped;
  while (r > 0) {
    std::size_t j = r;
    while (j > 0) {
      const auto c = static_cast<unsigned char>(buf[j - 1]);
      if (c < 0x80 ? kWidth[c] != 1 : (c == 0xA8 || c == 0xA9)) break;
      --j;
    }
    w -= r - j;
    std::memmove(w, buf + j, r - j);
    if (j == 0) break;
    const auto c = static_cast<unsigned char>(buf[j - 1]);
    if (c < 0x80) {
      char esc[8];
      const char* e = writeEscape(esc, c);
      w -= e - esc;
      std::memcpy(w, esc, static_cast<std::size_t>(e - esc));
      r = j - 1;
    } else if (j >= 3 && isSeparator(std::string_view(buf + j - 3, 3), 0)) {
      w -= 6;
      std::memcpy(w, c == 0xA8 ? "\\u2028" : "\\u2029", 6);
      r = j - 3;
    } else {
      *--w = static_cast<char>(c);
      r = j - 1;
    }
  }
}

}  // namespace

std::expected<std::optional<renderRequest>, std::string> decodeRenderRequest(
    std::string_view body) {
  std::size_t first = body.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return std::unexpected("EOF");
  // Repairing first lets strings with invalid bytes decode with U+FFFD; a
  // stray byte outside a string is a syntax error either way.
  std::istringstream in(platform::utf8::Repair(body));
  json doc;
  try {
    in >> doc;  // reads the first value only
  } catch (const json::exception& e) {
    return std::unexpected(parseMessage(e.what()));
  }
  if (doc.is_null()) return std::optional<renderRequest>{};
  if (!doc.is_object())
    return std::unexpected("cannot decode " + kindOf(doc) + " into a render request object");

  renderRequest req;
  struct Field {
    const char* key;
    std::string* text;
    bool* flag;
  } fields[] = {{"language", &req.Language, nullptr},
                {"style", &req.Style, nullptr},
                {"text", &req.Text, nullptr},
                {"classes", nullptr, &req.Classes}};
  for (const auto& [key, value] : doc.items()) {
    Field* match = nullptr;
    for (auto& f : fields)
      if (key == f.key) match = &f;
    if (!match)
      for (auto& f : fields)
        if (platform::httpserver::EqualFold(key, f.key)) {
          match = &f;
          break;
        }
    if (!match || value.is_null()) continue;
    if (match->text && !value.is_string())
      return std::unexpected("cannot decode " + kindOf(value) + " into field \"" + match->key +
                             "\" of type string");
    if (match->flag && !value.is_boolean())
      return std::unexpected("cannot decode " + kindOf(value) + " into field \"" + match->key +
                             "\" of type bool");
    if (match->text) *match->text = value.get<std::string>();
    if (match->flag) *match->flag = value.get<bool>();
  }
  return req;
}

std::string encodeRenderResponse(renderResponse r) {
  std::string head = "{";
  auto member = [](std::string& out, const char* key, const std::string& value) {
    if (value.empty()) return;
    if (out.size() > 1) out.push_back(',');
    appendString(out, key);
    out.push_back(':');
    appendString(out, value);
  };
  member(head, "error", r.Error);
  std::string tail;
  if (!r.HTML.empty() && platform::utf8::Valid(r.HTML)) {
    // The HTML is most of the reply: it is escaped where it lies rather
    // than copied, so a large render never holds it twice.
    head += head.size() > 1 ? ",\"html\":\"" : "\"html\":\"";
    tail = "\"";
    std::string rest = "{";
    member(rest, "language", r.Language);
    member(rest, "background", r.Background);
    if (rest.size() > 1) tail += "," + rest.substr(1);
    tail += "}\n";
    const std::size_t n = r.HTML.size();
    const std::size_t escaped = escapedSize(r.HTML);
    r.HTML.resize(head.size() + escaped + tail.size());
    escapeInPlace(r.HTML.data(), n, head.size(), escaped);
    std::memcpy(r.HTML.data(), head.data(), head.size());
    std::memcpy(r.HTML.data() + head.size() + escaped, tail.data(), tail.size());
    return std::move(r.HTML);
  }
  member(head, "html", r.HTML);
  member(head, "language", r.Language);
  member(head, "background", r.Background);
  head += "}\n";
  return head;
}

}  // namespace tinteld
