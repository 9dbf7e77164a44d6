#pragma once
// Small text helpers shared by the parser's sources.
#include <string>
#include <string_view>
#include <vector>

namespace vorka::text {

inline std::string Trim(std::string_view s) {
  const auto b = s.find_first_not_of(" \t\n\r\v\f");
  if (b == std::string_view::npos) return "";
  const auto e = s.find_last_not_of(" \t\n\r\v\f");
  return std::string(s.substr(b, e - b + 1));
}

inline std::string Join(const std::vector<std::string>& parts, std::string_view sep) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += sep;
    out += parts[i];
  }
  return out;
}

// ASCII upper case; names and placeholders are ASCII.
inline std::string Upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

// Splits at every "\n"; a text ending in "\n" ends with an empty piece.
inline std::vector<std::string> SplitLines(std::string_view s) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const auto nl = s.find('\n', start);
    out.emplace_back(s.substr(start, nl == std::string_view::npos ? nl : nl - start));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return out;
}

}  // namespace vorka::text
