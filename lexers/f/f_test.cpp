/*
 * Checks the five lexers of unit f through the shared registry: their order in it, the names, file
 * names and MIME types that must find them, the number of rules in their states, and the tokens
 * they give for short texts. Lexers get a Lookups test for the first kind of check and a Tokens
 * test driven by a table of cases. Factor has a further test that holds two guarded patterns
 * against plainer spellings, and Forth one for a file pattern it shares. The exported pointers are
 * usable once Registry() has run, so tests that copy them call it first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "lexers/f/f.h"
#include "lexers/lexers.h"
#include "lexers/testing/lexertest.h"

namespace tintel::lexers {
namespace {

using testing::Case;

// Stays a plain pointer so that it can stand as a token's text. To join it to another literal,
// wrap it in std::string first, as the cases do: two character pointers can't be added.
constexpr const char* kDq = "\"";
// Adds the two quotes and escapes nothing, so a case that needs an escaped quote spells out the
// backslash itself. q("ab") has four characters; q("a\\" + std::string(kDq) + "b") has six, the
// middle quote preceded by its backslash.
std::string q(std::string_view s) { return kDq + std::string(s) + kDq; }

// Position in the registry's order.
std::size_t indexOf(const Lexer* l) {
  // Bound once, so that the begin and end used below belong to the same list.
  const auto& all = Registry().Lexers();
  // A pointer that isn't in the list gives the list's size, not an error, so the result is a valid
  // index only for a registered lexer.
  return std::find(all.begin(), all.end(), l) - all.begin();
}

TEST(UnitFTest, RegistrationOrder) {
  Registry();  // builds the catalogue, which sets the exported lexers
  // The array copies the pointers' values, which is why Registry() has to come first: Factor, for
  // one, is null until its initialiser has run.
  const Lexer* order[] = {f::Factor, f::Fish, f::Forth, f::Fortran, f::Fsharp};
  const std::size_t first = indexOf(f::Factor);
  // Demands neighbours, not just rising positions. If Factor sits at 40, Fish must be at 41 and
  // Fsharp at 44, so a lexer registered between two of these fails the test. The streamed i tells
  // which entry was out of place.
  for (std::size_t i = 0; i < std::size(order); ++i) EXPECT_EQ(indexOf(order[i]), first + i) << i;
}

TEST(FactorTest, Lookups) {
  EXPECT_EQ(Get("factor"), f::Factor);
  EXPECT_EQ(Registry().Match("math.factor"), f::Factor);
  EXPECT_EQ(Registry().MatchMimeType("text/x-factor"), f::Factor);
  // A Words list counts as one rule however many words it holds, so the eleven built-in lists add
  // eleven to base's 62. Adding a word leaves these numbers alone; adding or removing a rule means
  // changing them, and maybe the rule positions in GuardedRulesMatchAsWritten too.
  testing::ExpectRuleCounts(f::Factor, {{"root", 2},
                                        {"base", 62},
                                        {"stackeffect", 5},
                                        {"slots", 4},
                                        {"vocabs", 3},
                                        {"classes", 3},
                                        {"words", 3}});
}

// Cases give a lexer name, a text and the expected tokens in order, blanks included. In the first,
// root takes the opening "#!" line; the line break then fits no root pattern, so the lexer moves
// to base. There "#! note" is a Comment because a blank follows "#!", while "#!/x" has none and
// falls through to plain Text.
TEST(FactorTest, Tokens) {
  // Many Factor rules take the blank after a word into the token, hence "dup " and ";\n". At the
  // end of the text that blank is missing: "( a )" ends with ")" as a NameVariable, since the
  // closing rule wants whitespace after it. The nested "( b -- c )" shows that an inner ")" closes
  // one level, leaving "d" inside the outer effect.
  const Case cases[] = {
      {"Factor", "#!/usr/bin/env factor\n#! note\n#!/x\n",
       {{CommentPreproc, "#!/usr/bin/env factor"}, {Text, "\n"}, {Comment, "#! note"},
        {Text, "\n"}, {Text, "#!/x"}, {Text, "\n"}}},
      {"Factor", ": square ( x -- y ) dup * ;\n",
       {{Keyword, ":"}, {Text, " "}, {NameFunction, "square"}, {Text, " "},
        {NameFunction, "( "}, {NameVariable, "x"}, {Text, " "}, {NameFunction, "-- "},
        {NameVariable, "y"}, {Text, " "}, {NameFunction, ") "}, {NameBuiltin, "dup "},
        {NameBuiltin, "* "}, {Keyword, ";\n"}}},
      // A word is known only with the whitespace after it.
      {"Factor", "dup", {{Text, "dup"}}},
      {"Factor", "dup\nt", {{NameBuiltin, "dup\n"}, {Text, "t"}}},
      {"Factor", "t 2bi* (clone) 2bi", {{NameConstant, "t "}, {NameBuiltin, "2bi* "},
                                        {NameBuiltin, "(clone) "}, {Text, "2bi"}}},
      {"Factor", "( a ( b -- c ) -- d )\n",
       {{NameFunction, "( "}, {NameVariable, "a"}, {Text, " "}, {NameFunction, "( "},
        {NameVariable, "b"}, {Text, " "}, {NameFunction, "-- "}, {NameVariable, "c"},
        {Text, " "}, {NameFunction, ") "}, {NameFunction, "-- "}, {NameVariable, "d"},
        {Text, " "}, {NameFunction, ")\n"}}},
      {"Factor", "( a )", {{NameFunction, "( "}, {NameVariable, "a"}, {Text, " "},
                           {NameVariable, ")"}}},
      {"Factor", "TUPLE: point { x fixnum initial: 0 } y ;\n",
       {{Keyword, "TUPLE:"}, {Text, " "}, {NameClass, "point"}, {Text, " "}, {Text, "{ "},
        {NameVariable, "x"}, {Text, " fixnum initial: 0 } "}, {NameVariable, "y"}, {Text, " "},
        {Keyword, ";\n"}}},
      {"Factor", "USING: kernel math ;\nIN: demo\n",
       {{KeywordNamespace, "USING:"}, {Text, " "}, {NameNamespace, "kernel"}, {Text, " "},
        {NameNamespace, "math"}, {Text, " "}, {Keyword, ";\n"}, {KeywordNamespace, "IN:"},
        {Text, " "}, {NameNamespace, "demo"}, {Text, "\n"}}},
      {"Factor", q("a\\" + std::string(kDq) + "b") + " \"\"\" x\ny \"\"\" /* c\nd */ ",
       {{LiteralString, q("a\\" + std::string(kDq) + "b")}, {Text, " "},
        {LiteralString, "\"\"\" x\ny \"\"\""}, {Text, " "}, {Comment, "/* c\nd */ "}}},
      {"Factor", "0x1F 0b101 0o17 1,000 1.5e3 1+1/2 -1-1/2 ",
       {{LiteralNumber, "0x1F "}, {LiteralNumberBin, "0b101 "}, {LiteralNumberOct, "0o17 "},
        {LiteralNumber, "1,000 "}, {LiteralNumber, "1.5e3 "}, {LiteralNumber, "1+1/2 "},
        {LiteralNumber, "-1-1/2 "}}},
      {"Factor", "CHAR: a ! note\n", {{LiteralStringChar, "CHAR: a "}, {Comment, "! note"},
                                      {Text, "\n"}}},
  };
  testing::ExpectCases(cases);
}

// The triple-quoted string and the block comment as first written, without
// the look-ahead for their closing text.
TEST(FactorTest, GuardedRulesMatchAsWritten) {
  // These are the characters the two patterns tell apart, plus "x" for ordinary text. The line
  // break is here because "." doesn't match it and the patterns name it separately.
  constexpr std::string_view alphabet[] = {"\"", " ", "\n", "x", "/", "*"};
  // The shortest text the string pattern can match has eight characters, and the block comment's
  // has seven. The repeated runs added below supply texts of that length and far beyond.
  std::vector<std::string> texts = testing::AllTexts(alphabet, 6);
  // Both openers go before 40 copies of each run, which gives ten long texts. The last run is the
  // important failing one: an opener, 40 blanks and no closing text, so the look-ahead has to turn
  // it down just as the plain pattern does.
  for (std::string_view run : {"\"\"\" ", "/* ", "\"\"\"  x \"\"\" ", "/* x */ ", " "}) {
    std::string repeated;
    for (int i = 0; i < 40; ++i) repeated += run;
    texts.push_back("\"\"\"" + repeated);
    texts.push_back("/*" + repeated);
  }
  // The numbers are positions in base's rule list, counted from zero: 31 is the triple-quoted
  // string and 37 the block comment. A rule inserted above either one shifts it, and the test
  // would then compare the wrong pattern.
  testing::ExpectSameMatches("Factor", "base", 31, R"("""\s+(?:.|\n)*?\s+""")", texts);
  testing::ExpectSameMatches("Factor", "base", 37, R"(/\*\s+(?:.|\n)*?\s\*/\s)", texts);
}

TEST(FishTest, Lookups) {
  EXPECT_EQ(Get("fishshell"), f::Fish);
  EXPECT_EQ(Registry().Match("config.fish"), f::Fish);
  EXPECT_EQ(Registry().Match("x.load"), f::Fish);
  EXPECT_EQ(Registry().MatchMimeType("application/x-fish"), f::Fish);
  testing::ExpectRuleCounts(f::Fish, {{"root", 3},
                                      {"interp", 2},
                                      {"basic", 7},
                                      {"data", 9},
                                      {"string", 3},
                                      {"math", 6}});
}

// Empty Text tokens belong to the expected stream and can't be dropped from a case: "x=1;" has one
// between the name and "=", and "echo -n" has one after the keyword, though "set x 1" has none.
TEST(FishTest, Tokens) {
  // A quoted text without variables stays one token, as with "plain", while "a $name b" splits
  // into five. A comment takes its line break with it, so "# last", which has none, comes out as
  // three Text tokens.
  const Case cases[] = {
      {"Fish", "set x 1 ; echo 2",
       {{Keyword, "set"}, {Text, " "}, {Text, "x"}, {Text, " "}, {LiteralNumber, "1"},
        {Text, " "}, {Punctuation, ";"}, {Text, " "}, {Keyword, "echo"}, {Text, " "},
        {LiteralNumber, "2"}}},
      {"Fish", "x=1;", {{NameVariable, "x"}, {Text, ""}, {Operator, "="}, {Text, "1"},
                        {Punctuation, ";"}}},
      {"Fish", "echo -n", {{Keyword, "echo"}, {Text, ""}, {Text, " "}, {Text, "-n"}}},
      {"Fish", "echo " + q("a $name b") + " " + q("plain"),
       {{Keyword, "echo"}, {Text, ""}, {Text, " "}, {LiteralStringDouble, kDq},
        {LiteralStringDouble, "a "}, {NameVariable, "$name"}, {LiteralStringDouble, " b"},
        {LiteralStringDouble, kDq}, {Text, " "}, {LiteralStringDouble, q("plain")}}},
      {"Fish", "$((1 + 2)) " + q("$((3))"),
       {{Keyword, "$(("}, {LiteralNumber, "1"}, {Text, " "}, {Operator, "+"}, {Text, " "},
        {LiteralNumber, "2"}, {Keyword, "))"}, {Text, " "}, {LiteralStringDouble, kDq},
        {Keyword, "$(("}, {LiteralNumber, "3"}, {Keyword, "))"}, {LiteralStringDouble, kDq}}},
      {"Fish", "cat <<EOF\nhi\nEOF\n",
       {{Text, "cat"}, {Text, " "}, {LiteralString, "<<EOF\nhi\nEOF"}, {Text, "\n"}}},
      {"Fish", "# done\n# last",
       {{Comment, "# done\n"}, {Text, "#"}, {Text, " "}, {Text, "last"}}},
      {"Fish", "(ls) { } ` 'x $",
       {{Operator, "("}, {Text, "ls"}, {Operator, ")"}, {Text, " "}, {Error, "{"}, {Text, " "},
        {Error, "}"}, {Text, " "}, {Error, "`"}, {Text, " "}, {Error, "'"}, {Text, "x"},
        {Text, " "}, {Error, "$"}}},
      {"Fish", q("open $x\n"), {{LiteralStringDouble, kDq}, {LiteralStringDouble, "open "},
                                {NameVariable, "$x"}, {LiteralStringDouble, "\n"},
                                {LiteralStringDouble, kDq}}},
  };
  testing::ExpectCases(cases);
}

TEST(ForthTest, Lookups) {
  EXPECT_EQ(Get("forth"), f::Forth);
  EXPECT_EQ(Registry().Match("words.fth"), f::Forth);
  EXPECT_EQ(Registry().MatchMimeType("application/x-forth"), f::Forth);
  testing::ExpectRuleCounts(f::Forth, {{"root", 13}, {"worddef", 1}, {"stringdef", 1}});
}

// Forth and FSharp both claim "*.fs"; Forth is registered first.
TEST(ForthTest, SharedFilePatternGoesToForth) {
  EXPECT_EQ(Registry().Match("main.fs"), f::Forth);
  // The short name has to agree with the file pattern, so both kinds of lookup are pinned to
  // Forth.
  EXPECT_EQ(Get("fs"), f::Forth);
  // One more letter takes the name out of the shared pattern, and FSharp gets it.
  EXPECT_EQ(Registry().Match("main.fsi"), f::Fsharp);
}

// Listed words need whitespace after them and keep it in the token, as in "dup ". Without it,
// "dup" at the end of the text gives three Error tokens, one per letter, whereas the number "42"
// needs nothing after it.
TEST(ForthTest, Tokens) {
  // A parenthesised comment has to close on its own line; "( a\nb )" is read word by word instead.
  // "3.14" splits into the integer "3" and ".14" as a KeywordType.
  const Case cases[] = {
      {"Forth", ": square dup * ;\n",
       {{KeywordNamespace, ":"}, {Text, " "}, {NameClass, "square"}, {Text, " "},
        {Keyword, "dup "}, {Keyword, "* "}, {Keyword, ";\n"}}},
      {"Forth", ".\" Hello\" cr\n",
       {{LiteralString, ".\""}, {Text, " "}, {LiteralString, "Hello"}, {NameFunction, kDq},
        {Text, " "}, {Keyword, "cr\n"}}},
      // An empty string: the quote is an Error and the string runs to the next quote.
      {"Forth", ".\" \"ab\ncd\" x\n",
       {{LiteralString, ".\""}, {Text, " "}, {Error, kDq}, {LiteralString, "ab\ncd"},
        {NameFunction, kDq}, {Text, " "}, {NameFunction, "x"}, {Text, "\n"}}},
      {"Forth", "( a comment ) \\ c\n( a\nb )\n",
       {{CommentSingle, "( a comment )"}, {Text, " "}, {CommentSingle, "\\ c\n"},
        {NameFunction, "("}, {Text, " "}, {NameFunction, "a"}, {Text, "\n"},
        {NameFunction, "b"}, {Text, " "}, {NameFunction, ")"}, {Text, "\n"}}},
      {"Forth", "$FF $ff -5 3.14 .5 DUP CREATE value x ",
       {{LiteralNumberHex, "$FF"}, {Text, " "}, {LiteralNumberHex, "$ff"}, {Text, " "},
        {LiteralNumberInteger, "-5"}, {Text, " "}, {LiteralNumberInteger, "3"},
        {KeywordType, ".14"}, {Text, " "}, {KeywordType, ".5"}, {Text, " "}, {Keyword, "DUP "},
        {Keyword, "CREATE "}, {KeywordNamespace, "value"}, {Text, " "}, {NameClass, "x"},
        {Text, " "}}},
      {"Forth", "dup", {{Error, "d"}, {Error, "u"}, {Error, "p"}}},
      {"Forth", "42", {{LiteralNumberInteger, "42"}}},
  };
  testing::ExpectCases(cases);
}

TEST(FortranTest, Lookups) {
  EXPECT_EQ(Get("fortran"), f::Fortran);
  EXPECT_EQ(Registry().Match("solver.f90"), f::Fortran);
  EXPECT_EQ(Registry().Match("SOLVER.F03"), f::Fortran);
  EXPECT_EQ(Registry().MatchMimeType("text/x-fortran"), f::Fortran);
  testing::ExpectRuleCounts(f::Fortran, {{"root", 7}, {"core", 8}, {"strings", 2}, {"nums", 3}});
}

// Position and line breaks matter here. "#define" opening a line is a CommentPreproc, but a later
// "#" is an Error, and "! c" without a closing line break gives an Error for the "!".
TEST(FortranTest, Tokens) {
  // A float needs its decimal point: "1.0e5_dp" is one token with its suffix, while "1e5" becomes
  // an Error and the name "e5". The doubled quote in 'it''s' ends one string and starts the next.
  const Case cases[] = {
      {"Fortran", "#define X\na # b\n",
       {{CommentPreproc, "#define X\n"}, {Name, "a"}, {Text, " "}, {Error, "#"}, {Text, " "},
        {Name, "b"}, {Text, "\n"}}},
      {"Fortran", "! note\nx = 1 ! c",
       {{Comment, "! note\n"}, {Name, "x"}, {Text, " "}, {Operator, "="}, {Text, " "},
        {LiteralNumberInteger, "1"}, {Text, " "}, {Error, "!"}, {Text, " "}, {Name, "c"}}},
      // The blanks after a listed word join it when a word follows, line breaks too.
      {"Fortran", "end program\nEND\n",
       {{Keyword, "end "}, {Keyword, "program\n"}, {Keyword, "END"}, {Text, "\n"}}},
      {"Fortran", ".eq. .AND. .true. .TRUE. .5",
       {{OperatorWord, ".eq."}, {Text, " "}, {OperatorWord, ".AND."}, {Text, " "},
        {NameBuiltin, ".true."}, {Text, " "}, {NameBuiltin, ".TRUE."}, {Text, " "},
        {Punctuation, "."}, {LiteralNumberInteger, "5"}}},
      {"Fortran", "1.0e5_dp 42_int64 -1.5 2d0 1e5",
       {{LiteralNumberFloat, "1.0e5_dp"}, {Text, " "}, {LiteralNumberInteger, "42_int64"},
        {Text, " "}, {Operator, "-"}, {LiteralNumberFloat, "1.5"}, {Text, " "},
        {LiteralNumberInteger, "2"}, {Name, "d0"}, {Text, " "}, {Error, "1"}, {Name, "e5"}}},
      {"Fortran", "DOUBLE PRECISION d\nreal(8) :: x ** y <= z",
       {{KeywordType, "DOUBLE PRECISION "}, {Name, "d"}, {Text, "\n"}, {KeywordType, "real"},
        {Punctuation, "("}, {LiteralNumberInteger, "8"}, {Punctuation, ")"}, {Text, " "},
        {KeywordDeclaration, "::"}, {Text, " "}, {Name, "x"}, {Text, " "}, {Operator, "**"},
        {Text, " "}, {Name, "y"}, {Text, " "}, {Operator, "<"}, {Operator, "="}, {Text, " "},
        {Name, "z"}}},
      {"Fortran", "'it''s' " + q("a\\" + std::string(kDq) + "\nb") + " sqrt(x)",
       {{LiteralStringSingle, "'it'"}, {LiteralStringSingle, "'s'"}, {Text, " "},
        {LiteralStringDouble, q("a\\" + std::string(kDq) + "\nb")}, {Text, " "},
        {NameBuiltin, "sqrt"}, {Punctuation, "("}, {Name, "x"}, {Punctuation, ")"}}},
  };
  testing::ExpectCases(cases);
}

// No "*.fs" lookup appears here, because that name belongs to Forth and is checked there.
TEST(FsharpTest, Lookups) {
  EXPECT_EQ(Get("FSharp"), f::Fsharp);
  EXPECT_EQ(Get("fsharp"), f::Fsharp);
  EXPECT_EQ(Registry().MatchMimeType("text/x-fsharp"), f::Fsharp);
  testing::ExpectRuleCounts(f::Fsharp, {{"escape-sequence", 4},
                                        {"root", 31},
                                        {"dotted", 6},
                                        {"comment", 7},
                                        {"string", 4},
                                        {"lstring", 3},
                                        {"tqs", 3}});
}

// Comments nest, so the first "*)" in "(* a (* nested *) b *)" closes the inner one and " b " is
// still a Comment. "(*)" opens none and gives three operators.
TEST(FsharpTest, Tokens) {
  // "1.5e3" is a float, but "1.5" without an exponent comes out as integer, operator, integer.
  // "let!" is a single keyword, whereas "do!" splits before the mark. An unknown escape such as
  // "\\q" marks just its backslash as an Error and the string goes on.
  const Case cases[] = {
      {"FSharp", "let x = 0x1F",
       {{Keyword, "let"}, {Text, " "}, {NameVariable, "x"}, {Text, " "}, {Operator, "="},
        {Text, " "}, {LiteralNumberHex, "0x1F"}}},
      {"FSharp", "0o17 0b101 1.5e3 42L 1.5 -1e5 1+e5",
       {{LiteralNumberOct, "0o17"}, {Text, " "}, {LiteralNumberBin, "0b101"}, {Text, " "},
        {LiteralNumberFloat, "1.5e3"}, {Text, " "}, {LiteralNumberInteger, "42L"}, {Text, " "},
        {LiteralNumberInteger, "1"}, {Operator, "."}, {LiteralNumberInteger, "5"}, {Text, " "},
        {Operator, "-"}, {LiteralNumberFloat, "1e5"}, {Text, " "}, {LiteralNumberInteger, "1"},
        {Operator, "+"}, {Name, "e5"}}},
      {"FSharp", "#if DEBUG\n# x ?name: ~lbl: ?",
       {{CommentPreproc, "#if DEBUG\n"}, {Operator, "#"}, {Text, " "}, {Name, "x"}, {Text, " "},
        {NameVariable, "?name:"}, {Text, " "}, {NameVariable, "~lbl:"}, {Text, " "},
        {Operator, "?"}}},
      {"FSharp", "(* a (* nested *) b *) (*)",
       {{Comment, "(*"}, {Comment, " a "}, {Comment, "(*"}, {Comment, " nested "},
        {Comment, "*)"}, {Comment, " b "}, {Comment, "*)"}, {Text, " "}, {Operator, "("},
        {Operator, "*"}, {Operator, ")"}}},
      // A string inside a comment hides its "*)".
      {"FSharp", "(* " + q("*)") + " *) z",
       {{Comment, "(*"}, {Comment, " "}, {LiteralString, kDq}, {LiteralString, "*)"},
        {LiteralString, kDq}, {Comment, " "}, {Comment, "*)"}, {Text, " "}, {Name, "z"}}},
      {"FSharp", q("a\\nb\\qc") + " System.Console.WriteLine x.Length",
       {{LiteralString, kDq}, {LiteralString, "a"}, {LiteralStringEscape, "\\n"},
        {LiteralString, "b"}, {Error, "\\"}, {LiteralString, "qc"}, {LiteralString, kDq},
        {Text, " "}, {NameNamespace, "System"}, {Punctuation, "."}, {NameNamespace, "Console"},
        {Punctuation, "."}, {Name, "WriteLine"}, {Text, " "}, {Name, "x"}, {Operator, "."},
        {Name, "Length"}}},
      {"FSharp", "``a b`` 'a' '\\n' 'T",
       {{Name, "``a b``"}, {Text, " "}, {LiteralStringChar, "'a'"}, {Text, " "},
        {LiteralStringChar, "'\\n'"}, {Text, " "}, {Keyword, "'"}, {Name, "T"}}},
      {"FSharp", "@" + q("a\\" + std::string(kDq) + kDq) + " \"\"\"x\"y\"\"\" " + q("ab") + "B",
       {{LiteralString, "@\""}, {LiteralString, "a\\"}, {LiteralString, "\"\""},
        {LiteralString, kDq}, {Text, " "}, {LiteralString, "\"\"\""}, {LiteralString, "x"},
        {LiteralString, kDq}, {LiteralString, "y"}, {LiteralString, "\"\"\""}, {Text, " "},
        {LiteralString, kDq}, {LiteralString, "ab"}, {LiteralString, "\"B"}}},
      {"FSharp", "do! x let! y",
       {{Keyword, "do"}, {Operator, "!"}, {Text, " "}, {Name, "x"}, {Text, " "},
        {Keyword, "let!"}, {Text, " "}, {NameVariable, "y"}}},
      {"FSharp", "/// doc\n// last",
       {{LiteralStringDoc, "/// doc\n"}, {Operator, "//"}, {Text, " "}, {Name, "last"}}},
  };
  testing::ExpectCases(cases);
}

}  // namespace
}  // namespace tintel::lexers
