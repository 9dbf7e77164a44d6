/*
 * Tests the five lexers of unit e through the shared catalogue: their place in it, the names, file
 * names and MIME types that find them, the size of their rule tables and the tokens they give for
 * short sources. Lookups compare pointers with the exported e:: variables. These are set when the
 * registry is built, so a call that reaches the catalogue must come before their values are used.
 * Token cases name their lexer by string and go to a shared test helper as a table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "lexers/e/e.h"
#include "lexers/lexers.h"
#include "lexers/testing/lexertest.h"

namespace tintel::lexers {
namespace {

using testing::Case;

// As these are char pointers, a sum with a literal needs a std::string on one side, as in
// std::string(kTq) + "abc".
constexpr const char* kDq = "\"";
constexpr const char* kTq = "\"\"\"";
// Wraps s in double quotes and adds no escapes: q("a\nb") is five characters long, with a real
// line break in the middle.
std::string q(std::string_view s) { return kDq + std::string(s) + kDq; }

// Position in the registry's order.
std::size_t indexOf(const Lexer* l) {
  const auto& all = Registry().Lexers();
  // Compares addresses, not names. A lexer that isn't registered gives all.size(), one past the
  // last valid index.
  return std::find(all.begin(), all.end(), l) - all.begin();
}

// The unit's lexers must sit side by side in the catalogue. One added between two of them has to
// be added to order at the same place, or those after it miss their expected index.
TEST(UnitETest, RegistrationOrder) {
  Registry();  // builds the catalogue, which sets the exported lexers
  const Lexer* order[] = {e::Ebnf, e::Elixir, e::Elm, e::EmacsLisp, e::Erlang};
  // Counting from the unit's first lexer keeps the test independent of how many lexers come before
  // it.
  const std::size_t first = indexOf(e::Ebnf);
  // With first at 40, for example, Elixir must be at 41 and Erlang at 44. EXPECT_EQ lets the loop
  // go on after a mismatch, and << i tells which entry was out of place.
  for (std::size_t i = 0; i < std::size(order); ++i) EXPECT_EQ(indexOf(order[i]), first + i) << i;
}

// Each kind of lookup must give the very object that e::Ebnf points to, not just an equal lexer.
TEST(EbnfTest, Lookups) {
  EXPECT_EQ(Get("EBNF"), e::Ebnf);
  EXPECT_EQ(Registry().Match("grammar.ebnf"), e::Ebnf);
  EXPECT_EQ(Registry().MatchMimeType("text/x-ebnf"), e::Ebnf);
  // Pins the number of rules in each state, so a rule that is dropped or added fails here even
  // when no token case covers it. A change to a state's rules needs a change to its number.
  testing::ExpectRuleCounts(e::Ebnf, {{"root", 4},
                                      {"production", 10},
                                      {"whitespace", 1},
                                      {"comment_start", 1},
                                      {"comment", 3},
                                      {"identifier", 1}});
}

// A case holds the lexer's name, the source and the expected tokens, whose texts joined in order
// spell out the source. A name in this grammar may contain spaces and hyphens, so "digit " keeps
// its trailing space and "b - c " is one Keyword. A tab ends a name: in "b\t- c" the hyphen stands
// alone and becomes an Operator. The ";" in "x ;" comes before any "=" and is an Error; after one
// it is Punctuation.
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
  // Comment text comes out one character at a time, so "open" is four tokens, and a comment that
  // is never closed ends with the text and no Error. After the first "*)" the grammar is read
  // again, which makes "c " a Keyword and the leftover "*" and ")" Errors.
  testing::ExpectCases(cases);
}

TEST(ElixirTest, Lookups) {
  EXPECT_EQ(Get("exs"), e::Elixir);
  EXPECT_EQ(Registry().Match("mix.exs"), e::Elixir);
  EXPECT_EQ(Registry().Match("app.ex"), e::Elixir);
  EXPECT_EQ(Registry().MatchMimeType("text/x-elixir"), e::Elixir);
  // The states from cb to apos come in eight pairs, with five rules for -intp and three for
  // -no-intp, so a pair that drifts from the others stands out.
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

// Zero-length tokens count: an empty Punctuation is expected between the space and Foo.Bar.
// Position decides what a colon means: "do:" gives a symbol and a separate colon, while "a:b"
// gives the name a and the symbol ":b". In "%{a => 1} }" the first "}" closes the map and the
// second, with nothing open, is an Error. "1.5" is a float, but "1e3" splits into the integer 1
// and the name e3.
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
  // In plain code "#" starts a comment; in a double-quoted string it begins an interpolation when
  // "{" follows and is an Error in "a # b". Lower-case ~s interpolates, and upper-case ~S keeps
  // "#{x}" as text. Modifiers join the closing token after a slash, as in "/i", but form their own
  // token after a heredoc, as "mod" does. Text may follow an opening triple double quote on its
  // line, whereas "'''x'" is read as ordinary quotes: open, close, open, x, close.
  testing::ExpectCases(cases);
}

TEST(ElmTest, Lookups) {
  EXPECT_EQ(Get("elm"), e::Elm);
  EXPECT_EQ(Registry().Match("Main.elm"), e::Elm);
  EXPECT_EQ(Registry().MatchMimeType("text/x-elm"), e::Elm);
  // States are counted one by one, so moving a rule from "root" to "comment" breaks two numbers,
  // 15 and 4, although the total stays the same.
  testing::ExpectRuleCounts(e::Elm, {{"root", 15},
                                     {"comment", 4},
                                     {"doublequote", 4},
                                     {"imports", 1},
                                     {"numbers", 2},
                                     {"shader", 3}});
}

// Position on the line matters: "import " at its start is a KeywordNamespace that takes the space
// along and makes the next word a NameClass, but after a leading space "import" is a
// KeywordReserved and X a KeywordType. "x1" is split into the variable x and the integer 1, and
// "3.14" into the float "3." and the integer 14. An operator in parentheses, "(+)", stays one
// NameFunction.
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
  // Block comments nest: the first "-}" closes the inner comment, and "c" is still comment text. A
  // lone "}" in there is an Error. In a string, a line break and each escape get tokens of their
  // own. After "[glsl|" the rest of that line is one token; on the next line "|" is accepted while
  // a and b are Errors.
  testing::ExpectCases(cases);
}

// Three spellings of the name must give the same object. The type checks at the end stand where
// the other lookup tests count rules.
TEST(EmacsLispTest, Lookups) {
  EXPECT_EQ(Get("EmacsLisp"), e::EmacsLisp);
  EXPECT_EQ(Get("emacs-lisp"), e::EmacsLisp);
  EXPECT_EQ(Get("elisp"), e::EmacsLisp);
  EXPECT_EQ(Registry().Match("init.el"), e::EmacsLisp);
  EXPECT_EQ(Registry().MatchMimeType("application/x-elisp"), e::EmacsLisp);
  // The registered lexer is the remapping wrapper, which scores nothing.
  EXPECT_EQ(dynamic_cast<const RegexLexer*>(e::EmacsLisp), nullptr);
  // dynamic_cast gives null when the object isn't of the target type, so null is the passing
  // result.
  EXPECT_EQ(dynamic_cast<const Analyser*>(e::EmacsLisp), nullptr);
}

// The wrapper retypes symbols it finds in its word lists: car becomes a NameFunction, if a
// NameBuiltin and error a NameException. Case matters, so Signal stays a NameVariable. What
// follows a number, nil or t also counts: "42 " is an integer, but "42" at the end of the text or
// before a tab is a NameVariable. In the same way nil is a NameConstant before a space, and t
// before a ")".
TEST(EmacsLispTest, Tokens) {
  const Case cases[] = {
      {"EmacsLisp", "", {}},
      {"EmacsLisp", "(defun foo (x &optional y) x)",
       {{Punctuation, "("}, {NameBuiltin, "defun"}, {Text, " "}, {NameVariable, "foo"},
        {Text, " "}, {Punctuation, "("}, {NameVariable, "x"}, {Text, " "},
        {KeywordPseudo, "&optional"}, {Text, " "}, {NameVariable, "y"}, {Punctuation, ")"},
        {Text, " "}, {NameVariable, "x"}, {Punctuation, ")"}}},
      // "signal" stands in two lists; the later entry wins.
      {"EmacsLisp", "signal Signal car 1+ * if setq error provide ",
       {{NameException, "signal"}, {Text, " "}, {NameVariable, "Signal"}, {Text, " "},
        {NameFunction, "car"}, {Text, " "}, {NameFunction, "1+"}, {Text, " "},
        {NameFunction, "*"}, {Text, " "}, {NameBuiltin, "if"}, {Text, " "},
        {NameBuiltin, "setq"}, {Text, " "}, {NameException, "error"}, {Text, " "},
        {NameBuiltin, "provide"}, {Text, " "}}},
      // Only plain symbols are retyped.
      {"EmacsLisp", ":car 'car *car*",
       {{NameBuiltin, ":car"}, {Text, " "}, {LiteralStringSymbol, "'car"}, {Text, " "},
        {NameVariableGlobal, "*car*"}}},
      {"EmacsLisp", "42 ", {{LiteralNumberInteger, "42"}, {Text, " "}}},
      {"EmacsLisp", "42", {{NameVariable, "42"}}},
      {"EmacsLisp", "t\t42\tnil", {{NameVariable, "t"}, {Text, "\t"}, {NameVariable, "42"},
                                   {Text, "\t"}, {NameVariable, "nil"}}},
      {"EmacsLisp", "nil t)", {{NameConstant, "nil"}, {Text, " "}, {NameConstant, "t"},
                               {Punctuation, ")"}}},
      {"EmacsLisp", "foo,bar ,bar ,@x . *print-length*",
       {{NameVariable, "foo,bar"}, {Text, " "}, {Operator, ","}, {NameVariable, "bar"},
        {Text, " "}, {Operator, ",@"}, {NameVariable, "x"}, {Text, " "}, {Operator, "."},
        {Text, " "}, {NameVariableGlobal, "*print-length*"}}},
      {"EmacsLisp", "#s #'car ::x ?a ?\\( #x1F #b101 #o17 #2r11 #1= #1# 1/2 1.5e3 [",
       {{Error, "#"}, {NameVariable, "s"}, {Text, " "}, {NameFunction, "#'"},
        {NameFunction, "car"}, {Text, " "}, {LiteralStringSymbol, "::x"}, {Text, " "},
        {LiteralStringChar, "?a"}, {Text, " "}, {LiteralStringChar, "?\\("}, {Text, " "},
        {LiteralNumberHex, "#x1F"}, {Text, " "}, {LiteralNumberBin, "#b101"}, {Text, " "},
        {LiteralNumberOct, "#o17"}, {Text, " "}, {LiteralNumber, "#2r11"}, {Text, " "},
        {Operator, "#1="}, {Text, " "}, {Operator, "#1#"}, {Text, " "},
        {LiteralNumber, "1/2"}, {Text, " "}, {LiteralNumberFloat, "1.5e3"}, {Text, " "},
        {Punctuation, "["}}},
      {"EmacsLisp", q("a `foo' ` \\" + std::string(kDq) + " \\\nx"),
       {{LiteralString, kDq}, {LiteralString, "a "}, {LiteralStringSymbol, "`foo'"},
        {LiteralString, " "}, {LiteralString, "`"}, {LiteralString, " "},
        {LiteralString, "\\" + std::string(kDq)}, {LiteralString, " "},
        {LiteralString, "\\\n"}, {LiteralString, "x"}, {LiteralString, kDq}}},
      {"EmacsLisp", kDq + std::string("open\n(x"), {{LiteralString, kDq}, {LiteralString, "open\n(x"}}},
      // A ")" that closes nothing returns to "root", which enters "body" again.
      {"EmacsLisp", ")))", {{Punctuation, ")"}, {Punctuation, ")"}, {Punctuation, ")"}}},
  };
  // A comma before a symbol is an Operator, as is ",@", but inside one it belongs to the symbol,
  // so "foo,bar" stays whole. In a string, `foo' with its quotes is a LiteralStringSymbol, while a
  // backquote without a partner is string text in its own token. An unclosed string runs to the
  // end, so the "(" in "open\n(x" isn't Punctuation.
  testing::ExpectCases(cases);
}

TEST(ErlangTest, Lookups) {
  EXPECT_EQ(Get("erlang"), e::Erlang);
  EXPECT_EQ(Registry().Match("app.erl"), e::Erlang);
  EXPECT_EQ(Registry().Match("rec.hrl"), e::Erlang);
  EXPECT_EQ(Registry().Match("run.escript"), e::Erlang);
  EXPECT_EQ(Registry().MatchMimeType("text/x-erlang"), e::Erlang);
  // The "directive" state has just three rules, so little is accepted right after the "-" in the
  // last token case.
  testing::ExpectRuleCounts(e::Erlang, {{"root", 19}, {"string", 5}, {"directive", 3}});
}

// A "-" at the start of a line opens a directive, whose word is a NameEntity; in "x -5" it is an
// Operator. The word changes what follows: define makes MAX a NameConstant, and record makes r a
// NameLabel. Before "(", f at the start of a line and map after "lists:" are NameFunctions, while
// g in mid-line is a Name. An empty Text token stands between f or map and its "(" when no space
// does.
TEST(ErlangTest, Tokens) {
  const Case cases[] = {
      {"Erlang", "", {}},
      {"Erlang", "-module(foo).\n",
       {{Punctuation, "-"}, {NameEntity, "module"}, {Punctuation, "("}, {Name, "foo"},
        {Punctuation, ")"}, {Punctuation, "."}, {Text, "\n"}}},
      {"Erlang", "-define(MAX, 10).\n-record(r, {a}).\n",
       {{Punctuation, "-"}, {NameEntity, "define"}, {Text, ""}, {Punctuation, "("},
        {NameConstant, "MAX"}, {Punctuation, ","}, {Text, " "}, {LiteralNumberInteger, "10"},
        {Punctuation, ")"}, {Punctuation, "."}, {Text, "\n"}, {Punctuation, "-"},
        {NameEntity, "record"}, {Text, ""}, {Punctuation, "("}, {NameLabel, "r"},
        {Punctuation, ","}, {Text, " "}, {Punctuation, "{"}, {Name, "a"}, {Punctuation, "}"},
        {Punctuation, ")"}, {Punctuation, "."}, {Text, "\n"}}},
      {"Erlang", "f(X) when X > 0 -> ok.\n",
       {{NameFunction, "f"}, {Text, ""}, {Punctuation, "("}, {NameVariable, "X"},
        {Punctuation, ")"}, {Text, " "}, {Keyword, "when"}, {Text, " "}, {NameVariable, "X"},
        {Text, " "}, {Operator, ">"}, {Text, " "}, {LiteralNumberInteger, "0"}, {Text, " "},
        {Operator, "-"}, {Operator, ">"}, {Text, " "}, {Name, "ok"}, {Punctuation, "."},
        {Text, "\n"}}},
      {"Erlang", "lists:map(F, L), erlang:apply(g(",
       {{NameNamespace, "lists"}, {Punctuation, ":"}, {NameFunction, "map"}, {Text, ""},
        {Punctuation, "("}, {NameVariable, "F"}, {Punctuation, ","}, {Text, " "},
        {NameVariable, "L"}, {Punctuation, ")"}, {Punctuation, ","}, {Text, " "},
        {NameNamespace, "erlang"}, {Punctuation, ":"}, {NameBuiltin, "apply"},
        {Punctuation, "("}, {Name, "g"}, {Punctuation, "("}}},
      {"Erlang", "?MAX + 3.14 + 16#FF x -5 _Y",
       {{Operator, "?"}, {NameVariable, "MAX"}, {Text, " "}, {Operator, "+"}, {Text, " "},
        {LiteralNumberInteger, "3"}, {Punctuation, "."}, {LiteralNumberInteger, "14"},
        {Text, " "}, {Operator, "+"}, {Text, " "}, {LiteralNumberInteger, "16#FF"}, {Text, " "},
        {Name, "x"}, {Text, " "}, {Operator, "-"}, {LiteralNumberInteger, "5"}, {Text, " "},
        {Punctuation, "_"}, {NameVariable, "Y"}}},
      {"Erlang", "end endX ending band <- >= /= =:= =/= =< == ++ <<",
       {{Keyword, "end"}, {Text, " "}, {Name, "endX"}, {Text, " "}, {Name, "ending"},
        {Text, " "}, {OperatorWord, "band"}, {Text, " "}, {Operator, "<"}, {Operator, "-"},
        {Text, " "}, {Operator, ">"}, {Operator, "="}, {Text, " "}, {Operator, "/"},
        {Operator, "="}, {Text, " "}, {Operator, "=:="}, {Text, " "}, {Operator, "=/="},
        {Text, " "}, {Operator, "=<"}, {Text, " "}, {Operator, "=="}, {Text, " "},
        {Operator, "++"}, {Text, " "}, {Operator, "<"}, {Operator, "<"}}},
      {"Erlang", "$a $\\n $\\ ", {{LiteralStringChar, "$a"}, {Text, " "},
                                  {LiteralStringChar, "$\\n"}, {Text, " "},
                                  {LiteralStringChar, "$\\ "}}},
      {"Erlang", q("a~p\\n~") + " " + q("\\q"),
       {{LiteralString, kDq}, {LiteralString, "a"}, {LiteralStringInterpol, "~p"},
        {LiteralStringEscape, "\\n"}, {LiteralString, "~"}, {LiteralString, kDq}, {Text, " "},
        {LiteralString, kDq}, {Error, "\\"}, {LiteralString, "q"}, {LiteralString, kDq}}},
      {"Erlang", "#rec.f 'quoted atom' #{a => 1, b := 2}",
       {{NameLabel, "#rec.f"}, {Text, " "}, {Name, "'quoted atom'"}, {Text, " "},
        {Punctuation, "#{"}, {Name, "a"}, {Text, " "}, {Operator, "="}, {Operator, ">"},
        {Text, " "}, {LiteralNumberInteger, "1"}, {Punctuation, ","}, {Text, " "}, {Name, "b"},
        {Text, " "}, {Punctuation, ":"}, {Operator, "="}, {Text, " "},
        {LiteralNumberInteger, "2"}, {Punctuation, "}"}}},
      // A comment needs its line break.
      {"Erlang", "% c\n% d", {{Comment, "% c\n"}, {Error, "%"}, {Text, " "}, {Name, "d"}}},
      {"Erlang", "#!/usr/bin/env escript\nx.\n#!/x\n",
       {{CommentHashbang, "#!/usr/bin/env escript\n"}, {Name, "x"}, {Punctuation, "."},
        {Text, "\n"}, {Error, "#"}, {Operator, "!"}, {Operator, "/"}, {Name, "x"},
        {Text, "\n"}}},
      {"Erlang", "- 1 foo\n-9\n",
       {{Punctuation, "-"}, {Error, " "}, {Error, "1"}, {Error, " "}, {NameEntity, "foo"},
        {Text, "\n"}, {Punctuation, "-"}, {Error, "9"}, {Text, "\n"}}},
  };
  // Some operators come whole, such as "=:=", "=<" and "++", and others one character at a time,
  // such as "<-", ">=" and "<<". Keywords match whole words, so endX and ending are Names. "#!"
  // makes a CommentHashbang at the start of the text; further down its "#" is an Error. In the
  // last case the directive gives Errors until it reaches foo, and the line break after the Error
  // "9" is Text again.
  testing::ExpectCases(cases);
}

}  // namespace
}  // namespace tintel::lexers
