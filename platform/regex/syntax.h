#pragma once
// The character tests and the small readings that the pattern's readers
// share (syntax.cpp, node.cpp, tree.cpp), made without the C library's
// calls: a class of thousands of \u escapes asks them of every character,
// each time a lexer's pattern is parsed.
#include <cstddef>
#include <string_view>

namespace platform::regex::syntax {

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline bool isHex(char c) {
  const char lower = static_cast<char>(c | 0x20);
  return isDigit(c) || (lower >= 'a' && lower <= 'f');
}
inline bool isAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool isAsciiAlnum(unsigned char c) {
  return isDigit(static_cast<char>(c)) || isAsciiAlpha(static_cast<char>(c));
}

// The value of hex digits (at most eight, all checked).
inline char32_t hexValue(std::string_view digits) {
  char32_t v = 0;
  for (const char c : digits) {
    const char d = static_cast<char>(c | 0x20);
    v = v * 16 + static_cast<char32_t>(isDigit(c) ? c - '0' : d - 'a' + 10);
  }
  return v;
}

// Index past a group name that ends at `close` from p[i] on, or npos.
inline std::size_t pastName(std::string_view p, std::size_t i, char close) {
  const std::size_t end = p.find(close, i);
  return end == std::string_view::npos ? end : end + 1;
}

}  // namespace platform::regex::syntax
