// The HCL decoder, native syntax and (for a text opening with "{") JSON.
#include <cstdint>
#include <string_view>

#include "platform/hcl/hcl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)platform::hcl::Decode(text);
  // The same text as the JSON dialect.
  if (size == 0 || data[0] != '{') {
    std::string json = "{" + std::string(text);
    (void)platform::hcl::Decode(json);
  }
  return 0;
}
