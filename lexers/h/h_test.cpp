/*
 * Pins the h unit from outside: the order of its lexers in the registry, the aliases, file names
 * and MIME types that find some of them, the number of rules per state, and the exact tokens for
 * short inputs. A token case gives a lexer's name, the text and the expected tokens, with an
 * optional state to start in. The tokens record what the rules yield, Error tokens and empty
 * tokens included, so a change to a pattern or to the order of rules can show up here even where
 * the colouring looks the same.
 */
#include <gtest/gtest.h>

#include "lexers/h/h.h"
#include "lexers/lexers.h"
#include "lexers/testing/lexertest.h"

namespace tintel::lexers {
namespace {

using testing::Case;

// Haxe, HTML and HTTP are checked here and nowhere else in these tests. A lexer left out of the
// unit's Init, or initialised out of turn, changes the list of names and fails the comparison.
TEST(UnitHTest, RegistrationOrder) {
  std::vector<std::string> names;
  // Picks the unit's lexers by pointer, not by name, so each exported variable must hold the very
  // object that the registry lists. Names are collected in the order met, which makes the
  // comparison below a check of order as well as presence.
  for (const Lexer* l : Registry().Lexers())
    if (l == h::Handlebars || l == h::Haskell || l == h::Haxe || l == h::HCL ||
        l == h::Hexdump || l == h::HTML || l == h::HTTP || l == h::Hy)
      names.push_back(l->Config().Name);
  EXPECT_EQ(names, std::vector<std::string>({"Handlebars", "Haskell", "Haxe", "HCL", "Hexdump",
                                             "HTML", "HTTP", "Hy"}));
}

TEST(HandlebarsTest, Lookups) {
  EXPECT_EQ(Get("handlebars"), h::Handlebars);
  EXPECT_EQ(Registry().Match("page.handlebars"), h::Handlebars);
  // An Include counts as one rule, however many it brings in: "generic" has 4, its Include of
  // "variable" plus three of its own, not 6. Adding, removing or splitting a rule means updating
  // these figures.
  testing::ExpectRuleCounts(h::Handlebars, {{"root", 4}, {"tag", 11}, {"dynamic-partial", 6},
                                            {"variable", 3}, {"generic", 4}});
}

TEST(HandlebarsTest, Tokens) {
  // A group that matches nothing still yields a token, hence the empty Text after "{{" when no
  // blank follows. Neighbouring tokens of one type are not joined: `user.name` stays `user` and
  // `.name`, since two separate rules match them. In the second case the comment pattern is
  // greedy, so it runs on to the last "}}" and takes `{{{raw}}}` with it. A lone "{" fits no rule
  // in "root" and becomes a one-character Error, after which `b}` is plain Other text again.
  const Case cases[] = {
      {"Handlebars", "<p>{{#if user}}Hi {{user.name}}!{{/if}}</p>",
       {{Other, "<p>"}, {CommentPreproc, "{{"}, {Text, ""}, {Keyword, "#"}, {Keyword, "if"},
        {Text, " "}, {NameVariable, "user"}, {CommentPreproc, "}}"}, {Other, "Hi "},
        {CommentPreproc, "{{"}, {Text, ""}, {NameVariable, "user"}, {NameVariable, ".name"},
        {CommentPreproc, "}}"}, {Other, "!"}, {CommentPreproc, "{{"}, {Text, ""},
        {Keyword, "/"}, {Keyword, "if"}, {CommentPreproc, "}}"}, {Other, "</p>"}}},
      {"Handlebars", "{{! note }}{{{raw}}}", {{Comment, "{{! note }}{{{raw}}}"}}},
      {"Handlebars", "{{{raw}}}",
       {{CommentSpecial, "{{{"}, {Text, ""}, {NameVariable, "raw"}, {CommentSpecial, "}}}"}}},
      {"Handlebars", "{{> (lookup . 'tpl') }}",
       {{CommentPreproc, "{{"}, {Text, ""}, {Keyword, ">"}, {Text, " "}, {Punctuation, "("},
        {Keyword, "lookup"}, {Text, " "}, {NameVariable, "."}, {Text, " "},
        {LiteralStringSingle, "'tpl'"}, {Punctuation, ")"}, {Text, " "},
        {CommentPreproc, "}}"}}},
      {"Handlebars", "{{#> layout x=1 }}",
       {{CommentPreproc, "{{"}, {Text, ""}, {Keyword, "#>"}, {Text, " "},
        {NameVariable, "layout"}, {Text, " "}, {NameAttribute, "x"}, {Operator, "="},
        {LiteralNumber, "1"}, {Text, " "}, {CommentPreproc, "}}"}}},
      // Helper names need no boundary; numbers come one digit at a time.
      {"Handlebars", "{{iffy 12 0x1F}}",
       {{CommentPreproc, "{{"}, {Text, ""}, {Keyword, ""}, {Keyword, "if"},
        {NameVariable, "fy"}, {Text, " "}, {LiteralNumber, "1"}, {LiteralNumber, "2"},
        {Text, " "}, {LiteralNumber, "0"}, {NameVariable, "x1F"}, {CommentPreproc, "}}"}}},
      {"Handlebars", "a {b}", {{Other, "a "}, {Error, "{"}, {Other, "b}"}}},
      // The looked-up run is lexed from "variable" and swallows the closing.
      {"Handlebars", "{{> (lookup x)}}<p>",
       {{CommentPreproc, "{{"}, {Text, ""}, {Keyword, ">"}, {Text, " "}, {Punctuation, "("},
        {Keyword, "lookup"}, {Text, " "}, {NameVariable, "x"}, {Error, ")"}, {Error, "}"},
        {Error, "}"}, {Error, "<"}, {NameVariable, "p"}, {Error, ">"}}},
  };
  testing::ExpectCases(cases);
}

TEST(HaskellTest, Lookups) {
  // The alias, the file name and the MIME type must each lead to the same object, so these compare
  // pointers rather than names.
  EXPECT_EQ(Get("hs"), h::Haskell);
  EXPECT_EQ(Registry().Match("Main.hs"), h::Haskell);
  EXPECT_EQ(Registry().MatchMimeType("text/x-haskell"), h::Haskell);
  testing::ExpectRuleCounts(h::Haskell, {{"root", 28}, {"import", 8}, {"module", 3},
                                         {"funclist", 9}, {"comment", 4}, {"character", 3},
                                         {"string", 3}, {"escape", 7}});
}

TEST(HaskellTest, Tokens) {
  // Position and lookahead decide many of these. A lower-case name is a NameFunction at a line
  // start and a Name elsewhere, so in `y = x` the two differ. `-->` is an operator because the
  // comment rule refuses "--" when a symbol such as ">" follows. `'a'` fits the one-step character
  // rule, while `'\n'` has a backslash and goes through "character" and "escape" piece by piece.
  // The last input is the two-byte character U+0529, which is not in the written-out letter lists,
  // and it comes back as one Error, not one per byte.
  const Case cases[] = {
      {"Haskell", "module Main (main) where\n",
       {{KeywordReserved, "module"}, {Text, " "}, {NameNamespace, "Main"}, {Text, " "},
        {Punctuation, "("}, {NameFunction, "main"}, {Punctuation, ")"}, {Text, " "},
        {KeywordReserved, "where"}, {Text, "\n"}}},
      {"Haskell", "import qualified Data.Map as M",
       {{KeywordReserved, "import"}, {Text, " "}, {Keyword, "qualified"}, {Text, " "},
        {NameNamespace, "Data.Map"}, {Text, " "}, {Keyword, "as"}, {Text, " "}, {Name, "M"}}},
      // Nested lists pop back to root; "x" after it is an ordinary name.
      {"Haskell", "import Foo hiding (a, (+)) x",
       {{KeywordReserved, "import"}, {Text, " "}, {NameNamespace, "Foo"}, {Text, " "},
        {Keyword, "hiding"}, {Text, " "}, {Punctuation, "("}, {NameFunction, "a"},
        {Punctuation, ","}, {Text, " "}, {Punctuation, "("}, {Operator, "+"},
        {Punctuation, ")"}, {Punctuation, ")"}, {Text, " "}, {Name, "x"}}},
      {"Haskell", "main :: IO ()",
       {{NameFunction, "main"}, {Text, " "}, {OperatorWord, "::"}, {Text, " "},
        {KeywordType, "IO"}, {Text, " "}, {NameBuiltin, "()"}}},
      {"Haskell", "{- a {- b -} c -} x",
       {{CommentMultiline, "{-"}, {CommentMultiline, " a "}, {CommentMultiline, "{-"},
        {CommentMultiline, " b "}, {CommentMultiline, "-}"}, {CommentMultiline, " c "},
        {CommentMultiline, "-}"}, {Text, " "}, {Name, "x"}}},
      {"Haskell", "y = x --> z",
       {{NameFunction, "y"}, {Text, " "}, {OperatorWord, "="}, {Text, " "}, {Name, "x"},
        {Text, " "}, {Operator, "-->"}, {Text, " "}, {Name, "z"}}},
      {"Haskell", "y = x -- c",
       {{NameFunction, "y"}, {Text, " "}, {OperatorWord, "="}, {Text, " "}, {Name, "x"},
        {Text, " "}, {CommentSingle, "-- c"}}},
      {"Haskell", "x = 0x1F + 1e10 + 0o17 + 2.5",
       {{NameFunction, "x"}, {Text, " "}, {OperatorWord, "="}, {Text, " "},
        {LiteralNumberHex, "0x1F"}, {Text, " "}, {Operator, "+"}, {Text, " "},
        {LiteralNumberFloat, "1e10"}, {Text, " "}, {Operator, "+"}, {Text, " "},
        {LiteralNumberOct, "0o17"}, {Text, " "}, {Operator, "+"}, {Text, " "},
        {LiteralNumberFloat, "2.5"}}},
      {"Haskell", " 0b101", {{Text, " "}, {LiteralNumberInteger, "0"}, {Name, "b101"}}},
      {"Haskell", "''T", {{KeywordType, "''T"}}},
      {"Haskell", "'Just", {{KeywordType, "'Just"}}},
      {"Haskell", "'[a]", {{KeywordType, "'[a]"}}},
      {"Haskell", "'a'", {{LiteralStringChar, "'a'"}}},
      {"Haskell", "'\\n'",
       {{LiteralStringChar, "'"}, {LiteralStringEscape, "\\"}, {LiteralStringEscape, "n"},
        {LiteralStringChar, "'"}}},
      {"Haskell", "\"a\\^Ab\"",
       {{LiteralString, "\""}, {LiteralString, "a"}, {LiteralStringEscape, "\\"},
        {LiteralStringEscape, "^A"}, {LiteralString, "b"}, {LiteralString, "\""}}},
      // An unknown escape stays in "escape" until one it knows.
      {"Haskell", "\"\\qb\"",
       {{LiteralString, "\""}, {LiteralStringEscape, "\\"}, {Error, "q"},
        {LiteralStringEscape, "b"}, {LiteralString, "\""}}},
      // The letter classes are those of the older Unicode version, written out.
      {"Haskell", "été = Ωmega",
       {{NameFunction, "été"}, {Text, " "}, {OperatorWord, "="}, {Text, " "},
        {KeywordType, "Ωmega"}}},
      {"Haskell", "\xd4\xa9", {{Error, "\xd4\xa9"}}},
  };
  testing::ExpectCases(cases);
}

TEST(HCLTest, Lookups) {
  EXPECT_EQ(Get("hcl"), h::HCL);
  EXPECT_EQ(Registry().Match("main.hcl"), h::HCL);
  EXPECT_EQ(Registry().MatchMimeType("application/x-hcl"), h::HCL);
  testing::ExpectRuleCounts(h::HCL, {{"root", 5}, {"basic", 7}, {"var_builtin", 6},
                                     {"string", 1}, {"punctuation", 1}, {"curly", 2},
                                     {"comment", 4}, {"whitespace", 3}});
}

TEST(HCLTest, Tokens) {
  const Case cases[] = {
      {"HCL", "n = 42\n",
       {{Name, "n"}, {Text, " "}, {Operator, "="}, {Text, " "}, {LiteralNumber, "42"},
        {Text, "\n"}}},
      {"HCL", "\n  count = 2",
       {{Text, "\n"}, {Name, "  count"}, {Text, " "}, {Operator, "="}, {Text, " "},
        {LiteralNumber, "2"}}},
      {"HCL", "tags = ['a'] # c\n",
       {{Name, "tags"}, {Text, " "}, {Operator, "="}, {Text, " "}, {Punctuation, "["},
        {Error, "'"}, {Keyword, "a"}, {Error, "'"}, {Punctuation, "]"},
        {CommentSingle, " # c\n"}}},
      {"HCL", "resource \"a\" \"b\" {",
       {{Keyword, "resource"}, {Text, " "}, {LiteralStringDouble, "\"a\" \"b\""}, {Text, " "},
        {TextPunctuation, "{"}}},
      {"HCL", "x = ${lookup(var.m)}",
       {{Name, "x"}, {Text, " "}, {Operator, "="}, {Text, " "}, {LiteralStringInterpol, "${"},
        {NameBuiltin, "lookup"}, {Punctuation, "("}, {Error, "v"}, {Error, "a"}, {Error, "r"},
        {Punctuation, "."}, {Error, "m"}, {Punctuation, ")"}, {LiteralStringInterpol, "}"}}},
      {"HCL", "/* a /* b */ c */ y = true\n",
       {{CommentMultiline, "/*"}, {CommentMultiline, " "}, {CommentMultiline, "a"},
        {CommentMultiline, " "}, {CommentMultiline, "/*"}, {CommentMultiline, " "},
        {CommentMultiline, "b"}, {CommentMultiline, " "}, {CommentMultiline, "*/"},
        {CommentMultiline, " "}, {CommentMultiline, "c"}, {CommentMultiline, " "},
        {CommentMultiline, "*/"}, {Name, " y"}, {Text, " "}, {Operator, "="}, {Text, " "},
        {KeywordType, "true"}, {Text, "\n"}}},
      {"HCL", "a # end",
       {{Keyword, "a"}, {Text, " "}, {Error, "#"}, {Text, " "}, {Keyword, "end"}}},
  };
  testing::ExpectCases(cases);
}

TEST(HexdumpTest, Lookups) {
  EXPECT_EQ(Get("hexdump"), h::Hexdump);
  testing::ExpectRuleCounts(h::Hexdump, {{"root", 12}, {"offset", 2}, {"offset-mode", 3},
                                         {"piped-strings", 6}, {"bracket-strings", 6},
                                         {"nonpiped-strings", 8}});
}

// Builds the expected tokens for a run of bytes: one LiteralNumberHex each, with a single blank
// between neighbours and none at either end. {"02", "03"} gives three tokens, and an empty list
// gives none. Callers add the wider gaps around a run themselves.
std::vector<Token> hexBytes(std::initializer_list<const char*> bytes) {
  std::vector<Token> out;
  for (const char* b : bytes) {
    // The separator goes in front of each byte but the first, which spares a trailing blank.
    if (!out.empty()) out.push_back({Text, " "});
    out.push_back({LiteralNumberHex, b});
  }
  return out;
}

// The second line has two bytes where the first has sixteen, so it checks that the text column is
// still found after a long gap. The expected list is put together in steps because blanks between
// bytes are one token apiece, while the blanks right before the opening "|" form a single token.
TEST(HexdumpTest, PipedDumpKeepsItsStyle) {
  // The first full line decides the style; a short last line is still a column.
  const std::string text =
      "00000000  48 65 6c 6c 6f 2c 20 77  6f 72 6c 64 21 0a 00 01  |Hello, world!...|\n"
      "00000010  02 03" + std::string(10, ' ') + "|..|";
  std::vector<Token> want = {{NameLabel, "00000000"}, {Text, " "}, {Text, " "}};
  // The parts must share one type for the braced list to be deduced, which is why the plain token
  // lists spell out std::vector<Token>. The eight-byte groups are split by two separate blanks,
  // unlike the two-blank token before the "|".
  for (auto part : {hexBytes({"48", "65", "6c", "6c", "6f", "2c", "20", "77"}),
                    std::vector<Token>{{Text, " "}, {Text, " "}},
                    hexBytes({"6f", "72", "6c", "64", "21", "0a", "00", "01"}),
                    std::vector<Token>{{Text, "  "}, {Punctuation, "|"},
                                       {LiteralString, "Hello, world!..."}, {Punctuation, "|"},
                                       {Text, "\n"}, {NameLabel, "00000010"}, {Text, " "},
                                       {Text, " "}},
                    hexBytes({"02", "03"})})
    want.insert(want.end(), part.begin(), part.end());
  // The ten blanks after "03" are expected as seven single tokens here and one token of three
  // below, which goes with the "|".
  for (int i = 0; i < 7; ++i) want.push_back({Text, " "});
  for (Token t : {Token{Text, "   "}, Token{Punctuation, "|"}, Token{LiteralString, ".."},
                  Token{Punctuation, "|"}})
    want.push_back(t);
  // Compares the whole vector, so a missing, extra or differently split token fails the test.
  EXPECT_EQ(testing::Lex("Hexdump", text), want);
}

TEST(HexdumpTest, Tokens) {
  // Digits written without a gap still come out as one token per byte: `4865` is `48` and `65`. A
  // "*" on its own line is punctuation, and the line after it starts with an offset again. The two
  // ` 42-43` cases give the same text to different starting states: "-" is an Error in
  // "piped-strings" and Punctuation in "nonpiped-strings", so the style chosen earlier in a dump
  // changes how later lines are read.
  const Case cases[] = {
      {"Hexdump", "*\n00000020", {{Punctuation, "*"}, {Text, "\n"}, {NameLabel, "00000020"}}},
      {"Hexdump", "00000000: 4865 6c6c",
       {{NameLabel, "00000000"}, {Punctuation, ":"}, {Text, " "}, {LiteralNumberHex, "48"},
        {LiteralNumberHex, "65"}, {Text, " "}, {LiteralNumberHex, "6c"},
        {LiteralNumberHex, "6c"}}},
      {"Hexdump", "0 gh ab-cd  >He<\n1",
       {{NameLabel, "0"}, {Text, " "}, {LiteralNumberHex, "gh"}, {Text, " "},
        {LiteralNumberHex, "ab"}, {Punctuation, "-"}, {LiteralNumberHex, "cd"}, {Text, "  "},
        {Punctuation, ">"}, {LiteralString, "He"}, {Punctuation, "<"}, {Text, "\n"},
        {NameLabel, "1"}}},
      // Not at a line start, or the digits would be an offset.
      {"Hexdump", " 42-43",
       {{Text, " "}, {LiteralNumberHex, "42"}, {Error, "-"}, {LiteralNumberHex, "43"}},
       "piped-strings"},
      {"Hexdump", " 42-43",
       {{Text, " "}, {LiteralNumberHex, "42"}, {Punctuation, "-"}, {LiteralNumberHex, "43"}},
       "nonpiped-strings"},
      {"Hexdump", "00000000  48 65\n",
       {{NameLabel, "00000000"}, {Text, "  "}, {LiteralString, "48 65"}, {Text, "\n"}}},
  };
  testing::ExpectCases(cases);
}

TEST(HyTest, Lookups) {
  EXPECT_EQ(Get("hylang"), h::Hy);
  EXPECT_EQ(Registry().Match("a.hy"), h::Hy);
  EXPECT_EQ(Registry().MatchMimeType("application/x-hy"), h::Hy);
  testing::ExpectRuleCounts(h::Hy, {{"root", 21}, {"py-keywords", 1}, {"py-builtins", 3}});
}

TEST(HyTest, Tokens) {
  // Some keyword tokens include the blank that follows them, as in `defn `, `setv ` and `is `, so
  // no separate Text token is expected there; `print`, `if` and `lambda` come without it. A name
  // right after "(" is a NameFunction, but the name being defined after `defn ` is a NameVariable.
  // A prefixed or single-quoted doc string at the start of the input has an empty Text token in
  // front.
  const Case cases[] = {
      {"Hy", "(defn greet [name] (print name)) ; c",
       {{Punctuation, "("}, {KeywordDeclaration, "defn "}, {NameVariable, "greet"},
        {Text, " "}, {Punctuation, "["}, {NameVariable, "name"}, {Punctuation, "]"},
        {Text, " "}, {Punctuation, "("}, {Keyword, "print"}, {Text, " "},
        {NameVariable, "name"}, {Punctuation, ")"}, {Punctuation, ")"}, {Text, " "},
        {CommentSingle, "; c"}}},
      {"Hy", "(greet x)",
       {{Punctuation, "("}, {NameFunction, "greet"}, {Text, " "}, {NameVariable, "x"},
        {Punctuation, ")"}}},
      {"Hy", "(if (is x None) (lambda y) ~@z)",
       {{Punctuation, "("}, {Keyword, "if"}, {Text, " "}, {Punctuation, "("},
        {Keyword, "is "}, {NameVariable, "x"}, {Text, " "}, {NameBuiltinPseudo, "None"},
        {Punctuation, ")"}, {Text, " "}, {Punctuation, "("}, {Keyword, "lambda"},
        {Text, " "}, {NameVariable, "y"}, {Punctuation, ")"}, {Text, " "}, {Operator, "~@"},
        {NameVariable, "z"}, {Punctuation, ")"}}},
      {"Hy", "(setv k :key s 'sym z -1.5)",
       {{Punctuation, "("}, {KeywordDeclaration, "setv "}, {NameVariable, "k"}, {Text, " "},
        {LiteralStringSymbol, ":key"}, {Text, " "}, {NameVariable, "s"}, {Text, " "},
        {LiteralStringSymbol, "'sym"}, {Text, " "}, {NameVariable, "z"}, {Text, " "},
        {LiteralNumberFloat, "-1.5"}, {Punctuation, ")"}}},
      {"Hy", "0x1F", {{LiteralNumberInteger, "0"}, {NameVariable, "x1F"}}},
      // Predicate names match literally: "even?" is built in, "evenq " is not.
      {"Hy", "(x even? evenq )",
       {{Punctuation, "("}, {NameFunction, "x"}, {Text, " "}, {NameBuiltin, "even? "},
        {NameVariable, "evenq"}, {Text, " "}, {Punctuation, ")"}}},
      {"Hy", "\"\"\"doc\"\"\"\n",
       {{LiteralString, "\"\""}, {LiteralString, "\"doc\""}, {LiteralString, "\"\""},
        {Text, "\n"}}},
      {"Hy", "r\"\"\"doc\"\"\"\n",
       {{Text, ""}, {LiteralStringDoc, "r\"\"\"doc\"\"\""}, {Text, "\n"}}},
      {"Hy", "'''doc'''\n", {{Text, ""}, {LiteralStringDoc, "'''doc'''"}, {Text, "\n"}}},
  };
  testing::ExpectCases(cases);
}

}  // namespace
}  // namespace tintel::lexers
