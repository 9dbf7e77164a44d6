/*
 * Builds a double-quoted form of a text in one pass, decoding one UTF-8 sequence at a time. Broken
 * bytes are escaped first, then the characters with short escapes; what is left is copied if
 * printable and otherwise written as a hex escape sized to its code point.
 */
#include "platform/quote.h"


#include <fmt/format.h>

#include "platform/utf8.h"

namespace platform {
namespace {

bool printable(char32_t c) {
  if (c < 0x20 || c == 0x7F) return false;
  if (c >= 0x80 && c < 0xA0) return false;
  // Separators other than the plain space, format characters and
  // non-characters print as escapes.
  if (c == 0xAD || c == 0x2028 || c == 0x2029 || (c >= 0x200B && c <= 0x200F) ||
      (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF ||
      (c >= 0xFFF9 && c <= 0xFFFB) || (c & 0xFFFE) == 0xFFFE || (c >= 0xE000 && c <= 0xF8FF) ||
      c >= 0xF0000)
    return false;
  return true;
}

}  // namespace

std::string Quote(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  out.push_back('"');
  for (std::size_t i = 0, len; i < s.size(); i += len) {
    const auto b = static_cast<unsigned char>(s[i]);
    const char32_t c = utf8::Decode(s, i, len);
    // A genuine U+FFFD in the text is three bytes long, so the length tells it from a decoding
    // failure and it is copied as is.
    if (c == utf8::kReplacement && len == 1 && b >= 0x80) {
      out += fmt::format("\\x{:02x}", b);
      continue;
    }
    // Each continue goes on with the for loop, which still advances by len.
    switch (c) {
      case '"': out += "\\\""; continue;
      case '\\': out += "\\\\"; continue;
      case '\a': out += "\\a"; continue;
      case '\b': out += "\\b"; continue;
      case '\f': out += "\\f"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      case '\v': out += "\\v"; continue;
      default: break;
    }
    if (printable(c)) {
      out.append(s.substr(i, len));
    } else if (c < 0x80) {
      out += fmt::format("\\x{:02x}", static_cast<unsigned>(c));
    } else if (c < 0x10000) {
      out += fmt::format("\\u{:04x}", static_cast<unsigned>(c));
    } else {
      out += fmt::format("\\U{:08x}", static_cast<unsigned>(c));
    }
  }
  out.push_back('"');
  return out;
}

}  // namespace platform
