/*
 * Checks the order in which this unit's lexers are registered and pins the tokens of the R,
 * Racket, Ragel, reg and Rexx lexers. The token tests share one path: registry lookups compared by
 * pointer with the exported lexer, then the number of entries per state, then a table of lexer
 * name, input and expected tokens handed to ExpectCases. The expected values of a case, empty ones
 * included, join up to its input. Some inputs leave a string unclosed, which pins how the lexer
 * goes on afterwards.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lexers/lexers.h"
#include "lexers/r/r.h"
#include "lexers/testing/lexertest.h"

namespace tintel::lexers {
namespace {

using testing::Case;

// QBasic is registered by none of this unit's initialisers. It heads the list so that the check
// also covers the place where the unit begins. The other names must follow without a gap in the
// order of the calls in Init, so a lexer added between them has to be added here too.
TEST(UnitRTest, RegistrationOrder) {
  std::vector<std::string> names;
  for (const Lexer* l : Registry().Lexers()) names.push_back(l->Config().Name);
  const std::vector<std::string> want = {"QBasic", "R",  "Racket", "Ragel", "reg",
                                         "Rexx",   "reStructuredText", "Ruby", "Rust"};
  auto first = std::find(names.begin(), names.end(), want.front());
  ASSERT_NE(first, names.end());
  // The comparison below reads want.size() names starting at first. ASSERT ends the test when
  // fewer remain, where EXPECT would go on and run past the end.
  ASSERT_GE(names.end() - first, static_cast<std::ptrdiff_t>(want.size()));
  EXPECT_EQ(std::vector<std::string>(first, first + want.size()), want);
}

TEST(RTest, Tokens) {
  EXPECT_EQ(Get("splus"), r::R);
  EXPECT_EQ(Get("R"), r::R);
  EXPECT_EQ(Registry().Match("x.R"), r::R);
  EXPECT_EQ(Registry().Match("x.r"), r::R);
  EXPECT_EQ(Registry().Match(".Rprofile"), r::R);
  // An Include counts as one entry: statements reaches 10 with seven Includes and three rules of
  // its own, root 4 with one Include and three rules.
  testing::ExpectRuleCounts(
      r::R, {{"comments", 1}, {"valid_name", 1}, {"punctuation", 1}, {"keywords", 1},
             {"operators", 2}, {"builtin_symbols", 2}, {"numbers", 2}, {"statements", 10},
             {"root", 4}, {"string_squote", 1}, {"string_dquote", 1}});
  // An if before a parenthesis is a NameFunction with the space in its token, because root tries
  // the call rule before the keywords. The lookahead behind the keyword and constant lists keeps
  // iffy and TRUEx whole as Names. In x<-1 the arrow takes the minus and leaves 1 unsigned, while
  // in x-1 the number rule is tried before the operators and takes the sign. Neither the escaped
  // quote nor the newline ends the string in 'a\'b.
  const Case cases[] = {
      {"R", "x[1]", {{Name, "x"}, {Punctuation, "["}, {LiteralNumber, "1"}, {Punctuation, "]"}}},
      {"R", "f (x)",
       {{NameFunction, "f "}, {Punctuation, "("}, {Name, "x"}, {Punctuation, ")"}}},
      {"R", "if (a) b",
       {{NameFunction, "if "}, {Punctuation, "("}, {Name, "a"}, {Punctuation, ")"}, {Text, " "},
        {Name, "b"}}},
      {"R", "else {", {{KeywordReserved, "else"}, {Text, " "}, {Punctuation, "{"}}},
      {"R", "x in iffy",
       {{Name, "x"}, {Text, " "}, {KeywordReserved, "in"}, {Text, " "}, {Name, "iffy"}}},
      {"R", "TRUE TRUEx T Tx ..2",
       {{KeywordConstant, "TRUE"}, {Text, " "}, {Name, "TRUEx"}, {Text, " "},
        {NameBuiltinPseudo, "T"}, {Text, " "}, {Name, "Tx"}, {Text, " "},
        {KeywordConstant, "..2"}}},
      {"R", "x<-1", {{Name, "x"}, {Operator, "<-"}, {LiteralNumber, "1"}}},
      {"R", "x-1", {{Name, "x"}, {LiteralNumber, "-1"}}},
      {"R", "a %in% b",
       {{Name, "a"}, {Text, " "}, {Operator, "%in%"}, {Text, " "}, {Name, "b"}}},
      {"R", "0x1Fp3L -1.5e3i",
       {{LiteralNumberHex, "0x1Fp3L"}, {Text, " "}, {LiteralNumber, "-1.5e3i"}}},
      {"R", "'a\\'b\nc'", {{LiteralString, "'"}, {LiteralString, "a\\'b\nc'"}}},
      // Unclosed: each character an error until the newline returns to root.
      {"R", "'ab\nc",
       {{LiteralString, "'"}, {Error, "a"}, {Error, "b"}, {Text, "\n"}, {Name, "c"}}},
  };
  testing::ExpectCases(cases);
}

TEST(RacketTest, Tokens) {
  EXPECT_EQ(Registry().Match("x.rktd"), r::Racket);
  testing::ExpectRuleCounts(
      r::Racket, {{"root", 2}, {"datum", 24}, {"datum*", 4}, {"list", 1},
                  {"unquoted-datum", 9}, {"unquoted-list", 2}, {"quasiquoted-datum", 5},
                  {"quasiquoted-list", 2}, {"quoted-datum", 3}, {"quoted-list", 2},
                  {"block-comment", 3}, {"string", 3}});
  // The quoting in front decides what a word becomes: define in a plain list is a Keyword, a in
  // '(a b) is a LiteralStringSymbol, and in `(a ,b) the comma makes b a Name again. The empty Text
  // tokens are part of the stream and have to be listed. A nested #| needs its own |# before the
  // outer comment ends. The bytes after "; c" are UTF-8 for U+2028, a line separator, which ends
  // the comment, so x is code.
  const Case cases[] = {
      {"Racket", "(define x 1)\n",
       {{Text, ""}, {Punctuation, "("}, {Text, ""}, {Keyword, "define"}, {Text, ""},
        {Text, " "}, {Name, "x"}, {Text, ""}, {Text, " "}, {LiteralNumberInteger, "1"},
        {Punctuation, ")"}, {Text, ""}, {Text, "\n"}}},
      {"Racket", "'(a b)",
       {{Text, ""}, {Operator, "'"}, {Punctuation, "("}, {Text, ""},
        {LiteralStringSymbol, "a"}, {Text, ""}, {Text, " "}, {LiteralStringSymbol, "b"},
        {Punctuation, ")"}}},
      {"Racket", "`(a ,b)",
       {{Text, ""}, {Operator, "`"}, {Punctuation, "("}, {Text, ""},
        {LiteralStringSymbol, "a"}, {Text, ""}, {Text, " "}, {Operator, ","}, {Name, "b"},
        {Punctuation, ")"}}},
      {"Racket", "(car \xce\xbb)",
       {{Text, ""}, {Punctuation, "("}, {Text, ""}, {NameBuiltin, "car"}, {Text, ""},
        {Text, " "}, {Keyword, "\xce\xbb"}, {Punctuation, ")"}}},
      // A word needs a delimiter after it.
      {"Racket", "define", {{Text, ""}, {Name, "define"}}},
      {"Racket", ")", {{Error, ")"}}},
      {"Racket", "|", {{Text, ""}, {Error, "|"}}},
      {"Racket", "#| a #| b |# c |#",
       {{Text, ""}, {CommentMultiline, "#|"}, {CommentMultiline, " a "},
        {CommentMultiline, "#|"}, {CommentMultiline, " b "}, {CommentMultiline, "|#"},
        {CommentMultiline, " c "}, {CommentMultiline, "|#"}}},
      {"Racket", "#<<END\ntext\nEND", {{Text, ""}, {LiteralStringHeredoc, "#<<END\ntext\nEND"}}},
      {"Racket", "#lang racket",
       {{Text, ""}, {KeywordNamespace, "#lang "}, {NameNamespace, "racket"}}},
      {"Racket", "#x1F", {{Text, ""}, {LiteralNumberHex, "#x1F"}}},
      {"Racket", "1/2 ", {{Text, ""}, {LiteralNumber, "1/2"}, {Text, ""}, {Text, " "}}},
      {"Racket", "2.5e3 ", {{Text, ""}, {LiteralNumberFloat, "2.5e3"}, {Text, ""}, {Text, " "}}},
      {"Racket", "#t #true #\\a #:key",
       {{Text, ""}, {NameConstant, "#t"}, {Text, ""}, {Text, " "}, {NameConstant, "#true"},
        {Text, ""}, {Text, " "}, {LiteralStringChar, "#\\a"}, {Text, ""}, {Text, " "},
        {KeywordDeclaration, "#:key"}}},
      {"Racket", "#rx\"a(b)\"", {{Text, ""}, {LiteralStringRegex, "#rx\"a(b)\""}}},
      {"Racket", "\"a\\nb\"",
       {{Text, ""}, {LiteralStringDouble, "\""}, {LiteralStringDouble, "a"},
        {LiteralStringEscape, "\\n"}, {LiteralStringDouble, "b"}, {LiteralStringDouble, "\""}}},
      {"Racket", "; c\xe2\x80\xa8x",
       {{Text, ""}, {CommentSingle, "; c"}, {Text, "\xe2\x80\xa8"}, {Name, "x"}}},
  };
  testing::ExpectCases(cases);
}

TEST(RagelTest, Tokens) {
  EXPECT_EQ(Get("ragel"), r::Ragel);
  testing::ExpectRuleCounts(r::Ragel, {{"whitespace", 1}, {"comments", 1}, {"keywords", 4},
                                       {"numbers", 2}, {"literals", 4}, {"identifiers", 1},
                                       {"operators", 13}, {"root", 10}, {"host", 3}});
  // The host pattern takes quoted strings whole, so the brace in '}' does not close the block. An
  // inner { pushes host once more and its } leaves only that level. The arrow -> comes out as two
  // Operators because no rule joins the pair, whereas >/ has one that does.
  const Case cases[] = {
      {"Ragel", "action foo { p++; }",
       {{Keyword, "action"}, {TextWhitespace, " "}, {NameVariable, "foo"},
        {TextWhitespace, " "}, {Punctuation, "{"}, {Other, " p++; "}, {Punctuation, "}"}}},
      {"Ragel", "{ c = '}'; }", {{Punctuation, "{"}, {Other, " c = '}'; "}, {Punctuation, "}"}}},
      {"Ragel", "{ if (x) { y; } }",
       {{Punctuation, "{"}, {Other, " if (x) "}, {Punctuation, "{"}, {Other, " y; "},
        {Punctuation, "}"}, {Other, " "}, {Punctuation, "}"}}},
      {"Ragel", "-> >/ [a-z] /ab/ 0x1F",
       {{Operator, "-"}, {Operator, ">"}, {TextWhitespace, " "}, {Operator, ">/"},
        {TextWhitespace, " "}, {LiteralString, "[a-z]"}, {TextWhitespace, " "},
        {LiteralStringRegex, "/ab/"}, {TextWhitespace, " "}, {LiteralNumberHex, "0x1F"}}},
  };
  testing::ExpectCases(cases);
}

TEST(RegTest, Tokens) {
  EXPECT_EQ(Registry().Match("x.reg"), r::Reg);
  testing::ExpectRuleCounts(r::Reg, {{"root", 6}, {"value", 4}});
  // An optional part that is absent still gives a token: [HKEY_USERS] has an empty Operator where
  // the other key has its hyphen, and @= has empty Texts where "a" = has spaces. After a value the
  // next line starts with a name again, so y is a NameAttribute.
  const Case cases[] = {
      {"reg", "Windows Registry Editor Version 5.00",
       {{Text, "Windows Registry Editor Version 5.00"}}},
      {"reg", "[-HKEY_CURRENT_USER\\Software\\X]",
       {{Keyword, "["}, {Operator, "-"}, {NameBuiltin, "HKEY_CURRENT_USER"},
        {Keyword, "\\Software\\X]"}}},
      {"reg", "[HKEY_USERS]",
       {{Keyword, "["}, {Operator, ""}, {NameBuiltin, "HKEY_USERS"}, {Keyword, "]"}}},
      {"reg", "@=dword:00000001",
       {{NameAttribute, "@"}, {Text, ""}, {Operator, "="}, {Text, ""}, {NameVariable, "dword"},
        {Punctuation, ":"}, {LiteralNumber, "00000001"}}},
      {"reg", "\"a\" = hex(2):41,00",
       {{NameAttribute, "\"a\""}, {Text, " "}, {Operator, "="}, {Text, " "},
        {NameVariable, "hex(2)"}, {Punctuation, ":"}, {LiteralNumber, "41,00"}}},
      {"reg", "x=-\ny=\"s\"",
       {{NameAttribute, "x"}, {Text, ""}, {Operator, "="}, {Text, ""}, {Operator, "-"},
        {Text, "\n"}, {NameAttribute, "y"}, {Text, ""}, {Operator, "="}, {Text, ""},
        {LiteralString, "\"s\""}}},
      {"reg", "a=hex:01,\\\n  02",
       {{NameAttribute, "a"}, {Text, ""}, {Operator, "="}, {Text, ""}, {NameVariable, "hex"},
        {Punctuation, ":"}, {LiteralNumber, "01,"}, {Error, "\\"}, {Text, "\n  "},
        {Error, "0"}, {Error, "2"}}},
  };
  testing::ExpectCases(cases);
}

TEST(RexxTest, Tokens) {
  EXPECT_EQ(Get("arexx"), r::Rexx);
  EXPECT_EQ(Registry().Match("x.rx"), r::Rexx);
  testing::ExpectRuleCounts(r::Rexx, {{"root", 11}, {"function", 1}, {"keyword", 1},
                                      {"operator", 1}, {"string_double", 4},
                                      {"string_single", 4}, {"comment", 3}});
  // What follows the colon tells the first two cases apart: main before procedure is a
  // NameFunction, a bare loop a NameLabel. A doubled quote stays inside the string as one token. A
  // string left open ends at the newline, so the x after it is plain Text. The two-byte UTF-8 sign
  // and the = behind it form one Operator.
  const Case cases[] = {
      {"Rexx", "main: procedure",
       {{NameFunction, "main"}, {TextWhitespace, ""}, {Operator, ":"}, {TextWhitespace, " "},
        {KeywordDeclaration, "procedure"}}},
      {"Rexx", "loop:", {{NameLabel, "loop"}, {TextWhitespace, ""}, {Operator, ":"}}},
      {"Rexx", "SAY length (x)",
       {{KeywordReserved, "SAY"}, {TextWhitespace, " "}, {NameBuiltin, "length"},
        {TextWhitespace, " "}, {Operator, "("}, {Text, "x"}, {Operator, ")"}}},
      {"Rexx", "'it''s' \"ab\"",
       {{LiteralString, "'"}, {LiteralString, "i"}, {LiteralString, "t"},
        {LiteralString, "''"}, {LiteralString, "s"}, {LiteralString, "'"},
        {TextWhitespace, " "}, {LiteralString, "\""}, {LiteralString, "ab"},
        {LiteralString, "\""}}},
      {"Rexx", "'ab\nx",
       {{LiteralString, "'"}, {LiteralString, "a"}, {LiteralString, "b"}, {Text, "\n"},
        {Text, "x"}}},
      {"Rexx", "1e10 /* c */",
       {{LiteralNumber, "1e1"}, {LiteralNumber, "0"}, {TextWhitespace, " "},
        {CommentMultiline, "/*"}, {CommentMultiline, " c "}, {CommentMultiline, "*/"}}},
      {"Rexx", "a \xc2\xac= b",
       {{Text, "a"}, {TextWhitespace, " "}, {Operator, "\xc2\xac="}, {TextWhitespace, " "},
        {Text, "b"}}},
  };
  testing::ExpectCases(cases);
}

}  // namespace
}  // namespace tintel::lexers
