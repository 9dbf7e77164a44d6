#include "renderjson.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/httpserver/http.h"
#include "platform/utf8.h"

namespace tinteld {

namespace {

using json = nlohmann::ordered_json;

void appendString(std::string& out, std::string_view s) {
  out.push_back('"');
  for (std::size_t i = 0, n = 0; i < s.size(); i += n) {
    char32_t c = platform::utf8::Decode(s, i, n);
    char buf[8];
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '<':
      case '>':
      case '&':
      case 0x2028:
      case 0x2029:
        std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
        out += buf;
        break;
      default:
        if (c < 0x20) {
          std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
          out += buf;
        } else {
          platform::utf8::Append(out, c);
        }
    }
  }
  out.push_back('"');
}

}  // namespace

std::string encodeRenderResponse(const renderResponse& r) {
  std::string out = "{";
  auto member = [&](const char* key, const std::string& value) {
    if (value.empty()) return;
    if (out.size() > 1) out.push_back(',');
    appendString(out, key);
    out.push_back(':');
    appendString(out, value);
  };
  member("error", r.Error);
  member("html", r.HTML);
  member("language", r.Language);
  member("background", r.Background);
  out += "}\n";
  return out;
}

}  // namespace tinteld
