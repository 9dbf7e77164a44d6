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

// Every text of up to `length` characters drawn from `alphabet` (each an
// UTF-8 character or a longer piece), the empty text included.
std::vector<std::string> AllTexts(std::span<const std::string_view> alphabet, std::size_t length);

// A rule written anew to cost less keeps its meaning: rule `index` of
// `state` (as compiled, includes expanded) of the lexer named `lexer`
// matches at every position of every text exactly as `original` does, the
// pattern it replaces, compiled with the same flags: the same outcome, and
// the same start and end of every group.
void ExpectSameMatches(std::string_view lexer, const std::string& state, std::size_t index,
                       std::string_view original, std::span<const std::string> texts);

}  // namespace tintel::lexers::testing
