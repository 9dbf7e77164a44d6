/*
 * Checks the registration order of units k to m, how lookups settle file patterns that several
 * lexers share, and the tokens of the language lexers in unit m. Each language has a lookup test,
 * which also fixes the number of rules per state, and a token test with short inputs and their
 * complete token lists. The MorrowindScript string rule is also compared with another pattern over
 * generated texts. All tests read the one global registry, which the first lookup fills.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexers/lexers.h"
#include "lexers/m/m.h"
#include "lexers/testing/lexertest.h"

namespace tintel::lexers {
namespace {

using testing::Case;

// Units k, l and m run one after another, each in the order of its files.
TEST(RegistrationTest, UnitsKToMInOrder) {
  // The names are those in each Config, not the variable names: m::MZN appears as "MiniZinc" and
  // m::Makefile as "Base Makefile". A lexer added between these must be entered here at its place.
  const std::vector<std::string> want = {
      "Kotlin",      "Lighttpd configuration file", "LLVM",     "Lua",     "Base Makefile",
      "Mako",        "markdown",                    "Mason",    "Mathematica", "Matlab",
      "MiniZinc",    "Modula-2",                    "MonkeyC",  "MorrowindScript", "Myghty",
      "MySQL"};
  const auto& all = Registry().Lexers();
  // Looks for "Kotlin" to find where the stretch begins, so lexers added in earlier units do not
  // disturb the test.
  std::size_t first = 0;
  while (first < all.size() && all[first]->Config().Name != want.front()) ++first;
  // Without "Kotlin" in the registry, first equals all.size() and this fails. It has to be an
  // ASSERT, since the loop below would otherwise index past the end.
  ASSERT_LE(first + want.size(), all.size());
  for (std::size_t i = 0; i < want.size(); ++i)
    EXPECT_EQ(all[first + i]->Config().Name, want[i]) << i;
}

// Mason's priority of 0.1 puts it after every other candidate of a lookup.
TEST(SharedPatternsTest, MasonYieldsItsSharedPatterns) {
  // Matlab and MonkeyC win the patterns they share with Mason, for file names as well as for the
  // bare extensions passed to Get.
  EXPECT_EQ(Registry().Match("plot.m"), m::Matlab);
  EXPECT_EQ(Registry().Match("app.mc"), m::MonkeyC);
  EXPECT_EQ(Get("m"), m::Matlab);
  EXPECT_EQ(Get("mc"), m::MonkeyC);
  // Despite its low priority Mason is still found where no other lexer takes precedence.
  EXPECT_EQ(Registry().Match("page.mhtml"), m::Mason);
  // A fence named by an extension alone finds the lexer of that file name.
  const std::string md = "markdown";
  // The opening fence gives three tokens: the backticks, the language word and the line break.
  std::vector<Token> want = {{LiteralString, "```"}, {LiteralString, "m"}, {LiteralString, "\n"}};
  // The expected inner tokens come from running Matlab by itself, so this checks that Markdown
  // hands the block over, not how Matlab splits it.
  for (const Token& t : testing::Lex("Matlab", "x = 1\n")) want.push_back(t);
  want.push_back({LiteralString, "```"});
  EXPECT_EQ(testing::Lex(md, "```m\nx = 1\n```"), want);
}

TEST(SharedPatternsTest, SqlFilesFindMySQL) {
  EXPECT_EQ(Registry().Match("schema.sql"), m::MySQL);
  // Get also accepts a whole file name and then gives the same lexer as Match.
  EXPECT_EQ(Get("schema.sql"), m::MySQL);
  // The name "sql" itself is the SQL lexer's alias, which a lookup by name finds first.
  EXPECT_EQ(Get("sql")->Config().Name, "SQL");
}

TEST(MathematicaTest, Lookups) {
  // The name streamed after the check tells which entry of the loop failed.
  for (const char* name : {"Mathematica", "mathematica", "mma", "nb"})
    EXPECT_EQ(Get(name), m::Mathematica) << name;
  for (const char* name : {"a.nb", "a.cdf", "a.nbp", "a.ma"})
    EXPECT_EQ(Registry().Match(name), m::Mathematica) << name;
  EXPECT_EQ(Registry().MatchMimeType("application/vnd.wolfram.cdf"), m::Mathematica);
  testing::ExpectRuleCounts(m::Mathematica, {{"root", 12}});
}

// Blanks are TextWhitespace in this lexer, not Text as in most others tested here.
TEST(MathematicaTest, Tokens) {
  const std::string mma = "Mathematica";
  // Comments do not nest: the first "*)" ends the comment although two were opened, and an
  // unclosed "(*" falls apart into a bracket and an operator. A backslash does not protect a
  // quote, so the string "a\" is complete and the later lone quote is an Error. Because the sign
  // joins the number, "x-1" has no Operator token at all. The point in "=." matches nothing, while
  // in "=.5" it starts a float.
  const Case cases[] = {
      {mma, "(* a\n (* b *) c", {{Comment, "(* a\n (* b *)"}, {TextWhitespace, " "}, {Name, "c"}}},
      {mma, "(* a", {{Punctuation, "("}, {Operator, "*"}, {TextWhitespace, " "}, {Name, "a"}}},
      {mma, "Global` x_ _ a__b #2 #",
       {{NameNamespace, "Global`"}, {TextWhitespace, " "}, {NameVariable, "x_"},
        {TextWhitespace, " "}, {NameVariable, "_"}, {TextWhitespace, " "},
        {NameVariable, "a__b"}, {TextWhitespace, " "}, {NameVariable, "#2"},
        {TextWhitespace, " "}, {NameVariable, "#"}}},
      // A minus sign directly before digits belongs to the number.
      {mma, "x-1 1.5 1. .5",
       {{Name, "x"}, {LiteralNumberInteger, "-1"}, {TextWhitespace, " "},
        {LiteralNumberFloat, "1.5"}, {TextWhitespace, " "}, {LiteralNumberFloat, "1."},
        {TextWhitespace, " "}, {LiteralNumberFloat, ".5"}}},
      // A shorter operator listed first wins over the longer one.
      {mma, "<=", {{Operator, "<"}, {Operator, "="}}},
      {mma, "===", {{Operator, "="}, {Operator, "="}, {Operator, "="}}},
      {mma, "@@@", {{Operator, "@"}, {Operator, "@"}, {Operator, "@"}}},
      {mma, "!=== /. -> ||", {{Operator, "!==="}, {TextWhitespace, " "}, {Operator, "/."},
                              {TextWhitespace, " "}, {Operator, "->"}, {TextWhitespace, " "},
                              {Operator, "||"}}},
      {mma, "=. =.5", {{Operator, "="}, {Error, "."}, {TextWhitespace, " "}, {Operator, "="},
                       {LiteralNumberFloat, ".5"}}},
      {mma, "; ;;", {{Punctuation, ";"}, {TextWhitespace, " "}, {Operator, ";;"}}},
      {mma, "\"a\\\" \"b", {{LiteralString, "\"a\\\""}, {TextWhitespace, " "}, {Error, "\""},
                            {Name, "b"}}},
      {mma, "$\\:\n", {{Error, "$"}, {Error, "\\"}, {Error, ":"}, {TextWhitespace, "\n"}}},
  };
  testing::ExpectCases(cases);
}

TEST(MatlabTest, Lookups) {
  EXPECT_EQ(Get("Matlab"), m::Matlab);
  EXPECT_EQ(Get("matlab"), m::Matlab);
  EXPECT_EQ(Registry().MatchMimeType("text/matlab"), m::Matlab);
  // "blockcomment" and "deffunc" are the states behind the %{ and function cases of the next test.
  testing::ExpectRuleCounts(m::Matlab,
                            {{"root", 19}, {"string", 1}, {"blockcomment", 3}, {"deffunc", 2}});
}

TEST(MatlabTest, Tokens) {
  const std::string ml = "Matlab";
  // A block comment opens only if the line ends right after "%{", and each of its lines is a
  // token. The full function header is matched in groups, and a group that matched nothing still
  // gives an empty token: "[a, b] " already holds the blank, so the white space after it is "". A
  // header without arguments takes the other path and has no empty tokens. No boundary is needed
  // after "function", so "functionx(a)" defines x. A doubled quote is not an escape; 'it''s' is
  // two strings side by side.
  const Case cases[] = {
      {ml, "%{\na\n  %} x",
       {{CommentMultiline, "%{\n"}, {CommentMultiline, "a\n"}, {CommentMultiline, "  %}"},
        {Text, " "}, {Name, "x"}}},
      // Other text after the brace: a line comment.
      {ml, "x %{ y\n", {{Name, "x"}, {Text, " "}, {Comment, "%{ y"}, {Text, "\n"}}},
      {ml, "a ... c\n", {{Name, "a"}, {Text, " "}, {Comment, "... c"}, {Text, "\n"}}},
      {ml, "!ls -l\n", {{LiteralStringOther, "!ls -l"}, {Text, "\n"}}},
      // Keywords before built-ins; both need a word boundary.
      {ml, "end sin sinx endx",
       {{Keyword, "end"}, {Text, " "}, {NameBuiltin, "sin"}, {Text, " "}, {Name, "sinx"},
        {Text, " "}, {Name, "endx"}}},
      {ml, "function [a, b] = f(x)\n",
       {{Keyword, "function"}, {TextWhitespace, " "}, {Text, "[a, b] "}, {TextWhitespace, ""},
        {Punctuation, "="}, {TextWhitespace, " "}, {NameFunction, "f"}, {Punctuation, "("},
        {Text, "x"}, {Punctuation, ")"}, {TextWhitespace, "\n"}}},
      {ml, "function f\n", {{Keyword, "function"}, {Text, " "}, {NameFunction, "f"}, {Text, "\n"}}},
      {ml, "functionx(a)",
       {{Keyword, "function"}, {TextWhitespace, ""}, {Text, ""}, {TextWhitespace, ""},
        {Punctuation, ""}, {TextWhitespace, ""}, {NameFunction, "x"}, {Punctuation, "("},
        {Text, "a"}, {Punctuation, ")"}, {TextWhitespace, ""}}},
      // A quote after a name or a closing bracket is an operator.
      {ml, "x' a(1)''", {{Name, "x"}, {Operator, "'"}, {Text, " "}, {Name, "a"},
                         {Punctuation, "("}, {LiteralNumberInteger, "1"}, {Punctuation, ")"},
                         {Operator, "''"}}},
      {ml, "'it''s'", {{LiteralString, "'"}, {LiteralString, "it'"}, {LiteralString, "'"},
                       {LiteralString, "s'"}}},
      // Never closed: Error tokens to the line break, then back in root.
      {ml, "'ab\nx", {{LiteralString, "'"}, {Error, "a"}, {Error, "b"}, {Text, "\n"},
                      {Name, "x"}}},
      {ml, "a<=b == c ~= d",
       {{Name, "a"}, {Operator, "<"}, {Punctuation, "="}, {Name, "b"}, {Text, " "},
        {Operator, "=="}, {Text, " "}, {Name, "c"}, {Text, " "}, {Operator, "~="}, {Text, " "},
        {Name, "d"}}},
      {ml, ".5 1.5 1e5 2", {{Punctuation, "."}, {LiteralNumberInteger, "5"}, {Text, " "},
                            {LiteralNumberFloat, "1.5"}, {Text, " "},
                            {LiteralNumberFloat, "1e5"}, {Text, " "},
                            {LiteralNumberInteger, "2"}}},
      {ml, "  x", {{Text, " "}, {Text, " "}, {Name, "x"}}},
  };
  testing::ExpectCases(cases);
}

TEST(MiniZincTest, Lookups) {
  // The lexer answers to its full name and to the short form, each in two spellings.
  for (const char* name : {"MiniZinc", "minizinc", "MZN", "mzn"})
    EXPECT_EQ(Get(name), m::MZN) << name;
  for (const char* name : {"a.mzn", "a.dzn", "a.fzn"})
    EXPECT_EQ(Registry().Match(name), m::MZN) << name;
  EXPECT_EQ(Registry().MatchMimeType("text/minizinc"), m::MZN);
  // All 21 rules sit in root, so no MiniZinc token depends on a state entered earlier.
  testing::ExpectRuleCounts(m::MZN, {{"root", 21}});
}

TEST(MiniZincTest, Tokens) {
  const std::string mzn = "MiniZinc";
  // Type words need a boundary but word operators do not: "intx" stays whole, while "notx" becomes
  // "not" and "x". A name is a function only when the bracket touches it, so "f (x)" yields a
  // NameOther. The number rule leaves the points of "1..5" to the range operator. An annotation is
  // one token from "::" to its closing bracket; "::1" has no name after the colons and gives two
  // punctuation marks.
  const Case cases[] = {
      {mzn, "% c\nx", {{CommentSingle, "% c\n"}, {NameOther, "x"}}},
      {mzn, "% c", {{Error, "%"}, {Text, " "}, {NameOther, "c"}}},
      {mzn, "/* a\n b */", {{CommentMultiline, "/* a\n b */"}}},
      {mzn, "\"a\\\"b\nc\"", {{LiteralString, "\"a\\\"b\nc\""}}},
      {mzn, "int: x;", {{KeywordType, "int"}, {Punctuation, ":"}, {Text, " "}, {NameOther, "x"},
                        {Punctuation, ";"}}},
      {mzn, "intx notx modulo",
       {{NameOther, "intx"}, {Text, " "}, {Operator, "not"}, {NameOther, "x"}, {Text, " "},
        {Operator, "mod"}, {NameOther, "ulo"}}},
      {mzn, "f(x) f (x) sum(x)",
       {{NameFunction, "f"}, {Punctuation, "("}, {NameOther, "x"}, {Punctuation, ")"},
        {Text, " "}, {NameOther, "f"}, {Text, " "}, {Punctuation, "("}, {NameOther, "x"},
        {Punctuation, ")"}, {Text, " "}, {NameBuiltin, "sum"}, {Punctuation, "("},
        {NameOther, "x"}, {Punctuation, ")"}}},
      {mzn, "<-> -> <- \\/ /\\",
       {{Operator, "<->"}, {Text, " "}, {Operator, "->"}, {Text, " "}, {Operator, "<-"},
        {Text, " "}, {Operator, "\\/"}, {Text, " "}, {Operator, "/\\"}}},
      {mzn, "<= == ++", {{Operator, "<"}, {Operator, "="}, {Text, " "}, {Operator, "=="},
                         {Text, " "}, {Operator, "+"}, {Operator, "+"}}},
      // A range; a sign is an operator of its own.
      {mzn, "1..5 -1 1.5e3",
       {{LiteralNumber, "1"}, {Operator, ".."}, {LiteralNumber, "5"}, {Text, " "},
        {Operator, "-"}, {LiteralNumber, "1"}, {Text, " "}, {LiteralNumber, "1.5e3"}}},
      {mzn, "x :: foo(1) ::1",
       {{NameOther, "x"}, {Text, " "}, {NameDecorator, ":: foo(1)"}, {Text, " "},
        {Punctuation, ":"}, {Punctuation, ":"}, {LiteralNumber, "1"}}},
      {mzn, "true in x", {{KeywordConstant, "true"}, {Text, " "}, {Operator, "in"}, {Text, " "},
                          {NameOther, "x"}}},
  };
  testing::ExpectCases(cases);
}

// Both ".def" and ".mod" files belong to this lexer.
TEST(Modula2Test, Lookups) {
  EXPECT_EQ(Get("Modula-2"), m::Modula2);
  EXPECT_EQ(Get("m2"), m::Modula2);
  EXPECT_EQ(Registry().Match("a.def"), m::Modula2);
  EXPECT_EQ(Registry().Match("a.mod"), m::Modula2);
  EXPECT_EQ(Registry().MatchMimeType("text/x-modula2"), m::Modula2);
  // The lexer is split into many small states, so a rule moved from one to another changes two
  // numbers here even if the tokens stay the same.
  testing::ExpectRuleCounts(
      m::Modula2,
      {{"whitespace", 2}, {"dialecttags", 8}, {"identifiers", 1},
       {"prefixed_number_literals", 2}, {"plain_number_literals", 3},
       {"suffixed_number_literals", 3}, {"string_literals", 2}, {"digraph_operators", 10},
       {"unigraph_operators", 9}, {"digraph_punctuation", 7}, {"unigraph_punctuation", 3},
       {"comments", 3}, {"pragmas", 2}, {"root", 13}});
}

TEST(Modula2Test, Tokens) {
  const std::string m2 = "Modula-2";
  // A vector rather than an array, because the dialect tags are added by a loop before the written
  // cases.
  std::vector<Case> cases;
  // Each tag is both the input and the text of its only token: a known dialect tag must come out
  // whole as CommentSpecial. An unknown one, "(*!foo*)" below, is an ordinary comment.
  for (const char* tag : {"(*!m2pim*)", "(*!m2iso*)", "(*!m2r10*)", "(*!objm2*)",
                          "(*!m2iso+aglet*)", "(*!m2pim+gm2*)", "(*!m2iso+p1*)", "(*!m2iso+xds*)"})
    cases.push_back({m2, tag, {{CommentSpecial, tag}}});
  // "//" starts a comment only at the beginning of a line; after a blank it is two operators. Hex
  // with the H suffix has to start with a digit and use capitals, so "0FFH" is a number, "FFH" a
  // Name, and "0ff" the integer 0 followed by a Name. "17CH" is read as octal "17C" and then "H".
  // Reserved words such as BEGIN are expected as plain Names. An apostrophe may separate digits,
  // as in 1'000.5.
  const Case more[] = {
      {m2, "(*!foo*)", {{CommentMultiline, "(*!foo*)"}}},
      {m2, "(* a\n b *) *)", {{CommentMultiline, "(* a\n b *)"}, {Text, " "}, {Operator, "*"},
                              {Punctuation, ")"}}},
      // "(**)" does not close itself: it runs to the next "*)", if any.
      {m2, "(**) x *)", {{CommentMultiline, "(**) x *)"}}},
      {m2, "(**)", {{Punctuation, "("}, {Operator, "*"}, {Operator, "*"}, {Punctuation, ")"}}},
      {m2, "(*$X+*) <*A*>", {{CommentPreproc, "(*$X+*)"}, {Text, " "}, {CommentPreproc, "<*A*>"}}},
      {m2, "//c\n", {{CommentSingle, "//c\n"}}},
      {m2, " //c\n", {{Text, " "}, {Operator, "/"}, {Operator, "/"}, {Name, "c"}, {Text, "\n"}}},
      {m2, "1'000.5 1'0.5E+3",
       {{LiteralNumberFloat, "1'000.5"}, {Text, " "}, {LiteralNumberFloat, "1'0.5E+3"}}},
      {m2, "17CH 0FFH FFH 0ff",
       {{LiteralNumberOct, "17C"}, {Name, "H"}, {Text, " "}, {LiteralNumberHex, "0FFH"},
        {Text, " "}, {Name, "FFH"}, {Text, " "}, {LiteralNumberInteger, "0"}, {Name, "ff"}}},
      {m2, "0x1F 0b101 17B", {{LiteralNumberHex, "0x1F"}, {Text, " "}, {LiteralNumberBin, "0b101"},
                              {Text, " "}, {LiteralNumberOct, "17B"}}},
      {m2, "BEGIN", {{Name, "BEGIN"}}},
      {m2, "'a\\'b' \"x\ny\"", {{LiteralString, "'a\\'b'"}, {Text, " "},
                                {LiteralString, "\"x\ny\""}}},
      {m2, ".. := -> <> <=", {{Punctuation, ".."}, {Text, " "}, {Operator, ":="}, {Text, " "},
                              {Punctuation, "->"}, {Text, " "}, {Operator, "<>"}, {Text, " "},
                              {Operator, "<="}}},
      {m2, "%", {{Error, "%"}}},
  };
  // Joins both sets so that a single ExpectCases call covers them.
  cases.insert(cases.end(), std::begin(more), std::end(more));
  testing::ExpectCases(cases);
}

TEST(MonkeyCTest, Lookups) {
  EXPECT_EQ(Get("MonkeyC"), m::MonkeyC);
  EXPECT_EQ(Get("monkeyc"), m::MonkeyC);
  EXPECT_EQ(Registry().MatchMimeType("text/x-monkeyc"), m::MonkeyC);
  // Four of the five states are entered from declarations: import, class, function and module each
  // colour the name after their word.
  testing::ExpectRuleCounts(
      m::MonkeyC, {{"root", 26}, {"import", 2}, {"class", 2}, {"function", 3}, {"module", 2}});
}

TEST(MonkeyCTest, Tokens) {
  const std::string mc = "MonkeyC";
  // A class without "extends" still gives four empty tokens, one for each group of the missing
  // part. "initialize" is recognised without a boundary, so "initializeX" splits into the magic
  // name and "X". With no name after it, "function" is a plain Keyword instead of a declaration. A
  // backslash before the line break carries a // comment on to the next line, whereas "//" with no
  // line break is two operators. An unclosed block comment runs to the end of the text. The suffix
  // d makes a float, l an integer.
  const Case cases[] = {
      {mc, "using Toybox.System as Sys;",
       {{KeywordNamespace, "using"}, {Text, " "}, {NameNamespace, "Toybox.System"}, {Text, " "},
        {KeywordNamespace, "as"}, {Text, " "}, {NameNamespace, "Sys"}, {Punctuation, ";"}}},
      {mc, "class A extends B.C {",
       {{KeywordDeclaration, "class"}, {Text, " "}, {NameClass, "A"}, {Text, " "},
        {KeywordDeclaration, "extends"}, {Text, " "}, {NameClass, "B.C"}, {Text, " "},
        {Punctuation, "{"}}},
      {mc, "class A {",
       {{KeywordDeclaration, "class"}, {Text, " "}, {NameClass, "A"}, {Text, ""},
        {KeywordDeclaration, ""}, {Text, ""}, {NameClass, ""}, {Text, " "}, {Punctuation, "{"}}},
      {mc, "function initialize() {",
       {{KeywordDeclaration, "function"}, {Text, " "}, {NameFunctionMagic, "initialize"},
        {Punctuation, "("}, {Punctuation, ")"}, {Text, " "}, {Punctuation, "{"}}},
      {mc, "function initializeX(",
       {{KeywordDeclaration, "function"}, {Text, " "}, {NameFunctionMagic, "initialize"},
        {NameFunction, "X"}, {Punctuation, "("}}},
      {mc, "function(", {{Keyword, "function"}, {Punctuation, "("}}},
      {mc, "module M {", {{KeywordDeclaration, "module"}, {Text, " "}, {NameNamespace, "M"},
                          {Text, " "}, {Punctuation, "{"}}},
      {mc, "// c\\\nd\nx", {{CommentSingle, "// c\\\nd\n"}, {Name, "x"}}},
      {mc, "//", {{Operator, "/"}, {Operator, "/"}}},
      {mc, "/* a\nb", {{CommentMultiline, "/* a\nb"}}},
      {mc, ":sym.x : x", {{LiteralStringSymbol, ":sym.x"}, {Text, " "}, {Punctuation, ":"},
                          {Text, " "}, {Name, "x"}}},
      {mc, "1.5 2d 3l 0xFFl -1",
       {{LiteralNumberFloat, "1.5"}, {Text, " "}, {LiteralNumberFloat, "2d"}, {Text, " "},
        {LiteralNumberInteger, "3l"}, {Text, " "}, {LiteralNumberHex, "0xFFl"}, {Text, " "},
        {Operator, "-"}, {LiteralNumberInteger, "1"}}},
      {mc, "me self Math Mathx",
       {{NameBuiltinPseudo, "me"}, {Text, " "}, {NameBuiltinPseudo, "self"}, {Text, " "},
        {NameBuiltin, "Math"}, {Text, " "}, {Name, "Mathx"}}},
      // One-character operators come first.
      {mc, "+= <= andx", {{Operator, "+"}, {Operator, "="}, {Text, " "}, {Operator, "<="},
                          {Text, " "}, {OperatorWord, "and"}, {Name, "x"}}},
      {mc, "var x = NaN;", {{KeywordDeclaration, "var"}, {Text, " "}, {Name, "x"}, {Text, " "},
                            {Operator, "="}, {Text, " "}, {KeywordConstant, "NaN"},
                            {Punctuation, ";"}}},
      {mc, "#@", {{Error, "#"}, {Error, "@"}}},
  };
  testing::ExpectCases(cases);
}

TEST(MorrowindScriptTest, Lookups) {
  EXPECT_EQ(Get("MorrowindScript"), m::MorrowindScript);
  EXPECT_EQ(Get("morrowind"), m::MorrowindScript);
  EXPECT_EQ(Get("mwscript"), m::MorrowindScript);
  // Counts the shared word and operator states separately from root, so a change in one of them
  // alters its own number.
  testing::ExpectRuleCounts(m::MorrowindScript, {{"root", 12},
                                                 {"keywords", 4},
                                                 {"builtins", 2},
                                                 {"types", 1},
                                                 {"punct", 1},
                                                 {"operators", 2}});
}

TEST(MorrowindScriptTest, Tokens) {
  const std::string mw = "MorrowindScript";
  // Keywords and built-ins ignore case, as "IF" and "SET" show. "x->y" is a single Operator, but
  // "ab->c " goes to Text together with the blank after it. "endfoo bar" is Text up to the line
  // break, while "end" alone is a Keyword. The number rule does not accept "1." on its own, so
  // "1..2" is two integers around two operators, and "==" also comes out as two tokens although
  // "<=" and "!=" are whole.
  const Case cases[] = {
      {mw, "IF x", {{Keyword, "IF"}, {Text, " "}, {Name, "x"}}},
      // A word in no list takes the white space after it; at the very end it is a Name.
      {mw, "foo bar", {{Text, "foo "}, {Name, "bar"}}},
      {mw, "x->y ab->c ", {{Operator, "x->y"}, {Text, " "}, {Text, "ab->c "}}},
      {mw, "1.5 1..2", {{LiteralNumberFloat, "1.5"}, {Text, " "}, {LiteralNumberInteger, "1"},
                        {Operator, "."}, {Operator, "."}, {LiteralNumberInteger, "2"}}},
      {mw, "== <= !=", {{Operator, "="}, {Operator, "="}, {Text, " "}, {Operator, "<="},
                        {Text, " "}, {Operator, "!="}}},
      {mw, "; c\n", {{Comment, "; c"}, {Text, "\n"}}},
      {mw, "\"a\\\"b\" x", {{LiteralString, "\"a\\\"b\""}, {Text, " "}, {Name, "x"}}},
      // No string across lines.
      {mw, "\"ab\nc\"", {{Text, "\"ab\n"}, {Name, "c"}, {Error, "\""}}},
      {mw, "endfoo bar\nend", {{Text, "endfoo bar"}, {Text, "\n"}, {Keyword, "end"}}},
      {mw, "short getpos SET", {{KeywordType, "short"}, {Text, " "}, {NameBuiltin, "getpos"},
                                {Text, " "}, {NameBuiltin, "SET"}}},
      // Effect names need no word boundary.
      {mw, "sEffectJumpX", {{NameBuiltin, "sEffectJump"}, {Name, "X"}}},
      {mw, "(x)", {{Punctuation, "("}, {Name, "x"}, {Punctuation, ")"}}},
      {mw, "x&&", {{Name, "x"}, {Error, "&"}, {Error, "&"}}},
  };
  testing::ExpectCases(cases);
}

// The string rule as first written, with a back-reference to its quote and
// a look-ahead for the backslash.
TEST(MorrowindScriptTest, StringRuleMatchesAsWritten) {
  // One piece for each kind of character the pattern tells apart: both quotes, the backslash, a
  // plain letter, and the line break that a dot does not match. At length six, five pieces already
  // make 5^6 = 15,625 strings, so a longer alphabet or limit slows the test quickly.
  constexpr std::string_view alphabet[] = {"\"", "'", "\\", "x", "\n"};
  std::vector<std::string> texts = testing::AllTexts(alphabet, 6);
  // Long mixes of quotes and backslashes, which the short generated texts cannot contain. Forty
  // repeats of runs of two to four characters give 80 to 160 characters.
  for (std::string_view run : {"\"\\", "'\\", "\"x'", "\\\"\\'"}) {
    std::string repeated;
    for (int i = 0; i < 40; ++i) repeated += run;
    texts.push_back(repeated);
  }
  // The 2 selects the rule by its place in root, so it must follow when rules are moved there. In
  // the pattern, the look-ahead captures an optional backslash and \2 consumes it, so a backslash
  // always takes the next character with it. On the three characters "\" there is no match: the
  // second quote is used up by the backslash and nothing is left to close the string.
  testing::ExpectSameMatches("MorrowindScript", "root", 2, R"((["'])(?:(?=(\\?))\2.)*?\1)", texts);
}

TEST(MySQLTest, Lookups) {
  EXPECT_EQ(Get("MySQL"), m::MySQL);
  EXPECT_EQ(Get("mysql"), m::MySQL);
  EXPECT_EQ(Registry().MatchMimeType("text/x-mysql"), m::MySQL);
  // The quote and comment states are counted apart from root, because each has its own rules for
  // closing.
  testing::ExpectRuleCounts(
      m::MySQL, {{"root", 16}, {"multiline-comments", 4}, {"string", 3}, {"double-string", 3}});
}

TEST(MySQLTest, Tokens) {
  const std::string sql = "MySQL";
  const Case cases[] = {
      {sql, "SELECT * FROM t WHERE a = 'x';",
       {{Keyword, "SELECT"}, {Text, " "}, {Operator, "*"}, {Text, " "}, {Keyword, "FROM"},
        {Text, " "}, {Name, "t"}, {Text, " "}, {Keyword, "WHERE"}, {Text, " "}, {Name, "a"},
        {Text, " "}, {Operator, "="}, {Text, " "}, {LiteralStringAffix, ""},
        {LiteralStringSingle, "'"}, {LiteralStringSingle, "x"}, {LiteralStringSingle, "'"},
        {Punctuation, ";"}}},
      {sql, "# c\nx", {{CommentSingle, "# c\n"}, {Name, "x"}}},
      {sql, "-- c\n", {{CommentSingle, "-- c\n"}}},
      // The white space after "--" may be the line break itself.
      {sql, "--\nSELECT\nx", {{CommentSingle, "--\nSELECT\n"}, {Name, "x"}}},
      {sql, "--x", {{Operator, "-"}, {Operator, "-"}, {Name, "x"}}},
      {sql, "/* a /* b */ c */ x",
       {{CommentMultiline, "/*"}, {CommentMultiline, " a "}, {CommentMultiline, "/*"},
        {CommentMultiline, " b "}, {CommentMultiline, "*/"}, {CommentMultiline, " c "},
        {CommentMultiline, "*/"}, {Text, " "}, {Name, "x"}}},
      {sql, "/* a", {{CommentMultiline, "/*"}, {CommentMultiline, " a"}}},
      {sql, "'it''s\n'",
       {{LiteralStringAffix, ""}, {LiteralStringSingle, "'"}, {LiteralStringSingle, "it"},
        {LiteralStringSingle, "''"}, {LiteralStringSingle, "s\n"}, {LiteralStringSingle, "'"}}},
      // A backslash escapes nothing.
      {sql, "'a\\'b",
       {{LiteralStringAffix, ""}, {LiteralStringSingle, "'"}, {LiteralStringSingle, "a\\"},
        {LiteralStringSingle, "'"}, {Name, "b"}}},
      {sql, "_utf8'x' \"a\"\"b\"",
       {{LiteralStringAffix, "_utf8"}, {LiteralStringSingle, "'"}, {LiteralStringSingle, "x"},
        {LiteralStringSingle, "'"}, {Text, " "}, {LiteralStringAffix, ""},
        {LiteralStringDouble, "\""}, {LiteralStringDouble, "a"}, {LiteralStringDouble, "\"\""},
        {LiteralStringDouble, "b"}, {LiteralStringDouble, "\""}}},
      {sql, "INT(11) Integer",
       {{KeywordType, "INT"}, {Text, ""}, {Punctuation, "("}, {LiteralNumberInteger, "11"},
        {Punctuation, ")"}, {Text, " "}, {KeywordType, "Integer"}, {Text, ""},
        {Punctuation, ""}}},
      {sql, "double precision",
       {{KeywordType, "double"}, {Text, " "}, {Punctuation, ""}, {Keyword, "precision"}}},
      {sql, "1.5 .5e+3 1.5e-3",
       {{LiteralNumberInteger, "1"}, {Punctuation, "."}, {LiteralNumberInteger, "5"}, {Text, " "},
        {LiteralNumberFloat, ".5e+3"}, {Text, " "}, {LiteralNumberInteger, "1"},
        {LiteralNumberFloat, ".5e-3"}}},
      // One run of full stops and underscores inside a variable.
      {sql, "@a.b_c @ <=", {{NameVariable, "@a.b"}, {Name, "_c"}, {Text, " "}, {NameVariable, "@"},
                            {Text, " "}, {Operator, "<"}, {Operator, "="}}},
      {sql, "trueish NULL", {{NameConstant, "true"}, {Name, "ish"}, {Text, " "},
                             {NameConstant, "NULL"}}},
      {sql, "count(*) now ()",
       {{NameFunction, "count"}, {Text, ""}, {Punctuation, "("}, {Operator, "*"},
        {Punctuation, ")"}, {Text, " "}, {NameFunction, "now"}, {Text, " "}, {Punctuation, "("},
        {Punctuation, ")"}}},
      {sql, "ENGINE=x", {{KeywordPseudo, "ENGINE"}, {Operator, "="}, {Name, "x"}}},
      {sql, "$\\", {{Error, "$"}, {Error, "\\"}}},
  };
  testing::ExpectCases(cases);
}

}  // namespace
}  // namespace tintel::lexers
