/*
 * Pins down six script lexers: how the registry finds them, how many rules their states hold, and
 * which tokens short texts give. A token test builds a table of lexer name, input and expected
 * tokens, then hands it to ExpectCases; the tables record Error and empty tokens too, so a rule
 * change that moves one shows up here. Where Cheetah hands a piece of text to Python, the expected
 * tokens are not spelled out: Python() lexes the piece at run time and Cat() splices the result
 * between the Cheetah tokens. One Cheetah rule is also compared with an older spelling of its
 * pattern over many generated texts.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lexers/c/c.h"
#include "lexers/lexers.h"
#include "lexers/p/p.h"
#include "lexers/testing/lexertest.h"

namespace tintel::lexers {
namespace {

using testing::Case;

// Tokens joined in order.
std::vector<Token> Cat(std::initializer_list<std::vector<Token>> parts) {
  std::vector<Token> out;
  // The tokens are copied, since the elements of an initializer list are const and cannot be moved
  // from. An empty part adds nothing and leaves no trace in the result.
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// What the embedded Python lexer gives for a text lexed nested.
std::vector<Token> Python(std::string_view text) {
  // The piece sits in the middle of a larger text, so its tokens must spell just the piece. In
  // "Hello $name!" the token after Python("name") is "!", and a line end added after "name" would
  // break the comparison.
  TokeniseOptions nested{.State = "root", .Nested = true};
  return testing::Lex("Python", text, &nested);
}

// The lookups are compared with the lexer objects themselves, so another lexer that took over a
// name or a file pattern would fail here even if it gave the same tokens.
TEST(ScriptLexersTest, Lookups) {
  EXPECT_EQ(Get("cf3"), c::Cfengine3);
  EXPECT_EQ(Registry().Match("promises.cf"), c::Cfengine3);
  EXPECT_EQ(Get("chai"), c::Chaiscript);
  EXPECT_EQ(Registry().MatchMimeType("application/x-chaiscript"), c::Chaiscript);
  EXPECT_EQ(Get("spitfire"), c::Cheetah);
  EXPECT_EQ(Registry().Match("page.tmpl"), c::Cheetah);
  EXPECT_EQ(Get("cmake"), c::Cmake);
  EXPECT_EQ(Registry().Match("rules.cmake"), c::Cmake);
  // "plaintext" claims "*.txt" and is registered earlier, at equal priority.
  EXPECT_EQ(Registry().Match("CMakeLists.txt"), p::Plaintext);
  EXPECT_EQ(Get("coffee-script"), c::Coffeescript);
  EXPECT_EQ(Registry().Match("app.coffee"), c::Coffeescript);
  EXPECT_EQ(Get("cfs"), c::Cfstatement);
  EXPECT_EQ(Get("cfstatement"), c::Cfstatement);
  // A rule added to or taken from one of these states needs its count changed here, even when no
  // token in the tables below changes.
  testing::ExpectRuleCounts(c::Cfengine3,
                            {{"root", 18}, {"string", 5}, {"interpol", 3}, {"arglist", 4}});
  // "root" has one rule more: bare comparison and bit operators.
  testing::ExpectRuleCounts(c::Chaiscript, {{"commentsandwhitespace", 4},
                                            {"slashstartsregex", 4},
                                            {"badregex", 1},
                                            {"root", 18},
                                            {"dqstring", 6}});
  // TextRuleMatchesAsWritten picks a rule of this state by its position, 7, so a change in the
  // number or order of these rules may have to be followed there as well.
  testing::ExpectRuleCounts(c::Cheetah, {{"root", 8}});
  testing::ExpectRuleCounts(c::Cmake, {{"root", 4}, {"args", 11}, {"keywords", 1}, {"ws", 2}});
  testing::ExpectRuleCounts(c::Coffeescript,
                            {{"commentsandwhitespace", 3}, {"multilineregex", 4},
                             {"slashstartsregex", 5}, {"root", 20}, {"strings", 1},
                             {"interpoling_string", 2}, {"dqs", 5}, {"sqs", 3}, {"tdqs", 5},
                             {"tsqs", 3}});
  testing::ExpectRuleCounts(c::Cfstatement, {{"root", 19}, {"string", 5}});
}

TEST(CFEngine3Test, Tokens) {
  // Quotes get their type from what follows the string: "\"v\" string =>" declares a name, so its
  // quotes are Punctuation around a NameVariable, while the "\"x\"" after the arrow is
  // LiteralString throughout. A reference with "$" counts only inside a string; outside, "$(x)"
  // gives an Error and then plain tokens, though "@(list)" is one NameVariable. Bare words such as
  // "yes" end up as NameFunction.
  const Case cases[] = {
      {"CFEngine3", "bundle agent main\n",
       {{Keyword, "bundle"}, {Text, " "}, {Keyword, "agent"}, {Text, " "},
        {NameFunction, "main"}, {Text, "\n"}}},
      {"CFEngine3", "bundle agent f(a, b)",
       {{Keyword, "bundle"}, {Text, " "}, {Keyword, "agent"}, {Text, " "}, {NameFunction, "f"},
        {Punctuation, "("}, {NameVariable, "a"}, {Punctuation, ","}, {Text, " "},
        {NameVariable, "b"}, {Punctuation, ")"}}},
      {"CFEngine3", "body common control",
       {{Keyword, "body"}, {Text, " "}, {Keyword, "common"}, {Text, " "}, {Keyword, "control"}}},
      {"CFEngine3", "vars:", {{KeywordDeclaration, "vars"}, {Punctuation, ":"}}},
      {"CFEngine3", "linux::", {{NameClass, "linux"}, {Punctuation, "::"}}},
      {"CFEngine3", "create => yes",
       {{KeywordReserved, "create"}, {Text, " "}, {Operator, "=>"}, {Text, " "},
        {NameFunction, "yes"}}},
      {"CFEngine3", "\"a $(y)\"",
       {{LiteralString, "\""}, {LiteralString, "a"}, {LiteralString, " "},
        {LiteralStringInterpol, "$("}, {LiteralStringInterpol, "y"},
        {LiteralStringInterpol, ")"}, {LiteralString, "\""}}},
      {"CFEngine3", "@(list) $(x)",
       {{NameVariable, "@(list)"}, {Text, " "}, {Error, "$"}, {Punctuation, "("},
        {NameFunction, "x"}, {Punctuation, ")"}}},
      {"CFEngine3", "# last", {{Error, "#"}, {Text, " "}, {NameFunction, "last"}}},
      {"CFEngine3", "\"v\" string => \"x\";",
       {{Punctuation, "\""}, {NameVariable, "v"}, {Punctuation, "\""}, {Text, " "},
        {KeywordType, "string"}, {Text, " "}, {Operator, "=>"}, {Text, " "},
        {LiteralString, "\""}, {LiteralString, "x"}, {LiteralString, "\""},
        {Punctuation, ";"}}},
      // "(" inside a reference opens nothing; ")" closes it, "}" is string text.
      {"CFEngine3", "\"${a(b)}\"",
       {{LiteralString, "\""}, {LiteralStringInterpol, "${"}, {LiteralStringInterpol, "a"},
        {Error, "("}, {LiteralStringInterpol, "b"}, {LiteralStringInterpol, ")"},
        {LiteralString, "}"}, {LiteralString, "\""}}},
  };
  testing::ExpectCases(cases);
}

TEST(ChaiScriptTest, Tokens) {
  // What stands before a slash decides its meaning: after "[" or a bare "<" it may open a regular
  // expression, but in "x = /a/" both slashes are operators. In "if (/ x) { }" the slash after "("
  // has no partner, so an empty Text token marks the change of state and each character up to the
  // line end becomes an Error; the line end itself is Text again. A backslash in a string is an
  // Error by itself, and the "n" after it is string text.
  const Case cases[] = {
      {"ChaiScript", "var x = 1;\n",
       {{KeywordDeclaration, "var"}, {Text, " "}, {NameOther, "x"}, {Text, " "},
        {Operator, "="}, {Text, " "}, {LiteralNumberInteger, "1"}, {Punctuation, ";"},
        {Text, "\n"}}},
      {"ChaiScript", "var re = [/ab+c/g];\n",
       {{KeywordDeclaration, "var"}, {Text, " "}, {NameOther, "re"}, {Text, " "},
        {Operator, "="}, {Text, " "}, {Punctuation, "["}, {LiteralStringRegex, "/ab+c/g"},
        {Punctuation, "]"}, {Punctuation, ";"}, {Text, "\n"}}},
      {"ChaiScript", "if (/ x) { }\n",
       {{Keyword, "if"}, {Text, " "}, {Punctuation, "("}, {Text, ""}, {Error, "/"},
        {Error, " "}, {Error, "x"}, {Error, ")"}, {Error, " "}, {Error, "{"}, {Error, " "},
        {Error, "}"}, {Text, "\n"}}},
      {"ChaiScript", "\"Hello ${name}!\"",
       {{LiteralStringDouble, "\""}, {LiteralStringDouble, "Hello "},
        {LiteralStringInterpol, "${name}"}, {LiteralStringDouble, "!"},
        {LiteralStringDouble, "\""}}},
      {"ChaiScript", "\"a\\n\"",
       {{LiteralStringDouble, "\""}, {LiteralStringDouble, "a"}, {Error, "\\"},
        {LiteralStringDouble, "n"}, {LiteralStringDouble, "\""}}},
      {"ChaiScript", "#!/usr/bin/env chai\nprint(1);\n",
       {{CommentSingle, "#!/usr/bin/env chai\n"}, {NameOther, "print"}, {Punctuation, "("},
        {LiteralNumberInteger, "1"}, {Punctuation, ")"}, {Punctuation, ";"}, {Text, "\n"}}},
      {"ChaiScript", "x = 1.5e3d + 0x1F + 42;",
       {{NameOther, "x"}, {Text, " "}, {Operator, "="}, {Text, " "},
        {LiteralNumberFloat, "1.5e3d"}, {Text, " "}, {Operator, "+"}, {Text, " "},
        {LiteralNumberHex, "0x1F"}, {Text, " "}, {Operator, "+"}, {Text, " "},
        {LiteralNumberInteger, "42"}, {Punctuation, ";"}}},
      {"ChaiScript", "a..<b\n",
       {{NameOther, "a"}, {Operator, "..<"}, {NameOther, "b"}, {Text, "\n"}}},
      {"ChaiScript", "x = /a/",
       {{NameOther, "x"}, {Text, " "}, {Operator, "="}, {Text, " "}, {Operator, "/"},
        {NameOther, "a"}, {Operator, "/"}}},
      // Bare comparison and bit operators; a regular expression may follow them.
      {"ChaiScript", "a <= b < /c/ | d",
       {{NameOther, "a"}, {Text, " "}, {Operator, "<"}, {Operator, "="}, {Text, " "},
        {NameOther, "b"}, {Text, " "}, {Operator, "<"}, {Text, " "}, {LiteralStringRegex, "/c/"},
        {Text, " "}, {Operator, "|"}, {Text, " "}, {NameOther, "d"}}},
  };
  testing::ExpectCases(cases);
}

TEST(CheetahTest, Tokens) {
  // A directive gives three parts: the opener, the Python text with its leading blank, and the
  // closer. In "#set $x = 1\n" the line end closes the directive, so the closer is an empty
  // CommentPreproc token, whereas "#if $x > 1#" has a real "#". Text that fits no directive or
  // substitution stays Other: "# b" has a blank after the "#", "$a" has a name of one letter, and
  // "${x\n}" has a line end between its braces.
  const Case cases[] = {
      {"Cheetah", "Hello $name!\n",
       Cat({{{Other, "Hello "}, {CommentPreproc, "$"}},
            Python("name"),
            {{Other, "!"}, {Other, "\n"}}})},
      {"Cheetah", "#if $x > 1#yes#end if#\n",
       Cat({{{CommentPreproc, "#if"}},
            Python(" $x > 1"),
            {{CommentPreproc, "#"}, {Other, "yes"}, {CommentPreproc, "#end if#"},
             {Other, "\n"}}})},
      {"Cheetah", "#set $x = 1\n",
       Cat({{{CommentPreproc, "#set"}}, Python(" $x = 1"),
            {{CommentPreproc, ""}, {Other, "\n"}}})},
      {"Cheetah", "## note\ntext\n",
       {{Comment, "## note"}, {Other, "\ntext"}, {Other, "\n"}}},
      {"Cheetah", "a # b\n", {{Other, "a "}, {Other, "# b"}, {Other, "\n"}}},
      {"Cheetah", "$a b\n", {{Other, "$a b"}, {Other, "\n"}}},
      {"Cheetah", "${x\n}\n", {{Other, "${x\n}"}, {Other, "\n"}}},
      {"Cheetah", "#* one\ntwo *#", {{Comment, "#* one\ntwo *#"}}},
      {"Cheetah", "${!a.b} #slurp\n",
       Cat({{{CommentPreproc, "${!"}}, Python("a.b"),
            {{CommentPreproc, "}"}, {Other, " "}, {CommentPreproc, "#slurp"}, {Other, "\n"}}})},
  };
  // The embedded lexer must really be Python, not text it would leave alone.
  ASSERT_FALSE(Python("name").empty());
  // The table is already built here. Had Python given nothing, Cat would have dropped those parts
  // silently, so the assertion above ends the test before the comparison.
  testing::ExpectCases(cases);
}

// The text rule as it was first written, with a look-ahead that read the
// letters after a "#" it needs none of.
TEST(CheetahTest, TextRuleMatchesAsWritten) {
  // "s" lets "." cross line ends; "x" ignores blanks and comments in the pattern, which is why "#"
  // is escaped. The lazy group takes at least one character and stops at the first place where a
  // look-ahead or "\Z" holds. On "a # b\n" it stops before the "#", giving "a ". The next match
  // must take the "#" itself and runs to "# b", because "\Z" also holds before a final line end;
  // the "\n" is then a match of its own.
  const std::string_view original = R"re((?sx)
                (.+?)               # anything, followed by:
                (?:
                 (?=\#[#a-zA-Z]*) | # an eval comment
                 (?=\$[a-zA-Z_{]) | # a substitution
                 \Z                 # end of string
                )
            )re";
  // These are the characters the pattern tells apart, a line end for "s" and "\Z", and a few that
  // it treats as plain text.
  constexpr std::string_view alphabet[] = {"#", "e", "$", "{", "_", "\n", "*", " "};
  // Eight symbols in five places make 8^5 = 32768 arrangements; a sixth place would make 262144,
  // so this length largely sets the cost of the test.
  std::vector<std::string> texts = testing::AllTexts(alphabet, 5);
  // Longer texts with many stopping places, beyond what five symbols can reach: "#end" forty times
  // is 160 characters.
  for (std::string_view run : {"#end", "#end#", "a#", "##x", "$a${b}#c"}) {
    std::string repeated;
    for (int i = 0; i < 40; ++i) repeated += run;
    texts.push_back(repeated);
  }
  // The 7 is the position of the text rule in "root" and must move with it, or the old pattern is
  // compared with some other rule.
  testing::ExpectSameMatches("Cheetah", "root", 7, original, texts);
}

TEST(CMakeTest, Tokens) {
  // A command name needs its "(": "foo bar" has none, so each letter is an Error. The blank
  // between name and bracket is a token even when empty, as in "if(WIN32)". "WIN32" is a Keyword
  // by itself but plain LiteralString among arguments. A variable name runs to the first "}", so
  // "${a${b}}" gives the name "a${b", and the second "}" is ordinary argument text.
  const Case cases[] = {
      {"CMake", "if(WIN32)\n",
       {{NameBuiltin, "if"}, {Text, ""}, {Punctuation, "("}, {LiteralString, "WIN32"},
        {Punctuation, ")"}, {Text, "\n"}}},
      {"CMake", "WIN32", {{Keyword, "WIN32"}}},
      {"CMake", "set(A ${B} $ENV{HOME} $<CONFIG>)",
       {{NameBuiltin, "set"}, {Text, ""}, {Punctuation, "("}, {LiteralString, "A"}, {Text, " "},
        {Operator, "${"}, {NameVariable, "B"}, {Operator, "}"}, {Text, " "},
        {Operator, "$ENV{"}, {NameVariable, "HOME"}, {Operator, "}"}, {Text, " "},
        {Operator, "$<"}, {NameVariable, "CONFIG"}, {Operator, ">"}, {Punctuation, ")"}}},
      {"CMake", "add(x # c\n y)",
       {{NameBuiltin, "add"}, {Text, ""}, {Punctuation, "("}, {LiteralString, "x"}, {Text, " "},
        {Comment, "# c\n"}, {Text, " "}, {LiteralString, "y"}, {Punctuation, ")"}}},
      {"CMake", "set(A $x)",
       {{NameBuiltin, "set"}, {Text, ""}, {Punctuation, "("}, {LiteralString, "A"}, {Text, " "},
        {Error, "$"}, {LiteralString, "x"}, {Punctuation, ")"}}},
      {"CMake", "foo bar",
       {{Error, "f"}, {Error, "o"}, {Error, "o"}, {Text, " "}, {Error, "b"}, {Error, "a"},
        {Error, "r"}}},
      {"CMake", "m(\"a\nb\" (c) ${a${b}})",
       {{NameBuiltin, "m"}, {Text, ""}, {Punctuation, "("}, {LiteralStringDouble, "\"a\nb\""},
        {Text, " "}, {Punctuation, "("}, {LiteralString, "c"}, {Punctuation, ")"}, {Text, " "},
        {Operator, "${"}, {NameVariable, "a${b"}, {Operator, "}"}, {LiteralString, "}"},
        {Punctuation, ")"}}},
  };
  testing::ExpectCases(cases);
}

TEST(CoffeeScriptTest, Tokens) {
  // An assignment is one token with its blanks, "square = ", and a regular expression may follow
  // it, while the slash in "a / b" divides. A comment needs its line end: "# note" gives an Error,
  // "# note\n" a CommentSingle. Only the double-quoted string here has interpolation; in single
  // quotes "#" is a piece of text by itself. After a dot "on" is a plain name, not a constant.
  // "==>" splits into "==" and ">", so no arrow is seen in it.
  const Case cases[] = {
      {"CoffeeScript", "square = (x) -> x * x\n",
       {{NameVariable, "square = "}, {NameFunction, "(x) ->"}, {Text, " "}, {NameOther, "x"},
        {Text, " "}, {Operator, "*"}, {Text, " "}, {NameOther, "x"}, {Text, "\n"}}},
      {"CoffeeScript", "# note", {{Error, "#"}, {Text, " "}, {NameOther, "note"}}},
      {"CoffeeScript", "# note\n", {{CommentSingle, "# note\n"}}},
      {"CoffeeScript", "s = \"a#{b}c\"\n",
       {{NameVariable, "s = "}, {LiteralString, "\""}, {LiteralString, "a"},
        {LiteralStringInterpol, "#{"}, {NameOther, "b"}, {LiteralStringInterpol, "}"},
        {LiteralString, "c"}, {LiteralString, "\""}, {Text, "\n"}}},
      {"CoffeeScript", "'a#{b}c'",
       {{LiteralString, "'"}, {LiteralString, "a"}, {LiteralString, "#"},
        {LiteralString, "{b}c"}, {LiteralString, "'"}}},
      {"CoffeeScript", "@name = 1\n@foo\n",
       {{NameVariableInstance, "@name = "}, {LiteralNumberInteger, "1"}, {Text, "\n"},
        {NameOther, "@"}, {NameOther, "foo"}, {Text, "\n"}}},
      {"CoffeeScript", "x = /ab+c/g\n",
       {{NameVariable, "x = "}, {LiteralStringRegex, "/ab+c/g"}, {Text, "\n"}}},
      {"CoffeeScript", "a / b\n",
       {{NameOther, "a"}, {Text, " "}, {Operator, "/"}, {Text, " "}, {NameOther, "b"},
        {Text, "\n"}}},
      {"CoffeeScript", "###\nblock\n###\n",
       {{CommentMultiline, "###\nblock\n###"}, {Text, "\n"}}},
      {"CoffeeScript", "x.on yes or no\n",
       {{NameOther, "x"}, {Punctuation, "."}, {NameOther, "on"}, {Text, " "},
        {KeywordConstant, "yes"}, {Text, " "}, {Operator, "or"}, {Text, " "},
        {KeywordConstant, "no"}, {Text, "\n"}}},
      {"CoffeeScript", "f = ///\n a #{b} /c\n///g\n",
       {{NameVariable, "f = "}, {LiteralStringRegex, "///"}, {LiteralStringRegex, "\n a "},
        {LiteralStringInterpol, "#{"}, {NameOther, "b"}, {LiteralStringInterpol, "}"},
        {LiteralStringRegex, " "}, {LiteralStringRegex, "/"}, {LiteralStringRegex, "c\n"},
        {LiteralStringRegex, "///g"}, {Text, "\n"}}},
      {"CoffeeScript", "a ==> b",
       {{NameOther, "a"}, {Text, " "}, {Operator, "=="}, {Operator, ">"}, {Text, " "},
        {NameOther, "b"}}},
  };
  testing::ExpectCases(cases);
}

TEST(CfstatementTest, Tokens) {
  // Word operators such as "eq" and "lte" are whole tokens, but "&&" and "==" come out as two
  // single characters each, unlike "||". A name before "(" is a NameFunction, dots included, with
  // the blank between them kept even when empty; "if" remains a Keyword. A doubled quote inside a
  // string is a token of its own and does not end it, so "a" and "b" belong to one string. The "'"
  // that is never closed is an Error, and lexing goes on after it.
  const Case cases[] = {
      {"cfstatement", "var x = application.name;",
       {{Keyword, "var"}, {Text, " "}, {NameVariable, "x"}, {Text, " "}, {Operator, "="},
        {Text, " "}, {NameConstant, "application"}, {Punctuation, "."},
        {NameVariable, "name"}, {Punctuation, ";"}}},
      {"cfstatement", "if (a eq b && c lte 5)",
       {{Keyword, "if"}, {Text, " "}, {Punctuation, "("}, {NameVariable, "a"}, {Text, " "},
        {Operator, "eq"}, {Text, " "}, {NameVariable, "b"}, {Text, " "}, {Operator, "&"},
        {Operator, "&"}, {Text, " "}, {NameVariable, "c"}, {Text, " "}, {Operator, "lte"},
        {Text, " "}, {LiteralNumber, "5"}, {Punctuation, ")"}}},
      {"cfstatement", "\"Hi #name#!\"",
       {{LiteralStringDouble, "\""}, {LiteralStringDouble, "Hi "},
        {LiteralStringInterpol, "#name#"}, {LiteralStringDouble, "!"},
        {LiteralStringDouble, "\""}}},
      {"cfstatement", "writeOutput(x)",
       {{NameFunction, "writeOutput"}, {Text, ""}, {Punctuation, "("}, {NameVariable, "x"},
        {Punctuation, ")"}}},
      {"cfstatement", "Foo.bar (1)",
       {{NameFunction, "Foo.bar"}, {Text, " "}, {Punctuation, "("}, {LiteralNumber, "1"},
        {Punctuation, ")"}}},
      {"cfstatement", "x == y || !z",
       {{NameVariable, "x"}, {Text, " "}, {Operator, "="}, {Operator, "="}, {Text, " "},
        {NameVariable, "y"}, {Text, " "}, {Operator, "||"}, {Text, " "}, {Operator, "!"},
        {NameVariable, "z"}}},
      {"cfstatement", "// last",
       {{Operator, "/"}, {Operator, "/"}, {Text, " "}, {NameVariable, "last"}}},
      {"cfstatement", "@ ~", {{Error, "@"}, {Text, " "}, {Error, "~"}}},
      {"cfstatement", "\"a\"\"b\" 'c",
       {{LiteralStringDouble, "\""}, {LiteralStringDouble, "a"}, {LiteralStringDouble, "\"\""},
        {LiteralStringDouble, "b"}, {LiteralStringDouble, "\""}, {Text, " "}, {Error, "'"},
        {NameVariable, "c"}}},
  };
  testing::ExpectCases(cases);
}

}  // namespace
}  // namespace tintel::lexers
