/*
 * Drains, builds and chains token streams, and regroups a finished token list into lines. The
 * stream closures own their tokens or sources and keep a position between calls, so each can be
 * read through once.
 */
#include "tintel/iterator.h"

namespace tintel {

std::vector<Token> Iterator::Tokens() {
  std::vector<Token> out;
  for (Token t = (*this)(); !t.IsEOF(); t = (*this)()) out.push_back(std::move(t));
  return out;
}

Iterator Literator(std::vector<Token> tokens) {
  return [tokens = std::move(tokens), next = std::size_t{0}]() mutable -> Token {
    if (next >= tokens.size()) return EOFToken;
    return std::move(tokens[next++]);
  };
}

Iterator Concaterator(std::vector<Iterator> iterators) {
  return [its = std::move(iterators), next = std::size_t{0}]() mutable -> Token {
    // Loops so that exhausted sources are skipped within one call; EOF comes out only after the
    // last one.
    while (next < its.size()) {
      Token t = its[next]();
      if (!t.IsEOF()) return t;
      its[next++] = Iterator();  // release it; it is never called again
    }
    return EOFToken;
  };
}

LineList SplitTokensIntoLines(const std::vector<Token>& tokens) {
  LineList lines;
  std::vector<Token> line;
  for (const Token& token : tokens) {
    std::string_view rest = token.Value;
    for (auto nl = rest.find('\n'); nl != std::string_view::npos; nl = rest.find('\n')) {
      line.push_back(Token{token.Type, std::string(rest.substr(0, nl + 1))});
      lines.push_back(std::move(line));
      line.clear();
      rest.remove_prefix(nl + 1);
    }
    // Pushed even when empty, so after "a\n" the next token's line starts with an empty token.
    line.push_back(Token{token.Type, std::string(rest)});
  }
  if (!line.empty()) lines.push_back(std::move(line));
  // Drops the leftover of a final newline; a last line of two empty tokens stays.
  if (!lines.empty() && lines.back().size() == 1 && lines.back()[0].Value.empty()) lines.pop_back();
  return lines;
}

}  // namespace tintel
