#pragma once
// Helpers for lexer tests: token tables as expectations, raw (uncoalesced)
// lexing of registered lexers, and the rule counts of a definition.
#include <map>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "tintel/tintel.h"

namespace tintel::lexers::testing {

// One row of a lexer's edge-case table: the text and the raw tokens the
// lexer gives for it (before any coalescing), EOF left out.
struct Case {
  std::string lexer;  // registry name
  std::string text;
  std::vector<Token> want;
  std::string state = "root";  // start state
};

// The registered lexer of that exact name; fails the test when missing.
const Lexer* Find(std::string_view name);

// Raw tokens of the registered lexer `name`.
std::vector<Token> Lex(std::string_view name, std::string_view text,
                       const TokeniseOptions* options = nullptr);

// Checks every row; a fault while lexing fails the row with its message.
void ExpectCases(std::span<const Case> cases);

// The first token of a raw lexing that has type `type` and value `value`
// exists: for rows that only care about one token of a longer text.
bool HasToken(std::string_view lexer, std::string_view text, TokenType type,
              std::string_view value);

// Checks the rules per state of a definition as written.
void ExpectRuleCounts(const Lexer* lexer, const std::map<std::string, std::size_t>& want);

}  // namespace tintel::lexers::testing
