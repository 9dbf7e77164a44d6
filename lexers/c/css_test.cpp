/*
 * Pins how the CSS lexer is found in the registry and how it splits text into tokens. One test
 * compares lookups by alias, file name and MIME type with the c::CSS pointer and fixes the number
 * of rules per state. The other pairs short texts with their full token lists and hands them to
 * ExpectCases. Both need the lexer to be registered before they run. The expected values are
 * exact, so a rule that moves a token border breaks a case even if the token types stay the same.
 */
#include <gtest/gtest.h>

#include "lexers/c/c.h"
#include "lexers/lexers.h"
#include "lexers/testing/lexertest.h"

namespace tintel::lexers {
namespace {

using testing::Case;

TEST(CSSTest, Lookups) {
  // The comparison is by pointer: a second lexer object with the same rules would not pass.
  EXPECT_EQ(Get("css"), c::CSS);
  EXPECT_EQ(Registry().Match("site.css"), c::CSS);
  EXPECT_EQ(Registry().MatchMimeType("text/css"), c::CSS);
  // Adding, splitting or dropping a rule in one of these states means changing its number here,
  // even when the tokens come out as before.
  testing::ExpectRuleCounts(c::CSS, {{"root", 1}, {"basics", 11}, {"atrule", 3},
                                     {"atcontent", 2}, {"content", 9}, {"value-start", 12},
                                     {"function-start", 9}, {"common-values", 8}, {"urls", 3},
                                     {"numeric-values", 3}, {"numeric-end", 3}});
}

TEST(CSSTest, Tokens) {
  // The token values of a case, joined in order, give back its input. The empty Text after a
  // property name stands for the blanks before the colon, here none. Context decides types: url is
  // NameBuiltin inside a declaration but NameTag after @import. Borders count as well: #abcdefgh
  // stops after six digits and leaves gh as Name, and 10px% gives two units, while 10pxpx gives
  // none because a further letter follows px.
  const Case cases[] = {
      {"CSS", "a:hover { color: red; }\n",
       {{NameTag, "a"}, {Punctuation, ":"}, {NameDecorator, "hover"}, {Text, " "},
        {Punctuation, "{"}, {Text, " "}, {Keyword, "color"}, {Text, ""}, {Punctuation, ":"},
        {Text, " "}, {KeywordConstant, "red"}, {Punctuation, ";"}, {Text, " "},
        {Punctuation, "}"}, {Text, "\n"}}},
      {"CSS", "@media screen { p { margin: 0 auto !important } }",
       {{Punctuation, "@"}, {Keyword, "media"}, {Text, " "}, {NameTag, "screen"}, {Text, " "},
        {Punctuation, "{"}, {Text, " "}, {NameTag, "p"}, {Text, " "}, {Punctuation, "{"},
        {Text, " "}, {Keyword, "margin"}, {Text, ""}, {Punctuation, ":"}, {Text, " "},
        {LiteralNumberInteger, "0"}, {Text, " "}, {KeywordConstant, "auto"}, {Text, " "},
        {CommentPreproc, "!important"}, {Text, " "}, {Punctuation, "}"}, {Text, " "},
        {Punctuation, "}"}}},
      // Back at the top level after the at-rule: a selector again.
      {"CSS", "@media x { } b",
       {{Punctuation, "@"}, {Keyword, "media"}, {Text, " "}, {NameTag, "x"}, {Text, " "},
        {Punctuation, "{"}, {Text, " "}, {Punctuation, "}"}, {Text, " "}, {NameTag, "b"}}},
      {"CSS", "h1 { width: calc(100% - 2em); }",
       {{NameTag, "h1"}, {Text, " "}, {Punctuation, "{"}, {Text, " "}, {Keyword, "width"},
        {Text, ""}, {Punctuation, ":"}, {Text, " "}, {NameBuiltin, "calc"}, {Punctuation, "("},
        {LiteralNumberInteger, "100"}, {KeywordType, "%"}, {Text, " "}, {Operator, "-"},
        {Text, " "}, {LiteralNumberInteger, "2"}, {KeywordType, "em"}, {Punctuation, ")"},
        {Punctuation, ";"}, {Text, " "}, {Punctuation, "}"}}},
      {"CSS", "p { -webkit-transition: opacity .5s; --main-bg: #06c }",
       {{NameTag, "p"}, {Text, " "}, {Punctuation, "{"}, {Text, " "},
        {KeywordPseudo, "-webkit-"}, {Keyword, "transition"}, {Text, ""}, {Punctuation, ":"},
        {Text, " "}, {Keyword, "opacity"}, {Text, " "}, {LiteralNumberFloat, ".5"},
        {KeywordType, "s"}, {Punctuation, ";"}, {Text, " "}, {NameVariable, "--main-bg"},
        {Text, ""}, {Punctuation, ":"}, {Text, " "}, {LiteralNumberHex, "#06c"}, {Text, " "},
        {Punctuation, "}"}}},
      {"CSS", "p{transition: all 1s ease-in-out}",
       {{NameTag, "p"}, {Punctuation, "{"}, {Keyword, "transition"}, {Text, ""},
        {Punctuation, ":"}, {Text, " "}, {KeywordConstant, "all"}, {Text, " "},
        {LiteralNumberInteger, "1"}, {KeywordType, "s"}, {Text, " "}, {KeywordConstant, "ease"},
        {Operator, "-"}, {Name, "in-out"}, {Punctuation, "}"}}},
      {"CSS", "}\n", {{Error, "}"}, {Text, "\n"}}},
      {"CSS", "@import url('a.css');",
       {{Punctuation, "@"}, {Keyword, "import"}, {Text, " "}, {NameTag, "url"}, {Operator, "("},
        {LiteralStringSingle, "'a.css'"}, {Operator, ")"}, {Punctuation, ";"}}},
      {"CSS", "p{color: #abcdefgh; width: 10pxpx}",
       {{NameTag, "p"}, {Punctuation, "{"}, {Keyword, "color"}, {Text, ""}, {Punctuation, ":"},
        {Text, " "}, {LiteralNumberHex, "#abcdef"}, {Name, "gh"}, {Punctuation, ";"},
        {Text, " "}, {Keyword, "width"}, {Text, ""}, {Punctuation, ":"}, {Text, " "},
        {LiteralNumberInteger, "10"}, {Name, "pxpx"}, {Punctuation, "}"}}},
      // Longer property names win over their prefixes; units stack; url forms.
      {"CSS", "p{border-bottom-color:x;b:url(a.png) 10px% 1e3}",
       {{NameTag, "p"}, {Punctuation, "{"}, {Keyword, "border-bottom-color"}, {Text, ""},
        {Punctuation, ":"}, {Name, "x"}, {Punctuation, ";"}, {Name, "b"}, {Text, ""},
        {Punctuation, ":"}, {NameBuiltin, "url"}, {Punctuation, "("},
        {LiteralStringOther, "a.png"}, {Punctuation, ")"}, {Text, " "},
        {LiteralNumberInteger, "10"}, {KeywordType, "px"}, {KeywordType, "%"}, {Text, " "},
        {LiteralNumberInteger, "1"}, {Name, "e3"}, {Punctuation, "}"}}},
  };
  testing::ExpectCases(cases);
}

}  // namespace
}  // namespace tintel::lexers
