/*
 * Checks the order in which the last units register their lexers, then the YAML lexer's lookups
 * and tokens. The order matters because where two lexers claim the same file pattern, the one
 * registered earlier can win.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexers/lexers.h"
#include "lexers/testing/lexertest.h"
#include "lexers/y/y.h"

namespace tintel::lexers {
namespace {

using testing::Case;

// The units v to y come last, in this order, YAML the very last.
TEST(UnitsVToYTest, RegistrationOrder) {
  const auto& all = Registry().Lexers();
  // An ASSERT, not an EXPECT: with fewer than nine lexers the test must stop here, since end() - 9
  // would point before the beginning. The nine equals the number of names expected below, so a
  // lexer added to these units changes both figures and the list.
  ASSERT_GE(all.size(), 9u);
  std::vector<std::string> names;
  for (auto it = all.end() - 9; it != all.end(); ++it) names.push_back((*it)->Config().Name);
  EXPECT_EQ(names, std::vector<std::string>({"VB.net", "verilog", "VHDL", "VimL", "vue", "WDTE",
                                             "XML", "Xorg", "YAML"}));
}

TEST(YAMLTest, Lookups) {
  EXPECT_EQ(Get("yaml"), y::YAML);
  EXPECT_EQ(Registry().Match("config.yml"), y::YAML);
  EXPECT_EQ(Registry().Match("config.yaml"), y::YAML);
  EXPECT_EQ(Registry().MatchMimeType("text/x-yaml"), y::YAML);
  // An Include counts as one rule however many it brings in: root's 10 are eight patterns of its
  // own and two Includes.
  testing::ExpectRuleCounts(y::YAML, {{"root", 10}, {"value", 6}, {"whitespace", 1}});
}

TEST(YAMLTest, Tokens) {
  // A block marker needs two white space characters after it, one for each of the rule's first two
  // groups. "- item" has one, so the dash is plain Text; "-  item" has two and becomes three doc
  // string tokens. After "|" the newline and two blanks split the same way, the first group giving
  // back one blank for the second. "0X1F" is Text because the number rule knows only a lower-case
  // x, and "trueish" escapes the constant rule through its word boundary.
  const Case cases[] = {
      {"YAML", "key: true",
       {{Text, "key"}, {Punctuation, ":"}, {TextWhitespace, " "}, {KeywordConstant, "true"}}},
      {"YAML", "trueish null", {{Text, "trueish"}, {TextWhitespace, " "},
                                {KeywordConstant, "null"}}},
      {"YAML", "when: 2001-12-14",
       {{Text, "when"}, {Punctuation, ":"}, {TextWhitespace, " "}, {LiteralDate, "2001-12-14"}}},
      {"YAML", "2001-12-14T21:59:43.10Z", {{LiteralDate, "2001-12-14T21:59:43.10Z"}}},
      {"YAML", "2001-12-14 21:59:43.10 -5", {{LiteralDate, "2001-12-14 21:59:43.10 -5"}}},
      {"YAML", "n: -12",
       {{Text, "n"}, {Punctuation, ":"}, {TextWhitespace, " "}, {Text, "-"},
        {LiteralNumber, "12"}}},
      {"YAML", "n: 0x1f",
       {{Text, "n"}, {Punctuation, ":"}, {TextWhitespace, " "}, {LiteralNumber, "0x1f"}}},
      {"YAML", "0X1F", {{Text, "0X1F"}}},
      {"YAML", "n: .inf",
       {{Text, "n"}, {Punctuation, ":"}, {TextWhitespace, " "}, {Text, "."}, {Text, "inf"}}},
      // A sign or point belongs to a number only right after a word character.
      {"YAML", "a-1.5e3", {{Text, "a"}, {LiteralNumber, "-1.5e3"}}},
      {"YAML", "v1", {{Text, "v1"}}},
      {"YAML", "base: &anchor",
       {{Text, "base"}, {Punctuation, ":"}, {TextWhitespace, " "}, {CommentPreproc, "&anchor"}}},
      {"YAML", "*anchor !!str", {{CommentPreproc, "*anchor"}, {TextWhitespace, " "},
                                 {CommentPreproc, "!!str"}}},
      {"YAML", "%include a b\n x %include c",
       {{CommentPreproc, "%include a b"}, {TextWhitespace, "\n "}, {Text, "x"},
        {TextWhitespace, " "}, {Text, "%"}, {Text, "include"}, {TextWhitespace, " "},
        {Text, "c"}}},
      {"YAML", "# note\nx", {{Comment, "# note"}, {TextWhitespace, "\n"}, {Text, "x"}}},
      {"YAML", "text: |\n  hello\n",
       {{Text, "text"}, {Punctuation, ":"}, {TextWhitespace, " "},
        {LiteralStringDoc, "|\n "}, {LiteralStringDoc, " "}, {LiteralStringDoc, "hello"},
        {TextWhitespace, "\n"}}},
      {"YAML", "- item", {{Text, "-"}, {TextWhitespace, " "}, {Text, "item"}}},
      {"YAML", "-  item",
       {{LiteralStringDoc, "- "}, {LiteralStringDoc, " "}, {LiteralStringDoc, "item"}}},
      {"YAML", "\"a\\\"b\"", {{LiteralStringDouble, "\"a\\\"b\""}}},
      {"YAML", "'a\nb' \"c\nd\"",
       {{LiteralStringSingle, "'a\nb'"}, {TextWhitespace, " "}, {LiteralStringDouble, "\"c\nd\""}}},
      {"YAML", "[a, {b: c}]?",
       {{Punctuation, "["}, {Text, "a"}, {Punctuation, ","}, {TextWhitespace, " "},
        {Text, "{"}, {Text, "b"}, {Punctuation, ":"}, {TextWhitespace, " "}, {Text, "c"},
        {Text, "}"}, {Punctuation, "]"}, {Punctuation, "?"}}},
  };
  testing::ExpectCases(cases);
}

}  // namespace
}  // namespace tintel::lexers
