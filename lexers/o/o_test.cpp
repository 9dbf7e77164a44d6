/*
 * Tests the lexers of unit o through the shared registry: their place in it, their lookups, the
 * number of rules in their states and the tokens they give for short texts. Lookups are compared
 * by pointer with the unit's globals, so an equal but separate lexer would fail. The token tables
 * name the lexer by string and list token types and texts in order, which also pins down the order
 * of the rules behind them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "lexers/lexers.h"
#include "lexers/o/o.h"
#include "lexers/testing/lexertest.h"

namespace tintel::lexers {
namespace {

using testing::Case;

// The checks form one chain, a < b < c < size, so they prove presence as well as order. A lexer
// that is not in the list gets the list's size as its place: without OCaml the second check cannot
// hold, and without Octave the last one fails.
TEST(UnitOTest, RegisteredInFileOrder) {
  const auto& all = Registry().Lexers();
  // For an unknown pointer find returns end(), so the result is then all.size() and not an error.
  const auto at = [&](const Lexer* l) {
    return std::find(all.begin(), all.end(), l) - all.begin();
  };
  EXPECT_LT(at(o::ObjectiveC), at(o::Ocaml));
  EXPECT_LT(at(o::Ocaml), at(o::Octave));
  // The subtraction in the lambda gives a signed number and size() an unsigned one; the cast keeps
  // the comparison signed.
  EXPECT_LT(at(o::Octave), static_cast<std::ptrdiff_t>(all.size()));
}

// "*.m" and "*.h" belong to lexers registered earlier (Matlab, C): the
// file-name lookup keeps registration order among equal priorities.
TEST(UnitOTest, SharedFilePatternsGoToEarlierLexers) {
  // Objective-C lists "*.h" as well, so this holds only while C is registered ahead of it.
  EXPECT_EQ(Registry().Match("x.h"), Get("C"));
  const Lexer* matlab = Get("Matlab");
  // Without Matlab there is no lexer to compare the "x.m" match with. GTEST_SKIP returns from the
  // test here, after the "x.h" check has already run.
  if (!matlab) GTEST_SKIP() << "Matlab is not registered in this build";
  EXPECT_EQ(Registry().Match("x.m"), matlab);
}

// The full name and two of the aliases must lead to the same object. The file patterns are covered
// by the test above, because earlier lexers may win both of them.
TEST(ObjectiveCTest, Lookups) {
  EXPECT_EQ(Get("Objective-C"), o::ObjectiveC);
  EXPECT_EQ(Get("objc"), o::ObjectiveC);
  EXPECT_EQ(Get("obj-c"), o::ObjectiveC);
  EXPECT_EQ(Registry().MatchMimeType("text/x-objective-c"), o::ObjectiveC);
  // The numbers count rules as written: an Include, a Default and a Words list are one rule each,
  // whatever they stand for. "method" has six patterns, one Include and one Default, which makes
  // 8. "statements" is 38 because 20 Objective-C forms stand in front of 18 from C, and "root" is
  // 5 with the method head put before C's four. A rule added to the shared C states therefore
  // changes these numbers too.
  testing::ExpectRuleCounts(o::ObjectiveC, {{"statements", 38},
                                            {"oc_classname", 6},
                                            {"oc_forward_classname", 2},
                                            {"oc_ivars", 5},
                                            {"root", 5},
                                            {"method", 8},
                                            {"literal_number", 3},
                                            {"literal_number_inner", 3},
                                            {"literal_array", 3},
                                            {"literal_array_inner", 3},
                                            {"literal_dictionary", 2},
                                            {"whitespace", 10},
                                            {"statement", 4},
                                            {"function", 5},
                                            {"string", 5},
                                            {"macro", 7},
                                            {"if0", 4}});
}

// The tokens of a case join up to its input again, so an empty token marks a regex group that
// matched nothing. The empty LiteralStringAffix before 'b' is the place of a missing prefix such
// as L, while "@'a'" is taken whole by a single Objective-C rule. Text that no rule takes comes
// out as Error tokens of one character, as with "abc" after "#if 0".
TEST(ObjectiveCTest, Tokens) {
  // In the "@class" case the keyword enters the name state once and the commas after A and B push
  // it twice more, so it is three deep. C and x pop two levels, and the newline, for which that
  // state has no rule, clears the last; without that reset D would be a NameClass. In the
  // "initWithX:" case only the first selector part belongs to the method head; "y:" and both
  // arguments are read in the "method" state.
  const Case cases[] = {
      // The return type is lexed again from "root"; the missing blank is an empty Text.
      {"Objective-C", "- (void)foo;\nx",
       {{Punctuation, "-"}, {Text, " "}, {Punctuation, "("}, {KeywordType, "void"},
        {Punctuation, ")"}, {Text, ""}, {NameFunction, "foo"}, {Punctuation, ";"}, {Text, "\n"},
        {Name, "x"}}},
      // "@true" with its newline is one token; elsewhere the "@" stands alone.
      {"Objective-C", "@true\n@false x",
       {{NameBuiltin, "@true\n"}, {Punctuation, "@"}, {NameBuiltin, "false"}, {Text, " "},
        {Name, "x"}}},
      // A line comment needs its newline, and goes on after a backslash before it.
      {"Objective-C", "a // c",
       {{Name, "a"}, {Text, " "}, {Operator, "/"}, {Operator, "/"}, {Text, " "}, {Name, "c"}}},
      {"Objective-C", "a // c\n", {{Name, "a"}, {Text, " "}, {CommentSingle, "// c\n"}}},
      {"Objective-C", "// a \\\nb\nc", {{CommentSingle, "// a \\\nb\n"}, {Name, "c"}}},
      // An unclosed block comment runs to the end; an "if0" line without a newline is errors.
      {"Objective-C", "/* abc", {{CommentMultiline, "/* abc"}}},
      {"Objective-C", "#if 0\nabc",
       {{CommentPreproc, "#if 0"}, {Comment, "\n"}, {Error, "a"}, {Error, "b"}, {Error, "c"}}},
      // After "#else" the code is live again and "#endif" is an ordinary directive.
      {"Objective-C", "#if 0\nx\n#else\ny;\n#endif\n",
       {{CommentPreproc, "#if 0"}, {Comment, "\n"}, {Comment, "x\n"}, {CommentPreproc, "#else\n"},
        {Name, "y"}, {Punctuation, ";"}, {Text, "\n"}, {CommentPreproc, "#"},
        {CommentPreproc, "endif"}, {CommentPreproc, "\n"}}},
      // One state per comma; the newline resets what is left.
      {"Objective-C", "@class A, B, C x;\nD",
       {{Keyword, "@class"}, {Text, " "}, {NameClass, "A"}, {Text, ", "}, {NameClass, "B"},
        {Text, ", "}, {NameClass, "C"}, {Text, " "}, {NameClass, "x"}, {Text, ";"}, {Text, "\n"},
        {Name, "D"}}},
      {"Objective-C", "@interface\nFoo : NSObject\n@end\n",
       {{Keyword, "@interface"}, {Text, "\n"}, {NameClass, "Foo"}, {Text, " : "},
        {NameClass, "NSObject"}, {Text, "\n"}, {Keyword, "@end"}, {Text, "\n"}}},
      {"Objective-C", "@interface Foo (Cat) {\n  int x;\n}\n@end\n",
       {{Keyword, "@interface"}, {Text, " "}, {NameClass, "Foo"}, {Text, " "},
        {NameLabel, "(Cat)"}, {Text, " "}, {Punctuation, "{"}, {Text, "\n"}, {Text, "  "},
        {KeywordType, "int"}, {Text, " "}, {Name, "x"}, {Punctuation, ";"}, {Text, "\n"},
        {Punctuation, "}"}, {Text, "\n"}, {Keyword, "@end"}, {Text, "\n"}}},
      // The first "}" closes the dictionary.
      {"Objective-C", "x = @{ @\"a\" : {b}, c };",
       {{Name, "x"}, {Text, " "}, {Operator, "="}, {Text, " "}, {Literal, "@{"}, {Text, " "},
        {LiteralString, "@\""}, {LiteralString, "a"}, {LiteralString, "\""}, {Text, " "},
        {Operator, ":"}, {Text, " "}, {Punctuation, "{"}, {Name, "b"}, {Literal, "}"},
        {Punctuation, ","}, {Text, " "}, {Name, "c"}, {Text, " "}, {Punctuation, "}"},
        {Punctuation, ";"}}},
      {"Objective-C", "@[ @1, [a b] ]",
       {{Literal, "@["}, {Text, " "}, {LiteralNumberInteger, "@1"}, {Punctuation, ","},
        {Text, " "}, {Punctuation, "["}, {Name, "a"}, {Text, " "}, {Name, "b"}, {Punctuation, "]"},
        {Text, " "}, {Literal, "]"}}},
      {"Objective-C", "@(1 + (2))",
       {{Literal, "@("}, {LiteralNumberInteger, "1"}, {Text, " "}, {Operator, "+"}, {Text, " "},
        {Punctuation, "("}, {LiteralNumberInteger, "2"}, {Punctuation, ")"}, {Literal, ")"}}},
      {"Objective-C", "int main(void) {\n  return 0;\n}\n",
       {{KeywordType, "int"}, {Text, " "}, {NameFunction, "main"}, {Punctuation, "("},
        {KeywordType, "void"}, {Punctuation, ")"}, {Text, " "}, {Punctuation, "{"}, {Text, "\n"},
        {Text, "  "}, {Keyword, "return"}, {Text, " "}, {LiteralNumberInteger, "0"},
        {Punctuation, ";"}, {Text, "\n"}, {Punctuation, "}"}, {Text, "\n"}}},
      {"Objective-C", "#include <stdio.h>\n",
       {{CommentPreproc, "#"}, {CommentPreproc, "include"}, {Text, " "},
        {CommentPreprocFile, "<stdio.h>"}, {CommentPreproc, "\n"}}},
      {"Objective-C", "x = @YES; y = YES; Class c; class",
       {{Name, "x"}, {Text, " "}, {Operator, "="}, {Text, " "}, {LiteralNumber, "@YES"},
        {Punctuation, ";"}, {Text, " "}, {Name, "y"}, {Text, " "}, {Operator, "="}, {Text, " "},
        {NameBuiltin, "YES"}, {Punctuation, ";"}, {Text, " "}, {KeywordType, "Class"}, {Text, " "},
        {Name, "c"}, {Punctuation, ";"}, {Text, " "}, {Keyword, "class"}}},
      {"Objective-C", "@\"a\\n\" L\"b\"",
       {{LiteralString, "@\""}, {LiteralString, "a"}, {LiteralStringEscape, "\\n"},
        {LiteralString, "\""}, {Text, " "}, {LiteralStringAffix, "L"}, {LiteralString, "\""},
        {LiteralString, "b"}, {LiteralString, "\""}}},
      {"Objective-C", "@'a' 'b' L'c'",
       {{LiteralStringChar, "@'a'"}, {Text, " "}, {LiteralStringAffix, ""},
        {LiteralStringChar, "'"}, {LiteralStringChar, "b"}, {LiteralStringChar, "'"}, {Text, " "},
        {LiteralStringAffix, "L"}, {LiteralStringChar, "'"}, {LiteralStringChar, "c"},
        {LiteralStringChar, "'"}}},
      {"Objective-C", "$ ` */",
       {{Error, "$"}, {Text, " "}, {Error, "`"}, {Text, " "}, {Error, "*/"}}},
      {"Objective-C", "- (id)initWithX:(int)x y:(float)y {\n}\n",
       {{Punctuation, "-"}, {Text, " "}, {Punctuation, "("}, {KeywordType, "id"},
        {Punctuation, ")"}, {Text, ""}, {NameFunction, "initWithX:"}, {Punctuation, "("},
        {KeywordType, "int"}, {Punctuation, ")"}, {Text, ""}, {NameVariable, "x"}, {Text, " "},
        {NameFunction, "y:"}, {Punctuation, "("}, {KeywordType, "float"}, {Punctuation, ")"},
        {Text, ""}, {NameVariable, "y"}, {Text, " "}, {Punctuation, "{"}, {Text, "\n"},
        {Punctuation, "}"}, {Text, "\n"}}},
  };
  testing::ExpectCases(cases);
}

// "OCaml" is the name in the lexer's Config and "ocaml" its alias. Two of the four file patterns
// are tried, one for plain sources and one for parser grammars.
TEST(OcamlTest, Lookups) {
  EXPECT_EQ(Get("OCaml"), o::Ocaml);
  EXPECT_EQ(Get("ocaml"), o::Ocaml);
  EXPECT_EQ(Registry().Match("main.ml"), o::Ocaml);
  EXPECT_EQ(Registry().Match("parser.mly"), o::Ocaml);
  EXPECT_EQ(Registry().MatchMimeType("text/x-ocaml"), o::Ocaml);
  // "string" shows how includes count: three patterns and one Include make 4, not the 6 rules of
  // the expanded state. "dotted" has five patterns and a Default, so 6.
  testing::ExpectRuleCounts(
      o::Ocaml,
      {{"escape-sequence", 3}, {"root", 20}, {"comment", 4}, {"string", 4}, {"dotted", 6}});
}

// In "List.Map.iter x" the dot ahead makes List a NameNamespace and enters "dotted". Map stays
// there for the same reason, and iter, a lower-case name, leaves it, so the blank and x are read
// in "root" again. "A.B" ends in a NameClass instead, as B is a capital name with no dot behind
// it.
TEST(OcamlTest, Tokens) {
  // In "(* a (* b *) c *) d" the comment depth runs 1, 2, 1, 0, so only d is code. "(*)" opens
  // nothing, because the opening rule refuses a ")" right behind it. In "'a" no closing quote
  // follows, so the quote is a Keyword and a Name comes after it, the form of a type variable. "∀"
  // is a single Error although it takes three bytes in UTF-8, so an error steps over a whole
  // character.
  const Case cases[] = {
      // Rule order: "false" and "true" before names, "_" is an operator, a float
      // needs its exponent.
      {"OCaml", "falsehood trueish",
       {{NameBuiltinPseudo, "false"}, {Name, "hood"}, {Text, " "}, {NameBuiltinPseudo, "true"},
        {Name, "ish"}}},
      {"OCaml", "__x a_b",
       {{Operator, "_"}, {Operator, "_"}, {Name, "x"}, {Text, " "}, {Name, "a_b"}}},
      {"OCaml", "1.5 1.5e3 1x5e3",
       {{LiteralNumberInteger, "1"}, {Operator, "."}, {LiteralNumberInteger, "5"}, {Text, " "},
        {LiteralNumberFloat, "1.5e3"}, {Text, " "}, {LiteralNumberFloat, "1x5e3"}}},
      {"OCaml", "-1", {{Operator, "-"}, {LiteralNumberInteger, "1"}}},
      // "(*)" is three operators; comments nest.
      {"OCaml", "(*) (**) (* a (* b *) c *) d",
       {{Operator, "("}, {Operator, "*"}, {Operator, ")"}, {Text, " "}, {Comment, "(*"},
        {Comment, "*)"}, {Text, " "}, {Comment, "(*"}, {Comment, " a "}, {Comment, "(*"},
        {Comment, " b "}, {Comment, "*)"}, {Comment, " c "}, {Comment, "*)"}, {Text, " "},
        {Name, "d"}}},
      {"OCaml", "List.Map.iter x",
       {{NameNamespace, "List"}, {Punctuation, "."}, {NameNamespace, "Map"}, {Punctuation, "."},
        {Name, "iter"}, {Text, " "}, {Name, "x"}}},
      {"OCaml", "M . x",
       {{NameNamespace, "M"}, {Text, " "}, {Punctuation, "."}, {Text, " "}, {Name, "x"}}},
      {"OCaml", "A.B", {{NameNamespace, "A"}, {Punctuation, "."}, {NameClass, "B"}}},
      {"OCaml", "~lbl: ?opt:",
       {{Operator, "~"}, {Name, "lbl"}, {Operator, ":"}, {Text, " "}, {Operator, "?"},
        {Name, "opt"}, {Operator, ":"}}},
      // A backslash that starts no escape is an error; the string goes on, to the end of the text.
      {"OCaml", "\"a\\qb\"",
       {{LiteralStringDouble, "\""}, {LiteralStringDouble, "a"}, {Error, "\\"},
        {LiteralStringDouble, "qb"}, {LiteralStringDouble, "\""}}},
      {"OCaml", "\"a\n\\065\\x41\\\nb",
       {{LiteralStringDouble, "\""}, {LiteralStringDouble, "a\n"}, {LiteralStringEscape, "\\065"},
        {LiteralStringEscape, "\\x41"}, {LiteralStringDouble, "\\\n"}, {LiteralStringDouble, "b"}}},
      {"OCaml", "'a' '\\n' '\\ ' 'a",
       {{LiteralStringChar, "'a'"}, {Text, " "}, {LiteralStringChar, "'\\n'"}, {Text, " "},
        {LiteralStringChar, "'\\ '"}, {Text, " "}, {Keyword, "'"}, {Name, "a"}}},
      {"OCaml", "let x = 0x1F + 0o17 + 0b101 + 1_000",
       {{Keyword, "let"}, {Text, " "}, {Name, "x"}, {Text, " "}, {Operator, "="}, {Text, " "},
        {LiteralNumberHex, "0x1F"}, {Text, " "}, {Operator, "+"}, {Text, " "},
        {LiteralNumberOct, "0o17"}, {Text, " "}, {Operator, "+"}, {Text, " "},
        {LiteralNumberBin, "0b101"}, {Text, " "}, {Operator, "+"}, {Text, " "},
        {LiteralNumberInteger, "1_000"}}},
      {"OCaml", "|> <- :: ;; ->",
       {{Operator, "|"}, {Operator, ">"}, {Text, " "}, {Operator, "<-"}, {Text, " "},
        {Operator, "::"}, {Text, " "}, {Operator, ";;"}, {Text, " "}, {Operator, "->"}}},
      {"OCaml", "x \\ ∀", {{Name, "x"}, {Text, " "}, {Error, "\\"}, {Text, " "}, {Error, "∀"}}},
  };
  testing::ExpectCases(cases);
}

TEST(OctaveTest, Lookups) {
  EXPECT_EQ(Get("Octave"), o::Octave);
  EXPECT_EQ(Get("octave"), o::Octave);
  EXPECT_EQ(Registry().MatchMimeType("text/octave"), o::Octave);
  // The single rule of "string" has to reach the closing quote, which is why an unclosed string
  // gives errors in the token test below.
  testing::ExpectRuleCounts(o::Octave, {{"root", 20}, {"string", 1}, {"deffunc", 2}});
}

// The type of the blanks tells which rule read a function header: TextWhitespace comes from the
// one-match form with "=" and parentheses, Text from the shorter path, as in "function foo\n". In
// the long form the output list takes the blank before "=" with it, so "[a, b] " is followed by an
// empty TextWhitespace. The match may also begin with the newline and indent before the word,
// which gives the Keyword "\n  function".
TEST(OctaveTest, Tokens) {
  // In the transpose case "''" after b is one Operator, not two. The quote before "str" follows a
  // blank and opens a string, whose second token holds the closing quote as well. In the unclosed
  // case "open" falls into four Errors, and the newline leaves the string state, so "more" is a
  // Name again. The operand "e" is a NameBuiltin because the lexer knows that word as a builtin;
  // the operators around it play no part.
  const Case cases[] = {
      {"Octave", "x = 1 % c\ny",
       {{Name, "x"}, {Text, " "}, {Punctuation, "="}, {Text, " "}, {LiteralNumberInteger, "1"},
        {Text, " "}, {Comment, "% c"}, {Text, "\n"}, {Name, "y"}}},
      // "<" and ">" come before "<=" and ">=", so "=" stands alone.
      {"Octave", "a <= b >= c == d ~= e != f = g",
       {{Name, "a"}, {Text, " "}, {Operator, "<"}, {Punctuation, "="}, {Text, " "}, {Name, "b"},
        {Text, " "}, {Operator, ">"}, {Punctuation, "="}, {Text, " "}, {Name, "c"}, {Text, " "},
        {Operator, "=="}, {Text, " "}, {Name, "d"}, {Text, " "}, {Operator, "~="}, {Text, " "},
        {NameBuiltin, "e"}, {Text, " "}, {Operator, "!="}, {Text, " "}, {Name, "f"}, {Text, " "},
        {Punctuation, "="}, {Text, " "}, {Name, "g"}}},
      {"Octave", ".5 1. 1.5 1e3 2f4 1E-2",
       {{Punctuation, "."}, {LiteralNumberInteger, "5"}, {Text, " "}, {LiteralNumberFloat, "1."},
        {Text, " "}, {LiteralNumberFloat, "1.5"}, {Text, " "}, {LiteralNumberFloat, "1e3"},
        {Text, " "}, {LiteralNumberFloat, "2f4"}, {Text, " "}, {LiteralNumberFloat, "1E-2"}}},
      // After a word, ")" or "]" a quote transposes; elsewhere it opens a string.
      {"Octave", "a' b'' x(1)' [1]' 'str'",
       {{Name, "a"}, {Operator, "'"}, {Text, " "}, {Name, "b"}, {Operator, "''"}, {Text, " "},
        {Name, "x"}, {Punctuation, "("}, {LiteralNumberInteger, "1"}, {Punctuation, ")"},
        {Operator, "'"}, {Text, " "}, {Punctuation, "["}, {LiteralNumberInteger, "1"},
        {Punctuation, "]"}, {Operator, "'"}, {Text, " "}, {LiteralString, "'"},
        {LiteralString, "str'"}}},
      {"Octave", "x = 'two\nlines'",
       {{Name, "x"}, {Text, " "}, {Punctuation, "="}, {Text, " "}, {LiteralString, "'"},
        {LiteralString, "two\nlines'"}}},
      // No closing quote anywhere: the rest of the line is errors.
      {"Octave", "x = 'open\nmore",
       {{Name, "x"}, {Text, " "}, {Punctuation, "="}, {Text, " "}, {LiteralString, "'"},
        {Error, "o"}, {Error, "p"}, {Error, "e"}, {Error, "n"}, {Text, "\n"}, {Name, "more"}}},
      {"Octave", "\"dq\n%s\"", {{LiteralString, "\"dq\n%s\""}}},
      // A header at a line start is read in one match; elsewhere "function" is a keyword.
      {"Octave", "function [a, b] = foo(x, y)\nend",
       {{Keyword, "function"}, {TextWhitespace, " "}, {Text, "[a, b] "}, {TextWhitespace, ""},
        {Punctuation, "="}, {TextWhitespace, " "}, {NameFunction, "foo"}, {Punctuation, "("},
        {Text, "x, y"}, {Punctuation, ")"}, {TextWhitespace, "\n"}, {Keyword, "end"}}},
      {"Octave", "\n  function r = f ( x )  \n",
       {{Keyword, "\n  function"}, {TextWhitespace, " "}, {Text, "r "}, {TextWhitespace, ""},
        {Punctuation, "="}, {TextWhitespace, " "}, {NameFunction, "f "}, {Punctuation, "("},
        {Text, " x "}, {Punctuation, ")"}, {TextWhitespace, "  \n"}}},
      {"Octave", "x function y",
       {{Name, "x"}, {Text, " "}, {Keyword, "function"}, {Text, " "}, {Name, "y"}}},
      {"Octave", "functionality\n",
       {{Keyword, "function"}, {Text, ""}, {NameFunction, "ality"}, {Text, "\n"}}},
      {"Octave", "function foo\n",
       {{Keyword, "function"}, {Text, " "}, {NameFunction, "foo"}, {Text, "\n"}}},
      {"Octave", "pi2 1pi sin(x) NaN SEEK_SET end_try_catch",
       {{Name, "pi2"}, {Text, " "}, {LiteralNumberInteger, "1"}, {NameBuiltin, "pi"}, {Text, " "},
        {NameBuiltin, "sin"}, {Punctuation, "("}, {Name, "x"}, {Punctuation, ")"}, {Text, " "},
        {NameBuiltin, "NaN"}, {Text, " "}, {NameConstant, "SEEK_SET"}, {Text, " "},
        {Keyword, "end_try_catch"}}},
  };
  testing::ExpectCases(cases);
}

}  // namespace
}  // namespace tintel::lexers
