// Terraform, TeX, Thrift and TOML.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "lexers/lexers.h"
#include "lexers/t/t.h"
#include "lexers/testing/lexertest.h"

namespace tintel::lexers {
namespace {

using testing::Case;

// One double quote, kept as a C string. In q the std::string in the middle is what makes + join
// text, as two bare pointers cannot be added.
constexpr const char* kDq = "\"";
// Puts s between double quotes without escaping anything in it: q("web") has five characters, and
// a quote or backslash wanted inside must be supplied by the caller, as in the TOML case with an
// escaped quote.
std::string q(std::string_view s) { return kDq + std::string(s) + kDq; }

// Alias, file name and MIME type must all lead to the same object: the comparisons are between
// pointers, so an equal but separate lexer would fail.
TEST(TerraformTest, Lookups) {
  EXPECT_EQ(Get("tf"), t::Terraform);
  EXPECT_EQ(Registry().Match("main.tf"), t::Terraform);
  EXPECT_EQ(Registry().MatchMimeType("application/x-terraform"), t::Terraform);
  // Pairs each state with its number of rules. Adding or removing a rule in the lexer means
  // changing the number here too.
  testing::ExpectRuleCounts(t::Terraform, {{"root", 6},
                                           {"basic", 7},
                                           {"function", 3},
                                           {"var_builtin", 6},
                                           {"string", 1},
                                           {"punctuation", 1},
                                           {"curly", 2},
                                           {"comment", 4},
                                           {"whitespace", 3}});
}

// Each case gives a lexer name, an input and the tokens expected in order; joined, the token texts
// spell the input again. Neighbours of one type are not merged, so three unmatched letters are
// three Error tokens and a comment's body comes in pieces.
TEST(TerraformTest, Tokens) {
  // The same quoted text has different types by place: LiteralString in a resource header,
  // LiteralStringDouble in a value. Error tokens are expected results here, so a new rule that
  // covers such characters also changes these cases. The unterminated "# note" shows that the
  // comment rule needs its newline. In "${${file}} 1" each opener has its own closer, and the
  // final number checks that lexing goes on normally after both.
  const Case cases[] = {
      // The header's state has no newline rule: the engine resets to root there.
      {"Terraform", "resource " + q("aws_instance") + " " + q("web") + " {\n  ami = " +
                        q("ami-1") + "\n}",
       {{KeywordReserved, "resource"}, {Text, " "},
        {LiteralString, q("aws_instance") + " " + q("web")}, {Text, " "},
        {TextPunctuation, "{"}, {Text, "\n"}, {NameAttribute, "  ami"}, {Text, " "},
        {Operator, "="}, {Text, " "}, {LiteralStringDouble, q("ami-1")}, {Text, "\n"},
        {TextPunctuation, "}"}}},
      // A string runs to the last quote of its line.
      {"Terraform", "tags = [" + q("a") + ", " + q("b") + "]",
       {{NameAttribute, "tags"}, {Text, " "}, {Operator, "="}, {Text, " "},
        {Punctuation, "["}, {LiteralStringDouble, q("a") + ", " + q("b")},
        {Punctuation, "]"}}},
      {"Terraform", "x = var.id",
       {{NameAttribute, "x"}, {Text, " "}, {Operator, "="}, {Text, " "}, {Error, "v"},
        {Error, "a"}, {Error, "r"}, {Punctuation, "."}, {Error, "i"}, {Error, "d"}}},
      {"Terraform", "enabled = true\ncount = 3",
       {{NameAttribute, "enabled"}, {Text, " "}, {Operator, "="}, {Text, " "},
        {KeywordType, "true"}, {Text, "\n"}, {NameAttribute, "count"}, {Text, " "},
        {Operator, "="}, {Text, " "}, {LiteralNumber, "3"}}},
      // The attribute rule wins over the block word.
      {"Terraform", "module " + q("m") + " { source = " + q("x") + " }",
       {{NameAttribute, "module " + q("m") + " { source"}, {Text, " "}, {Operator, "="},
        {Text, " "}, {LiteralStringDouble, q("x")}, {Text, " "}, {TextPunctuation, "}"}}},
      {"Terraform", "output " + q("ip") + " {",
       {{Error, "o"}, {Error, "u"}, {Error, "t"}, {Error, "p"}, {Error, "u"}, {Error, "t"},
        {Text, " "}, {LiteralStringDouble, q("ip")}, {Text, " "}, {TextPunctuation, "{"}}},
      // A "#" comment takes the blank lines before it and its own newline.
      {"Terraform", "count = 1\n\n# note\n",
       {{NameAttribute, "count"}, {Text, " "}, {Operator, "="}, {Text, " "},
        {LiteralNumber, "1"}, {CommentSingle, "\n\n# note\n"}}},
      {"Terraform", "# note",
       {{Error, "#"}, {Text, " "}, {Error, "n"}, {Error, "o"}, {Error, "t"}, {Error, "e"}}},
      // Nested comments; after the last "*/" the lexer is in root again.
      {"Terraform", "/* a /* b */ c */ 1",
       {{CommentMultiline, "/*"}, {CommentMultiline, " "}, {CommentMultiline, "a"},
        {CommentMultiline, " "}, {CommentMultiline, "/*"}, {CommentMultiline, " "},
        {CommentMultiline, "b"}, {CommentMultiline, " "}, {CommentMultiline, "*/"},
        {CommentMultiline, " "}, {CommentMultiline, "c"}, {CommentMultiline, " "},
        {CommentMultiline, "*/"}, {Text, " "}, {LiteralNumber, "1"}}},
      {"Terraform", "${concat(" + q("a") + ")}",
       {{LiteralStringInterpol, "${"}, {NameBuiltin, "concat"}, {Punctuation, "("},
        {LiteralStringDouble, q("a")}, {Punctuation, ")"}, {LiteralStringInterpol, "}"}}},
      {"Terraform", "${${file}} 1",
       {{LiteralStringInterpol, "${"}, {LiteralStringInterpol, "${"}, {NameBuiltin, "file"},
        {LiteralStringInterpol, "}"}, {LiteralStringInterpol, "}"}, {Text, " "},
        {LiteralNumber, "1"}}},
      {"Terraform", "ingress {",
       {{KeywordDeclaration, "ingress"}, {Text, " "}, {TextPunctuation, "{"}}},
  };
  testing::ExpectCases(cases);
}

// Two file patterns, .tex and .aux, have to reach the one lexer, which also answers to latex
// although the cases below call it TeX.
TEST(TeXTest, Lookups) {
  EXPECT_EQ(Get("latex"), t::TeX);
  EXPECT_EQ(Registry().Match("paper.tex"), t::TeX);
  EXPECT_EQ(Registry().Match("paper.aux"), t::TeX);
  EXPECT_EQ(Registry().MatchMimeType("text/x-latex"), t::TeX);
  testing::ExpectRuleCounts(t::TeX, {{"general", 3},
                                     {"root", 8},
                                     {"math", 5},
                                     {"inlinemath", 3},
                                     {"displaymath", 4},
                                     {"command", 3}});
}

TEST(TeXTest, Tokens) {
  // In C++ text "\\" is one backslash. Display mathematics opens as LiteralStringBacktick but
  // closes as LiteralString, while inline mathematics uses LiteralString at both ends. A command
  // is Keyword in running text and NameVariable inside mathematics, where even spaces are
  // NameBuiltin. A backslash before a newline is a Keyword by itself, and the newline goes to the
  // following Text. As in Terraform, a comment without its newline is not recognised: the percent
  // sign becomes an Error.
  const Case cases[] = {
      {"TeX", "\\section{Intro}",
       {{Keyword, "\\section"}, {NameBuiltin, "{"}, {Text, "Intro"}, {NameBuiltin, "}"}}},
      {"TeX", "\\section*[short]{Long}",
       {{Keyword, "\\section"}, {Keyword, "*"}, {NameAttribute, "[short]"},
        {NameBuiltin, "{"}, {Text, "Long"}, {NameBuiltin, "}"}}},
      {"TeX", "$a+1$",
       {{LiteralString, "$"}, {NameBuiltin, "a"}, {Operator, "+"}, {LiteralNumber, "1"},
        {LiteralString, "$"}}},
      {"TeX", "$$x^2$$",
       {{LiteralStringBacktick, "$$"}, {NameBuiltin, "x"}, {NameBuiltin, "^"},
        {LiteralNumber, "2"}, {LiteralString, "$$"}}},
      {"TeX", "\\[ \\alpha \\]",
       {{LiteralStringBacktick, "\\["}, {NameBuiltin, " "}, {NameVariable, "\\alpha"},
        {NameBuiltin, " "}, {LiteralString, "\\]"}}},
      // A single "$" closes nothing in display mathematics; openers and closers mix.
      {"TeX", "\\[a$b$$ \\(c\\)",
       {{LiteralStringBacktick, "\\["}, {NameBuiltin, "a"}, {NameBuiltin, "$"},
        {NameBuiltin, "b"}, {LiteralString, "$$"}, {Text, " "}, {LiteralString, "\\("},
        {NameBuiltin, "c"}, {LiteralString, "\\)"}}},
      {"TeX", "50\\% off", {{Text, "50"}, {Keyword, "\\%"}, {Text, " off"}}},
      {"TeX", "% note\nx", {{Comment, "% note\n"}, {Text, "x"}}},
      {"TeX", "% note", {{Error, "%"}, {Text, " note"}}},
      {"TeX", "a\\\nb", {{Text, "a"}, {Keyword, "\\"}, {Text, "\nb"}}},
      {"TeX", "a & b", {{Text, "a "}, {NameBuiltin, "&"}, {Text, " b"}}},
  };
  testing::ExpectCases(cases);
}

// The lower-case name must find the same lexer that the cases below ask for as Thrift.
TEST(ThriftTest, Lookups) {
  EXPECT_EQ(Get("thrift"), t::Thrift);
  EXPECT_EQ(Registry().Match("api.thrift"), t::Thrift);
  EXPECT_EQ(Registry().MatchMimeType("application/x-thrift"), t::Thrift);
  // The string states dqs and sqs are counted apart from stringescape, so a change to one of them
  // alters only its own number.
  testing::ExpectRuleCounts(t::Thrift, {{"root", 12},
                                        {"whitespace", 2},
                                        {"comments", 3},
                                        {"stringescape", 1},
                                        {"dqs", 2},
                                        {"sqs", 2},
                                        {"namespace", 2},
                                        {"class", 2},
                                        {"keywords", 6},
                                        {"numbers", 3}});
}

// Covers declarations, field lists, function headers, strings, numbers and the comment forms.
// Empty tokens count as well, so a group that matched nothing must be listed where the lexer emits
// it.
TEST(ThriftTest, Tokens) {
  // A function header yields a token for the space between name and bracket even if there is none:
  // greet( gives an empty Text, ping ( gives " ". The opening bracket is an Operator there, the
  // closing one Punctuation. In a string, \t is one escape token, but for the unknown \q only the
  // backslash is an Error and qb continues the string. A // comment contains its newline, whereas
  // a # comment leaves it to TextWhitespace.
  const Case cases[] = {
      {"Thrift", "namespace java com.example",
       {{KeywordNamespace, "namespace"}, {TextWhitespace, " "}, {NameNamespace, "java"},
        {TextWhitespace, " "}, {Name, "com.example"}}},
      {"Thrift", "struct User {",
       {{KeywordDeclaration, "struct"}, {TextWhitespace, " "}, {NameClass, "User"},
        {TextWhitespace, " "}, {Punctuation, "{"}}},
      {"Thrift", "1: required string name,",
       {{LiteralNumberInteger, "1"}, {Punctuation, ":"}, {TextWhitespace, " "},
        {Keyword, "required"}, {TextWhitespace, " "}, {KeywordType, "string"},
        {TextWhitespace, " "}, {Name, "name"}, {Punctuation, ","}}},
      // The return type is lexed again from root.
      {"Thrift", "string greet(1: string name)",
       {{KeywordType, "string"}, {TextWhitespace, " "}, {NameFunction, "greet"}, {Text, ""},
        {Operator, "("}, {LiteralNumberInteger, "1"}, {Punctuation, ":"},
        {TextWhitespace, " "}, {KeywordType, "string"}, {TextWhitespace, " "},
        {Name, "name"}, {Punctuation, ")"}}},
      {"Thrift", "oneway void ping ()",
       {{Keyword, "oneway"}, {TextWhitespace, " "}, {KeywordType, "void"},
        {TextWhitespace, " "}, {NameFunction, "ping"}, {Text, " "}, {Operator, "("},
        {Punctuation, ")"}}},
      {"Thrift", "const i32 MAX = 0x7f",
       {{KeywordDeclaration, "const"}, {TextWhitespace, " "}, {KeywordType, "i32"},
        {TextWhitespace, " "}, {Name, "MAX"}, {TextWhitespace, " "}, {Operator, "="},
        {TextWhitespace, " "}, {LiteralNumberHex, "0x7f"}}},
      {"Thrift", q("a\\tb"),
       {{LiteralStringDouble, kDq}, {LiteralStringDouble, "a"}, {LiteralStringEscape, "\\t"},
        {LiteralStringDouble, "b"}, {LiteralStringDouble, kDq}}},
      {"Thrift", "'a\\qb'",
       {{LiteralStringSingle, "'"}, {LiteralStringSingle, "a"}, {Error, "\\"},
        {LiteralStringSingle, "qb"}, {LiteralStringSingle, "'"}}},
      // A string ends with its line.
      {"Thrift", "\"ab\nx",
       {{LiteralStringDouble, kDq}, {LiteralStringDouble, "ab"}, {TextWhitespace, "\n"},
        {Name, "x"}}},
      {"Thrift", "class list 1.5e3 .5e3 -2",
       {{KeywordReserved, "class"}, {TextWhitespace, " "}, {KeywordType, "list"},
        {TextWhitespace, " "}, {LiteralNumberFloat, "1.5e3"}, {TextWhitespace, " "},
        {LiteralNumberFloat, ".5e3"}, {TextWhitespace, " "}, {LiteralNumberInteger, "-2"}}},
      {"Thrift", "# a\n// b\n/* c\nd */",
       {{Comment, "# a"}, {TextWhitespace, "\n"}, {Comment, "// b\n"},
        {CommentMultiline, "/* c\nd */"}}},
  };
  testing::ExpectCases(cases);
}

// The whole lexer is checked as one state of ten rules, so context cannot change how a piece of
// text is typed.
TEST(TOMLTest, Lookups) {
  EXPECT_EQ(Get("toml"), t::TOML);
  EXPECT_EQ(Registry().Match("Cargo.toml"), t::TOML);
  EXPECT_EQ(Registry().MatchMimeType("text/x-toml"), t::TOML);
  testing::ExpectRuleCounts(t::TOML, {{"root", 10}});
}

TEST(TOMLTest, Tokens) {
  // A sign belongs to the number after it, so a bare date becomes 1979, -05 and -27, while the
  // minus in my-key has no digit behind it and is an Error. Exponents and hex are not number forms
  // here: 1e5 gives 1 and e5. Strings may span lines, unlike in Thrift, and an escaped quote does
  // not close them. Triple quotes have no rule of their own: the seven characters around x split
  // into an empty string, "x" and another empty string.
  const Case cases[] = {
      {"TOML", "[server]", {{Punctuation, "["}, {NameOther, "server"}, {Punctuation, "]"}}},
      {"TOML", "[[a.b]]",
       {{Punctuation, "["}, {Punctuation, "["}, {NameOther, "a"}, {Punctuation, "."},
        {NameOther, "b"}, {Punctuation, "]"}, {Punctuation, "]"}}},
      {"TOML", "port = 8_080",
       {{NameOther, "port"}, {Text, " "}, {Punctuation, "="}, {Text, " "},
        {LiteralNumberInteger, "8_080"}}},
      {"TOML", "pi = -3.14",
       {{NameOther, "pi"}, {Text, " "}, {Punctuation, "="}, {Text, " "},
        {LiteralNumberFloat, "-3.14"}}},
      {"TOML", "1979-05-27T07:32:00Z", {{LiteralDate, "1979-05-27T07:32:00Z"}}},
      {"TOML", "1979-05-27T00:32:00.999999-07:00",
       {{LiteralDate, "1979-05-27T00:32:00.999999-07:00"}}},
      {"TOML", "1979-05-27",
       {{LiteralNumberInteger, "1979"}, {LiteralNumberInteger, "-05"},
        {LiteralNumberInteger, "-27"}}},
      // Without its zone a date-time falls to the number and name rules.
      {"TOML", "1979-05-27T07:32:00",
       {{LiteralNumberInteger, "1979"}, {LiteralNumberInteger, "-05"},
        {LiteralNumberInteger, "-27"}, {NameOther, "T07"}, {Error, ":"},
        {LiteralNumberInteger, "32"}, {Error, ":"}, {LiteralNumberInteger, "00"}}},
      {"TOML", "on = true trueish",
       {{NameOther, "on"}, {Text, " "}, {Punctuation, "="}, {Text, " "},
        {KeywordConstant, "true"}, {Text, " "}, {NameOther, "trueish"}}},
      {"TOML", "my-key = 1",
       {{NameOther, "my"}, {Error, "-"}, {NameOther, "key"}, {Text, " "}, {Punctuation, "="},
        {Text, " "}, {LiteralNumberInteger, "1"}}},
      {"TOML", "1e5 0x1", {{LiteralNumberInteger, "1"}, {NameOther, "e5"}, {Text, " "},
                           {LiteralNumberInteger, "0"}, {NameOther, "x1"}}},
      {"TOML", "# note\n", {{Comment, "# note"}, {Text, "\n"}}},
      {"TOML", q("a\nb"), {{LiteralStringDouble, q("a\nb")}}},
      {"TOML", q("a\\\"b") + " 'c\\'d'",
       {{LiteralStringDouble, q("a\\\"b")}, {Text, " "}, {LiteralStringSingle, "'c\\'d'"}}},
      {"TOML", "\"\"\"x\"\"\"",
       {{LiteralStringDouble, "\"\""}, {LiteralStringDouble, q("x")},
        {LiteralStringDouble, "\"\""}}},
      {"TOML", "a = {b: 1}",
       {{NameOther, "a"}, {Text, " "}, {Punctuation, "="}, {Text, " "}, {Error, "{"},
        {NameOther, "b"}, {Error, ":"}, {Text, " "}, {LiteralNumberInteger, "1"},
        {Error, "}"}}},
  };
  testing::ExpectCases(cases);
}

}  // namespace
}  // namespace tintel::lexers
