/*
 * Checks the unit's four lexers through the shared registry, with a lookup test and a token test
 * for each. The lookup tests compare pointers, so an alias, filename or MIME type must lead to the
 * very object the unit's global names, and they pin the number of rules in each state. The token
 * tests list the complete output for an input, empty tokens included, and the values joined
 * together spell the input again.
 */
#include <gtest/gtest.h>

#include "lexers/i/i.h"
#include "lexers/lexers.h"
#include "lexers/testing/lexertest.h"

namespace tintel::lexers {
namespace {

using testing::Case;

TEST(IdrisTest, Lookups) {
  // "idr" is an alias; Get also tries "filename.idr" as a filename, which ends in ".idr" and leads
  // to the same lexer.
  EXPECT_EQ(Get("idr"), i::Idris);
  EXPECT_EQ(Registry().Match("Main.idr"), i::Idris);
  EXPECT_EQ(Registry().MatchMimeType("text/x-idris"), i::Idris);
  // These counts mirror the table in idris.cpp, so adding or removing a rule there means changing
  // the number of its state here.
  testing::ExpectRuleCounts(i::Idris, {{"root", 19},
                                       {"module", 3},
                                       {"funclist", 9},
                                       {"comment", 4},
                                       {"character", 3},
                                       {"string", 3},
                                       {"escape", 7}});
}

// An Error does not leave the current state: in 'a\q' the unknown "q" keeps "escape" on the stack,
// so the closing quote is read there as an escaped character.
TEST(IdrisTest, Tokens) {
  // The directive rule has no closing word boundary, so "linker" at a line start yields an empty
  // Text, "link" and then "er". "-->" is no comment because the lookahead after "--" refuses ">".
  // "import Foo(x)" lacks the space that "funclist" needs, so its brackets are lexed in "root". In
  // "import foo" no rule of "module" takes a small letter: each becomes an Error, the state stays,
  // and "Bar" on the next line is still read as the module name.
  const Case cases[] = {
      {"Idris", "module Data.List\n",
       {{KeywordReserved, "module"}, {Text, " "}, {NameNamespace, "Data.List"}, {Text, "\n"}}},
      // The outer ")" pops both list levels and "module": the comment after
      // it is lexed in "root".
      {"Idris", "import Foo (bar, _b, Qux, (+), (x)) -- c\n",
       {{KeywordReserved, "import"}, {Text, " "}, {NameNamespace, "Foo"}, {Text, " "},
        {Punctuation, "("}, {NameFunction, "bar"}, {Punctuation, ","}, {Text, " "},
        {NameFunction, "_b"}, {Punctuation, ","}, {Text, " "}, {KeywordType, "Qux"},
        {Punctuation, ","}, {Text, " "}, {Punctuation, "("}, {Operator, "+"},
        {Punctuation, ")"}, {Punctuation, ","}, {Text, " "}, {Punctuation, "("},
        {NameFunction, "x"}, {Punctuation, ")"}, {Punctuation, ")"}, {Text, " "},
        {CommentSingle, "-- c"}, {Text, "\n"}}},
      {"Idris", "import Foo(x)",
       {{KeywordReserved, "import"}, {Text, " "}, {NameNamespace, "Foo"}, {OperatorWord, "("},
        {Text, "x"}, {OperatorWord, ")"}}},
      {"Idris", "import foo\nBar",
       {{KeywordReserved, "import"}, {Text, " "}, {Error, "f"}, {Error, "o"}, {Error, "o"},
        {Text, "\n"}, {NameNamespace, "Bar"}}},
      {"Idris", "linker", {{Text, ""}, {KeywordReserved, "link"}, {Text, "er"}}},
      {"Idris", "a --> b ||| doc",
       {{Text, "a"}, {Text, " "}, {OperatorWord, "-->"}, {Text, " "}, {Text, "b"}, {Text, " "},
        {CommentSingle, "||| doc"}}},
      {"Idris", "f : Nat -> Nat",
       {{Text, ""}, {NameFunction, "f"}, {Text, " "}, {OperatorWord, ":"}, {Text, " "},
        {KeywordType, "Nat"}, {Text, " "}, {OperatorWord, "->"}, {Text, " "},
        {KeywordType, "Nat"}}},
      {"Idris", "x let let' ''T",
       {{Text, "x"}, {Text, " "}, {KeywordReserved, "let"}, {Text, " "}, {Text, "let'"},
        {Text, " "}, {KeywordType, "''T"}}},
      {"Idris", "1e5 1.5 0x1F 3.",
       {{LiteralNumberFloat, "1e5"}, {Text, " "}, {LiteralNumberFloat, "1.5"}, {Text, " "},
        {LiteralNumberHex, "0x1F"}, {Text, " "}, {LiteralNumberInteger, "3"},
        {OperatorWord, "."}}},
      {"Idris", R"(x "a\n\^A\SOH\  \b")",
       {{Text, "x"}, {Text, " "}, {LiteralString, "\""}, {LiteralString, "a"},
        {LiteralStringEscape, "\\"}, {LiteralStringEscape, "n"}, {LiteralStringEscape, "\\"},
        {LiteralStringEscape, "^A"}, {LiteralStringEscape, "\\"},
        {LiteralStringEscape, "SOH"}, {LiteralStringEscape, "\\"},
        {LiteralStringEscape, "  \\"}, {LiteralString, "b"}, {LiteralString, "\""}}},
      // A newline that starts no string gap resets to "root".
      {"Idris", "x \"a\\\nb\"",
       {{Text, "x"}, {Text, " "}, {LiteralString, "\""}, {LiteralString, "a"},
        {LiteralStringEscape, "\\"}, {Text, "\n"}, {Text, "b"}, {LiteralString, "\""}}},
      {"Idris", "x 'a\\q'",
       {{Text, "x"}, {Text, " "}, {LiteralStringChar, "'"}, {LiteralStringChar, "a"},
        {LiteralStringEscape, "\\"}, {Error, "q"}, {LiteralStringEscape, "'"}}},
      {"Idris", "x \"abc", {{Text, "x"}, {Text, " "}, {LiteralString, "\""}, {LiteralString, "abc"}}},
      {"Idris", "x {- a {- b -} c -} d",
       {{Text, "x"}, {Text, " "}, {CommentMultiline, "{-"}, {CommentMultiline, " a "},
        {CommentMultiline, "{-"}, {CommentMultiline, " b "}, {CommentMultiline, "-}"},
        {CommentMultiline, " c "}, {CommentMultiline, "-}"}, {Text, " "}, {Text, "d"}}},
  };
  testing::ExpectCases(cases);
}

TEST(IgorTest, Lookups) {
  EXPECT_EQ(Get("igorpro"), i::Igor);
  EXPECT_EQ(Registry().Match("a.ipf"), i::Igor);
  EXPECT_EQ(Registry().MatchMimeType("text/ipf"), i::Igor);
  testing::ExpectRuleCounts(i::Igor, {{"root", 11}});
}

// Words outside the lists come out letter by letter: "endiff" gives six Text tokens, not "endif"
// and a rest. A directive is not recognised in mid-line, so in "x #if" the "#" is Text and "if" a
// Keyword, but it needs no word end, as "#ifdefx" shows. Strings may span lines and hide "//",
// while a quote that never closes is Text.
TEST(IgorTest, Tokens) {
  const Case cases[] = {
      {"Igor", "ENDIF", {{Keyword, "ENDIF"}}},
      // A word in two lists takes the earlier rule's type.
      {"Igor", "String", {{KeywordType, "String"}}},
      {"Igor", "note", {{NameClass, "note"}}},
      {"Igor", "zeromq_stop", {{NameFunction, "zeromq_stop"}}},
      {"Igor", "Foo", {{Text, "F"}, {Text, "o"}, {Text, "o"}}},
      {"Igor", "endiff", {{Text, "e"}, {Text, "n"}, {Text, "d"}, {Text, "i"}, {Text, "f"},
                          {Text, "f"}}},
      {"Igor", "x // c \"y\"", {{Text, "x"}, {Text, " "}, {CommentSingle, "// c \"y\""}}},
      {"Igor", "\"a\\\"b\n//\"", {{LiteralString, "\"a\\\"b\n//\""}}},
      {"Igor", "\"ab", {{Text, "\""}, {Text, "a"}, {Text, "b"}}},
      {"Igor", "#include \"x\"",
       {{NameDecorator, "#include"}, {Text, " "}, {LiteralString, "\"x\""}}},
      {"Igor", "#ifdefx", {{NameDecorator, "#ifdef"}, {Text, "x"}}},
      {"Igor", "x #if", {{Text, "x"}, {Text, " "}, {Text, "#"}, {Keyword, "if"}}},
      {"Igor", "1 + 2\n3\nx", {{Text, "1 + 2\n3"}, {Text, "\n"}, {Text, "x"}}},
  };
  testing::ExpectCases(cases);
}

TEST(IniTest, Lookups) {
  EXPECT_EQ(Get("dosini"), i::Ini);
  // ".gitconfig" has no wildcard and is found as an exact name, "setup.cfg" through the ending of
  // "*.cfg".
  EXPECT_EQ(Registry().Match(".gitconfig"), i::Ini);
  EXPECT_EQ(Registry().Match("setup.cfg"), i::Ini);
  EXPECT_EQ(Registry().MatchMimeType("text/inf"), i::Ini);
  testing::ExpectRuleCounts(i::Ini, {{"root", 5}});
}

// The key group is lazy, so "a = b = c ; d" splits at the first "=" and the rest, ";" included, is
// the value. Empty groups still give tokens, hence the four empty ones around a lone "=". A header
// must end its line, or the text is an attribute, as in "[sec] x". A continuation line needs a
// space or tab and one more character, so a line holding a single space ends the value "v".
TEST(IniTest, Tokens) {
  const Case cases[] = {
      {"INI", "  [sec]\n", {{Text, "  "}, {Keyword, "[sec]"}, {Text, "\n"}}},
      {"INI", "[sec] x\n", {{NameAttribute, "[sec] x"}, {Text, "\n"}}},
      {"INI", "[a] b=c",
       {{NameAttribute, "[a] b"}, {Text, ""}, {Operator, "="}, {Text, ""},
        {LiteralString, "c"}}},
      {"INI", "a \t= b = c ; d\n",
       {{NameAttribute, "a"}, {Text, " \t"}, {Operator, "="}, {Text, " "},
        {LiteralString, "b = c ; d"}, {Text, "\n"}}},
      {"INI", "=\n",
       {{NameAttribute, ""}, {Text, ""}, {Operator, "="}, {Text, ""}, {LiteralString, ""},
        {Text, "\n"}}},
      {"INI", "k = v\n  w = x\n\tz\n\nq\n",
       {{NameAttribute, "k"}, {Text, " "}, {Operator, "="}, {Text, " "},
        {LiteralString, "v\n  w = x\n\tz"}, {Text, "\n\n"}, {NameAttribute, "q"}, {Text, "\n"}}},
      {"INI", "k = v\n \nq\n",
       {{NameAttribute, "k"}, {Text, " "}, {Operator, "="}, {Text, " "}, {LiteralString, "v"},
        {Text, "\n \n"}, {NameAttribute, "q"}, {Text, "\n"}}},
      {"INI", " ; c\n#d", {{Text, " "}, {CommentSingle, "; c"}, {Text, "\n"}, {CommentSingle, "#d"}}},
      {"INI", "plain line # not a comment",
       {{NameAttribute, "plain line # not a comment"}}},
  };
  testing::ExpectCases(cases);
}

TEST(IoTest, Lookups) {
  // The name is registered in lower case too, so "io" is found as a name before the aliases are
  // tried.
  EXPECT_EQ(Get("io"), i::Io);
  EXPECT_EQ(Registry().Match("a.io"), i::Io);
  EXPECT_EQ(Registry().MatchMimeType("text/x-iosrc"), i::Io);
  testing::ExpectRuleCounts(i::Io, {{"root", 13}, {"nestedcomment", 4}});
}

// A Name starts with an ASCII letter or "_" but goes on with \w, so "aé" is one Name and a lone
// "é" is one Error. "==" and "<=" are not in the operator list and split in two. An unclosed
// string turns its quote into an Error, whereas an unclosed "/+" stays a comment to the end of the
// input. Even "2" is a LiteralNumberFloat.
TEST(IoTest, Tokens) {
  const Case cases[] = {
      {"Io", "// c\n# d\nx", {{CommentSingle, "// c\n"}, {CommentSingle, "# d\n"}, {Name, "x"}}},
      // No newline ends the last line: no comment.
      {"Io", "// c", {{Operator, "/"}, {Operator, "/"}, {Text, " "}, {Name, "c"}}},
      {"Io", "# c", {{Error, "#"}, {Text, " "}, {Name, "c"}}},
      {"Io", "/*a\n*/ /\\\n*b*\\\n/",
       {{CommentMultiline, "/*a\n*/"}, {Text, " "}, {CommentMultiline, "/\\\n*b*\\\n/"}}},
      {"Io", "/+ a /+ b +/ c +/ d",
       {{CommentMultiline, "/+"}, {CommentMultiline, " a "}, {CommentMultiline, "/+"},
        {CommentMultiline, " b "}, {CommentMultiline, "+/"}, {CommentMultiline, " c "},
        {CommentMultiline, "+/"}, {Text, " "}, {Name, "d"}}},
      {"Io", "/+ a +", {{CommentMultiline, "/+"}, {CommentMultiline, " a "},
                        {CommentMultiline, "+"}}},
      {"Io", "\"a\\\"b\n\"", {{LiteralString, "\"a\\\"b\n\""}}},
      {"Io", "\"ab", {{Error, "\""}, {Name, "ab"}}},
      {"Io", "a ::= b := c == d <=",
       {{Name, "a"}, {Text, " "}, {Operator, "::="}, {Text, " "}, {Name, "b"}, {Text, " "},
        {Operator, ":="}, {Text, " "}, {Name, "c"}, {Text, " "}, {Operator, "="},
        {Operator, "="}, {Text, " "}, {Name, "d"}, {Text, " "}, {Operator, "<"},
        {Operator, "="}}},
      {"Io", "clone cloned nil List",
       {{Keyword, "clone"}, {Text, " "}, {Name, "cloned"}, {Text, " "}, {NameConstant, "nil"},
        {Text, " "}, {NameBuiltin, "List"}}},
      {"Io", ".5 1e-3 2",
       {{Operator, "."}, {LiteralNumberFloat, "5"}, {Text, " "}, {LiteralNumberFloat, "1e-3"},
        {Text, " "}, {LiteralNumberFloat, "2"}}},
      {"Io", "aé $ é :", {{Name, "aé"}, {Text, " "}, {Error, "$"}, {Text, " "}, {Error, "é"},
                         {Text, " "}, {Error, ":"}}},
  };
  testing::ExpectCases(cases);
}

}  // namespace
}  // namespace tintel::lexers
