#pragma once
// The argument scanner: the remaining arguments as a stack of typed tokens.
// Values that come from the command line, the environment or defaults are
// texts; a resolver may hand any generic value (numbers, lists, maps).
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/introspect/introspect.h"
#include "vorka/error.h"

namespace vorka {

enum TokenType : int {
  UntypedToken = 0,
  EOLToken = 1,
  FlagToken = 2,
  FlagValueToken = 3,
  ShortFlagToken = 4,
  ShortFlagTailToken = 5,
  PositionalArgumentToken = 6,
};

// "untyped", "<EOL>", "long flag"...; raises a fault for any other value.
std::string TokenTypeString(TokenType t);
template <class... T>
bool IsAny([[maybe_unused]] TokenType t, T... kinds) {
  return ((t == kinds) || ...);
}

struct Token {
  nlohmann::json Value;
  TokenType Type = UntypedToken;

  // "EOL", "--name", "-n", or the value's default text form.
  std::string String() const;
  bool IsEOL() const { return Type == EOLToken; }
  TokenType InferredType() const;
  bool IsValue() const;
};

// The error of a token met where a value was wanted.
class ExpectedError : public ErrorValue {
 public:
  ExpectedError(std::string context, Token token)
      : context(std::move(context)), token(std::move(token)) {}
  std::string Message() const override;
  std::string context;
  Token token;
};

class Scanner {
 public:
  // One untyped token per argument.
  static Scanner Scan(const std::vector<std::string>& args);
  // One token of the given kind.
  static Scanner Of(nlohmann::json value, TokenType type);

  std::size_t Len() const { return args_.size(); }
  Token Peek() const;
  Token Pop();
  // Pops one token; a token that is not a value is consumed all the same
  // and comes back with the expected-value error.
  std::expected<Token, Err> PopValue(const std::string& context);
  // PopValue, then the token's value transcoded into target through JSON.
  Status PopValueInto(const std::string& context, platform::introspect::Ref target);
  std::vector<Token> PopWhile(const std::function<bool(const Token&)>& pred);
  std::vector<Token> PopUntil(const std::function<bool(const Token&)>& pred);
  Scanner& Push(nlohmann::json arg);
  Scanner& PushTyped(nlohmann::json arg, TokenType type);
  Scanner& PushToken(Token t);

 private:
  std::vector<Token> args_;  // the front token is the last element
};

// Encodes the value as JSON and decodes it into target by JSON's rules.
Status jsonTranscode(const nlohmann::json& in, platform::introspect::Ref target);

}  // namespace vorka
