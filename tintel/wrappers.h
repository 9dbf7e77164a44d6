#pragma once
// Lexers that wrap other lexers. Each gives the wrapped (for the delegating
// lexer: the language) lexer's Config and offers no content scorer.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tintel/lexer.h"

namespace tintel {

// Joins adjacent tokens of one type while the held text is shorter than
// kCoalesceLimit bytes, and drops empty tokens.
inline constexpr std::size_t kCoalesceLimit = 8192;
std::unique_ptr<Lexer> Coalesce(LexerRef lexer);

// Lexes the text with `language` and hands the text it leaves as Other to
// `root`, whose tokens are cut around the language's own.
std::unique_ptr<Lexer> DelegatingLexer(LexerRef root, LexerRef language);

using TokenMapper = std::function<std::vector<Token>(const Token&)>;
// Passes every token of the wrapped lexer through `mapper`.
std::unique_ptr<Lexer> RemappingLexer(LexerRef lexer, TokenMapper mapper);

struct TypeMappingEntry {
  TokenType From;
  TokenType To;
  std::vector<std::string> Words;  // empty: any text
};
using TypeMapping = std::vector<TypeMappingEntry>;

// Retypes tokens of type From whose whole text is one of Words (any text
// when Words is empty) to To; case-sensitive.
std::unique_ptr<Lexer> TypeRemappingLexer(LexerRef lexer, TypeMapping mapping);

// The lexers a wrapper made here lexes with (a delegating lexer's root
// first); none for any other lexer. For the checks that walk every rule.
std::vector<const Lexer*> WrappedLexers(const Lexer& lexer);

}  // namespace tintel
