/*
 * Turns annotation text, C++ type names and JSON values into the strings that the header's
 * templates and their callers need. LookupTag walks the pairs of an annotation and gives the
 * matching quoted value to unquote. The detail helpers serve the templates: unqualified supplies
 * default record names, floatIsZero and formatFloat back isZeroOf and formatOf, and
 * cannotUnmarshal words decoding errors. The JSON functions switch on the stored value type and
 * recurse into lists and objects, with JsonLiteral falling back to JsonText for plain scalars.
 * Nothing here keeps state between calls.
 */
#include "platform/introspect/introspect.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <bit>
#include <cstdlib>

#include "platform/quote.h"
#include "platform/utf8.h"

namespace platform::introspect {

std::string_view KindName(Kind k) {
  // Indexed by the enum's numeric value, so the order must match Kind exactly: Kind::Int8 is 3 and
  // picks "int8". A new Kind needs its entry at the same position, as the lookup has no range
  // check.
  static constexpr std::string_view names[] = {
      "invalid", "bool",      "int",        "int8",   "int16",  "int32",          "int64",
      "uint",    "uint8",     "uint16",     "uint32", "uint64", "uintptr",        "float32",
      "float64", "complex64", "complex128", "array",  "chan",   "func",           "interface",
      "map",     "ptr",       "slice",      "string", "struct", "unsafe.Pointer",
  };
  return names[static_cast<int>(k)];
}

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Unquotes a double-quoted literal with backslash escapes.
std::optional<std::string> unquote(std::string_view q) {
  if (q.size() < 2 || q.front() != '"' || q.back() != '"') return std::nullopt;
  q = q.substr(1, q.size() - 2);
  std::string out;
  for (std::size_t i = 0; i < q.size(); ++i) {
    const char c = q[i];
    // After the outer quotes are stripped, a bare quote or a raw newline makes the whole literal
    // invalid; both must be written as escapes.
    if (c == '"' || c == '\n') return std::nullopt;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i >= q.size()) return std::nullopt;
    const char e = q[i];
    // Reads exactly n digits after the escape letter at q[i] and leaves i on the last one, so the
    // outer ++i moves to the next character. For \x41, v becomes 4 * 16 + 1 = 65, which is 'A'.
    auto hex = [&](int n) -> std::optional<uint32_t> {
      if (i + static_cast<std::size_t>(n) >= q.size()) return std::nullopt;
      uint32_t v = 0;
      for (int k = 1; k <= n; ++k) {
        const int d = hexDigit(q[i + static_cast<std::size_t>(k)]);
        if (d < 0) return std::nullopt;
        v = v * 16 + static_cast<uint32_t>(d);
      }
      i += static_cast<std::size_t>(n);
      return v;
    };
    switch (e) {
      case 'a':
        out += '\a';
        break;
      case 'b':
        out += '\b';
        break;
      case 'f':
        out += '\f';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'v':
        out += '\v';
        break;
      case '\\':
        out += '\\';
        break;
      case '"':
        out += '"';
        break;
      case 'x': {
        auto v = hex(2);
        if (!v) return std::nullopt;
        out += static_cast<char>(*v);
        break;
      }
      case 'u':
      case 'U': {
        auto v = hex(e == 'u' ? 4 : 8);
        // Rejects values above the Unicode maximum and the surrogate range D800 to DFFF, which are
        // not characters on their own.
        if (!v || *v > 0x10FFFF || (*v >= 0xD800 && *v < 0xE000)) return std::nullopt;
        utf8::Append(out, static_cast<char32_t>(*v));
        break;
      }
      default:
        // Octal escapes take exactly three digits, and i already stands on the first, hence the i
        // + 2 bound and the final step of 2. \101 gives 65, while \400 gives 256 and is refused
        // because it does not fit a byte.
        if (e >= '0' && e <= '7') {
          if (i + 2 >= q.size()) return std::nullopt;
          int v = 0;
          for (int k = 0; k < 3; ++k) {
            const char d = q[i + static_cast<std::size_t>(k)];
            if (d < '0' || d > '7') return std::nullopt;
            v = v * 8 + (d - '0');
          }
          if (v > 255) return std::nullopt;
          out += static_cast<char>(v);
          i += 2;
          break;
        }
        return std::nullopt;
    }
  }
  return out;
}

}  // namespace

std::optional<std::string> LookupTag(std::string_view tag, std::string_view key) {
  while (!tag.empty()) {
    std::size_t i = 0;
    while (i < tag.size() && tag[i] == ' ') ++i;
    tag.remove_prefix(i);
    if (tag.empty()) break;
    i = 0;
    // The cast to unsigned char lets bytes from 0x80 up be part of a key; as signed chars they
    // would compare below the blank and end the name.
    while (i < tag.size() && static_cast<unsigned char>(tag[i]) > ' ' && tag[i] != ':' &&
           tag[i] != '"' && tag[i] != 0x7F) {
      ++i;
    }
    if (i == 0 || i + 1 >= tag.size() || tag[i] != ':' || tag[i + 1] != '"') break;
    const std::string_view name = tag.substr(0, i);
    // Drops the key and colon but keeps the opening quote, so the scan below starts at 1 and the
    // slice it yields has both quotes, as unquote requires.
    tag.remove_prefix(i + 1);
    i = 1;
    while (i < tag.size() && tag[i] != '"') {
      // Steps over the escaped character so that \" does not close the value. A backslash at the
      // very end can push i past the size, which the check after the loop catches with >=.
      if (tag[i] == '\\') ++i;
      ++i;
    }
    if (i >= tag.size()) break;
    const std::string_view quoted = tag.substr(0, i + 1);
    tag.remove_prefix(i + 1);
    // The first pair with the key decides: if its value fails to unquote, the result is empty and
    // later pairs are not tried. Values of other keys are skipped without being unescaped.
    if (name == key) return unquote(quoted);
  }
  return std::nullopt;
}

namespace detail {

std::string demangle(const char* name) {
  int status = 0;
  // The returned buffer is allocated with malloc and owned by the caller, so it is copied into out
  // before being freed. On failure the mangled name is used instead.
  char* d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string out = status == 0 && d ? d : name;
  std::free(d);
  return out;
}

std::string unqualified(const char* mangled) {
  const std::string full = demangle(mangled);
  // Template names stay whole because the last "::" may lie inside the arguments: cutting
  // "a::Box<b::Item>" there would leave "Item>".
  if (full.find('<') != std::string::npos) return full;
  const auto colon = full.rfind("::");
  return colon == std::string::npos ? full : full.substr(colon + 2);
}

// Compares bits rather than values, so -0.0 counts as non-zero although it equals 0.0: its sign
// bit is set.
bool floatIsZero(double v) { return std::bit_cast<uint64_t>(v) == 0; }

std::string formatFloat(double v, bool single) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "+Inf" : "-Inf";
  // Narrowing back to float gives the shortest digits for that precision; 0.1f printed as a double
  // would show 0.10000000149011612.
  return single ? fmt::format("{}", static_cast<float>(v)) : fmt::format("{}", v);
}

std::string cannotUnmarshal(const nlohmann::json& j, const std::string& into) {
  std::string what;
  switch (j.type()) {
    case nlohmann::json::value_t::string:
      what = "string";
      break;
    case nlohmann::json::value_t::boolean:
      what = "bool";
      break;
    case nlohmann::json::value_t::array:
      what = "array";
      break;
    case nlohmann::json::value_t::object:
      what = "object";
      break;
    // Signed, unsigned and floating numbers all land here. Null would too, but fromJsonOf accepts
    // null without an error and so does not ask for this message.
    default:
      what = "number";
      break;
  }
  return "cannot unmarshal " + what + " into value of type " + into;
}

}  // namespace detail

std::string JsonTypeName(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::string:
      return "string";
    case nlohmann::json::value_t::boolean:
      return "bool";
    case nlohmann::json::value_t::number_integer:
      return "int";
    // The library stores non-negative parsed integers as unsigned; both integer forms get one name
    // so that the sign of a value does not change its reported type.
    case nlohmann::json::value_t::number_unsigned:
      return "int";
    case nlohmann::json::value_t::number_float:
      return "float64";
    case nlohmann::json::value_t::array:
      return "[]interface {}";
    case nlohmann::json::value_t::object:
      return "map[string]interface {}";
    case nlohmann::json::value_t::null:
      return "<nil>";
    default:
      return "unknown";
  }
}

std::string JsonText(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::string:
      // Strings are not quoted, even inside lists, so ["a b"] and ["a","b"] both give [a b]; the
      // text cannot be parsed back.
      return j.get_ref<const std::string&>();
    case nlohmann::json::value_t::number_float:
      return detail::formatFloat(j.get<double>(), false);
    case nlohmann::json::value_t::null:
      return "<nil>";
    case nlohmann::json::value_t::array: {
      std::string out = "[";
      for (std::size_t i = 0; i < j.size(); ++i) out += (i ? " " : "") + JsonText(j[i]);
      return out + "]";
    }
    case nlohmann::json::value_t::object: {
      std::string out = "map[";
      bool first = true;
      // The library's default object type is sorted by key, so the output does not depend on input
      // order: {"b":[1,2],"a":null} gives map[a:<nil> b:[1 2]].
      for (const auto& [k, v] : j.items()) {
        out += (first ? "" : " ") + k + ":" + JsonText(v);
        first = false;
      }
      return out + "]";
    }
    default:
      return j.dump();
  }
}

std::string JsonLiteral(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::string:
      return Quote(j.get_ref<const std::string&>());
    case nlohmann::json::value_t::null:
      // Null needs its own case, since the JsonText fallback would give <nil>. The list [1,null]
      // becomes []interface {}{1, interface {}(nil)}.
      return "interface {}(nil)";
    case nlohmann::json::value_t::array: {
      std::string out = "[]interface {}{";
      for (std::size_t i = 0; i < j.size(); ++i) out += (i ? ", " : "") + JsonLiteral(j[i]);
      return out + "}";
    }
    case nlohmann::json::value_t::object: {
      std::string out = "map[string]interface {}{";
      bool first = true;
      for (const auto& [k, v] : j.items()) {
        out += (first ? "" : ", ") + Quote(k) + ":" + JsonLiteral(v);
        first = false;
      }
      return out + "}";
    }
    default:
      // Only booleans, numbers and the library's non-JSON kinds get here, so containers never lose
      // their literal form through JsonText.
      return JsonText(j);
  }
}

}  // namespace platform::introspect
