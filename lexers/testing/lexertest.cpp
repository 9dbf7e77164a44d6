/*
 * Implements the helpers that lexer tests share. Lookups go through Find and lexing through Lex;
 * both record a test failure and return an empty result instead of stopping, so callers carry on
 * with null or no tokens. ExpectCases and HasToken build on Lex, while ExpectSameMatches skips
 * tokenising and runs two regex patterns side by side.
 */
#include "lexers/testing/lexertest.h"

#include "lexers/lexers.h"
#include "platform/quote.h"
#include "platform/regex/pattern.h"
#include "platform/utf8.h"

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
    // The failure is already recorded, so a caller that expects tokens will report a second one
    // against this empty list.
    return {};
  }
  return *tokens;
}

void ExpectCases(std::span<const Case> cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lexer + " on " + ::testing::PrintToString(c.text));
    // Catching inside the loop confines a fault to its row, and the rows after it still run.
    try {
      const TokeniseOptions options{c.state, false};
      const std::vector<Token> got = Lex(c.lexer, c.text, &options);
      if (got == c.want) continue;
      // i ends as the length of the common prefix. With two tokens got and the same two plus a
      // third wanted, it is 2 and the got side prints as the end.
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
  // The cast also gives null for a null lexer, so both cases end at the assertion.
  const auto* regex = dynamic_cast<const RegexLexer*>(lexer);
  ASSERT_NE(regex, nullptr) << "not a RegexLexer";
  EXPECT_EQ(regex->RuleCounts(), want) << regex->Config().Name;
}

std::vector<std::string> AllTexts(std::span<const std::string_view> alphabet, std::size_t length) {
  std::vector<std::string> texts{""};
  for (std::size_t from = 0, n = 0; n < length; ++n) {
    // The bound is fixed before the loop appends, so each round extends just the texts of the
    // previous length. Two pieces and length 2 give 1 + 2 + 4 = 7 texts.
    const std::size_t to = texts.size();
    for (std::size_t i = from; i < to; ++i)
      for (std::string_view piece : alphabet) texts.push_back(texts[i] + std::string(piece));
    from = to;
  }
  return texts;
}

void ExpectSameMatches(std::string_view lexer, const std::string& state, std::size_t index,
                       std::string_view original, std::span<const std::string> texts) {
  const auto* rl = dynamic_cast<const RegexLexer*>(Find(lexer));
  ASSERT_NE(rl, nullptr) << lexer << " is no rule-table lexer";
  const auto& rules = rl->compiledRules();
  ASSERT_TRUE(rules.contains(state) && index < rules.at(state).size())
      << lexer << " has no rule " << index << " in " << state;
  const std::string& rewritten = rules.at(state)[index]->Pattern;
  const auto compile = [&](std::string_view pattern) {
    // `\G` pins the match to the position asked for. The non-capturing group keeps a top-level
    // alternation under that anchor and leaves group numbers unchanged.
    auto re = platform::regex::Pattern::Compile("\\G(?" + rl->Flags() +
                                                ")(?:" + std::string(pattern) + ")");
    EXPECT_TRUE(re.has_value()) << pattern << ": " << re.error();
    return re ? std::move(*re) : nullptr;
  };
  const auto a = compile(original), b = compile(rewritten);
  ASSERT_TRUE(a && b);
  // Groups are compared by number below, so both patterns must have equally many.
  ASSERT_EQ(a->CaptureCount(), b->CaptureCount());
  platform::regex::Matcher ma(a->CaptureCount()), mb(b->CaptureCount());
  std::size_t differences = 0;
  for (const std::string& text : texts) {
    std::u32string subject;
    platform::utf8::AppendCodePoints(subject, text);
    // The end position is included because a pattern may match empty there. The count of
    // differences runs across all texts, so reporting stops after five.
    for (std::size_t pos = 0; pos <= subject.size() && differences < 5; ++pos) {
      const bool found = ma.Match(*a, subject, pos);
      // An engine error on either side counts as a difference, even when the outcomes agree.
      bool same = found == mb.Match(*b, subject, pos) && !ma.EngineError() && !mb.EngineError();
      for (uint32_t g = 0; found && same && g <= a->CaptureCount(); ++g)
        same = ma.Start(g) == mb.Start(g) && ma.End(g) == mb.End(g);
      if (!same)
        ADD_FAILURE() << lexer << " " << state << " " << index << " differs from " << original
                      << " on " << platform::Quote(text) << " at " << pos,
            ++differences;
    }
  }
}

}  // namespace tintel::lexers::testing
