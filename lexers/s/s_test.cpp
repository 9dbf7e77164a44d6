/*
 * Checks the run of lexers registered from Sass to systemverilog: their order, how lookups shared
 * with other lexers are settled, and the tokens that eight of them produce. Order is tested
 * because it decides which lexer wins a file pattern that two of them claim. For a language, a
 * lookup test is followed by a table of texts with their exact token lists. A row may carry a
 * fourth field naming the state to start in, so that a state can be tested without the text that
 * leads to it. Smarty has one more test, which takes its expected tokens from the PHP lexer.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lexers/lexers.h"
#include "lexers/p/p.h"
#include "lexers/s/s.h"
#include "lexers/testing/lexertest.h"

namespace tintel::lexers {
namespace {

using testing::Case;

// Texts whose quote characters would make the tables hard to read.
constexpr const char* kDq = "\"";
// Calls can be nested: q(q(q("a\"b"))) puts three quotes on either side, which is how the Scala
// table writes a triple-quoted string. The std::string in the middle is needed because a const
// char* and a string_view cannot be added. The unnamed namespace gives the function internal
// linkage, so another test source can define its own q without a clash when both are linked
// together.
std::string q(std::string_view s) { return kDq + std::string(s) + kDq; }

// The names are compared as one unbroken run that starts at "Rust". A lexer registered in between,
// a swapped pair or a changed Name makes the test fail, while lexers behind systemverilog are not
// looked at. Anyone who adds a lexer inside this run has to add its name here at the same place.
TEST(UnitSTest, RegistrationOrder) {
  std::vector<std::string> names;
  for (const Lexer* l : Registry().Lexers()) names.push_back(l->Config().Name);
  // The last lexer of unit r, then this unit's lexers in file order.
  const std::vector<std::string> want = {
      "Rust",   "Sass",     "Scala",  "Scheme", "Scilab",    "SCSS",  "Smalltalk", "Smarty",
      "Snobol", "Solidity", "SPARQL", "SQL",    "SquidConf", "Swift", "SYSTEMD",   "systemverilog"};
  // The search anchors the comparison at "Rust", so lexers registered ahead of it can come and go
  // without shifting the result.
  auto first = std::find(names.begin(), names.end(), want.front());
  ASSERT_NE(first, names.end());
  // Both ASSERT checks leave the test when they fail, and they must stay ahead of the copy below:
  // with fewer than sixteen names left, a range from first to first + want.size() would run past
  // the end of the vector, which is undefined behaviour. The cast makes both sides signed, as the
  // distance between iterators is.
  ASSERT_GE(names.end() - first, static_cast<std::ptrdiff_t>(want.size()));
  EXPECT_EQ(std::vector<std::string>(first, first + want.size()), want);
}

// Lookups that this unit shares with lexers registered before it.
TEST(UnitSTest, Ties) {
  // The lower-case and the upper-case spelling must both reach the one lexer.
  EXPECT_EQ(Get("sql"), s::SQL);
  EXPECT_EQ(Get("SQL"), s::SQL);
  EXPECT_EQ(Registry().MatchMimeType("text/x-sql"), s::SQL);
  // "*.sql" is MySQL's too, which is registered earlier and so wins.
  if (const Lexer* mysql = Get("MySQL")) {
    // MySQL is looked up, not assumed. When Get finds it, both the pattern match and Get with a
    // file name have to prefer it. When it is not registered the pointer is null, and the else
    // branch expects the pattern to fall to SQL. The test therefore holds with and without that
    // lexer.
    EXPECT_EQ(Registry().Match("schema.sql"), mysql);
    EXPECT_EQ(Get("schema.sql"), mysql);
  } else {
    EXPECT_EQ(Registry().Match("schema.sql"), s::SQL);
  }
  // The general text type must stay with the Plaintext lexer of unit p, whatever this unit
  // registers after it.
  EXPECT_EQ(Registry().MatchMimeType("text/plain"), p::Plaintext);
  EXPECT_EQ(Get("scm"), s::SchemeLang);
  // The same string serves as a name for Get and as a file name for Match, and both ways must end
  // at the same lexer object.
  EXPECT_EQ(Get("squid.conf"), s::Squidconf);
  EXPECT_EQ(Registry().Match("squid.conf"), s::Squidconf);
}

TEST(SassTest, Lookups) {
  EXPECT_EQ(Get("sass"), s::Sass);
  EXPECT_EQ(Registry().Match("x.sass"), s::Sass);
  EXPECT_EQ(Registry().MatchMimeType("text/x-sass"), s::Sass);
  // The pairs give the rules per state. The short states pseudo-class, class and id read what
  // follows a sigil: in ".foo" the "." is one NameClass token and the name behind it a second one.
  testing::ExpectRuleCounts(
      s::Sass, {{"root", 17}, {"import", 3}, {"old-style-attr", 4}, {"new-style-attr", 3},
                {"inline-comment", 3}, {"value", 22}, {"interpolation", 2}, {"selector", 11},
                {"string-double", 3}, {"string-single", 3}, {"string-url", 3},
                {"pseudo-class", 3}, {"class", 3}, {"id", 3}, {"for", 2},
                {"single-comment", 2}, {"multi-comment", 2}});
}

TEST(SassTest, Tokens) {
  // The substr call cuts the quoted ab from four characters to three and so drops its closing
  // quote. Rows with "value" as their fourth field start in that state. Word lists are tried in
  // order and need no word boundary behind a match, so moving an entry can change the cut:
  // "origin" gives the operator "or" and the name "igin", "top" gives "to" and "p", and
  // "border-bottom" comes apart at the hyphen while "center-left" is taken whole. "@iffy" is cut
  // after "@if" in the same way.
  const Case cases[] = {
      {"Sass", "$main: red\n",
       {{NameVariable, "$main"}, {Operator, ":"}, {Text, " "}, {NameBuiltin, "red"},
        {Text, "\n"}}},
      {"Sass", "!old ||= 5",
       {{NameVariable, "!old"}, {Operator, " ||="}, {Text, " "}, {LiteralNumberInteger, "5"},
        {KeywordType, ""}}},
      // The sigil and one name character, then word characters only: the
      // property rule takes it.
      {"Sass", "$main-color: red",
       {{NameAttribute, ""}, {NameAttribute, "$main-color"}, {Operator, ":"}, {Text, " "},
        {NameBuiltin, "red"}}},
      {"Sass", "a:hover", {{NameTag, "a"}, {NameDecorator, ":"}, {NameDecorator, "hover"}}},
      {"Sass", "A:HOVER", {{NameTag, "A"}, {NameDecorator, ":"}, {NameDecorator, "HOVER"}}},
      {"Sass", "width: 1.5em",
       {{NameAttribute, ""}, {NameAttribute, "width"}, {Operator, ":"}, {Text, " "},
        {LiteralNumberInteger, "1"}, {KeywordType, ""}, {LiteralNumberFloat, ".5"},
        {KeywordType, "em"}}},
      {"Sass", "#{$sel} a",
       {{LiteralStringInterpol, "#{"}, {NameVariable, "$sel"}, {LiteralStringInterpol, "}"},
        {Text, " "}, {NameTag, "a"}}},
      {"Sass", "@mixin big", {{Keyword, "@mixin"}, {NameFunction, " big"}}},
      {"Sass", "@mixin\n", {{Keyword, "@mixin"}, {Text, "\n"}}},
      {"Sass", "@iffy", {{Keyword, "@if"}, {Name, "fy"}}},
      {"Sass", "@import a.sass, b",
       {{Keyword, "@import"}, {Text, " "}, {LiteralString, "a.sass,"}, {Text, " "},
        {LiteralString, "b"}}},
      {"Sass", ":color red\n",
       {{NameAttribute, ":"}, {NameAttribute, "color"}, {Text, " "}, {NameBuiltin, "red"},
        {Text, "\n"}}},
      {"Sass", "a {", {{NameTag, "a"}, {Text, " "}, {Error, "{"}}},
      // An unclosed string ends with its line: the newline falls back to root.
      {"Sass", "$a: " + q("ab").substr(0, 3) + "\nx",
       {{NameVariable, "$a"}, {Operator, ":"}, {Text, " "}, {LiteralStringDouble, kDq},
        {LiteralStringDouble, "ab"}, {Text, "\n"}, {NameTag, "x"}}},
      // Indented lines: the indentation is text, then the line is a property,
      // a selector or a comment.
      {"Sass", ".foo\n  color: red\n  // note\n  &:hover\n",
       {{NameClass, "."}, {NameClass, "foo"}, {Text, "\n"}, {Text, "  "}, {NameAttribute, ""},
        {NameAttribute, "color"}, {Operator, ":"}, {Text, " "}, {NameBuiltin, "red"},
        {Text, "\n"}, {Text, "  "}, {CommentSingle, "//"}, {CommentSingle, " note"},
        {Text, "\n"}, {Text, "  "}, {Keyword, "&"}, {NameDecorator, ":"},
        {NameDecorator, "hover"}, {Text, "\n"}}},
      {"Sass", "/* a: b\n", {{CommentMultiline, "/*"}, {CommentMultiline, " a: b"}, {Text, "\n"}}},
      // Values: list order, words without boundaries, split numbers and names.
      {"Sass", "border-bottom center-left max-width",
       {{NameConstant, "border"}, {Operator, "-"}, {NameConstant, "bottom"}, {Text, " "},
        {NameConstant, "center-left"}, {Text, " "}, {NameConstant, "max-width"}},
       "value"},
      {"Sass", "origin !DEFAULT !foo darkred RED transparent",
       {{OperatorWord, "or"}, {Name, "igin"}, {Text, " "}, {NameException, "!DEFAULT"},
        {Text, " "}, {NameVariable, "!foo"}, {Text, " "}, {NameEntity, "darkred"}, {Text, " "},
        {NameBuiltin, "RED"}, {Text, " "}, {NameConstant, "transparent"}},
       "value"},
      {"Sass", "rgb(1) url(a.png) #FFF -webkit-box",
       {{NameFunction, "rgb"}, {Punctuation, "("}, {LiteralNumberInteger, "1"}, {KeywordType, ""},
        {Punctuation, ")"}, {Text, " "}, {LiteralStringOther, "url("},
        {LiteralStringOther, "a.png"}, {LiteralStringOther, ")"}, {Text, " "},
        {LiteralNumberHex, "#FFF"}, {Text, " "}, {Operator, "-"}, {Name, "webkit-box"}},
       "value"},
      {"Sass", "@for $i from 1 through top",
       {{Keyword, "@for"}, {Text, " "}, {NameVariable, "$i"}, {Text, " "},
        {OperatorWord, "from"}, {Text, " "}, {LiteralNumberInteger, "1"}, {KeywordType, ""},
        {Text, " "}, {OperatorWord, "through"}, {Text, " "}, {OperatorWord, "to"},
        {Name, "p"}}},
  };
  testing::ExpectCases(cases);
}

TEST(ScalaTest, Lookups) {
  EXPECT_EQ(Get("scala"), s::Scala);
  EXPECT_EQ(Registry().Match("x.scala"), s::Scala);
  EXPECT_EQ(Registry().MatchMimeType("text/x-scala"), s::Scala);
  // The interpbrace state keeps track of braces in "${...}". A "{" inside it opens one more level
  // and a "}" closes one, so code with its own braces does not end the interpolation early. The
  // comment state nests in a similar way.
  testing::ExpectRuleCounts(
      s::Scala, {{"root", 27}, {"class", 6}, {"type", 8}, {"typeparam", 5}, {"comment", 4},
                 {"import", 1}, {"interpstringcommon", 5}, {"interptriplestring", 3},
                 {"interpstring", 2}, {"interpbrace", 3}});
}

// The colon and the bracket lead into the type rules, where Int and T become KeywordType. Back
// outside, x after "List[Int]" is a plain Name again. Spelling decides between Name and NameClass:
// X and X1, made of capitals and digits, are Name, while Xs is NameClass, and so is _foo. After an
// underscore, operator characters may join a name, which makes "a_+" one token.
TEST(ScalaTest, Tokens) {
  // In the row with f and three quotes, "$$" is string text and not the start of an interpolation.
  // The brace around c opens a second level, so the first "}" closes that and the next one leaves
  // the interpolation. The single quote before d does not end the string, because three are
  // needed. A string marked raw is one token, with its escaped quote inside. The line comment rule
  // includes the newline, so "// note" at the end of the text is read as an operator and a name.
  const Case cases[] = {
      {"Scala", "val x: Int = 1",
       {{Keyword, "val"}, {Text, " "}, {Name, "x"}, {Keyword, ":"}, {Text, " "},
        {KeywordType, "Int"}, {Text, " "}, {Operator, "="}, {Text, " "},
        {LiteralNumberInteger, "1"}}},
      {"Scala", "def f(x: Int): Unit = {}",
       {{Keyword, "def"}, {Text, " "}, {Name, "f"}, {Operator, "("}, {Name, "x"}, {Keyword, ":"},
        {Text, " "}, {KeywordType, "Int"}, {Operator, ")"}, {Text, ""}, {Keyword, ":"},
        {Text, " "}, {KeywordType, "Unit"}, {Text, " "}, {Operator, "="}, {Text, " "},
        {Operator, "{"}, {Operator, "}"}}},
      // A colon before an operator character opens no type.
      {"Scala", "x :: xs",
       {{Name, "x"}, {Text, " "}, {Operator, "::"}, {Text, " "}, {Name, "xs"}}},
      {"Scala", "List[Int] x",
       {{NameClass, "List"}, {Operator, "["}, {KeywordType, "Int"}, {Operator, "]"},
        {Text, " "}, {Name, "x"}}},
      {"Scala", "class Foo extends Bar",
       {{Keyword, "class"}, {Text, " "}, {NameClass, "Foo"}, {Text, " "}, {Keyword, "extends"},
        {Text, " "}, {NameClass, "Bar"}}},
      {"Scala", "class Box[T](v: T)",
       {{Keyword, "class"}, {Text, " "}, {NameClass, "Box"}, {Text, ""}, {Operator, "["},
        {KeywordType, "T"}, {Operator, "]"}, {Operator, "("}, {Name, "v"}, {Keyword, ":"},
        {Text, " "}, {KeywordType, "T"}, {Operator, ")"}, {Text, ""}}},
      {"Scala", "import scala.collection.mutable\n",
       {{Keyword, "import"}, {Text, " "}, {NameNamespace, "scala.collection.mutable"},
        {Text, "\n"}}},
      {"Scala", "X X1 Xs _foo _ double forSome a_+",
       {{Name, "X"}, {Text, " "}, {Name, "X1"}, {Text, " "}, {NameClass, "Xs"}, {Text, " "},
        {NameClass, "_foo"}, {Text, " "}, {Keyword, "_"}, {Text, " "}, {Name, "double"},
        {Text, " "}, {Keyword, "forSome"}, {Text, " "}, {Name, "a_+"}}},
      // Characters beyond ASCII from the composed classes.
      {"Scala", "Été a × b ⇒ c", {{NameClass, "Été"}, {Text, " "}, {Name, "a"}, {Text, " "},
        {Operator, "×"}, {Text, " "}, {Name, "b"}, {Text, " "}, {Keyword, "⇒"}, {Text, " "},
        {Name, "c"}}},
      {"Scala", "Ωmega ſx", {{NameClass, "Ωmega"}, {Text, " "}, {Name, "ſx"}}},
      {"Scala", "s" + q("Hi $name ${a}") + " x",
       {{LiteralString, "s\""}, {LiteralString, "Hi "}, {LiteralStringInterpol, "$name"},
        {LiteralString, " "}, {LiteralStringInterpol, "${"}, {Name, "a"},
        {LiteralStringInterpol, "}"}, {LiteralString, kDq}, {Text, " "}, {Name, "x"}}},
      {"Scala", R"(f"""$$a${b{c}}"d""")",
       {{LiteralString, "f\"\"\""}, {LiteralString, "$$"}, {LiteralString, "a"},
        {LiteralStringInterpol, "${"}, {Name, "b"}, {LiteralStringInterpol, "{"}, {Name, "c"},
        {LiteralStringInterpol, "}"}, {LiteralStringInterpol, "}"}, {LiteralString, kDq},
        {LiteralString, "d"}, {LiteralString, "\"\"\""}}},
      {"Scala", q(q(q("a\"b"))), {{LiteralString, q(q(q("a\"b")))}}},
      {"Scala", "raw" + q("a\\\"b") + " " + q("c\\\\"),
       {{LiteralString, "raw" + q("a\\\"b")}, {Text, " "}, {LiteralString, q("c\\\\")}}},
      {"Scala", "// note\nx", {{CommentSingle, "// note\n"}, {Name, "x"}}},
      {"Scala", "// note", {{Operator, "//"}, {Text, " "}, {Name, "note"}}},
      {"Scala", "/* a /* b */ c */x",
       {{CommentMultiline, "/*"}, {CommentMultiline, " a "}, {CommentMultiline, "/*"},
        {CommentMultiline, " b "}, {CommentMultiline, "*/"}, {CommentMultiline, " c "},
        {CommentMultiline, "*/"}, {Name, "x"}}},
      {"Scala", "1.5f 1. .5 1e5 0xFF 42L",
       {{LiteralNumberFloat, "1.5f"}, {Text, " "}, {LiteralNumberFloat, "1."}, {Text, " "},
        {Operator, "."}, {LiteralNumberInteger, "5"}, {Text, " "}, {LiteralNumberInteger, "1"},
        {Name, "e5"}, {Text, " "}, {LiteralNumberHex, "0xFF"}, {Text, " "},
        {LiteralNumberInteger, "42L"}}},
      {"Scala", "'a' '\\n' 'sym ' a",
       {{LiteralStringChar, "'a'"}, {Text, " "}, {LiteralStringChar, "'\\n'"}, {Text, " "},
        {TextSymbol, "'sym"}, {Text, " "}, {Error, "'"}, {Text, " "}, {Name, "a"}}},
      {"Scala", "@deprecated @ x",
       {{NameDecorator, "@deprecated"}, {Text, " "}, {Keyword, "@"}, {Text, " "}, {Name, "x"}}},
  };
  // The quote rows depend on what follows the quote: a character and a closing quote make a
  // LiteralStringChar, a word without one makes a TextSymbol, and a quote before a blank fits
  // neither and is an Error. "1.5f" is one float, but ".5" is an operator and an integer, since a
  // number has to begin with a digit.
  testing::ExpectCases(cases);
}

TEST(ScssTest, Lookups) {
  EXPECT_EQ(Get("scss"), s::Scss);
  EXPECT_EQ(Registry().Match("x.scss"), s::Scss);
  EXPECT_EQ(Registry().MatchMimeType("text/x-scss"), s::Scss);
  // Many state names are the same as for Sass, but the tables are not identical: value and
  // selector count one rule more here. The attr state has no counterpart by that name in the Sass
  // list, so a change to one lexer's rules does not carry over to these numbers by itself.
  testing::ExpectRuleCounts(
      s::Scss, {{"root", 14}, {"attr", 4}, {"inline-comment", 3}, {"value", 23},
                {"interpolation", 2}, {"selector", 12}, {"string-double", 3},
                {"string-single", 3}, {"string-url", 3}, {"pseudo-class", 3}, {"class", 3},
                {"id", 3}, {"for", 2}});
}

// Semicolons and braces carry the structure here, and both are Punctuation. A variable name may
// contain hyphens, so "$main-color" is one NameVariable. A blank before the colon goes into the
// operator, which makes "$x : 1;" yield " :". As in Sass, a number is followed by a token for its
// unit, present even without one, and "1.5em" comes out as 1 and ".5" with "em".
TEST(ScssTest, Tokens) {
  const Case cases[] = {
      {"SCSS", "$main-color: red;",
       {{NameVariable, "$main-color"}, {Operator, ":"}, {Text, " "}, {NameBuiltin, "red"},
        {Punctuation, ";"}}},
      {"SCSS", "$x : 1;",
       {{NameVariable, "$x"}, {Operator, " :"}, {Text, " "}, {LiteralNumberInteger, "1"},
        {KeywordType, ""}, {Punctuation, ";"}}},
      {"SCSS", "a:hover {",
       {{NameTag, "a"}, {NameDecorator, ":"}, {NameDecorator, "hover"}, {Text, " "},
        {Punctuation, "{"}}},
      {"SCSS", "@media screen and (max-width: 600px) {",
       {{Keyword, "@media"}, {Text, " "}, {Name, "screen"}, {Text, " "}, {OperatorWord, "and"},
        {Text, " "}, {Punctuation, "("}, {NameConstant, "max-width"}, {Operator, ":"},
        {Text, " "}, {LiteralNumberInteger, "600"}, {KeywordType, "px"}, {Punctuation, ")"},
        {Text, " "}, {Punctuation, "{"}}},
      {"SCSS", "@include foo(1.5em, $x);",
       {{Keyword, "@include"}, {NameDecorator, " foo"}, {Punctuation, "("},
        {LiteralNumberInteger, "1"}, {KeywordType, ""}, {LiteralNumberFloat, ".5"},
        {KeywordType, "em"}, {Operator, ","}, {Text, " "}, {NameVariable, "$x"},
        {Punctuation, ")"}, {Punctuation, ";"}}},
      {"SCSS", ".col-#{$i} {",
       {{NameClass, "."}, {NameClass, "col-"}, {LiteralStringInterpol, "#{"},
        {NameVariable, "$i"}, {LiteralStringInterpol, "}"}, {Text, " "}, {Punctuation, "{"}}},
      {"SCSS", "// note\nx", {{CommentSingle, "// note\n"}, {NameTag, "x"}}},
      {"SCSS", "// note",
       {{Operator, "/"}, {Operator, "/"}, {Text, " "}, {NameTag, "note"}}},
      {"SCSS", "/* a\nb */", {{CommentMultiline, "/* a\nb */"}}},
      {"SCSS", "$x: 1 /* a\nb */",
       {{NameVariable, "$x"}, {Operator, ":"}, {Text, " "}, {LiteralNumberInteger, "1"},
        {KeywordType, ""}, {Text, " "}, {CommentMultiline, "/*"}, {CommentMultiline, " a\nb "},
        {Comment, "*/"}}},
      // A backslash before the newline continues the string; "." takes the newline.
      {"SCSS", q("a\\\nb"),
       {{LiteralStringDouble, kDq}, {LiteralStringDouble, "a\\\nb"}, {LiteralStringDouble, kDq}},
       "value"},
      {"SCSS", "$a: " + std::string(kDq) + "ab\nx",
       {{NameVariable, "$a"}, {Operator, ":"}, {Text, " "}, {LiteralStringDouble, kDq},
        {LiteralStringDouble, "ab"}, {Text, "\n"}, {NameTag, "x"}}},
      {"SCSS", "!IMPORTANT;", {{NameException, "!IMPORTANT"}, {Punctuation, ";"}}, "value"},
      // Declarations: a name and ":" whose value ends before any "{".
      {"SCSS", "a { color: red; margin:0 }",
       {{NameTag, "a"}, {Text, " "}, {Punctuation, "{"}, {Text, " "}, {NameAttribute, "color"},
        {Operator, ":"}, {Text, " "}, {NameBuiltin, "red"}, {Punctuation, ";"}, {Text, " "},
        {NameAttribute, "margin"}, {Operator, ":"}, {LiteralNumberInteger, "0"},
        {KeywordType, ""}, {Text, " "}, {Punctuation, "}"}}},
      {"SCSS", "a:hover{color:red}",
       {{NameTag, "a"}, {NameDecorator, ":"}, {NameDecorator, "hover"}, {Punctuation, "{"},
        {NameAttribute, "color"}, {Operator, ":"}, {NameBuiltin, "red"}, {Punctuation, "}"}}},
      {"SCSS", "a::before { content: " + q(";") + "; }",
       {{NameTag, "a"}, {NameDecorator, ":"}, {NameDecorator, ":"}, {NameDecorator, "before"},
        {Text, " "}, {Punctuation, "{"}, {Text, " "}, {NameAttribute, "content"}, {Operator, ":"},
        {Text, " "}, {LiteralStringDouble, kDq}, {LiteralStringDouble, ";"},
        {LiteralStringDouble, kDq}, {Punctuation, ";"}, {Text, " "}, {Punctuation, "}"}}},
      // In an interpolation, ";" pops the interpolation itself.
      {"SCSS", "#{a;}",
       {{LiteralStringInterpol, "#{"}, {Name, "a"}, {Punctuation, ";"}, {Punctuation, "}"}},
       "value"},
  };
  // The row with a lone kDq leaves its string open: the newline closes string and value, and x
  // starts a new selector. With a backslash before the newline the string goes on, and the
  // characters on both sides of the break stay in one token.
  testing::ExpectCases(cases);
}

TEST(SchemeTest, Lookups) {
  EXPECT_EQ(Get("scm"), s::SchemeLang);
  EXPECT_EQ(Get("scheme"), s::SchemeLang);
  EXPECT_EQ(Registry().Match("x.ss"), s::SchemeLang);
  EXPECT_EQ(Registry().MatchMimeType("application/x-scheme"), s::SchemeLang);
  // The two small states exist for comments that nest. The multiline-comment state follows "#|"
  // and "|#", and commented-form follows the parentheses of the form behind "#;".
  testing::ExpectRuleCounts(s::SchemeLang,
                            {{"root", 20}, {"multiline-comment", 4}, {"commented-form", 3}});
}

// Keywords and built-in functions are matched together with the blank behind them, so the token
// text is "define " or "car ". Without that blank the word does not count: "(car)" and "(if(" give
// a NameFunction. A built-in must also stand directly behind "(". After a blank or a "[", or in a
// list opened by a quote or "#", car is a NameVariable. Keywords do not need the parenthesis, as
// "x define y" shows.
TEST(SchemeTest, Tokens) {
  // A minus sign depends on the blank too: "- " behind "(" is a built-in, while "-5" is one
  // number. The character "#\(" takes its parenthesis along, which keeps it from opening a list.
  // In "#;(a (b)) c" the inner ")" closes just the inner "(", so the comment lasts until the outer
  // form is balanced and c is code again. The last row shows that a string may contain an escaped
  // quote as well as a newline and still be one token.
  const Case cases[] = {
      {"Scheme", "(define (f x) (+ x 1))",
       {{Punctuation, "("}, {Keyword, "define "}, {Punctuation, "("}, {NameFunction, "f"},
        {Text, " "}, {NameVariable, "x"}, {Punctuation, ")"}, {Text, " "}, {Punctuation, "("},
        {NameBuiltin, "+ "}, {NameVariable, "x"}, {Text, " "}, {LiteralNumberInteger, "1"},
        {Punctuation, ")"}, {Punctuation, ")"}}},
      {"Scheme", "(car)", {{Punctuation, "("}, {NameFunction, "car"}, {Punctuation, ")"}}},
      {"Scheme", "(car x)",
       {{Punctuation, "("}, {NameBuiltin, "car "}, {NameVariable, "x"}, {Punctuation, ")"}}},
      // The built-in words stand for themselves: "?", "*", "/", ">" are not
      // pattern syntax ("zero? " would otherwise take "zer ").
      {"Scheme", "(zero? n)(zer n)(** 2)(call/cc f)(char->integer c)",
       {{Punctuation, "("}, {NameBuiltin, "zero? "}, {NameVariable, "n"}, {Punctuation, ")"},
        {Punctuation, "("}, {NameFunction, "zer"}, {Text, " "}, {NameVariable, "n"},
        {Punctuation, ")"}, {Punctuation, "("}, {NameFunction, "**"}, {Text, " "},
        {LiteralNumberInteger, "2"}, {Punctuation, ")"}, {Punctuation, "("},
        {NameBuiltin, "call/cc "}, {NameVariable, "f"}, {Punctuation, ")"}, {Punctuation, "("},
        {NameBuiltin, "char->integer "}, {NameVariable, "c"}, {Punctuation, ")"}}},
      {"Scheme", "'(car x)",
       {{Operator, "'"}, {Punctuation, "("}, {NameVariable, "car"}, {Text, " "},
        {NameVariable, "x"}, {Punctuation, ")"}}},
      {"Scheme", "#(car x)",
       {{Operator, "#"}, {Punctuation, "("}, {NameVariable, "car"}, {Text, " "},
        {NameVariable, "x"}, {Punctuation, ")"}}},
      {"Scheme", "( car x)[car x]",
       {{Punctuation, "("}, {Text, " "}, {NameVariable, "car"}, {Text, " "}, {NameVariable, "x"},
        {Punctuation, ")"}, {Punctuation, "["}, {NameVariable, "car"}, {Text, " "},
        {NameVariable, "x"}, {Punctuation, "]"}}},
      {"Scheme", "(- 5 2) -5 -1.5",
       {{Punctuation, "("}, {NameBuiltin, "- "}, {LiteralNumberInteger, "5"}, {Text, " "},
        {LiteralNumberInteger, "2"}, {Punctuation, ")"}, {Text, " "},
        {LiteralNumberInteger, "-5"}, {Text, " "}, {LiteralNumberFloat, "-1.5"}}},
      {"Scheme", "x define y (if(",
       {{NameVariable, "x"}, {Text, " "}, {Keyword, "define "}, {NameVariable, "y"}, {Text, " "},
        {Punctuation, "("}, {NameFunction, "if"}, {Punctuation, "("}}},
      {"Scheme", "#t #\\space #\\( 'foo ,@x",
       {{NameConstant, "#t"}, {Text, " "}, {LiteralStringChar, "#\\space"}, {Text, " "},
        {LiteralStringChar, "#\\("}, {Text, " "}, {LiteralStringSymbol, "'foo"}, {Text, " "},
        {Operator, ",@"}, {NameVariable, "x"}}},
      {"Scheme", "#;(a (b)) c",
       {{Comment, "#;("}, {Comment, "a "}, {Comment, "("}, {Comment, "b"}, {Comment, ")"},
        {Comment, ")"}, {Text, " "}, {NameVariable, "c"}}},
      {"Scheme", "#| a #| b |# c |#x",
       {{CommentMultiline, "#|"}, {CommentMultiline, " a "}, {CommentMultiline, "#|"},
        {CommentMultiline, " b "}, {CommentMultiline, "|#"}, {CommentMultiline, " c "},
        {CommentMultiline, "|#"}, {NameVariable, "x"}}},
      {"Scheme", "; note\n", {{CommentSingle, "; note"}, {Text, "\n"}}},
      {"Scheme", q("a\\\"b\nc"), {{LiteralString, q("a\\\"b\nc")}}},
  };
  testing::ExpectCases(cases);
}

TEST(ScilabTest, Lookups) {
  EXPECT_EQ(Get("scilab"), s::Scilab);
  EXPECT_EQ(Registry().Match("x.sce"), s::Scilab);
  // Two different file endings are checked because both must lead to this one lexer.
  EXPECT_EQ(Registry().Match("x.tst"), s::Scilab);
  EXPECT_EQ(Registry().MatchMimeType("text/scilab"), s::Scilab);
  // The string state reads what follows an opening quote, and deffunc reads the head of a function
  // after the keyword.
  testing::ExpectRuleCounts(s::Scilab, {{"root", 17}, {"string", 2}, {"deffunc", 2}});
}

// A quote has two meanings. Behind a name, as in "x'", it is an Operator. At the start of an
// expression it opens a string, which comes out as the quote and then the rest including the
// closing quote. Words from the keyword and built-in lists need a boundary behind them, so "ends"
// and "sinh2" stay plain names. The function keyword is the exception: "functional" is split into
// "function" and the name "al".
TEST(ScilabTest, Tokens) {
  // In a function head the deffunc state tells the result from the function: in "function y =
  // f(x)" the y is Text and f, the word behind "=", is the NameFunction. Optional blanks there
  // give a TextWhitespace token even when they are absent, so the list holds entries without
  // characters. Operators are taken in the longest form the lexer lists: ".^" is one Operator, but
  // "<=" is "<" and a Punctuation "=". A "$" is a constant before the word a and plain Text before
  // ")".
  const Case cases[] = {
      {"Scilab", "x = 1; // note",
       {{Name, "x"}, {Text, " "}, {Punctuation, "="}, {Text, " "}, {LiteralNumberInteger, "1"},
        {Punctuation, ";"}, {Text, " "}, {CommentSingle, "// note"}}},
      {"Scilab", "a <= b",
       {{Name, "a"}, {Text, " "}, {Operator, "<"}, {Punctuation, "="}, {Text, " "}, {Name, "b"}}},
      {"Scilab", "x.^2 x^2",
       {{Name, "x"}, {Operator, ".^"}, {LiteralNumberInteger, "2"}, {Text, " "}, {Name, "x"},
        {Text, "^"}, {LiteralNumberInteger, "2"}}},
      {"Scilab", "x'", {{Name, "x"}, {Operator, "'"}}},
      {"Scilab", "'abc'", {{LiteralString, "'"}, {LiteralString, "abc'"}}},
      {"Scilab", "disp(%pi)",
       {{NameBuiltin, "disp"}, {Punctuation, "("}, {NameConstant, "%pi"}, {Punctuation, ")"}}},
      {"Scilab", "else abort ends sinh2",
       {{Keyword, "else"}, {Text, " "}, {NameBuiltin, "abort"}, {Text, " "}, {Name, "ends"},
        {Text, " "}, {Name, "sinh2"}}},
      {"Scilab", "1e5 2.5e-3 3. .5",
       {{LiteralNumberFloat, "1e5"}, {Text, " "}, {LiteralNumberFloat, "2.5e-3"}, {Text, " "},
        {LiteralNumberFloat, "3."}, {Text, " "}, {Punctuation, "."},
        {LiteralNumberInteger, "5"}}},
      {"Scilab", "$a $)",
       {{NameConstant, "$"}, {Name, "a"}, {Text, " "}, {Text, "$"}, {Punctuation, ")"}}},
      {"Scilab", "functional = 1",
       {{Keyword, "function"}, {Text, ""}, {NameFunction, "al"}, {Text, " "}, {Punctuation, "="},
        {Text, " "}, {LiteralNumberInteger, "1"}}},
      {"Scilab", "function y = f(x)",
       {{Keyword, "function"}, {TextWhitespace, " "}, {Text, "y "}, {TextWhitespace, ""},
        {Punctuation, "="}, {TextWhitespace, " "}, {NameFunction, "f"}, {Punctuation, "("},
        {Text, "x"}, {Punctuation, ")"}, {TextWhitespace, ""}}},
      // A line break in root is text; an unclosed quote takes one character.
      {"Scilab", "a\n'b\nc",
       {{Name, "a"}, {Text, "\n"}, {LiteralString, "'"}, {LiteralString, "b"}, {Text, "\n"},
        {Name, "c"}}},
  };
  testing::ExpectCases(cases);
}

TEST(SmalltalkTest, Lookups) {
  // Squeak and st are further names for the same lexer object, whose registered name is Smalltalk.
  EXPECT_EQ(Get("squeak"), s::Smalltalk);
  EXPECT_EQ(Get("st"), s::Smalltalk);
  EXPECT_EQ(Registry().Match("x.st"), s::Smalltalk);
  EXPECT_EQ(Registry().MatchMimeType("text/x-smalltalk"), s::Smalltalk);
  // The states split reading in two: objects expects a value, and afterobject expects what may
  // follow one, such as a message or an operator. The parenth and inner_parenth states differ in
  // where a closing parenthesis leads: back to the enclosing literal array or out of it.
  testing::ExpectRuleCounts(
      s::Smalltalk, {{"root", 8}, {"method definition", 3}, {"blockvariables", 4},
                     {"literals", 5}, {"_parenth_helper", 6}, {"parenth", 2},
                     {"inner_parenth", 2}, {"whitespaces", 2}, {"objects", 7},
                     {"afterobject", 12}, {"squeak fileout", 8}});
}

// The type of a word depends on where it stands. In "self foo bar." self is the object, so foo and
// bar are messages and become NameFunction, while the x that opens "x := 3 + 4." is a
// NameVariable. The x behind the literal array is a message for the same reason: the array is the
// object before it. A capital letter makes an object a NameClass, as with Transcript. Some
// messages, such as ifTrue: and new, are on a built-in list.
TEST(SmalltalkTest, Tokens) {
  // In "#(1 $a #foo (2)) x" the first ")" closes the inner list and the second the array, and just
  // then can x be a message. The names between the bars of "| a b |" are one token, blanks
  // included. In the class definition C++ joins the two adjacent literals into one text, and the
  // Keyword tokens keep the blanks and line breaks around their words, as in "\n  category: ". A
  // change to how those rules treat white space therefore changes token texts, not just Text
  // tokens.
  const Case cases[] = {
      {"Smalltalk", "x := 3 + 4.",
       {{NameVariable, "x"}, {Text, " "}, {Operator, ":="}, {Text, " "}, {LiteralNumber, "3"},
        {Text, " "}, {NameFunction, "+"}, {Text, " "}, {LiteralNumber, "4"},
        {Punctuation, "."}}},
      {"Smalltalk", "Transcript show: 'hi'.",
       {{NameClass, "Transcript"}, {Text, " "}, {NameFunction, "show:"}, {Text, " "},
        {LiteralString, "'hi'"}, {Punctuation, "."}}},
      {"Smalltalk", "self foo bar.",
       {{NameBuiltinPseudo, "self"}, {Text, " "}, {NameFunction, "foo"}, {Text, " "},
        {NameFunction, "bar"}, {Punctuation, "."}}},
      {"Smalltalk", "#(1 $a #foo (2)) x",
       {{LiteralStringSymbol, "#("}, {LiteralNumber, "1"}, {Text, " "},
        {LiteralStringChar, "$a"}, {Text, " "}, {LiteralStringSymbol, "#foo"}, {Text, " "},
        {LiteralStringSymbol, "("}, {LiteralNumber, "2"}, {LiteralStringSymbol, ")"},
        {LiteralStringSymbol, ")"}, {Text, " "}, {NameFunction, "x"}}},
      {"Smalltalk", "[:x | x]",
       {{Text, "["}, {Operator, ":"}, {Text, ""}, {NameVariable, "x"}, {Text, " "},
        {Operator, "|"}, {Text, " "}, {NameVariable, "x"}, {Text, "]"}}},
      {"Smalltalk", "| a b | a",
       {{Operator, "|"}, {NameVariable, " a b "}, {Operator, "|"}, {Text, " "},
        {NameVariable, "a"}}},
      {"Smalltalk", "<primitive: 60>",
       {{Text, "<"}, {Keyword, "primitive:"}, {Text, " 60"}, {Text, ">"}}},
      {"Smalltalk", q("a " + q("") + "b\nc") + " x.",
       {{Comment, q("a " + q("") + "b\nc")}, {Text, " "}, {NameVariable, "x"},
        {Punctuation, "."}}},
      {"Smalltalk",
       "Object subclass: #Foo\n  instanceVariableNames: 'a'\n  classVariableNames: ''\n"
       "  poolDictionaries: ''\n  category: 'Demo'!",
       {{NameClass, "Object"}, {Keyword, " subclass: "}, {LiteralStringSymbol, "#Foo"},
        {Keyword, "\n  instanceVariableNames: "}, {LiteralString, "'a'"},
        {Keyword, "\n  classVariableNames: "}, {LiteralString, "''"},
        {Keyword, "\n  poolDictionaries: "}, {LiteralString, "''"},
        {Keyword, "\n  category: "}, {LiteralString, "'Demo'"}, {Keyword, "!"}}},
      // A word alone on its line is a unary method head.
      {"Smalltalk", "Transcript\nx y.",
       {{NameFunction, "Transcript"}, {Text, ""}, {Text, "\n"}, {NameVariable, "x"},
        {Text, " "}, {NameFunction, "y"}, {Punctuation, "."}}},
      {"Smalltalk", "!Foo methodsFor: 'demo'!",
       {{Keyword, "!"}, {NameClass, "Foo"}, {Keyword, " methodsFor: "},
        {LiteralString, "'demo'"}, {Keyword, "!"}}},
      {"Smalltalk", "a ifTrue: [b new]",
       {{NameVariable, "a"}, {Text, " "}, {NameBuiltin, "ifTrue:"}, {Text, " "}, {Text, "["},
        {NameVariable, "b"}, {Text, " "}, {NameBuiltin, "new"}, {Text, "]"}}},
  };
  testing::ExpectCases(cases);
}

TEST(SmartyTest, Lookups) {
  EXPECT_EQ(Get("smarty"), s::Smarty);
  EXPECT_EQ(Registry().Match("x.tpl"), s::Smarty);
  EXPECT_EQ(Registry().MatchMimeType("application/x-smarty"), s::Smarty);
  // The root state looks for tags in the surrounding text, and smarty reads the inside of a tag up
  // to its closing brace.
  testing::ExpectRuleCounts(s::Smarty, {{"root", 5}, {"smarty", 11}});
}

// The expected list is the opening tag, whatever the PHP lexer makes of the body, and the closing
// tag. No PHP token is written out for the comparison, so changes to the PHP rules need no edit
// there. One body has a PHP opening tag and the other has none, and both must be handed over
// unchanged.
TEST(SmartyTest, PhpBlocksAreLexedByPhp) {
  for (std::string body : {"<?php echo 1; ?>", "echo 1;"}) {
    // Adds the body to failure messages, since both rounds of the loop fail at the same source
    // line.
    SCOPED_TRACE(body);
    std::vector<Token> want = {{CommentPreproc, "{php}"}};
    // As a nested call: no newline is appended to the block.
    const TokeniseOptions nested{.Nested = true};
    // The options are passed by address, so the object has to live until Lex returns.
    const std::vector<Token> php = testing::Lex("PHP", body, &nested);
    want.insert(want.end(), php.begin(), php.end());
    want.push_back({CommentPreproc, "{/php}"});
    EXPECT_EQ(testing::Lex("Smarty", "{php}" + body + "{/php}"), want);
  }
  // The comparison above would also hold if the PHP lexer gave no useful tokens, as both sides
  // would then be equally poor. This check asks for a real PHP keyword inside the block.
  EXPECT_TRUE(testing::HasToken("Smarty", "{php}<?php echo 1; ?>{/php}", Keyword, "echo"));
}

// Text outside tags is Other, and the same characters can mean something else inside: "#y#" is
// Other in the text but a NameVariable between braces. Some constructs need their end to be
// recognised at all. Without "*}" the "*" is an ordinary Operator and the words behind it are
// attributes. Without "{/php}" the tag is a normal function tag and the code after it stays Other.
TEST(SmartyTest, Tokens) {
  // Braces inside a tag nest. In "{assign var=x value={$y}}z" the first "}" closes the inner brace
  // and the second closes the tag, so z is Other again; with a single level the second brace would
  // land in the text. An escaped quote does not end a string, and "nullable" must not be cut after
  // "null". A character that no rule knows, such as the backquote, is one Error, and the closing
  // brace behind it still ends the tag.
  const Case cases[] = {
      {"Smarty", "Hello {$name}!",
       {{Other, "Hello "}, {CommentPreproc, "{"}, {NameVariable, "$name"},
        {CommentPreproc, "}"}, {Other, "!"}}},
      {"Smarty", "{if $x > 1}yes{/if}",
       {{CommentPreproc, "{"}, {NameFunction, "if"}, {Text, " "}, {NameVariable, "$x"},
        {Text, " "}, {Operator, ">"}, {Text, " "}, {LiteralNumber, "1"}, {CommentPreproc, "}"},
        {Other, "yes"}, {CommentPreproc, "{"}, {NameFunction, "/if"}, {Text, ""},
        {CommentPreproc, "}"}}},
      {"Smarty", "{* a\n b *}",
       {{CommentPreproc, "{"}, {Comment, "* a\n b *"}, {CommentPreproc, "}"}}},
      {"Smarty", "{* a",
       {{CommentPreproc, "{"}, {Operator, "*"}, {Text, " "}, {NameAttribute, "a"}}},
      {"Smarty", "{php}echo 1;",
       {{CommentPreproc, "{"}, {NameFunction, "php"}, {Text, ""}, {CommentPreproc, "}"},
        {Other, "echo 1;"}}},
      {"Smarty", "{assign var=x value={$y}}z",
       {{CommentPreproc, "{"}, {NameFunction, "assign"}, {Text, " "}, {NameAttribute, "var"},
        {Operator, "="}, {NameAttribute, "x"}, {Text, " "}, {NameAttribute, "value"},
        {Operator, "="}, {CommentPreproc, "{"}, {NameVariable, "$y"}, {CommentPreproc, "}"},
        {CommentPreproc, "}"}, {Other, "z"}}},
      {"Smarty", "{$x.y.z|upper}#y#{#y#}",
       {{CommentPreproc, "{"}, {NameVariable, "$x.y.z"}, {Operator, "|"},
        {NameAttribute, "upper"}, {CommentPreproc, "}"}, {Other, "#y#"}, {CommentPreproc, "{"},
        {NameVariable, "#y#"}, {CommentPreproc, "}"}}},
      {"Smarty", "{$x+12 0x1F 1.5 1eE+5 1e5}",
       {{CommentPreproc, "{"}, {NameVariable, "$x"}, {Operator, "+"}, {LiteralNumber, "1"},
        {LiteralNumber, "2"}, {Text, " "}, {LiteralNumber, "0"}, {NameAttribute, "x1F"},
        {Text, " "}, {LiteralNumber, "1.5"}, {Text, " "}, {LiteralNumber, "1eE+5"}, {Text, " "},
        {LiteralNumber, "1"}, {NameAttribute, "e5"}, {CommentPreproc, "}"}}},
      {"Smarty", "{'it\\'s' nullable}",
       {{CommentPreproc, "{"}, {LiteralStringSingle, "'it\\'s'"}, {Text, " "},
        {NameAttribute, "nullable"}, {CommentPreproc, "}"}}},
      {"Smarty", "{`}", {{CommentPreproc, "{"}, {Error, "`"}, {CommentPreproc, "}"}}},
      {"Smarty", "a\n{", {{Other, "a\n"}, {CommentPreproc, "{"}}},
  };
  testing::ExpectCases(cases);
}

TEST(SnobolTest, Lookups) {
  EXPECT_EQ(Get("snobol"), s::Snobol);
  EXPECT_EQ(Registry().Match("x.snobol"), s::Snobol);
  EXPECT_EQ(Registry().MatchMimeType("text/x-snobol"), s::Snobol);
  // The heredoc state has one rule, which takes a line together with its newline. It covers the
  // text after the END line.
  testing::ExpectRuleCounts(s::Snobol,
                            {{"root", 6}, {"statement", 11}, {"goto", 4}, {"heredoc", 1}});
}

// The first column decides how a line is read. A word there is a label, a "*" or "-" makes the
// line a comment that includes its newline, and a "+" continues the statement before it. A blank
// there leads straight into the statement body. The newline returns to root, so the X after the
// first row's goto is a label again, while the X before "=" is a Name. Built-in names are matched
// by case and as whole names: "size" and "SIZE.Z" are plain names.
TEST(SnobolTest, Tokens) {
  // In the first row ":" switches to the goto state, where S and F are keywords and the words in
  // parentheses are labels. Other characters there, such as "<", are Errors, but the newline still
  // gets back to root. The final newline of a row matters: " X = 12" ends without one and splits
  // its number, whereas the 12 before a blank in the first row stays whole. Likewise, "xyz" behind
  // END has no newline for the heredoc rule and gives three Errors.
  const Case cases[] = {
      {"Snobol", "LOOP  X = SIZE(Y) + 12 :S(LOOP)F(DONE)\nX",
       {{NameLabel, "LOOP"}, {Text, "  "}, {Name, "X"}, {Text, " "}, {Operator, "="},
        {Text, " "}, {NameBuiltin, "SIZE"}, {Punctuation, "("}, {Name, "Y"},
        {Punctuation, ")"}, {Text, " "}, {Operator, "+"}, {Text, " "},
        {LiteralNumberInteger, "12"}, {Text, " "}, {Punctuation, ":"}, {Keyword, "S"},
        {Punctuation, "("}, {NameLabel, "LOOP"}, {Punctuation, ")"}, {Keyword, "F"},
        {Punctuation, "("}, {NameLabel, "DONE"}, {Punctuation, ")"}, {Text, "\n"},
        {NameLabel, "X"}}},
      {"Snobol", "* note\n- note\n", {{Comment, "* note\n"}, {Comment, "- note\n"}}},
      {"Snobol", "+ ,3\n",
       {{Punctuation, "+ "}, {Punctuation, ","}, {LiteralNumberInteger, "3"}, {Text, "\n"}}},
      {"Snobol", " X = size(Y) SIZE.Z\n",
       {{Text, " "}, {Name, "X"}, {Text, " "}, {Operator, "="}, {Text, " "}, {Name, "size"},
        {Punctuation, "("}, {Name, "Y"}, {Punctuation, ")"}, {Text, " "}, {Name, "SIZE.Z"},
        {Text, "\n"}}},
      {"Snobol", "LEN(3)\n",
       {{NameLabel, "LEN"}, {Punctuation, "("}, {LiteralNumberInteger, "3"},
        {Punctuation, ")"}, {Text, "\n"}}},
      // After an empty line the next line is a statement body from its start.
      {"Snobol", "\nX = 1\n",
       {{Text, "\n"}, {Name, "X"}, {Text, " "}, {Operator, "="}, {Text, " "},
        {LiteralNumberInteger, "1"}, {Text, "\n"}}},
      {"Snobol", " X = 12",
       {{Text, " "}, {Name, "X"}, {Text, " "}, {Operator, "="}, {Text, " "},
        {LiteralNumberInteger, "1"}, {LiteralNumberFloat, "2"}}},
      {"Snobol", " A = 1.5E3 3. 2D\n",
       {{Text, " "}, {Name, "A"}, {Text, " "}, {Operator, "="}, {Text, " "},
        {LiteralNumberFloat, "1.5E3"}, {Text, " "}, {LiteralNumberFloat, "3."}, {Text, " "},
        {LiteralNumberFloat, "2"}, {Name, "D"}, {Text, "\n"}}},
      {"Snobol", " OUTPUT = 'a\nb' :F(E)\n",
       {{Text, " "}, {NameBuiltin, "OUTPUT"}, {Text, " "}, {Operator, "="}, {Text, " "},
        {LiteralString, "'a\nb'"}, {Text, " "}, {Punctuation, ":"}, {Keyword, "F"},
        {Punctuation, "("}, {NameLabel, "E"}, {Punctuation, ")"}, {Text, "\n"}}},
      {"Snobol", " A = 1 :<X>\n",
       {{Text, " "}, {Name, "A"}, {Text, " "}, {Operator, "="}, {Text, " "},
        {LiteralNumberInteger, "1"}, {Text, " "}, {Punctuation, ":"}, {Error, "<"},
        {Error, "X"}, {Error, ">"}, {Text, "\n"}}},
      {"Snobol", "END\n\nabc\nxyz",
       {{NameLabel, "END\n\n"}, {LiteralStringHeredoc, "abc\n"}, {Error, "x"}, {Error, "y"},
        {Error, "z"}}},
      {"Snobol", "END ;x\n",
       {{NameLabel, "END"}, {Text, " "}, {Punctuation, ";"}, {Name, "x"}, {Text, "\n"}}},
  };
  testing::ExpectCases(cases);
}

}  // namespace
}  // namespace tintel::lexers
