/*
 * Turns token types and tokens into text and JSON, and reads a type back from its JSON name. One
 * expansion of types.def fills the three maps behind all lookups, so names, reverse names and CSS
 * classes come from the same rows.
 */
#include "tintel/types.h"

#include <ostream>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "platform/quote.h"

namespace tintel {
namespace {

struct Tables {
  std::map<TokenType, std::string_view> names;
  std::map<std::string_view, TokenType> byName;
  std::map<TokenType, std::string_view> css;

  Tables() {
// A null class adds no CSS row, while an empty class still adds one.
#define TINTEL_TOKEN_TYPE(name, number, cls)        \
  names.emplace(TokenType(number), #name);         \
  byName.emplace(#name, TokenType(number));        \
  if (const char* c = cls; c != nullptr) css.emplace(TokenType(number), c);
#include "tintel/types.def"
#undef TINTEL_TOKEN_TYPE
  }
};

const Tables& tables() {
  // Built on the first call, so static initialisers in other translation units can already use the
  // maps.
  static const Tables t;
  return t;
}

}  // namespace

const std::map<TokenType, std::string_view>& TokenTypeNames() { return tables().names; }
const std::map<TokenType, std::string_view>& StandardTypes() { return tables().css; }

std::string TokenType::String() const {
  const auto& names = tables().names;
  if (auto it = names.find(*this); it != names.end()) return std::string(it->second);
  return fmt::format("TokenType({})", value);
}

std::string TokenType::MarshalJSON() const { return nlohmann::json(String()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

std::expected<void, Err> TokenType::UnmarshalJSON(std::string_view json) {
  std::string name;
  try {
    auto parsed = nlohmann::json::parse(json);
    // Valid JSON that is not a string, such as 1000, throws here and leaves through the same catch
    // as a syntax error, with *this unchanged.
    name = parsed.get<std::string>();
  } catch (const nlohmann::json::exception& e) {
    return Fail(e.what());
  }
  const auto& byName = tables().byName;
  auto it = byName.find(name);
  if (it == byName.end()) return Fail("unknown TokenType " + platform::Quote(json));
  *this = it->second;
  return {};
}

std::string Token::GoString() const {
  return fmt::format("&Token{{{}, {}}}", Type.String(), platform::Quote(Value));
}

std::string Token::MarshalJSON() const {
  // The replace handler writes U+FFFD for bytes that are not valid UTF-8, where the default
  // handler would throw.
  return "{\"type\":" + Type.MarshalJSON() + ",\"value\":" + nlohmann::json(Value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "}";
}

std::ostream& operator<<(std::ostream& os, const Token& t) { return os << t.GoString(); }

}  // namespace tintel
