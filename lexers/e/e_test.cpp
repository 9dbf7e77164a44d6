#include <gtest/gtest.h>

#include <string>

#include "lexers/e/e.h"
#include "lexers/lexers.h"
#include "lexers/testing/lexertest.h"

namespace tintel::lexers {
namespace {

using testing::Case;

constexpr const char* kDq = "\"";
constexpr const char* kTq = "\"\"\"";
std::string q(std::string_view s) { return kDq + std::string(s) + kDq; }

TEST(EbnfTest, Lookups) {
  EXPECT_EQ(Get("EBNF"), e::Ebnf);
  EXPECT_EQ(Registry().Match("grammar.ebnf"), e::Ebnf);
  EXPECT_EQ(Registry().MatchMimeType("text/x-ebnf"), e::Ebnf);
  testing::ExpectRuleCounts(e::Ebnf, {{"root", 4},
                                      {"production", 10},
                                      {"whitespace", 1},
                                      {"comment_start", 1},
                                      {"comment", 3},
                                      {"identifier", 1}});
}

TEST(EbnfTest, Tokens) {
  const Case cases[] = {
      {"EBNF", "", {}},
      {"EBNF", "digit = '0' | '1' ;",
       {{Keyword, "digit "}, {Operator, "="}, {Text, " "}, {LiteralStringSingle, "'0'"},
        {Text, " "}, {Punctuation, "|"}, {Text, " "}, {LiteralStringSingle, "'1'"}, {Text, " "},
        {Punctuation, ";"}}},
      {"EBNF", "letter or digit = letter | digit .",
       {{Keyword, "letter or digit "}, {Operator, "="}, {Text, " "}, {Keyword, "letter "},
        {Punctuation, "|"}, {Text, " "}, {Keyword, "digit "}, {Punctuation, "."}}},
      {"EBNF", "a = b - c ;",
       {{Keyword, "a "}, {Operator, "="}, {Text, " "}, {Keyword, "b - c "}, {Punctuation, ";"}}},
      {"EBNF", "a = b\t- c ;",
       {{Keyword, "a "}, {Operator, "="}, {Text, " "}, {Keyword, "b"}, {Text, "\t"},
        {Operator, "-"}, {Text, " "}, {Keyword, "c "}, {Punctuation, ";"}}},
      // Comments do not nest.
      {"EBNF", "(* a (* b *) c *)",
       {{CommentMultiline, "(*"}, {CommentMultiline, " "}, {CommentMultiline, "a"},
        {CommentMultiline, " "}, {CommentMultiline, "("}, {CommentMultiline, "*"},
        {CommentMultiline, " "}, {CommentMultiline, "b"}, {CommentMultiline, " "},
        {CommentMultiline, "*)"}, {Text, " "}, {Keyword, "c "}, {Error, "*"}, {Error, ")"}}},
      {"EBNF", "x ; y = " + q("a\nb") + " ?s\nt? [a",
       {{Keyword, "x "}, {Error, ";"}, {Text, " "}, {Keyword, "y "}, {Operator, "="},
        {Text, " "}, {LiteralStringDouble, q("a\nb")}, {Text, " "}, {NameEntity, "?s\nt?"},
        {Text, " "}, {Punctuation, "["}, {Keyword, "a"}}},
      {"EBNF", "(* open\n", {{CommentMultiline, "(*"}, {CommentMultiline, " "},
                              {CommentMultiline, "o"}, {CommentMultiline, "p"},
                              {CommentMultiline, "e"}, {CommentMultiline, "n"},
                              {CommentMultiline, "\n"}}},
  };
  testing::ExpectCases(cases);
}

TEST(ElixirTest, Lookups) {
  EXPECT_EQ(Get("exs"), e::Elixir);
  EXPECT_EQ(Registry().Match("mix.exs"), e::Elixir);
  EXPECT_EQ(Registry().Match("app.ex"), e::Elixir);
  EXPECT_EQ(Registry().MatchMimeType("text/x-elixir"), e::Elixir);
  testing::ExpectRuleCounts(
      e::Elixir,
      {{"root", 33},           {"heredoc_double", 2},     {"heredoc_single", 2},
       {"heredoc_interpol", 5}, {"heredoc_no_interpol", 3}, {"escapes", 3},
       {"interpol", 1},        {"interpol_string", 2},    {"map_key", 2},
       {"tuple", 2},           {"string_double", 5},      {"string_single", 5},
       {"string_double_atom", 5}, {"string_single_atom", 5}, {"sigils", 20},
       {"triquot-end", 2},     {"triquot-intp", 2},       {"triquot-no-intp", 2},
       {"triapos-end", 2},     {"triapos-intp", 2},       {"triapos-no-intp", 2},
       {"cb-intp", 5},         {"cb-no-intp", 3},         {"sb-intp", 5},
       {"sb-no-intp", 3},      {"pa-intp", 5},            {"pa-no-intp", 3},
       {"ab-intp", 5},         {"ab-no-intp", 3},         {"slas-intp", 5},
       {"slas-no-intp", 3},    {"pipe-intp", 5},          {"pipe-no-intp", 3},
       {"quot-intp", 5},       {"quot-no-intp", 3},       {"apos-intp", 5},
       {"apos-no-intp", 3}});
}

TEST(ElixirTest, Tokens) {
  const Case cases[] = {
      {"Elixir", "", {}},
      {"Elixir", "defmodule Foo.Bar do",
       {{Name, "defmodule"}, {Text, " "}, {Punctuation, ""}, {NameClass, "Foo.Bar"}, {Text, " "},
        {Name, "do"}}},
      {"Elixir", "do: x :foo? :+ :Foo.Bar :... :: ::: a:b %Foo{}",
       {{LiteralStringSymbol, "do"}, {Punctuation, ":"}, {Text, " "}, {Name, "x"}, {Text, " "},
        {LiteralStringSymbol, ":foo?"}, {Text, " "}, {LiteralStringSymbol, ":+"}, {Text, " "},
        {LiteralStringSymbol, ":Foo.Bar"}, {Text, " "}, {LiteralStringSymbol, ":..."},
        {Text, " "}, {Operator, "::"}, {Text, " "}, {LiteralStringSymbol, ":::"}, {Text, " "},
        {Name, "a"}, {LiteralStringSymbol, ":b"}, {Text, " "}, {Punctuation, "%"},
        {NameClass, "Foo"}, {Punctuation, "{"}, {Punctuation, "}"}}},
      {"Elixir", ":" + q("a#{b}") + " :'c'",
       {{LiteralStringSymbol, ":" + std::string(kDq)}, {LiteralStringSymbol, "a"},
        {LiteralStringInterpol, "#{"}, {Name, "b"}, {LiteralStringInterpol, "}"},
        {LiteralStringSymbol, kDq}, {Text, " "}, {LiteralStringSymbol, ":'"},
        {LiteralStringSymbol, "c"}, {LiteralStringSymbol, "'"}}},
      {"Elixir", "%{a => 1} } %",
       {{Punctuation, "%{"}, {Name, "a"}, {Text, " "}, {Operator, "="}, {Operator, ">"},
        {Text, " "}, {LiteralNumberInteger, "1"}, {Punctuation, "}"}, {Text, " "}, {Error, "}"},
        {Text, " "}, {Error, "%"}}},
      {"Elixir", "{a, {b}} @attr",
       {{Punctuation, "{"}, {Name, "a"}, {Punctuation, ","}, {Text, " "}, {Punctuation, "{"},
        {Name, "b"}, {Punctuation, "}"}, {Punctuation, "}"}, {Text, " "},
        {NameAttribute, "@attr"}}},
      {"Elixir", q("a # b #{x}") + " #{x}",
       {{LiteralStringDouble, kDq}, {LiteralStringDouble, "a "}, {Error, "#"},
        {LiteralStringDouble, " b "}, {LiteralStringInterpol, "#{"}, {Name, "x"},
        {LiteralStringInterpol, "}"}, {LiteralStringDouble, kDq}, {Text, " "},
        {CommentSingle, "#{x}"}}},
      // Interpolations nest: the inner string's "}" does not end the outer one.
      {"Elixir", q("#{" + q("}") + "}"),
       {{LiteralStringDouble, kDq}, {LiteralStringInterpol, "#{"}, {LiteralStringDouble, kDq},
        {LiteralStringDouble, "}"}, {LiteralStringDouble, kDq}, {LiteralStringInterpol, "}"},
        {LiteralStringDouble, kDq}}},
      {"Elixir", q("a\\\nb\\x41\\q"),
       {{LiteralStringDouble, kDq}, {LiteralStringDouble, "a"}, {Error, "\\"},
        {LiteralStringDouble, "\nb"}, {LiteralStringEscape, "\\x41"}, {LiteralStringDouble, "\\q"},
        {LiteralStringDouble, kDq}}},
      {"Elixir", "?\\x{1F} ?\\q ?a ?\\n",
       {{LiteralStringChar, "?"}, {LiteralStringEscape, "\\x{"}, {LiteralNumberHex, "1F"},
        {LiteralStringEscape, "}"}, {Text, " "}, {LiteralStringChar, "?\\q"}, {Text, " "},
        {LiteralStringChar, "?a"}, {Text, " "}, {LiteralStringChar, "?"},
        {LiteralStringEscape, "\\n"}}},
      {"Elixir", "1.5 1e3 0b101 0o17 0x1F 1_000 1. &1",
       {{LiteralNumberFloat, "1.5"}, {Text, " "}, {LiteralNumberInteger, "1"}, {Name, "e3"},
        {Text, " "}, {LiteralNumberBin, "0b101"}, {Text, " "}, {LiteralNumberOct, "0o17"},
        {Text, " "}, {LiteralNumberHex, "0x1F"}, {Text, " "}, {LiteralNumberInteger, "1_000"},
        {Text, " "}, {LiteralNumberInteger, "1"}, {Operator, "."}, {Text, " "},
        {NameEntity, "&1"}}},
      {"Elixir", "a |> b <<>> \\\\ === !",
       {{Name, "a"}, {Text, " "}, {Operator, "|>"}, {Text, " "}, {Name, "b"}, {Text, " "},
        {Punctuation, "<<"}, {Punctuation, ">>"}, {Text, " "}, {Punctuation, "\\\\"},
        {Text, " "}, {Operator, "==="}, {Text, " "}, {Operator, "!"}}},
      {"Elixir", "~r/ab+c/i ~S(no #{x}) ~s(a#{x})",
       {{LiteralStringOther, "~r/"}, {LiteralStringOther, "ab+c"}, {LiteralStringOther, "/i"},
        {Text, " "}, {LiteralStringOther, "~S("}, {LiteralStringOther, "no #{x}"},
        {LiteralStringOther, ")"}, {Text, " "}, {LiteralStringOther, "~s("},
        {LiteralStringOther, "a"}, {LiteralStringInterpol, "#{"}, {Name, "x"},
        {LiteralStringInterpol, "}"}, {LiteralStringOther, ")"}}},
      {"Elixir", "~s" + std::string(kTq) + "\nabc\n" + kTq + "mod x",
       {{LiteralStringOther, "~s"}, {LiteralStringHeredoc, kTq},
        {LiteralStringHeredoc, "\n"}, {LiteralStringHeredoc, "abc"},
        {LiteralStringHeredoc, "\n"}, {LiteralStringHeredoc, kTq},
        {LiteralStringOther, "mod"}, {Text, " "}, {Name, "x"}}},
      {"Elixir", "~W'''\n#{a}\n'''",
       {{LiteralStringOther, "~W"}, {LiteralStringHeredoc, "'''"}, {LiteralStringHeredoc, "\n"},
        {LiteralStringHeredoc, "#{a}"}, {LiteralStringHeredoc, "\n"},
        {LiteralStringHeredoc, "'''"}}},
      // A heredoc ends only at a line that starts with its quotes.
      {"Elixir", std::string(kTq) + "abc" + kTq + "\n" + kTq + "\nx",
       {{LiteralStringHeredoc, kTq}, {LiteralStringHeredoc, "abc" + std::string(kTq)},
        {LiteralStringHeredoc, "\n"}, {LiteralStringHeredoc, kTq}, {Text, "\n"},
        {Name, "x"}}},
      {"Elixir", "'''  \nab\n  '''",
       {{LiteralStringHeredoc, "'''  "}, {LiteralStringHeredoc, "\n"},
        {LiteralStringHeredoc, "ab"}, {LiteralStringHeredoc, "\n"},
        {LiteralStringHeredoc, "  '''"}}},
      {"Elixir", "'''x'",
       {{LiteralStringSingle, "'"}, {LiteralStringSingle, "'"}, {LiteralStringSingle, "'"},
        {LiteralStringSingle, "x"}, {LiteralStringSingle, "'"}}},
  };
  testing::ExpectCases(cases);
}

TEST(ElmTest, Lookups) {
  EXPECT_EQ(Get("elm"), e::Elm);
  EXPECT_EQ(Registry().Match("Main.elm"), e::Elm);
  EXPECT_EQ(Registry().MatchMimeType("text/x-elm"), e::Elm);
  testing::ExpectRuleCounts(e::Elm, {{"root", 15},
                                     {"comment", 4},
                                     {"doublequote", 4},
                                     {"imports", 1},
                                     {"numbers", 2},
                                     {"shader", 3}});
}

TEST(ElmTest, Tokens) {
  const Case cases[] = {
      {"Elm", "", {}},
      {"Elm", "module Main exposing (..)",
       {{KeywordNamespace, "module "}, {NameClass, "Main"}, {Text, " "},
        {NameVariable, "exposing"}, {Text, " "}, {NameFunction, "(..)"}}},
      {"Elm", "import Html.Attributes as A",
       {{KeywordNamespace, "import "}, {NameClass, "Html.Attributes"}, {Text, " "},
        {KeywordReserved, "as"}, {Text, " "}, {KeywordType, "A"}}},
      {"Elm", " import X",
       {{Text, " "}, {KeywordReserved, "import"}, {Text, " "}, {KeywordType, "X"}}},
      {"Elm", "x + 3.14 |> (+) 1 x1",
       {{NameVariable, "x"}, {Text, " "}, {NameFunction, "+"}, {Text, " "},
        {LiteralNumberFloat, "3."}, {LiteralNumberInteger, "14"}, {Text, " "},
        {NameFunction, "|>"}, {Text, " "}, {NameFunction, "(+)"}, {Text, " "},
        {LiteralNumberInteger, "1"}, {Text, " "}, {NameVariable, "x"},
        {LiteralNumberInteger, "1"}}},
      {"Elm", "main = 'a' -- c\n# ;",
       {{KeywordReserved, "main "}, {NameFunction, "="}, {Text, " "}, {NameFunction, "'"},
        {NameVariable, "a'"}, {Text, " "}, {CommentSingle, "-- c"}, {Text, "\n"}, {Error, "#"},
        {Text, " "}, {Error, ";"}}},
      {"Elm", "{- a {- b -} } c -} d",
       {{CommentMultiline, "{-"}, {CommentMultiline, " "}, {CommentMultiline, "a"},
        {CommentMultiline, " "}, {CommentMultiline, "{-"}, {CommentMultiline, " "},
        {CommentMultiline, "b"}, {CommentMultiline, " "}, {CommentMultiline, "-}"},
        {CommentMultiline, " "}, {Error, "}"}, {CommentMultiline, " "}, {CommentMultiline, "c"},
        {CommentMultiline, " "}, {CommentMultiline, "-}"}, {Text, " "}, {NameVariable, "d"}}},
      {"Elm", q("a\n\\n\\u00e9"),
       {{LiteralString, kDq}, {LiteralString, "a"}, {LiteralString, "\n"},
        {LiteralStringEscape, "\\n"}, {LiteralStringEscape, "\\u00e9"}, {LiteralString, kDq}}},
      // "|]" closes a shader only at the start of a line.
      {"Elm", "[glsl| x |] y\n|] z",
       {{NameEntity, "[glsl| x |] y"}, {NameEntity, "\n"}, {NameEntity, "|]"}, {Text, " "},
        {NameVariable, "z"}}},
      {"Elm", "[glsl|\na|b",
       {{NameEntity, "[glsl|"}, {NameEntity, "\n"}, {Error, "a"}, {NameEntity, "|"},
        {Error, "b"}}},
  };
  testing::ExpectCases(cases);
}

}  // namespace
}  // namespace tintel::lexers
