// The shell-pattern matcher: the first line is the pattern, the rest the name.
#include <cstdint>
#include <string_view>

#include "lexers/internal/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  const auto nl = in.find('\n');
  const std::string_view pattern = in.substr(0, nl);
  const std::string_view name = nl == std::string_view::npos ? "" : in.substr(nl + 1);
  (void)tintel::lexers::internal::MatchFilePattern(pattern, name);
  (void)tintel::lexers::internal::MatchFilePattern(name, pattern);
  return 0;
}
