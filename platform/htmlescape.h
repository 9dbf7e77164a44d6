#pragma once
// Escaping of text for HTML: the five characters & ' < > " become entities,
// everything else stays as it is.
#include <string>
#include <string_view>

namespace platform {

void AppendHTMLEscaped(std::string& out, std::string_view s);

inline std::string HTMLEscape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  AppendHTMLEscaped(out, s);
  return out;
}

}  // namespace platform
