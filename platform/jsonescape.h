#pragma once
// Escaping of text inside a JSON string that may be read as part of an HTML
// page: besides what JSON requires, <, >, &, U+2028 and U+2029 become \u
// escapes (lower-case hex), so the string holds no raw markup. Invalid UTF-8
// is written as U+FFFD.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::json {

// How many bytes an ASCII byte takes escaped (1: copied as is). Bytes from
// 0x80 up are copied, but for the separators E2 80 A8 and E2 80 A9.
inline constexpr std::array<std::uint8_t, 128> kWidth = [] {
  std::array<std::uint8_t, 128> w{};
  for (std::size_t c = 0; c < 128; ++c) w[c] = c < 0x20 ? 6 : 1;
  w['"'] = w['\\'] = w['\n'] = w['\r'] = w['\t'] = 2;
  w['<'] = w['>'] = w['&'] = 6;
  return w;
}();

// Writes the escape of an ASCII byte whose width is above 1; gives its end.
constexpr char* WriteEscape(char* out, unsigned char c) {
  constexpr char kHex[] = "0123456789abcdef";
  *out++ = '\\';
  switch (c) {
    case '"':
      *out++ = '"';
      return out;
    case '\\':
      *out++ = '\\';
      return out;
    case '\n':
      *out++ = 'n';
      return out;
    case '\r':
      *out++ = 'r';
      return out;
    case '\t':
      *out++ = 't';
      return out;
    default:
      *out++ = 'u';
      *out++ = '0';
      *out++ = '0';
      *out++ = kHex[c >> 4];
      *out++ = kHex[c & 15];
      return out;
  }
}

// Appends the escaped text (without quotes).
void AppendEscaped(std::string& out, std::string_view s);
inline std::string Escape(std::string_view s) {
  std::string out;
  AppendEscaped(out, s);
  return out;
}

// The most bytes AppendHTMLEscaped writes for one byte of text: an
// ampersand, apostrophe or quote, "\u0026amp;" say.
inline constexpr std::size_t kHTMLEscapedMost = 10;

// Appends `before`, the text escaped for HTML (& ' < > " as entities, as
// platform::AppendHTMLEscaped does) and then for JSON, and `after`, in one
// pass; before and after are appended as they are (escaped already).
void AppendHTMLEscaped(std::string& out, std::string_view before, std::string_view s,
                       std::string_view after);
// The bytes AppendHTMLEscaped writes for s, without writing them.
std::size_t HTMLEscapedSize(std::string_view s);

}  // namespace platform::json
