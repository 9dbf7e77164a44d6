/*
 * Runs each wrapper over small inputs and compares the complete token lists. Fixed supplies exact
 * token sequences for the coalescing tests, while two small regex lexers play language and root
 * for delegation.
 */
#include "tintel/wrappers.h"

#include <gtest/gtest.h>

#include "tintel/tintel.h"

namespace tintel {
namespace {

using Tokens = std::vector<Token>;

// A lexer that yields fixed tokens, whatever the text.
class Fixed : public Lexer {
 public:
  // Takes hand-made tokens, so a test can feed in empty tokens and exact sizes that do not depend
  // on any rules.
  explicit Fixed(Tokens tokens) : tokens_(std::move(tokens)) {}
  const tintel::Config& Config() const override { return config_; }
  std::expected<Iterator, Err> Tokenise(const TokeniseOptions*, std::string_view) const override {
    return Literator(tokens_);
  }

 private:
  tintel::Config config_{.Name = "fixed"};
  Tokens tokens_;
};

Tokens lex(const Lexer& l, std::string_view text) {
  auto tokens = Tokenise(l, nullptr, text);
  // A failure is recorded but does not stop the test; the caller then compares against an empty
  // list.
  EXPECT_TRUE(tokens) << tokens.error().Message;
  return tokens ? *tokens : Tokens{};
}

TEST(CoalesceTest, JoinsRunsAndDropsEmptyTokens) {
  Fixed fixed({{Text, "a"}, {Text, "b"}, {Keyword, "if"}, {Text, ""}, {Text, "c"}});
  EXPECT_EQ(lex(*Coalesce(&fixed), ""), (Tokens{{Text, "ab"}, {Keyword, "if"}, {Text, "c"}}));
  // Input made only of empty tokens must end the stream at once rather than yield one of them.
  Fixed empties({{Text, ""}, {Keyword, ""}});
  EXPECT_TRUE(lex(*Coalesce(&empties), "").empty());
  EXPECT_EQ(Coalesce(&fixed)->Config().Name, "fixed");
}

TEST(CoalesceTest, StopsJoiningAt8192Bytes) {
  Fixed ones(Tokens(10000, Token{Text, "x"}));
  Tokens got = lex(*Coalesce(&ones), "");
  // 10000 one-byte tokens split into 8192 and 1808, since joining stops once the held text reaches
  // the limit.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].Value.size(), 8192u);
  EXPECT_EQ(got[1].Value.size(), 1808u);
  Fixed big({{Text, std::string(8191, 'x')}, {Text, std::string(5000, 'y')}});
  // At 8191 bytes the held token is still below the limit, so it takes the whole next token: 8191
  // + 5000 = 13191.
  EXPECT_EQ(lex(*Coalesce(&big), "")[0].Value.size(), 13191u);
}

// Code islands "{...}" are the language's own; the rest is Other.
std::unique_ptr<RegexLexer> islands() {
  return MustNewLexer({.Name = "islands"}, Rules{{"root", {{R"(\{[^}]*\})", Keyword}, {R"([^{]+)", Other}}}});
}
std::unique_ptr<RegexLexer> words() {
  // Each word is one token and each other character its own, which shows whether text on both
  // sides of an island was lexed together.
  return MustNewLexer({.Name = "words"}, Rules{{"root", {{R"(\w+)", Name}, {R"(\W)", Punctuation}}}});
}

TEST(DelegatingLexerTest, RootLexesTheOtherTextAsOneAndIslandsKeepTheirPlace) {
  auto root = words();
  auto lang = islands();
  auto d = DelegatingLexer(root.get(), lang.get());
  EXPECT_EQ(d->Config().Name, "islands");
  // "ab" and "cd" are one word to the root lexer, split around the island.
  EXPECT_EQ(lex(*d, "ab{x}cd"), (Tokens{{Name, "ab"}, {Keyword, "{x}"}, {Name, "cd"}}));
  // The island starts at offset 0, so the cut has an empty left side, which must not appear as a
  // token.
  EXPECT_EQ(lex(*d, "{x}ab"), (Tokens{{Keyword, "{x}"}, {Name, "ab"}}));
  // A root token that ends where an island starts is output whole first.
  EXPECT_EQ(lex(*d, "a.{x}"), (Tokens{{Name, "a"}, {Punctuation, "."}, {Keyword, "{x}"}}));
  // Without an island the whole text goes straight to the root lexer.
  EXPECT_EQ(lex(*d, "a b"), (Tokens{{Name, "a"}, {Punctuation, " "}, {Name, "b"}}));
}

TEST(TypeRemappingLexerTest, RetypesByTypeAndExactText) {
  auto names = MustNewLexer({.Name = "names"}, Rules{{"root", {{R"([A-Za-z]+)", Name}, {".", Text}}}});
  // Both entries share the type Name: listed words take the first, and other names fall to the
  // second, which has no words.
  auto l = TypeRemappingLexer(std::move(names), TypeMapping{{Name, NameBuiltin, {"car", "cdr"}},
                                                            {Name, Keyword, {}}});
  EXPECT_EQ(l->Config().Name, "names");
  // "Car" differs from "car" in case, so it becomes Keyword and not NameBuiltin.
  EXPECT_EQ(lex(*l, "car foo Car"), (Tokens{{NameBuiltin, "car"}, {Text, " "}, {Keyword, "foo"},
                                            {Text, " "}, {Keyword, "Car"}}));
  EXPECT_EQ(dynamic_cast<const Analyser*>(l.get()), nullptr);
}

}  // namespace
}  // namespace tintel
