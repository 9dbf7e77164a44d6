/*
 * Checks the lexers of unit l through the public registry: how each is found, how many rules its
 * states hold, and which tokens it gives for short texts. A case names the lexer, the input and
 * the full list of expected tokens, so a change in rule order shows up as a different split.
 * Several cases record odd results, Error tokens included, as the expected behaviour.
 */
#include <gtest/gtest.h>

#include <string>

#include "lexers/l/l.h"
#include "lexers/lexers.h"
#include "lexers/testing/lexertest.h"

namespace tintel::lexers {
namespace {

using testing::Case;

TEST(LighttpdTest, Lookups) {
  // The first Get runs Init, and l::Lighttpd is null before that. The lookups therefore come ahead
  // of the rule count below, which needs the finished lexer when this test runs alone.
  EXPECT_EQ(Get("Lighttpd configuration file"), l::Lighttpd);
  EXPECT_EQ(Get("lighty"), l::Lighttpd);
  EXPECT_EQ(Get("lighttpd"), l::Lighttpd);
  EXPECT_EQ(Registry().MatchMimeType("text/x-lighttpd-conf"), l::Lighttpd);
  // The lexer's Config lists no file names, so a file name must not lead to it.
  EXPECT_NE(Registry().Match("lighttpd.conf"), l::Lighttpd);
  // Ties the test to the table's size: adding or dropping a rule in a state means changing its
  // number here.
  testing::ExpectRuleCounts(l::Lighttpd, {{"root", 10}});
}

TEST(LighttpdTest, Tokens) {
  const std::string lt = "Lighttpd configuration file";
  // The number rule for four dotted parts does not fit "1.2", so the digits come out singly and
  // the full stop goes to the keyword rule, whose character class contains it. In "!~" the tilde
  // is an Error too, because it is known only as the second half of "=~".
  const Case cases[] = {
      {lt, "server.document-root = \"/var/www\"\n",
       {{Keyword, "server.document-root"}, {Text, " "}, {Operator, "="}, {Text, " "},
        {LiteralStringDouble, "\"/var/www\""}, {Text, "\n"}}},
      // Digits end a keyword.
      {lt, "mod_x2 += 80",
       {{Keyword, "mod_x"}, {LiteralNumber, "2"}, {Text, " "}, {Operator, "+="}, {Text, " "},
        {LiteralNumber, "80"}}},
      {lt, "/usr/bin/x y", {{Name, "/usr/bin/x"}, {Text, " "}, {Keyword, "y"}}},
      {lt, "10.0.0.1/24 1.2", {{LiteralNumber, "10.0.0.1/24"}, {Text, " "},
                               {LiteralNumber, "1"}, {Keyword, "."}, {LiteralNumber, "2"}}},
      {lt, "$HTTP[\"host\"] =~ \"a\\\"b\"",
       {{NameBuiltin, "$HTTP"}, {Punctuation, "["}, {LiteralStringDouble, "\"host\""},
        {Punctuation, "]"}, {Text, " "}, {Operator, "=~"}, {Text, " "},
        {LiteralStringDouble, "\"a\\\"b\""}}},
      // No rule for "!": a negated comparison gives an Error token.
      {lt, "!= !~", {{Error, "!"}, {Operator, "="}, {Text, " "}, {Error, "!"}, {Error, "~"}}},
      {lt, "# c\nx", {{CommentSingle, "# c\n"}, {Keyword, "x"}}},
      // A comment needs its line break; none is appended.
      {lt, "# c", {{Error, "#"}, {Text, " "}, {Keyword, "c"}}},
  };
  testing::ExpectCases(cases);
}

TEST(LlvmTest, Lookups) {
  EXPECT_EQ(Get("LLVM"), l::Llvm);
  EXPECT_EQ(Get("llvm"), l::Llvm);
  EXPECT_EQ(Registry().Match("a.ll"), l::Llvm);
  EXPECT_EQ(Registry().MatchMimeType("text/x-llvm"), l::Llvm);
  // An Include counts as one rule: the 14 of root are two Includes and twelve patterns.
  testing::ExpectRuleCounts(l::Llvm, {{"root", 14}, {"whitespace", 2}, {"keyword", 3}});
}

TEST(LlvmTest, Tokens) {
  const std::string ll = "LLVM";
  // In c"abc" the keyword rule takes the c, since a word boundary lies before the quote, and the
  // string rule gets only the rest. The x in "<4 x i32>" is likewise a Keyword, although the
  // punctuation rule lists it as well. Names beginning with a digit, such as %3 and !3, fail the
  // named rules and reach the anonymous ones.
  const Case cases[] = {
      {ll, "define i32 @main() {\n",
       {{Keyword, "define"}, {Text, " "}, {Keyword, "i32"}, {Text, " "},
        {NameVariableGlobal, "@main"}, {Punctuation, "("}, {Punctuation, ")"}, {Text, " "},
        {Punctuation, "{"}, {Text, "\n"}}},
      // Labels come before keywords.
      {ll, "entry:\ndefine :", {{NameLabel, "entry:"}, {Text, "\n"}, {NameLabel, "define :"}}},
      {ll, "\"a b\":", {{NameLabel, "\"a b\":"}}},
      {ll, "<4 x i32>",
       {{Punctuation, "<"}, {LiteralNumber, "4"}, {Text, " "}, {Keyword, "x"}, {Text, " "},
        {Keyword, "i32"}, {Punctuation, ">"}}},
      // Types need no word boundary.
      {ll, "void floaty", {{KeywordType, "void"}, {Text, " "}, {KeywordType, "float"},
                            {Error, "y"}}},
      {ll, "c\"abc\"", {{Keyword, "c"}, {LiteralString, "\"abc\""}}},
      // A bare word that is nothing else: one Error token per character.
      {ll, "foo", {{Error, "f"}, {Error, "o"}, {Error, "o"}}},
      {ll, "%x %3 @3 #3 !dbg !3",
       {{NameVariable, "%x"}, {Text, " "}, {NameVariableAnonymous, "%3"}, {Text, " "},
        {NameVariableGlobal, "@3"}, {Text, " "}, {NameVariableGlobal, "#3"}, {Text, " "},
        {NameVariable, "!dbg"}, {Text, " "}, {NameVariableAnonymous, "!3"}}},
      {ll, "-12.5e3 0x1F", {{LiteralNumber, "-12.5e3"}, {Text, " "}, {LiteralNumber, "0x1F"}}},
      {ll, "; c\nret", {{Comment, "; c\n"}, {Keyword, "ret"}}},
      // A comment needs its line break.
      {ll, "; c", {{Error, ";"}, {Text, " "}, {Keyword, "c"}}},
  };
  testing::ExpectCases(cases);
}

TEST(LuaTest, Lookups) {
  EXPECT_EQ(Get("Lua"), l::Lua);
  EXPECT_EQ(Get("lua"), l::Lua);
  EXPECT_EQ(Registry().Match("init.lua"), l::Lua);
  EXPECT_EQ(Registry().Match("x.wlua"), l::Lua);
  EXPECT_EQ(Registry().MatchMimeType("text/x-lua"), l::Lua);
  EXPECT_EQ(Registry().MatchMimeType("application/x-lua"), l::Lua);
  // Included states are counted under their own names, so the three rules of "ws" appear once here
  // and as a single Include within "base", "funcname", "goto" and "label".
  testing::ExpectRuleCounts(l::Lua, {{"root", 2},
                                     {"ws", 3},
                                     {"base", 19},
                                     {"funcname", 5},
                                     {"goto", 2},
                                     {"label", 3},
                                     {"stringescape", 1},
                                     {"sqs", 2},
                                     {"dqs", 2}});
}

TEST(LuaTest, FunctionNamesAndLabels) {
  const std::string lua = "Lua";
  // In "funcname" a name is a NameClass while a point or colon still follows, and the last one is
  // the NameFunction that pops the state: a.b:c gives a and b as classes, c as function. Outside
  // it, the Name rule accepts at most one point, so a.b.c splits after a.b. The second "::" closes
  // the label that the first one opened.
  const Case cases[] = {
      {lua, "function a.b:c()",
       {{KeywordReserved, "function"}, {Text, " "}, {NameClass, "a"}, {Punctuation, "."},
        {NameClass, "b"}, {Punctuation, ":"}, {NameFunction, "c"}, {Punctuation, "("},
        {Punctuation, ")"}}},
      // Comments and blanks between a prefix and its point change nothing.
      {lua, "function a --[[x]] .b()",
       {{KeywordReserved, "function"}, {Text, " "}, {NameClass, "a"}, {Text, " "},
        {CommentMultiline, "--[[x]]"}, {Text, " "}, {Punctuation, "."}, {NameFunction, "b"},
        {Punctuation, "("}, {Punctuation, ")"}}},
      {lua, "local function f",
       {{KeywordDeclaration, "local"}, {Text, " "}, {KeywordReserved, "function"}, {Text, " "},
        {NameFunction, "f"}}},
      // A "(" where a name is expected ends the function name.
      {lua, "function(x)",
       {{KeywordReserved, "function"}, {Punctuation, "("}, {Name, "x"}, {Punctuation, ")"}}},
      {lua, "a.b.c", {{Name, "a.b"}, {Punctuation, "."}, {Name, "c"}}},
      {lua, "::top:: goto top",
       {{Punctuation, "::"}, {NameLabel, "top"}, {Punctuation, "::"}, {Text, " "},
        {KeywordReserved, "goto"}, {Text, " "}, {NameLabel, "top"}}},
      {lua, "if a and not b then end",
       {{KeywordReserved, "if"}, {Text, " "}, {Name, "a"}, {Text, " "}, {OperatorWord, "and"},
        {Text, " "}, {OperatorWord, "not"}, {Text, " "}, {Name, "b"}, {Text, " "},
        {KeywordReserved, "then"}, {Text, " "}, {KeywordReserved, "end"}}},
      {lua, "x = nil", {{Name, "x"}, {Text, " "}, {Operator, "="}, {Text, " "},
                        {KeywordConstant, "nil"}}},
      // Only the very start holds an interpreter line.
      {lua, "#!/usr/bin/lua\nx", {{CommentPreproc, "#!/usr/bin/lua"}, {Text, "\n"}, {Name, "x"}}},
      {lua, "x\n#!y", {{Name, "x"}, {Text, "\n"}, {Operator, "#"}, {Error, "!"}, {Name, "y"}}},
      {lua, "@", {{Error, "@"}}},
  };
  testing::ExpectCases(cases);
}

TEST(LuaTest, NumbersStringsAndComments) {
  const std::string lua = "Lua";
  // In "a--b" the comment rules run before the operators, so the two minus signs never become an
  // Operator; the lone one in "-c" does. A comment leaves its line break to a Text token. The hex
  // rule asks for no digits after the prefix, hence the bare "0x". Quotes are tokens of their own,
  // and a quoted string may run over a line break.
  const Case cases[] = {
      {lua, "... .. . .5",
       {{Punctuation, "..."}, {Text, " "}, {Operator, ".."}, {Text, " "}, {Punctuation, "."},
        {Text, " "}, {LiteralNumberFloat, ".5"}}},
      {lua, "a--b\n-c", {{Name, "a"}, {CommentSingle, "--b"}, {Text, "\n"}, {Operator, "-"},
                          {Name, "c"}}},
      {lua, "0x1.8p3 0XaP-2 0x",
       {{LiteralNumberHex, "0x1.8p3"}, {Text, " "}, {LiteralNumberHex, "0XaP-2"}, {Text, " "},
        {LiteralNumberHex, "0x"}}},
      {lua, "1. 1e5 1E-5 3",
       {{LiteralNumberFloat, "1."}, {Text, " "}, {LiteralNumberFloat, "1e5"}, {Text, " "},
        {LiteralNumberFloat, "1E-5"}, {Text, " "}, {LiteralNumberInteger, "3"}}},
      // Long brackets close only at their own level.
      {lua, "[==[a]]\n]=]b]==]", {{LiteralString, "[==[a]]\n]=]b]==]"}}},
      {lua, "--[=[a]]\n]=] x", {{CommentMultiline, "--[=[a]]\n]=]"}, {Text, " "}, {Name, "x"}}},
      {lua, "'a\nb'", {{LiteralStringSingle, "'"}, {LiteralStringSingle, "a\nb"},
                        {LiteralStringSingle, "'"}}},
      {lua, "\"\\n\\x41\\u{1F600}\\z  \\065\\\"\"",
       {{LiteralStringDouble, "\""}, {LiteralStringEscape, "\\n"}, {LiteralStringEscape, "\\x41"},
        {LiteralStringEscape, "\\u{1F600}"}, {LiteralStringEscape, "\\z  "},
        {LiteralStringEscape, "\\065"}, {LiteralStringEscape, "\\\""},
        {LiteralStringDouble, "\""}}},
      // A backslash that starts no escape is an Error; the string goes on.
      {lua, "'\\q'", {{LiteralStringSingle, "'"}, {Error, "\\"}, {LiteralStringSingle, "q"},
                      {LiteralStringSingle, "'"}}},
  };
  testing::ExpectCases(cases);
}

}  // namespace
}  // namespace tintel::lexers
