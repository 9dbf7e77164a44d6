#pragma once
// Token types and tokens.
//
// A TokenType is a number whose decimal digits carry the hierarchy: categories
// are multiples of 1000, sub-categories multiples of 100, leaves add 1, 2, ...
// Negative numbers serve the engine and the formatter. Any number is a valid
// type; 95 of them have names (types.def).
#include <compare>
#include <cstdint>
#include <expected>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>

#include "tintel/err.h"

namespace tintel {

struct TokenType {
  int64_t value = 0;

  constexpr TokenType() = default;
  constexpr explicit TokenType(int64_t v) : value(v) {}

  // The name, or "TokenType(<n>)" for a number without one.
  std::string String() const;
  // String() as a JSON string.
  std::string MarshalJSON() const;
  // Accepts only a JSON string holding one of the 95 names.
  std::expected<void, Err> UnmarshalJSON(std::string_view json);

  constexpr TokenType Parent() const {
    if (value % 100 != 0) return TokenType(value - value % 100);
    if (value % 1000 != 0) return TokenType(value - value % 1000);
    return TokenType(0);
  }
  constexpr TokenType Category() const { return TokenType(value - value % 1000); }
  constexpr TokenType SubCategory() const { return TokenType(value - value % 100); }
  constexpr bool InCategory(TokenType o) const { return value / 1000 == o.value / 1000; }
  constexpr bool InSubCategory(TokenType o) const { return value / 100 == o.value / 100; }

  friend constexpr auto operator<=>(TokenType, TokenType) = default;
};

#define TINTEL_TOKEN_TYPE(name, number, css) inline constexpr TokenType name{number};
#include "tintel/types.def"
#undef TINTEL_TOKEN_TYPE

// Second names; a type always prints under its name in the table above.
inline constexpr TokenType Whitespace = TextWhitespace;
inline constexpr TokenType Date = LiteralDate;
inline constexpr TokenType String = LiteralString;
inline constexpr TokenType StringAffix = LiteralStringAffix;
inline constexpr TokenType StringBacktick = LiteralStringBacktick;
inline constexpr TokenType StringChar = LiteralStringChar;
inline constexpr TokenType StringDelimiter = LiteralStringDelimiter;
inline constexpr TokenType StringDoc = LiteralStringDoc;
inline constexpr TokenType StringDouble = LiteralStringDouble;
inline constexpr TokenType StringEscape = LiteralStringEscape;
inline constexpr TokenType StringHeredoc = LiteralStringHeredoc;
inline constexpr TokenType StringInterpol = LiteralStringInterpol;
inline constexpr TokenType StringOther = LiteralStringOther;
inline constexpr TokenType StringRegex = LiteralStringRegex;
inline constexpr TokenType StringSingle = LiteralStringSingle;
inline constexpr TokenType StringSymbol = LiteralStringSymbol;
inline constexpr TokenType Number = LiteralNumber;
inline constexpr TokenType NumberBin = LiteralNumberBin;
inline constexpr TokenType NumberFloat = LiteralNumberFloat;
inline constexpr TokenType NumberHex = LiteralNumberHex;
inline constexpr TokenType NumberInteger = LiteralNumberInteger;
inline constexpr TokenType NumberIntegerLong = LiteralNumberIntegerLong;
inline constexpr TokenType NumberOct = LiteralNumberOct;

// The name table: each named type's number to its name.
const std::map<TokenType, std::string_view>& TokenTypeNames();

// The CSS class table (83 rows; Text's class is the empty text).
const std::map<TokenType, std::string_view>& StandardTypes();

struct Token {
  TokenType Type;
  std::string Value;

  // The value.
  const std::string& String() const { return Value; }
  // &Token{Keyword, "if"}
  std::string GoString() const;
  // {"type":"Keyword","value":"if"}
  std::string MarshalJSON() const;
  Token Clone() const { return *this; }

  bool IsEOF() const { return Type == EOFType && Value.empty(); }
  friend bool operator==(const Token&, const Token&) = default;
};

// Prints GoString(), so test failures read as token lists.
std::ostream& operator<<(std::ostream& os, const Token& t);

// The token that ends every stream: type EOFType, empty value. (EOF itself is
// a macro of the C library.)
inline const Token EOFToken{};

}  // namespace tintel
