#include "lexers/testing/lexertest.h"

#include "lexers/lexers.h"

namespace tintel::lexers::testing {

const Lexer* Find(std::string_view name) {
  for (const Lexer* l : Registry().Lexers())
    if (l->Config().Name == name) return l;
  ADD_FAILURE() << "no lexer named " << name;
  return nullptr;
}

std::vector<Token> Lex(std::string_view name, std::string_view text,
                       const TokeniseOptions* options) {
  const Lexer* l = Find(name);
  if (!l) return {};
  auto tokens = Tokenise(*l, options, text);
  if (!tokens) {
    ADD_FAILURE() << name << ": " << tokens.error().Message;
    return {};
  }
  return *tokens;
}

void ExpectCases(std::span<const Case> cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lexer + " on " + ::testing::PrintToString(c.text));
    try {
      const TokeniseOptions options{c.state, false};
      const std::vector<Token> got = Lex(c.lexer, c.text, &options);
      if (got == c.want) continue;
      std::size_t i = 0;
      while (i < got.size() && i < c.want.size() && got[i] == c.want[i]) ++i;
      ADD_FAILURE() << "first difference at token " << i << ": got "
                    << (i < got.size() ? got[i].GoString() : "the end") << ", want "
                    << (i < c.want.size() ? c.want[i].GoString() : "the end")
                    << "\n  got:  " << ::testing::PrintToString(got)
                    << "\n  want: " << ::testing::PrintToString(c.want);
    } catch (const Fault& f) {
      ADD_FAILURE() << "fault: " << f.what();
    }
  }
}

bool HasToken(std::string_view lexer, std::string_view text, TokenType type,
              std::string_view value) {
  for (const Token& t : Lex(lexer, text))
    if (t.Type == type && t.Value == value) return true;
  return false;
}

void ExpectRuleCounts(const Lexer* lexer, const std::map<std::string, std::size_t>& want) {
  const auto* regex = dynamic_cast<const RegexLexer*>(lexer);
  ASSERT_NE(regex, nullptr) << "not a RegexLexer";
  EXPECT_EQ(regex->RuleCounts(), want) << regex->Config().Name;
}

}  // namespace tintel::lexers::testing
