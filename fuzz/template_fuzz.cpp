// The page template engine: any text parsed, and what parses executed over a
// record with a field of every kind the engine knows.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/template/template.h"

namespace {

using platform::template_::Value;

const Value& data() {
  // The fields the engine's own tests use, so their texts seed well.
  static const Value v = Value::Record(
      "context", {
                     {"Name", Value::String("<b>\"Tom\" & 'Jerry'</b>")},
                     {"Page", Value::String("a b&c/d?e")},
                     {"Field", Value::HTML("<input type=\"hidden\" name=\"t\" value=\"x\">")},
                     {"Background", Value::CSS("background-color: #fafafa")},
                     {"URL", Value::String("javascript:alert(1)")},
                     {"Version", Value::Int(1700000000)},
                     {"Styles", Value::Strings({"abap", "monokailight", "vim"})},
                     {"Selected", Value::String("monokailight")},
                     {"Empty", Value::String("")},
                     {"Flag", Value::Bool(true)},
                     {"Items", Value::List({Value::Int(-3), Value(), Value::List({})})},
                     {"Nested", Value::Record("inner", {{"Name", Value::String("in")}})},
                 });
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  auto t = platform::template_::Template::Parse("fuzz", text);
  if (!t) return 0;
  std::string out;
  (void)t->Execute(out, data());
  return 0;
}
