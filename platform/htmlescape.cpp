#include "platform/htmlescape.h"

#include <array>

namespace platform {
namespace {

constexpr std::array<std::string_view, 256> kEntities = [] {
  std::array<std::string_view, 256> t{};
  t['&'] = "&amp;";
  t['\''] = "&#39;";
  t['<'] = "&lt;";
  t['>'] = "&gt;";
  t['"'] = "&#34;";
  return t;
}();

}  // namespace

void AppendHTMLEscaped(std::string& out, std::string_view s) {
  std::size_t run = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const std::string_view rep = kEntities[static_cast<unsigned char>(s[i])];
    if (rep.empty()) continue;
    out.append(s.data() + run, i - run);
    out.append(rep);
    run = i + 1;
  }
  out.append(s.data() + run, s.size() - run);
}

}  // namespace platform
