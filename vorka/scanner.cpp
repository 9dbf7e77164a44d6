/*
 * Turns a list of arguments into a stack of tokens that a parser can take from, inspect and push
 * back onto. Scan leaves tokens untyped, and their kind is inferred from the text when asked for,
 * while pushed tokens may carry a fixed type that wins over the inference. Popping a value checks
 * that kind, and PopValueInto then passes the value on to jsonTranscode, which decodes it into a
 * typed target. An exhausted scanner yields end tokens instead of failing.
 */
#include "vorka/scanner.h"

#include "platform/quote.h"
#include "platform/utf8.h"

namespace vorka {

std::string TokenTypeString(TokenType t) {
  switch (t) {
    case UntypedToken:
      return "untyped";
    case EOLToken:
      return "<EOL>";
    case FlagToken:
      return "long flag";
    case FlagValueToken:
      return "flag value";
    case ShortFlagToken:
      return "short flag";
    case ShortFlagTailToken:
      return "short flag remainder";
    case PositionalArgumentToken:
      return "positional argument";
  }
  throw Fault("unsupported type");
}

// Flag tokens hold their name without dashes, so the dashes are added here: "bind" typed as
// FlagToken gives "--bind". An untyped "--x" still has its own and is returned unchanged.
std::string Token::String() const {
  const std::string text = platform::introspect::JsonText(Value);
  switch (Type) {
    case EOLToken:
      return "EOL";
    case FlagToken:
      return "--" + text;
    case ShortFlagToken:
      return "-" + text;
    default:
      return text;
  }
}

TokenType Token::InferredType() const {
  if (Type != UntypedToken) return Type;
  if (Value.is_string()) {
    const auto& s = Value.get_ref<const std::string&>();
    // The double dash is tested first because such a text also starts with a single one. A lone
    // "-" counts as a short flag.
    if (s.starts_with("--")) return FlagToken;
    if (s.starts_with("-")) return ShortFlagToken;
  }
  return UntypedToken;
}

bool Token::IsValue() const {
  const TokenType t = InferredType();
  if (IsAny(t, FlagValueToken, ShortFlagTailToken, PositionalArgumentToken)) return true;
  // The text form is tested so that numbers are covered too: an untyped -5 has no flag type, yet
  // its text starts with a dash and it is no value.
  if (t == UntypedToken) return !String().starts_with("-");
  return false;
}

std::string ExpectedError::Message() const {
  return "expected " + context + " value but got " + platform::Quote(token.String()) + " (" +
         TokenTypeString(token.InferredType()) + ")";
}

Scanner Scanner::Scan(const std::vector<std::string>& args) {
  Scanner s;
  // Arguments go in backwards, so the first one ends up last in the vector and Pop can take it
  // without shifting the others.
  for (auto it = args.rbegin(); it != args.rend(); ++it)
    s.args_.push_back(Token{*it, UntypedToken});
  return s;
}

Scanner Scanner::Of(nlohmann::json value, TokenType type) {
  Scanner s;
  s.PushTyped(std::move(value), type);
  return s;
}

Token Scanner::Peek() const {
  if (args_.empty()) return Token{nullptr, EOLToken};
  return args_.back();
}

Token Scanner::Pop() {
  if (args_.empty()) return Token{nullptr, EOLToken};
  Token t = std::move(args_.back());
  args_.pop_back();
  return t;
}

std::expected<Token, Err> Scanner::PopValue(const std::string& context) {
  Token t = Pop();
  if (!t.IsValue()) return Fail(Err(std::make_shared<ExpectedError>(context, t)));
  return t;
}

Status Scanner::PopValueInto(const std::string& context, platform::introspect::Ref target) {
  auto t = PopValue(context);
  if (!t) return Fail(t.error());
  return jsonTranscode(t->Value, target);
}

// The predicate must refuse the end token, because an empty scanner keeps returning it and the
// loop has no other stop.
std::vector<Token> Scanner::PopWhile(const std::function<bool(const Token&)>& pred) {
  std::vector<Token> out;
  while (pred(Peek())) out.push_back(Pop());
  return out;
}

// Here the predicate must accept the end token, for the same reason.
std::vector<Token> Scanner::PopUntil(const std::function<bool(const Token&)>& pred) {
  std::vector<Token> out;
  while (!pred(Peek())) out.push_back(Pop());
  return out;
}

Scanner& Scanner::Push(nlohmann::json arg) { return PushTyped(std::move(arg), UntypedToken); }

Scanner& Scanner::PushTyped(nlohmann::json arg, TokenType type) {
  return PushToken(Token{std::move(arg), type});
}

Scanner& Scanner::PushToken(Token t) {
  args_.push_back(std::move(t));
  return *this;
}

namespace {

// Texts with invalid UTF-8 are repaired, as a JSON encoder would.
nlohmann::json repaired(const nlohmann::json& in) {
  if (in.is_string()) return platform::utf8::Repair(in.get_ref<const std::string&>());
  if (in.is_array()) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& e : in) out.push_back(repaired(e));
    return out;
  }
  if (in.is_object()) {
    nlohmann::json out = nlohmann::json::object();
    // Keys that become equal after the repair collapse into one entry, and the value visited last
    // stays.
    for (const auto& [k, v] : in.items()) out[platform::utf8::Repair(k)] = repaired(v);
    return out;
  }
  return in;
}

}  // namespace

Status jsonTranscode(const nlohmann::json& in, platform::introspect::Ref target) {
  if (auto err = target.type->fromJson(target.ptr, repaired(in))) {
    // The message shows the value as it came in, before the repair.
    return Failf("{} -> {}: {}", platform::introspect::JsonLiteral(in), target.type->text, *err);
  }
  return Ok();
}

}  // namespace vorka
