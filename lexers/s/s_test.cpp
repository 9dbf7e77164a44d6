#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lexers/lexers.h"
#include "lexers/s/s.h"
#include "lexers/testing/lexertest.h"

namespace tintel::lexers {
namespace {

using testing::Case;

// Texts whose quote characters would make the tables hard to read.
constexpr const char* kDq = "\"";
std::string q(std::string_view s) { return kDq + std::string(s) + kDq; }

TEST(UnitSTest, RegistrationOrder) {
  std::vector<std::string> names;
  for (const Lexer* l : Registry().Lexers()) names.push_back(l->Config().Name);
  const std::vector<std::string> want = {"Rust", "Sass", "Scala", "SCSS"};
  auto first = std::find(names.begin(), names.end(), want.front());
  ASSERT_NE(first, names.end());
  ASSERT_GE(names.end() - first, static_cast<std::ptrdiff_t>(want.size()));
  EXPECT_EQ(std::vector<std::string>(first, first + want.size()), want);
}

TEST(SassTest, Lookups) {
  EXPECT_EQ(Get("sass"), s::Sass);
  EXPECT_EQ(Registry().Match("x.sass"), s::Sass);
  EXPECT_EQ(Registry().MatchMimeType("text/x-sass"), s::Sass);
  testing::ExpectRuleCounts(
      s::Sass, {{"root", 17}, {"import", 3}, {"old-style-attr", 4}, {"new-style-attr", 3},
                {"inline-comment", 3}, {"value", 22}, {"interpolation", 2}, {"selector", 11},
                {"string-double", 3}, {"string-single", 3}, {"string-url", 3},
                {"pseudo-class", 3}, {"class", 3}, {"id", 3}, {"for", 2},
                {"single-comment", 2}, {"multi-comment", 2}});
}

TEST(SassTest, Tokens) {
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
  testing::ExpectRuleCounts(
      s::Scala, {{"root", 27}, {"class", 6}, {"type", 8}, {"typeparam", 5}, {"comment", 4},
                 {"import", 1}, {"interpstringcommon", 5}, {"interptriplestring", 3},
                 {"interpstring", 2}, {"interpbrace", 3}});
}

TEST(ScalaTest, Tokens) {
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
  testing::ExpectCases(cases);
}

TEST(ScssTest, Lookups) {
  EXPECT_EQ(Get("scss"), s::Scss);
  EXPECT_EQ(Registry().Match("x.scss"), s::Scss);
  EXPECT_EQ(Registry().MatchMimeType("text/x-scss"), s::Scss);
  testing::ExpectRuleCounts(
      s::Scss, {{"root", 14}, {"attr", 4}, {"inline-comment", 3}, {"value", 23},
                {"interpolation", 2}, {"selector", 12}, {"string-double", 3},
                {"string-single", 3}, {"string-url", 3}, {"pseudo-class", 3}, {"class", 3},
                {"id", 3}, {"for", 2}});
}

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
       {{NameTag, "a"}, {NameDecorator, ":"}, {NameDecorator, ":"}, {NameDecorator, "before"}, {Text, " "},
        {Punctuation, "{"}, {Text, " "}, {NameAttribute, "content"}, {Operator, ":"},
        {Text, " "}, {LiteralStringDouble, kDq}, {LiteralStringDouble, ";"},
        {LiteralStringDouble, kDq}, {Punctuation, ";"}, {Text, " "}, {Punctuation, "}"}}},
      // In an interpolation, ";" pops the interpolation itself.
      {"SCSS", "#{a;}",
       {{LiteralStringInterpol, "#{"}, {Name, "a"}, {Punctuation, ";"}, {Punctuation, "}"}},
       "value"},
  };
  testing::ExpectCases(cases);
}

}  // namespace
}  // namespace tintel::lexers
