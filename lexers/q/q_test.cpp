/*
 * Tests the QBasic lexer from three sides: that lookups find it, that sample lines give exact
 * token sequences, and that its comment rule matches just what a longer form of the pattern
 * matches.
 */
#include <gtest/gtest.h>

#include "lexers/lexers.h"
#include "lexers/q/q.h"
#include "lexers/testing/lexertest.h"

namespace tintel::lexers {
namespace {

using testing::Case;

TEST(QBasicTest, Lookups) {
  EXPECT_EQ(Get("basic"), q::Qbasic);
  EXPECT_EQ(Registry().Match("GAME.BAS"), q::Qbasic);
  EXPECT_EQ(Registry().Match("game.bas"), q::Qbasic);  // registered before VB.net
  // Each Include counts as one rule, whatever it pulls in: root has 13 rules before its six
  // includes and 8 after them, giving 27. Adding or removing a rule means updating these numbers.
  testing::ExpectRuleCounts(q::Qbasic, {{"root", 27}, {"declarations", 1}, {"functions", 1},
                                        {"metacommands", 1}, {"operators", 1},
                                        {"statements", 1}, {"keywords", 1}});
}

TEST(QBasicTest, Tokens) {
  // An optional group that matches nothing still yields a token, hence the empty whitespace before
  // "10" in the first case. Lower-case "print" is expected as a variable because the keyword rules
  // are case-sensitive.
  const Case cases[] = {
      {"QBasic", "10 REM hello",
       {{TextWhitespace, ""}, {NameLabel, "10"}, {TextWhitespace, " "},
        {CommentSingle, "REM hello"}}},
      {"QBasic", "DIM SHARED a(10)",
       {{KeywordDeclaration, "DIM"}, {TextWhitespace, " "}, {NameVariable, "SHARED"},
        {TextWhitespace, " "}, {NameVariableGlobal, "a"}, {Punctuation, "("},
        {LiteralNumberIntegerLong, "10"}, {Punctuation, ")"}}},
      {"QBasic", "x = 5#",
       {{NameVariableGlobal, "x"}, {TextWhitespace, " "}, {Operator, "="},
        {TextWhitespace, " "}, {LiteralNumberFloat, "5#"}}},
      {"QBasic", "x = -3",
       {{NameVariableGlobal, "x"}, {TextWhitespace, " "}, {Operator, "="},
        {TextWhitespace, " "}, {LiteralNumberIntegerLong, "-3"}}},
      {"QBasic", "PRINT \"Hi\"; x$: GOTO 10 ' bye",
       {{KeywordReserved, "PRINT"}, {TextWhitespace, " "}, {LiteralStringDouble, "\"Hi\""},
        {Punctuation, ";"}, {TextWhitespace, " "}, {NameVariableGlobal, "x$"},
        {Operator, ":"}, {TextWhitespace, " "}, {KeywordReserved, "GOTO"},
        {TextWhitespace, " "}, {NameLabel, "10"}, {TextWhitespace, " "},
        {CommentSingle, "' bye"}}},
      {"QBasic", "END IF\n\nfoo:\nprint 1.5",
       {{KeywordReserved, "END"}, {TextWhitespace, " "}, {KeywordReserved, "IF"},
        {Text, "\n\n"}, {NameLabel, "foo:"}, {Text, "\n"}, {NameVariableGlobal, "print"},
        {TextWhitespace, " "}, {LiteralNumberFloat, "1.5"}}},
      // A function name ending in "$" needs "(" or a word boundary after it.
      {"QBasic", "CHR$(65)",
       {{KeywordReserved, "CHR$"}, {Punctuation, "("}, {LiteralNumberIntegerLong, "65"},
        {Punctuation, ")"}}},
  };
  testing::ExpectCases(cases);
}

// The comment rule as first written, with a look-ahead for text without a
// double quote, which any text has (it may be empty).
TEST(QBasicTest, CommentRuleMatchesAsWritten) {
  constexpr std::string_view alphabet[] = {"'", "\"", "x", "\n", " "};
  std::vector<std::string> texts = testing::AllTexts(alphabet, 6);
  // Each run is repeated 40 times, giving texts of 80, 160 and 80 characters.
  for (std::string_view run : {"'\n", "' x\"", "\"'"}) {
    std::string repeated;
    for (int i = 0; i < 40; ++i) repeated += run;
    texts.push_back(repeated);
  }
  // The 5 is a zero-based index into root, so inserting a rule above the comment rule shifts it.
  testing::ExpectSameMatches("QBasic", "root", 5, R"((?=[^"]*)\'.*$)", texts);
}

}  // namespace
}  // namespace tintel::lexers
