#include "renderjson.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/httpserver/http.h"
#include "platform/utf8.h"

namespace tinteld {

namespace {

using json = nlohmann::ordered_json;

std::string kindOf(const json& v) {
  switch (v.type()) {
    case json::value_t::object:
      return "object";
    case json::value_t::array:
      return "array";
    case json::value_t::string:
      return "string";
    case json::value_t::boolean:
      return "bool";
    case json::value_t::null:
      return "null";
    default:
      return "number";
  }
}

// nlohmann's messages carry an id in brackets that means nothing to users.
std::string parseMessage(const std::string& what) {
  auto close = what.find("] ");
  return close == std::string::npos ? what : what.substr(close + 2);
}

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

std::expected<std::optional<renderRequest>, std::string> decodeRenderRequest(
    std::string_view body) {
  std::size_t first = body.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return std::unexpected("EOF");
  // Repairing first lets strings with invalid bytes decode with U+FFFD; a
  // stray byte outside a string is a syntax error either way.
  std::istringstream in(platform::utf8::Repair(body));
  json doc;
  try {
    in >> doc;  // reads the first value only
  } catch (const json::exception& e) {
    return std::unexpected(parseMessage(e.what()));
  }
  if (doc.is_null()) return std::optional<renderRequest>{};
  if (!doc.is_object())
    return std::unexpected("cannot decode " + kindOf(doc) + " into a render request object");

  renderRequest req;
  struct Field {
    const char* key;
    std::string* text;
    bool* flag;
  } fields[] = {{"language", &req.Language, nullptr},
                {"style", &req.Style, nullptr},
                {"text", &req.Text, nullptr},
                {"classes", nullptr, &req.Classes}};
  for (const auto& [key, value] : doc.items()) {
    Field* match = nullptr;
    for (auto& f : fields)
      if (key == f.key) match = &f;
    if (!match)
      for (auto& f : fields)
        if (platform::httpserver::EqualFold(key, f.key)) {
          match = &f;
          break;
        }
    if (!match || value.is_null()) continue;
    if (match->text && !value.is_string())
      return std::unexpected("cannot decode " + kindOf(value) + " into field \"" + match->key +
                             "\" of type string");
    if (match->flag && !value.is_boolean())
      return std::unexpected("cannot decode " + kindOf(value) + " into field \"" + match->key +
                             "\" of type bool");
    if (match->text) *match->text = value.get<std::string>();
    if (match->flag) *match->flag = value.get<bool>();
  }
  return req;
}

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
