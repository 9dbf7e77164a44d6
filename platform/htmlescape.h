#pragma once
// Escaping of text for HTML: the five characters & ' < > " become entities,
// everything else stays as it is.
#include <cstring>
#include <string>
#include <string_view>

namespace platform {

// Copies s to p and gives the end of the copy; for the escapers, which
// write through a pointer into room set aside.
inline char* PutBytes(char* p, std::string_view s) {
  if (s.empty()) return p;  // an empty view may hold no pointer, which memcpy must not get
  std::memcpy(p, s.data(), s.size());
  return p + s.size();
}

// The entity that stands for a byte, or nothing for a byte that stays as it is.
constexpr std::string_view HTMLEntity(unsigned char c) {
  switch (c) {
    case '&':
      return "&amp;";
    case '\'':
      return "&#39;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '"':
      return "&#34;";
    default:
      return {};
  }
}

// Appends `before`, the escaped text and `after` (both unescaped), growing
// the output once: the formatter writes every token as such a piece.
void AppendHTMLEscaped(std::string& out, std::string_view before, std::string_view s,
                       std::string_view after);

inline void AppendHTMLEscaped(std::string& out, std::string_view s) {
  AppendHTMLEscaped(out, {}, s, {});
}

inline std::string HTMLEscape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  AppendHTMLEscaped(out, s);
  return out;
}

}  // namespace platform
