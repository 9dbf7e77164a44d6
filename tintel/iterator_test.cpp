/*
 * Checks line splitting and the end-of-stream behaviour of the iterators. Small lambdas with a
 * call counter stand in for sources that would go on yielding after EOF, which shows that
 * consumers stop at the first one.
 */
#include "tintel/iterator.h"

#include <gtest/gtest.h>

namespace tintel {
namespace {

using Lines = LineList;

// The empty Text token opening a second line is what remains of "a\n" after the cut. It is dropped
// only when it is the whole last line, so it stays before the keyword and before another empty
// token.
TEST(SplitTokensIntoLinesTest, Cases) {
  const Token k{Keyword, "if"};
  struct Case {
    std::vector<Token> in;
    Lines want;
  } cases[] = {
      {{}, {}},
      {{{Text, "a\nb"}}, {{{Text, "a\n"}}, {{Text, "b"}}}},
      {{{Text, "a\n"}}, {{{Text, "a\n"}}}},
      {{{Text, "\n\n"}}, {{{Text, "\n"}}, {{Text, "\n"}}}},
      {{{Text, "a\n"}, k}, {{{Text, "a\n"}}, {{Text, ""}, k}}},
      {{{Text, "a\n"}, {Keyword, ""}}, {{{Text, "a\n"}}, {{Text, ""}, {Keyword, ""}}}},
      {{k}, {{k}}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitTokensIntoLines(c.in), c.want);
}

TEST(IteratorTest, LiteratorEndsWithEofForever) {
  Iterator it = Literator({{Text, "a"}, {Text, "b"}});
  EXPECT_EQ(it(), (Token{Text, "a"}));
  EXPECT_EQ(it(), (Token{Text, "b"}));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(it().IsEOF());
}

TEST(IteratorTest, ConcateratorDropsEachAtItsFirstEof) {
  std::vector<Iterator> its;
  its.push_back(Literator({{Text, "1"}}));
  its.push_back(Literator({}));
  // An iterator that would give a token after its EOF: that token is lost.
  its.push_back([n = 0]() mutable -> Token {
    ++n;
    return n == 1 ? Token{Text, "3"} : n == 2 ? EOFToken : Token{Text, "lost"};
  });
  // Follows the misbehaving source to show that the chain moves on past it.
  its.push_back(Literator({{Text, "4"}}));
  EXPECT_EQ(Concaterator(std::move(its)).Tokens(),
            (std::vector<Token>{{Text, "1"}, {Text, "3"}, {Text, "4"}}));
  Iterator none = Concaterator({});
  EXPECT_TRUE(none().IsEOF());
}

TEST(IteratorTest, TokensStopsAtFirstEof) {
  // EOF comes on the first call and "x" on the second, so an empty result proves that draining
  // stopped at once.
  Iterator it = [n = 0]() mutable -> Token { return ++n == 2 ? Token{Text, "x"} : EOFToken; };
  EXPECT_TRUE(it.Tokens().empty());
}

}  // namespace
}  // namespace tintel
