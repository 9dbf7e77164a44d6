/*
 * Checks the PHP lexer from the outside, through the registry and through the tokens it gives. The
 * lookups and the content score come first, then exact token lists for text that is code to its
 * end, then text without code, a whole page and nested use. Wherever markup is involved, the HTML
 * lexer's output or the joined token values serve as the yardstick, so the tests need no full list
 * of HTML tokens.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lexers/circular/circular.h"
#include "lexers/lexers.h"
#include "lexers/testing/lexertest.h"

namespace tintel::lexers {
namespace {

using testing::Case;

// Puts the token values back together in order. Comparing the result with the input shows whether
// the lexer lost, repeated or added any text, whatever types it chose.
std::string joined(const std::vector<Token>& tokens) {
  std::string out;
  for (const Token& t : tokens) out += t.Value;
  return out;
}

// The config with these names and patterns belongs to the inner lexer, but the pointer compared is
// the registered delegating one, so the wrapper must answer to the inner lexer's config.
// "old.php3" is found through the pattern "*.php[345]".
TEST(PHPTest, Lookups) {
  EXPECT_EQ(Get("PHP"), circular::PHP);
  EXPECT_EQ(Get("php5"), circular::PHP);
  EXPECT_EQ(Registry().Match("index.php"), circular::PHP);
  EXPECT_EQ(Registry().Match("old.php3"), circular::PHP);
  EXPECT_EQ(Registry().MatchMimeType("text/x-php"), circular::PHP);
  // PHP lists "*.inc" too, so this file name has two claimants, and POVRay is expected to win.
  // Without a POVRay lexer in the registry there is nothing to compare and the check is skipped.
  if (const Lexer* povray = Get("POVRay")) {
    EXPECT_EQ(Registry().Match("a.inc"), povray);
  }
}

// The score sits on the inner lexer; the registered delegating lexer offers
// none, so content analysis never picks PHP.
TEST(PHPTest, Analyser) {
  EXPECT_EQ(circular::phpAnalyser("x <?php echo 1;"), 0.5f);
  // The score looks for the exact bytes "<?php", while the lexer's own rules ignore case and would
  // accept this tag.
  EXPECT_EQ(circular::phpAnalyser("<?PHP echo 1;"), 0.0f);
  EXPECT_EQ(dynamic_cast<const Analyser*>(circular::PHP), nullptr);
  EXPECT_NE(Registry().Analyse("<?php echo 1; ?>"), circular::PHP);
}

// Texts that are code to their end: the inner lexer's tokens, joined by
// type, with the newline that a call of its own appends.
TEST(PHPTest, Code) {
  // Several cases hang on rule order or on a word's end. "echoes" is a plain name because the
  // keyword rule wants a word boundary after "echo". In "1. .5" the float rule takes "1.", but the
  // operator rule comes before it and takes the point of ".5", leaving the integer 5. "08" is no
  // octal number, as 8 is outside 0 to 7, so it falls through to the integer rule. "__get" is
  // magic only as the name after "function"; elsewhere it is an ordinary name.
  const Case cases[] = {
      {"PHP", "<?php echo 1;",
       {{CommentPreproc, "<?php"}, {Text, " "}, {Keyword, "echo"}, {Text, " "},
        {LiteralNumberInteger, "1"}, {Punctuation, ";"}, {Text, "\n"}}},
      {"PHP", "<?PhP ECHO echoes TRUE",
       {{CommentPreproc, "<?PhP"}, {Text, " "}, {Keyword, "ECHO"}, {Text, " "},
        {NameOther, "echoes"}, {Text, " "}, {Keyword, "TRUE"}, {Text, "\n"}}},
      {"PHP", "<?= $x",
       {{CommentPreproc, "<?"}, {Operator, "="}, {Text, " "}, {NameVariable, "$x"},
        {Text, "\n"}}},
      // A closing tag inside a comment or a string does not end the code.
      {"PHP", "<?php // a ?> b\n#?>\n'?>' /* ?> */",
       {{CommentPreproc, "<?php"}, {Text, " "}, {CommentSingle, "// a ?> b\n#?>\n"},
        {LiteralStringSingle, "'?>'"}, {Text, " "}, {CommentMultiline, "/* ?> */"},
        {Text, "\n"}}},
      {"PHP", "<?php /**/ /** d */ /* c */",
       {{CommentPreproc, "<?php"}, {Text, " "}, {CommentMultiline, "/**/"}, {Text, " "},
        {LiteralStringDoc, "/** d */"}, {Text, " "}, {CommentMultiline, "/* c */"},
        {Text, "\n"}}},
      {"PHP", "<?php class\n Foo extends Bar",
       {{CommentPreproc, "<?php"}, {Text, " "}, {Keyword, "class"}, {Text, "\n "},
        {NameClass, "Foo"}, {Text, " "}, {Keyword, "extends"}, {Text, " "},
        {NameOther, "Bar"}, {Text, "\n"}}},
      {"PHP", "<?php function ($a) function &__get() function __getx() __get",
       {{CommentPreproc, "<?php"}, {Text, " "}, {Keyword, "function"}, {Text, " "},
        {Punctuation, "("}, {NameVariable, "$a"}, {Punctuation, ")"}, {Text, " "},
        {Keyword, "function"}, {Text, " "}, {Operator, "&"}, {NameFunctionMagic, "__get"},
        {Punctuation, "()"}, {Text, " "}, {Keyword, "function"}, {Text, " "},
        {NameFunction, "__getx"}, {Punctuation, "()"}, {Text, " "}, {NameOther, "__get"},
        {Text, "\n"}}},
      {"PHP", "<?php const A = __line__;",
       {{CommentPreproc, "<?php"}, {Text, " "}, {Keyword, "const"}, {Text, " "},
        {NameConstant, "A"}, {Text, " "}, {Operator, "="}, {Text, " "},
        {NameConstant, "__line__"}, {Punctuation, ";"}, {Text, "\n"}}},
      {"PHP", "<?php 017 08 0X1f 0b101 1e3 1. .5",
       {{CommentPreproc, "<?php"}, {Text, " "}, {LiteralNumberOct, "017"}, {Text, " "},
        {LiteralNumberInteger, "08"}, {Text, " "}, {LiteralNumberHex, "0X1f"}, {Text, " "},
        {LiteralNumberBin, "0b101"}, {Text, " "}, {LiteralNumberFloat, "1e3"}, {Text, " "},
        {LiteralNumberFloat, "1."}, {Text, " "}, {Operator, "."}, {LiteralNumberInteger, "5"},
        {Text, "\n"}}},
      {"PHP", "<?php $$a ${$b} $o -> p A::B",
       {{CommentPreproc, "<?php"}, {Text, " "}, {NameVariable, "$$a"}, {Text, " "},
        {NameVariable, "${$b}"}, {Text, " "}, {NameVariable, "$o"}, {Text, " "},
        {Operator, "->"}, {Text, " "}, {NameAttribute, "p"}, {Text, " "}, {NameOther, "A"},
        {Operator, "::"}, {NameAttribute, "B"}, {Text, "\n"}}},
      {"PHP", "<?php \"abc", {{CommentPreproc, "<?php"}, {Text, " "},
                              {LiteralStringDouble, "\"abc\n"}}},
      {"PHP", "<?php \"a $b[0] $c->d ${e} \\n \\q $\"",
       {{CommentPreproc, "<?php"}, {Text, " "}, {LiteralStringDouble, "\"a "},
        {LiteralStringInterpol, "$b[0]"}, {LiteralStringDouble, " "},
        {LiteralStringInterpol, "$c->d"}, {LiteralStringDouble, " "},
        {LiteralStringInterpol, "${"}, {NameVariable, "e"}, {LiteralStringInterpol, "}"},
        {LiteralStringDouble, " "}, {LiteralStringEscape, "\\n"},
        {LiteralStringDouble, " \\q $\""}, {Text, "\n"}}},
      // A backslash after a variable in a string begins an escape: the name
      // stops before it, and the escaped quote does not end the string.
      {"PHP", "<?php \"x \\\"$b\\\" $o->p\\\"\" $c",
       {{CommentPreproc, "<?php"}, {Text, " "}, {LiteralStringDouble, "\"x "},
        {LiteralStringEscape, "\\\""}, {LiteralStringInterpol, "$b"},
        {LiteralStringEscape, "\\\""}, {LiteralStringDouble, " "},
        {LiteralStringInterpol, "$o->p"}, {LiteralStringEscape, "\\\""},
        {LiteralStringDouble, "\""}, {Text, " "}, {NameVariable, "$c"}, {Text, "\n"}}},
      // The closing label may be indented; the body keeps its newlines.
      {"PHP", "<?php $x = <<<'EOT'\na\n  b\n  EOT;\n",
       {{CommentPreproc, "<?php"}, {Text, " "}, {NameVariable, "$x"}, {Text, " "},
        {Operator, "="}, {Text, " "}, {LiteralString, "<<<'"},
        {LiteralStringDelimiter, "EOT"}, {LiteralString, "'\na\n  b\n  "},
        {LiteralStringDelimiter, "EOT"}, {Punctuation, ";"}, {Text, "\n"}}},
      // Without a closing label "<<<" is an operator.
      {"PHP", "<?php <<<EOT",
       {{CommentPreproc, "<?php"}, {Text, " "}, {Operator, "<<<"}, {NameOther, "EOT"},
        {Text, "\n"}}},
      {"PHP", "<?php $ 'a",
       {{CommentPreproc, "<?php"}, {Text, " "}, {Error, "$"}, {Text, " "}, {Error, "'"},
        {NameOther, "a"}, {Text, "\n"}}},
  };
  testing::ExpectCases(cases);
}

TEST(PHPTest, WithoutCodeHTMLLexesTheTextAsGiven) {
  // The second text holds a "<" that opens no tag. The inner lexer splits it into "a ", "<" and "
  // b", all of type Other, and HTML must still see it as one text.
  for (const char* text : {"<b>x</b>", "a < b"}) {
    const std::vector<Token> got = testing::Lex("PHP", text);
    EXPECT_EQ(got, testing::Lex("HTML", text)) << text;
    // The inner config sets EnsureNL, yet no newline may turn up here, since the text holds no
    // code.
    EXPECT_EQ(joined(got), text);
  }
}

TEST(PHPTest, PageMixingHTMLAndCode) {
  // The string "{$b}" is in the page for a reason: its "$b" is lexed again from the root state,
  // where text without an opening tag is Other, even though it stands inside code.
  const std::string page =
      "<html><body class=\"x\">\n<p>Hi <?php echo $name; ?>!</p>\n<?php\n"
      "$a = \"{$b}\";\n?>\n<script>var s = 1;</script>\n</body></html>";
  const std::vector<Token> got = testing::Lex("PHP", page);
  // Called on its own, the markup after the last tag gets a final newline.
  EXPECT_EQ(joined(got), page + "\n");
  // Presence is enough here; neither order nor count is checked. The tags and the class attribute
  // show that HTML got the markup around the code, and "var" as a declaration keyword shows that
  // the script body was lexed as a script and not as plain text.
  for (const Token& want : std::vector<Token>{{NameTag, "html"},
                                              {NameAttribute, "class"},
                                              {CommentPreproc, "<?php"},
                                              {Keyword, "echo"},
                                              {NameVariable, "$name"},
                                              {CommentPreproc, "?>"},
                                              {LiteralStringInterpol, "{"},
                                              {KeywordDeclaration, "var"},
                                              {NameTag, "script"}}) {
    bool found = false;
    for (const Token& t : got) found = found || t == want;
    EXPECT_TRUE(found) << want.GoString();
  }
  // Other is the inner lexer's mark for text meant for HTML, so a token still carrying it would
  // have missed the second pass.
  for (const Token& t : got) EXPECT_NE(t.Type, Other) << t.GoString();
  for (const Token& t : got) EXPECT_NE(t.Type, Error) << t.GoString();
}

// Nested (as inside another template lexer): no newline is appended, and a
// text without "<?" is all HTML.
TEST(PHPTest, Nested) {
  const TokeniseOptions nested{.State = "root", .Nested = true};
  // Without an opening tag "echo 1;" is page text, not a statement, and it comes back unchanged,
  // with no newline at its end.
  EXPECT_EQ(joined(testing::Lex("PHP", "echo 1;", &nested)), "echo 1;");
  EXPECT_EQ(testing::Lex("PHP", "echo 1;", &nested), testing::Lex("HTML", "echo 1;", &nested));
  // The same code lexed on its own would end with a Text token for the appended newline, as in the
  // Code cases; here the list stops at the number.
  const std::vector<Token> want = {{Text, "a"},         {CommentPreproc, "<?php"},
                                   {Text, " "},         {Keyword, "echo"},
                                   {Text, " "},         {LiteralNumberInteger, "1"}};
  EXPECT_EQ(testing::Lex("PHP", "a<?php echo 1", &nested), want);
}

}  // namespace
}  // namespace tintel::lexers
