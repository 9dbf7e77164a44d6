/*
 * Checks the WDTE lexer in two ways: how the registry finds it by name and file, and which tokens
 * it yields for short inputs. Both need the registry filled, since w::WDTE is dereferenced.
 */
#include <gtest/gtest.h>

#include "lexers/lexers.h"
#include "lexers/testing/lexertest.h"
#include "lexers/w/w.h"

namespace tintel::lexers {
namespace {

using testing::Case;

TEST(WDTETest, Lookups) {
  EXPECT_EQ(Get("WDTE"), w::WDTE);
  EXPECT_EQ(Get("wdte"), w::WDTE);  // the name lower-cased; it has no alias
  EXPECT_TRUE(w::WDTE->Config().Aliases.empty());
  EXPECT_EQ(Registry().Match("script.wdte"), w::WDTE);
  // Pins the size of the rule table, so adding or dropping a rule in root means changing the 11
  // here.
  testing::ExpectRuleCounts(w::WDTE, {{"root", 11}});
}

TEST(WDTETest, Tokens) {
  // "1." splits because the float rule wants a digit after the point. "a->b" stays whole because
  // the variable rule excludes neither dash nor angle bracket, while the blanks in "a -> b" let
  // the operator rule see the arrow first.
  const Case cases[] = {
      {"WDTE", "memo f n => n;",
       {{KeywordReserved, "memo"}, {Text, " "}, {NameVariable, "f"}, {Text, " "},
        {NameVariable, "n"}, {Text, " "}, {Operator, "=>"}, {Text, " "}, {NameVariable, "n"},
        {Operator, ";"}}},
      {"WDTE", "1.5 -.5 -2",
       {{LiteralNumberFloat, "1.5"}, {Text, " "}, {LiteralNumberFloat, "-.5"}, {Text, " "},
        {LiteralNumberInteger, "-2"}}},
      {"WDTE", "1.", {{LiteralNumberInteger, "1"}, {Operator, "."}}},
      {"WDTE", "a->b", {{NameVariable, "a->b"}}},
      {"WDTE", "a -> b",
       {{NameVariable, "a"}, {Text, " "}, {Operator, "->"}, {Text, " "}, {NameVariable, "b"}}},
      {"WDTE", "switchboard switch",
       {{NameVariable, "switchboard"}, {Text, " "}, {KeywordReserved, "switch"}}},
      {"WDTE", "# note\nx", {{CommentSingle, "# note\n"}, {NameVariable, "x"}}},
      {"WDTE", "# note", {{NameVariable, "#"}, {Text, " "}, {NameVariable, "note"}}},
      // Strings have no escapes and may span lines.
      {"WDTE", "'a\nb' \"c\"",
       {{LiteralString, "'a\nb'"}, {Text, " "}, {LiteralString, "\"c\""}}},
      {"WDTE", "\n \n(x)",
       {{Text, "\n"}, {Text, " \n"}, {Operator, "("}, {NameVariable, "x"}, {Operator, ")"}}},
  };
  testing::ExpectCases(cases);
}

}  // namespace
}  // namespace tintel::lexers
