#include <gtest/gtest.h>

#include "lexers/j/j.h"
#include "lexers/lexers.h"
#include "lexers/testing/lexertest.h"

namespace tintel::lexers {
namespace {

using testing::Case;

TEST(JavascriptTest, Lookups) {
  EXPECT_EQ(Get("JavaScript"), j::Javascript);
  EXPECT_EQ(Get("js"), j::Javascript);
  EXPECT_EQ(Registry().Match("app.jsm"), j::Javascript);
  EXPECT_EQ(Registry().MatchMimeType("text/javascript"), j::Javascript);
  testing::ExpectRuleCounts(j::Javascript, {{"commentsandwhitespace", 4},
                                            {"slashstartsregex", 4},
                                            {"badregex", 1},
                                            {"root", 21},
                                            {"interp", 6},
                                            {"interp-inside", 2}});
  // The exported map is the registered lexer's table.
  ASSERT_EQ(j::JavascriptRules.size(), 6u);
  EXPECT_EQ(j::JavascriptRules.at("root").size(), 21u);
}

TEST(JavascriptTest, Tokens) {
  const Case cases[] = {
      {"JavaScript", "a = /b/g;",
       {{NameOther, "a"}, {Text, " "}, {Operator, "="}, {Text, " "}, {LiteralStringRegex, "/b/g"},
        {Punctuation, ";"}, {Text, "\n"}}},
      {"JavaScript", "x / 2",
       {{NameOther, "x"}, {Text, " "}, {Operator, "/"}, {Text, " "},
        {LiteralNumberInteger, "2"}, {Text, "\n"}}},
      {"JavaScript", "1e5 0x1F .5",
       {{LiteralNumberInteger, "1"}, {NameOther, "e5"}, {Text, " "}, {LiteralNumberHex, "0x1F"},
        {Text, " "}, {LiteralNumberFloat, ".5"}, {Text, "\n"}}},
      {"JavaScript", "/a/x",
       {{Text, ""}, {Text, ""}, {Error, "/"}, {Error, "a"}, {Error, "/"}, {Error, "x"},
        {Text, "\n"}}},
      {"JavaScript", R"(`a\nb${c}`)",
       {{LiteralStringBacktick, "`"}, {LiteralStringBacktick, "a"}, {Error, "\\"},
        {LiteralStringBacktick, "nb"}, {LiteralStringInterpol, "${"}, {NameOther, "c"},
        {LiteralStringInterpol, "}"}, {LiteralStringBacktick, "`"}, {Text, "\n"}}},
      {"JavaScript", "`${ {a:1} }`",
       {{LiteralStringBacktick, "`"}, {LiteralStringInterpol, "${"}, {Text, " "},
        {Punctuation, "{"}, {NameOther, "a"}, {Operator, ":"}, {LiteralNumberInteger, "1"},
        {LiteralStringInterpol, "}"}, {LiteralStringBacktick, " }"},
        {LiteralStringBacktick, "`"}, {Text, "\n"}}},
      {"JavaScript", "// x", {{Text, ""}, {CommentSingle, "// x\n"}}},
      {"JavaScript", "#!/usr/bin/env node\nthis", {{CommentHashbang, "#!/usr/bin/env node\n"},
                                                    {Keyword, "this"}, {Text, "\n"}}},
      // An unclosed string is one Error and lexing goes on after the quote.
      {"JavaScript", "'ab", {{Error, "'"}, {NameOther, "ab"}, {Text, "\n"}}},
      {"JavaScript", "s = \"a\\\"b\"",
       {{NameOther, "s"}, {Text, " "}, {Operator, "="}, {Text, " "},
        {LiteralStringDouble, "\"a\\\"b\""}, {Text, "\n"}}},
  };
  testing::ExpectCases(cases);
}

TEST(JavascriptTest, NestedLineCommentWithoutNewlineIsNoComment) {
  TokeniseOptions nested{.State = "root", .Nested = true};
  const std::vector<Token> want = {{Text, ""},  {Text, ""},  {Error, "/"},
                                   {Error, "/"}, {Error, " "}, {Error, "x"}};
  EXPECT_EQ(testing::Lex("JavaScript", "// x", &nested), want);
}

// The identifier classes are Unicode 11.0 letters (and, after the first
// code point, marks, digits and connectors), not what the engine knows.
TEST(JavascriptTest, IdentifiersAcrossScripts) {
  const Case cases[] = {
      {"JavaScript", "été", {{NameOther, "été"}, {Text, "\n"}}},
      {"JavaScript", "\\u0061b", {{NameOther, "\\u0061b"}, {Text, "\n"}}},
      {"JavaScript", "λόγος привет 漢字",
       {{NameOther, "λόγος"}, {Text, " "}, {NameOther, "привет"}, {Text, " "},
        {NameOther, "漢字"}, {Text, "\n"}}},
      // Devanagari vowel signs and virama (Mc, Mn), an Arabic-Indic digit
      // (Nd) and ZWNJ belong inside a name only.
      {"JavaScript", "हिन्दी a١ b\u200Cc",
       {{NameOther, "हिन्दी"}, {Text, " "}, {NameOther, "a١"}, {Text, " "},
        {NameOther, "b\u200Cc"}, {Text, "\n"}}},
      {"JavaScript", "١", {{Error, "١"}, {Text, "\n"}}},
      // Georgian Mtavruli (new in 11.0) and U+9FEF are letters; U+9FF0
      // (13.0), U+0E86 (12.0) and the symbol U+2118 are not.
      {"JavaScript", "Ა鿯", {{NameOther, "Ა鿯"}, {Text, "\n"}}},
      {"JavaScript", "a鿰", {{NameOther, "a"}, {Error, "鿰"}, {Text, "\n"}}},
      {"JavaScript", "ຆ℘", {{Error, "ຆ"}, {Error, "℘"}, {Text, "\n"}}},
      {"JavaScript", "$_x1", {{NameOther, "$_x1"}, {Text, "\n"}}},
  };
  testing::ExpectCases(cases);
}

TEST(JSONTest, Lookups) {
  EXPECT_EQ(Get("json"), j::JSON);
  EXPECT_EQ(Registry().Match("package.json"), j::JSON);
  EXPECT_EQ(Registry().MatchMimeType("application/json"), j::JSON);
  testing::ExpectRuleCounts(j::JSON, {{"whitespace", 1},
                                      {"simplevalue", 4},
                                      {"objectattribute", 4},
                                      {"objectvalue", 3},
                                      {"arrayvalue", 4},
                                      {"value", 4},
                                      {"root", 1}});
}

TEST(JSONTest, Tokens) {
  const Case cases[] = {
      {"JSON", R"({"a": [1, -2.5e3, true]})",
       {{Punctuation, "{"}, {NameTag, R"("a")"}, {Punctuation, ":"}, {Text, " "},
        {Punctuation, "["}, {LiteralNumberInteger, "1"}, {Punctuation, ","}, {Text, " "},
        {LiteralNumberFloat, "-2.5e3"}, {Punctuation, ","}, {Text, " "},
        {KeywordConstant, "true"}, {Punctuation, "]"}, {Punctuation, "}"}}},
      // The trailing "}" shows the stack is back at "root" alone.
      {"JSON", R"({"a":{"b":2}}})",
       {{Punctuation, "{"}, {NameTag, R"("a")"}, {Punctuation, ":"}, {Punctuation, "{"},
        {NameTag, R"("b")"}, {Punctuation, ":"}, {LiteralNumberInteger, "2"},
        {Punctuation, "}"}, {Punctuation, "}"}, {Error, "}"}}},
      {"JSON", R"({"a":1,})",
       {{Punctuation, "{"}, {NameTag, R"("a")"}, {Punctuation, ":"},
        {LiteralNumberInteger, "1"}, {Punctuation, ","}, {Punctuation, "}"}}},
      {"JSON", R"({"k" "v"})",
       {{Punctuation, "{"}, {NameTag, R"("k")"}, {Text, " "}, {LiteralStringDouble, R"("v")"},
        {Punctuation, "}"}}},
      {"JSON", "01", {{LiteralNumberInteger, "0"}, {LiteralNumberInteger, "1"}}},
      {"JSON", "1.e5",
       {{LiteralNumberInteger, "1"}, {Error, "."}, {Error, "e"}, {LiteralNumberInteger, "5"}}},
      {"JSON", "\"x\"\n}", {{LiteralStringDouble, R"("x")"}, {Text, "\n"}, {Error, "}"}}},
      {"JSON", "nullx", {{Error, "n"}, {Error, "u"}, {Error, "l"}, {Error, "l"}, {Error, "x"}}},
      {"JSON", "[\"a\\\"\nb\"]",
       {{Punctuation, "["}, {LiteralStringDouble, "\"a\\\"\nb\""}, {Punctuation, "]"}}},
  };
  testing::ExpectCases(cases);
}

}  // namespace
}  // namespace tintel::lexers
