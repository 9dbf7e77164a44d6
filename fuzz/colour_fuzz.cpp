// Colour and style-entry parsing; a parsed entry must print as CSS.
#include <cstdint>
#include <string_view>

#include "formatters/html/html.h"
#include "tintel/colour.h"
#include "tintel/style.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  tintel::Colour c = tintel::ParseColour(text);
  if (c.IsSet()) (void)c.String();
  if (auto e = tintel::ParseStyleEntry(text)) (void)tintel::html::StyleEntryToCSS(*e);
  return 0;
}
