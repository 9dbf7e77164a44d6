/*
 * Checks the lexers of unit g from the outside, by looking them up in the shared registry and by
 * comparing the exact tokens they give for short texts. For each language a Lookups test ties
 * names, aliases, file names or MIME types to the exported pointer and pins the number of rules in
 * each state. Tables of cases then go to ExpectCases, each row naming the lexer, the source and
 * the expected types and texts in order. The Go template and Go tests add checks of delegation,
 * scoring and the choice of a lexer by content. A change to a pattern or to the order of rules
 * shows up as a changed row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "lexers/g/g.h"
#include "lexers/lexers.h"
#include "lexers/testing/lexertest.h"

namespace tintel::lexers {
namespace {

using testing::Case;

// Texts whose quote characters would make the tables hard to read.
constexpr const char* kDq = "\"";
// A plain char pointer, like kDq. A sum must therefore have a std::string among its first two
// terms, as in std::string(kTq) + "d" + kTq, because two pointers cannot be added.
constexpr const char* kTq = "\"\"\"";
// Puts a double quote on both sides and escapes nothing inside, so q("ab") is four characters
// long. A caller that wants an escaped quote within the text has to supply the backslash as well.
std::string q(std::string_view s) { return kDq + std::string(s) + kDq; }

// Collects the names of the whole registry and looks for this unit's lexers as one unbroken run.
// Other units may stand before or after it, but a lexer moved, dropped or registered in between
// fails the test. The order is worth pinning because a file pattern shared by two lexers goes to
// the one registered first, as "start.S" shows in GasTest.
TEST(UnitGTest, RegistrationOrder) {
  std::vector<std::string> names;
  for (const Lexer* l : Registry().Lexers()) names.push_back(l->Config().Name);
  const std::vector<std::string> want = {
      "GAS",     "GDScript",         "Genshi Text",      "Genshi HTML", "Genshi",
      "GLSL",    "Gnuplot",          "Go HTML Template", "Go Text Template", "Go",
      "GraphQL", "Groovy"};
  // std::search returns names.end() when the run is absent, hence the test for inequality.
  EXPECT_NE(std::search(names.begin(), names.end(), want.begin(), want.end()), names.end());
}

// The comparisons are between pointers, so every route has to end at the very object g::Gas points
// to, and a second lexer with the same name would not do.
TEST(GasTest, Lookups) {
  EXPECT_EQ(Get("GAS"), g::Gas);
  EXPECT_EQ(Get("asm"), g::Gas);
  EXPECT_EQ(Registry().Match("boot.s"), g::Gas);
  // Shared with the S language of unit r, registered later.
  EXPECT_EQ(Registry().Match("start.S"), g::Gas);
  EXPECT_EQ(Registry().MatchMimeType("text/x-gas"), g::Gas);
  // Pins the shape of the rule table, state by state. A rule added, removed or merged must be
  // followed by a new count here, even if no token in the cases below changes.
  testing::ExpectRuleCounts(g::Gas, {{"root", 5},
                                     {"directive-args", 7},
                                     {"instruction-args", 8},
                                     {"whitespace", 3},
                                     {"punctuation", 1}});
}

// The first word of a line and the words behind it are read in different states. In ".globl main"
// and a line end, the directive switches to its arguments, "main" is a constant there, and the
// newline returns to root, so "ret" is an instruction again. That return hangs on a newline the
// argument state sees by itself. In "ret", two spaces, newline, "nop", the white space is taken as
// one token with the newline in it, the state stays, and "nop" comes out as an operand.
TEST(GasTest, Tokens) {
  // Numbers depend on their place. A bare "400430" behind an instruction is a hexadecimal address
  // although it has no letters, "0x1a" after the plus sign is an integer, and "$0x10" is a
  // constant together with its dollar sign. A character that no rule takes becomes an Error token
  // of its own, as both quotes around "a" do in the "mov" row, and lexing goes on with the next
  // character.
  const Case cases[] = {
      {"GAS", "main:", {{NameLabel, "main:"}}},
      {"GAS", ".globl main\nret\n",
       {{NameAttribute, ".globl"}, {Text, " "}, {NameConstant, "main"}, {Text, "\n"},
        {NameFunction, "ret"}, {Text, "\n"}}},
      {"GAS", "movl %eax, %ebx\n",
       {{NameFunction, "movl"}, {Text, " "}, {NameVariable, "%eax"}, {Punctuation, ","},
        {Text, " "}, {NameVariable, "%ebx"}, {Text, "\n"}}},
      {"GAS", "callq 400430 <puts@plt>",
       {{NameFunction, "callq"}, {Text, " "}, {LiteralNumberHex, "400430"}, {Text, " "},
        {Punctuation, "<"}, {NameConstant, "puts@plt"}, {Punctuation, ">"}}},
      {"GAS", "jmp 4004f6 <main+0x1a>",
       {{NameFunction, "jmp"}, {Text, " "}, {LiteralNumberHex, "4004f6"}, {Text, " "},
        {Punctuation, "<"}, {NameConstant, "main"}, {Punctuation, "+"},
        {LiteralNumberInteger, "0x1a"}, {Punctuation, ">"}}},
      // The prefix rule has no word boundary.
      {"GAS", "repne", {{NameAttribute, "rep"}, {NameFunction, "ne"}}},
      {"GAS", "repnz", {{NameAttribute, "repnz"}}},
      {"GAS", "movl $0x10, %eax",
       {{NameFunction, "movl"}, {Text, " "}, {NameConstant, "$0x10"}, {Punctuation, ","},
        {Text, " "}, {NameVariable, "%eax"}}},
      // The comment takes the line end, so the next line is still operands.
      {"GAS", "ret # done\nnop\n",
       {{NameFunction, "ret"}, {Text, " "}, {Comment, "# done\n"}, {NameConstant, "nop"},
        {Text, "\n"}}},
      {"GAS", "ret  \nnop",
       {{NameFunction, "ret"}, {Text, "  \n"}, {NameConstant, "nop"}}},
      // Without its newline a comment is no comment.
      {"GAS", "; end",
       {{Error, ";"}, {Text, " "}, {NameFunction, "end"}}},
      {"GAS", "mov 'a'",
       {{NameFunction, "mov"}, {Text, " "}, {Error, "'"}, {NameConstant, "a"}, {Error, "'"}}},
      {"GAS", ".ascii " + q("a\\" + std::string(kDq) + "b") + "\n",
       {{NameAttribute, ".ascii"}, {Text, " "}, {LiteralString, q("a\\\"b")}, {Text, "\n"}}},
  };
  testing::ExpectCases(cases);
}

TEST(GDScriptTest, Lookups) {
  EXPECT_EQ(Get("gd"), g::GDScript);
  EXPECT_EQ(Registry().Match("player.gd"), g::GDScript);
  EXPECT_EQ(Registry().MatchMimeType("application/x-gdscript"), g::GDScript);
  testing::ExpectRuleCounts(g::GDScript, {{"root", 23},
                                          {"keywords", 1},
                                          {"builtins", 3},
                                          {"numbers", 4},
                                          {"name", 1},
                                          {"funcname", 2},
                                          {"stringescape", 1},
                                          {"strings-single", 4},
                                          {"strings-double", 4},
                                          {"dqs", 3},
                                          {"sqs", 3},
                                          {"tdqs", 3},
                                          {"tsqs", 3}});
}

// A string opens with two tokens, the prefix and the quote. The prefix token is expected even when
// there is no prefix, so most string rows hold a LiteralStringAffix with empty text. The prefix
// also decides how the body is read: in 'a\nb' the backslash and "n" form an escape, while behind
// "r" the backslash is an ordinary piece of the string and "nb" follows it. "%d" is an
// interpolation, but the "%" before " z" is plain string text because no conversion can be read
// from it there.
TEST(GDScriptTest, Tokens) {
  // Words are judged by their neighbours. "def" makes the next word a function name, while "func"
  // leaves "_ready" a plain name; "def (" has no name to take, so the bracket is read as usual.
  // "self" and "print" lose their special types behind a dot, and "ifx" is a name because a
  // keyword has to end at a word boundary. In ".5" the dot is taken as an operator first, which
  // leaves the integer 5, whereas "1." and "1.5" are floats.
  const Case cases[] = {
      {"GDScript", "func _ready():",
       {{Keyword, "func"}, {Text, " "}, {Name, "_ready"}, {Punctuation, "("},
        {Punctuation, ")"}, {Punctuation, ":"}}},
      {"GDScript", "def foo", {{Keyword, "def"}, {Text, " "}, {NameFunction, "foo"}}},
      {"GDScript", "def (", {{Keyword, "def"}, {Text, " "}, {Punctuation, "("}}},
      {"GDScript", "class Foo extends Node",
       {{Keyword, "class"}, {Text, " "}, {Name, "Foo"}, {Text, " "}, {Keyword, "extends"},
        {Text, " "}, {NameException, "Node"}}},
      {"GDScript", "self print(x) x.self x.print ifx",
       {{NameBuiltinPseudo, "self"}, {Text, " "}, {NameBuiltin, "print"}, {Punctuation, "("},
        {Name, "x"}, {Punctuation, ")"}, {Text, " "}, {Name, "x"}, {Operator, "."},
        {Name, "self"}, {Text, " "}, {Name, "x"}, {Operator, "."}, {Name, "print"},
        {Text, " "}, {Name, "ifx"}}},
      // "{,2}" is literal text, so a plain docstring is not one.
      {"GDScript", "  " + std::string(kTq) + "doc" + kTq,
       {{Text, "  "}, {LiteralStringAffix, ""}, {LiteralStringDouble, kTq},
        {LiteralStringDouble, "doc"}, {LiteralStringDouble, kTq}}},
      {"GDScript", "u{,2}" + std::string(kTq) + "d" + kTq,
       {{Text, ""}, {LiteralStringAffix, "u{,2}"},
        {LiteralStringDoc, std::string(kTq) + "d" + kTq}}},
      {"GDScript", "'a\\nb'",
       {{LiteralStringAffix, ""}, {LiteralStringSingle, "'"}, {LiteralStringSingle, "a"},
        {LiteralStringEscape, "\\n"}, {LiteralStringSingle, "b"}, {LiteralStringSingle, "'"}}},
      {"GDScript", "r'a\\nb'",
       {{LiteralStringAffix, "r"}, {LiteralStringSingle, "'"}, {LiteralStringSingle, "a"},
        {LiteralStringSingle, "\\"}, {LiteralStringSingle, "nb"}, {LiteralStringSingle, "'"}}},
      {"GDScript", "'%d items % z'",
       {{LiteralStringAffix, ""}, {LiteralStringSingle, "'"}, {LiteralStringInterpol, "%d"},
        {LiteralStringSingle, " items "}, {LiteralStringSingle, "%"},
        {LiteralStringSingle, " z"}, {LiteralStringSingle, "'"}}},
      // An unterminated string ends with its line.
      {"GDScript", "'abc\nx",
       {{LiteralStringAffix, ""}, {LiteralStringSingle, "'"}, {LiteralStringSingle, "abc"},
        {Text, "\n"}, {Name, "x"}}},
      {"GDScript", "# c\nx", {{CommentSingle, "# c"}, {Text, "\n"}, {Name, "x"}}},
      {"GDScript", ".5 1.5 1. 1e5 0x1F 2j",
       {{Operator, "."}, {LiteralNumberInteger, "5"}, {Text, " "}, {LiteralNumberFloat, "1.5"},
        {Text, " "}, {LiteralNumberFloat, "1."}, {Text, " "}, {LiteralNumberFloat, "1e5"},
        {Text, " "}, {LiteralNumberHex, "0x1F"}, {Text, " "}, {LiteralNumberInteger, "2j"}}},
      {"GDScript", "[]{}", {{Punctuation, "["}, {Punctuation, "]"}, {Punctuation, "{"},
                            {Punctuation, "}"}}},
  };
  testing::ExpectCases(cases);
}

// Three lexers share this family, so the test also settles which of them owns which key: the alias
// "html+kid" leads to the HTML one, but the file pattern and the MIME type for "kid" lead to plain
// Genshi.
TEST(GenshiTest, Lookups) {
  EXPECT_EQ(Get("genshitext"), g::GenshiText);
  EXPECT_EQ(Registry().MatchMimeType("text/x-genshi"), g::GenshiText);
  EXPECT_EQ(Get("html+kid"), g::GenshiHTMLTemplate);
  EXPECT_EQ(Registry().MatchMimeType("text/html+genshi"), g::GenshiHTMLTemplate);
  EXPECT_EQ(Get("xml+genshi"), g::Genshi);
  EXPECT_EQ(Registry().Match("page.kid"), g::Genshi);
  EXPECT_EQ(Registry().MatchMimeType("application/x-kid"), g::Genshi);
  testing::ExpectRuleCounts(g::GenshiText, {{"root", 5}, {"directive", 5}, {"variable", 2}});
  // One map serves both markup lexers, so they have to keep the same states with the same number
  // of rules. What sets them apart is left to the tokens: in GenshiTest.Markup the last row runs
  // "Genshi HTML" and the rows before it run "Genshi".
  const std::map<std::string, std::size_t> markup = {
      {"root", 7}, {"pytag", 3},        {"pyattr", 3},       {"tag", 4},     {"attr", 3},
      {"attr-dstring", 3}, {"attr-sstring", 3}, {"strings", 2}, {"variable", 2}};
  testing::ExpectRuleCounts(g::GenshiHTMLTemplate, markup);
  testing::ExpectRuleCounts(g::Genshi, markup);
}

// A directive row starts with a Text token for the indentation, which is empty when "#" stands in
// the first column. The type of the newline tells which state took it. After "#if x > 1" and
// "#choose" the directive is complete and root reads the newline as Other; after "#py x" the
// directive state is still waiting and reads it as Text. What follows "#end" is a Comment up to
// the line end, while the expression behind "#if" or "#with" is split into names, operators and
// numbers.
TEST(GenshiTest, Text) {
  // In "$$${x} $a.b" the three dollar signs come out one by one and "{x}" stays plain text, so a
  // "$" behind another "$" opens no substitution. The later "$a.b" follows a space and is a single
  // variable token, dots included.
  const Case cases[] = {
      {"Genshi Text", "Hello ${name}!",
       {{Other, "Hello"}, {Other, " "}, {CommentPreproc, "${"}, {Name, "name"},
        {CommentPreproc, "}"}, {Other, "!"}}},
      {"Genshi Text", "  #if x > 1\n",
       {{Text, "  "}, {CommentPreproc, "#"}, {Keyword, "if"}, {Text, " "}, {Name, "x"},
        {Text, " "}, {Operator, ">"}, {Text, " "}, {LiteralNumberInteger, "1"},
        {Other, "\n"}}},
      {"Genshi Text", "## note", {{Text, ""}, {Comment, "## note"}}},
      {"Genshi Text", "#end for",
       {{Text, ""}, {CommentPreproc, "#"}, {Keyword, "end"}, {Text, " "}, {Comment, "for"}}},
      {"Genshi Text", "#choose\n",
       {{Text, ""}, {CommentPreproc, "#"}, {Keyword, "choose"}, {Other, "\n"}}},
      {"Genshi Text", "#with y = 1",
       {{Text, ""}, {CommentPreproc, "#"}, {Keyword, "with"}, {Text, " "}, {Name, "y"},
        {Text, " "}, {Operator, "="}, {Text, " "}, {LiteralNumberInteger, "1"}}},
      // An unknown directive: errors up to the newline, which pops back.
      {"Genshi Text", "#py x\n",
       {{Text, ""}, {CommentPreproc, "#"}, {Error, "p"}, {Error, "y"}, {Error, " "},
        {Error, "x"}, {Text, "\n"}}},
      {"Genshi Text", "$$${x} $a.b",
       {{Other, "$"}, {Other, "$"}, {Other, "$"}, {Other, "{x}"}, {Other, " "},
        {NameVariable, "$a.b"}}},
      // A substitution must close on its line.
      {"Genshi Text", "${x\n}",
       {{Other, "$"}, {Other, "{x"}, {Other, "\n"}, {Other, "}"}}},
  };
  testing::ExpectCases(cases);
}

// The attribute name decides how its value is read. Behind "py:if=" the quoted text is code, so
// "x" is a Name, and the same holds for "each=" inside a "py:for" tag. In an ordinary attribute
// the value is string text with substitutions, and its end adds a LiteralString with empty text
// after the closing quote. The rows for code attributes have no such token. The other kind of
// quote inside a value, as in "it's", is a piece of its own and closes nothing.
TEST(GenshiTest, Markup) {
  // The same characters differ by state. "$$" is two Other tokens in running text but two errors
  // inside an attribute value, whose state has no rule for a lone "$". An attribute without "=",
  // like "disabled", matches nothing and gives one error per letter until ">" closes the tag. A
  // closing tag is plain text, split after its "<". A whole script element is one Other token, so
  // the "${x}" within it is not looked at, and " {x}" is text because its brace does not directly
  // follow a "$".
  const Case cases[] = {
      {"Genshi", "<div py:if='x'>",
       {{NameTag, "<div"}, {Text, " "}, {NameAttribute, "py:if="}, {LiteralString, "'"},
        {Name, "x"}, {LiteralString, "'"}, {NameTag, ">"}}},
      {"Genshi", "<a href=" + q("${u}") + ">",
       {{NameTag, "<a"}, {Text, " "}, {NameAttribute, "href="}, {LiteralString, kDq},
        {CommentPreproc, "${"}, {Name, "u"}, {CommentPreproc, "}"}, {LiteralString, kDq},
        {LiteralString, ""}, {NameTag, ">"}}},
      {"Genshi", "<a t='a" + std::string(kDq) + "b' u=" + q("it's") + ">",
       {{NameTag, "<a"}, {Text, " "}, {NameAttribute, "t="}, {LiteralString, "'"},
        {LiteralString, "a"}, {LiteralString, kDq}, {LiteralString, "b"}, {LiteralString, "'"},
        {LiteralString, ""}, {Text, " "}, {NameAttribute, "u="}, {LiteralString, kDq},
        {LiteralString, "it"}, {LiteralString, "'"}, {LiteralString, "s"},
        {LiteralString, kDq}, {LiteralString, ""}, {NameTag, ">"}}},
      {"Genshi", "<py:for each=" + q("i in x") + "/>",
       {{NameTag, "<py:for"}, {Text, " "}, {NameAttribute, "each="}, {LiteralString, kDq},
        {Name, "i"}, {Text, " "}, {OperatorWord, "in"}, {Text, " "}, {Name, "x"},
        {LiteralString, kDq}, {NameTag, "/>"}}},
      {"Genshi", "<input disabled>",
       {{NameTag, "<input"}, {Text, " "}, {Error, "d"}, {Error, "i"}, {Error, "s"},
        {Error, "a"}, {Error, "b"}, {Error, "l"}, {Error, "e"}, {Error, "d"},
        {NameTag, ">"}}},
      {"Genshi", "</div>", {{Other, "<"}, {Other, "/div>"}}},
      {"Genshi", "$$ {x}<b>", {{Other, "$"}, {Other, "$"}, {Other, " {x}"}, {NameTag, "<b"},
                               {NameTag, ">"}}},
      {"Genshi", "<a b='$$'>",
       {{NameTag, "<a"}, {Text, " "}, {NameAttribute, "b="}, {LiteralString, "'"},
        {Error, "$"}, {Error, "$"}, {LiteralString, "'"}, {LiteralString, ""},
        {NameTag, ">"}}},
      {"Genshi", "$ <a b='$ '>",
       {{Other, "$"}, {Other, " "}, {NameTag, "<a"}, {Text, " "}, {NameAttribute, "b="},
        {LiteralString, "'"}, {Error, "$"}, {LiteralString, " "}, {LiteralString, "'"},
        {LiteralString, ""}, {NameTag, ">"}}},
      {"Genshi", "<script>a ${x} </script>x",
       {{Other, "<script>a ${x} </script>"}, {Other, "x"}}},
      // With DotAll, blocks and substitutions may span lines.
      {"Genshi HTML", "<?python\nx = 1\n?>${a\n}",
       {{CommentPreproc, "<?python"}, {Text, "\n"}, {Name, "x"}, {Text, " "}, {Operator, "="},
        {Text, " "}, {LiteralNumberInteger, "1"}, {Text, "\n"}, {CommentPreproc, "?>"},
        {CommentPreproc, "${"}, {Name, "a"}, {Text, "\n"}, {CommentPreproc, "}"}}},
  };
  testing::ExpectCases(cases);
}

TEST(GLSLTest, Lookups) {
  EXPECT_EQ(Get("glsl"), g::GLSL);
  EXPECT_EQ(Registry().Match("shader.frag"), g::GLSL);
  EXPECT_EQ(Registry().Match("shader.geo"), g::GLSL);
  EXPECT_EQ(Registry().MatchMimeType("text/x-glslsrc"), g::GLSL);
  // All the rules sit in root, so no earlier token can change which rules are tried. The result
  // depends on rule order and on the characters around the position alone.
  testing::ExpectRuleCounts(g::GLSL, {{"root", 17}});
}

TEST(GLSLTest, Tokens) {
  // The octal rule takes a leading 0 and the digits up to 7 behind it, and the rest starts a new
  // token: "0129" gives "012" and then the integer 9, and "09" gives 0 and 9. A sign is not part
  // of a number, so "-1.5" begins with an operator. A directive must start in the first column;
  // after two spaces "#" is an error and "define" an ordinary name. It also leaves its newline to
  // the white-space rule, as does a line comment. "mat3x" shows that a type word has to end at a
  // word boundary.
  const Case cases[] = {
      {"GLSL", "#version 330\n", {{CommentPreproc, "#version 330"}, {Text, "\n"}}},
      {"GLSL", "  #define X",
       {{Text, "  "}, {Error, "#"}, {Name, "define"}, {Text, " "}, {Name, "X"}}},
      {"GLSL", "defined(X)",
       {{Operator, "defined"}, {Punctuation, "("}, {Name, "X"}, {Punctuation, ")"}}},
      {"GLSL", "0 09 0129 0x 1. .5 -1.5",
       {{LiteralNumberOct, "0"}, {Text, " "}, {LiteralNumberOct, "0"},
        {LiteralNumberInteger, "9"}, {Text, " "}, {LiteralNumberOct, "012"},
        {LiteralNumberInteger, "9"}, {Text, " "}, {LiteralNumberHex, "0x"}, {Text, " "},
        {LiteralNumberFloat, "1."}, {Text, " "}, {LiteralNumberFloat, ".5"}, {Text, " "},
        {Operator, "-"}, {LiteralNumberFloat, "1.5"}}},
      {"GLSL", "mat3 sampler3D samplerCube mat3x half",
       {{Keyword, "mat3"}, {Text, " "}, {Keyword, "sampler3D"}, {Text, " "},
        {Keyword, "samplerCube"}, {Text, " "}, {Name, "mat3x"}, {Text, " "}, {Keyword, "half"}}},
      {"GLSL", "a.b ? b : c",
       {{Name, "a"}, {Punctuation, "."}, {Name, "b"}, {Text, " "}, {Operator, "?"},
        {Text, " "}, {Name, "b"}, {Text, " "}, {Operator, ":"}, {Text, " "}, {Name, "c"}}},
      {"GLSL", "/* a\n*/ // b\n",
       {{CommentMultiline, "/* a\n*/"}, {Text, " "}, {CommentSingle, "// b"}, {Text, "\n"}}},
      {"GLSL", "@'", {{Error, "@"}, {Error, "'"}}},
  };
  testing::ExpectCases(cases);
}

TEST(GnuplotTest, Lookups) {
  EXPECT_EQ(Get("gnuplot"), g::Gnuplot);
  EXPECT_EQ(Registry().Match("fig.plt"), g::Gnuplot);
  EXPECT_EQ(Registry().Match("fig.plot"), g::Gnuplot);
  EXPECT_EQ(Registry().MatchMimeType("text/x-gnuplot"), g::Gnuplot);
  // Each command with arguments of its own kind has its own state, so a new command form usually
  // means a new entry here as well as a changed count.
  testing::ExpectRuleCounts(g::Gnuplot, {{"root", 17},
                                         {"comment", 4},
                                         {"whitespace", 2},
                                         {"noargs", 3},
                                         {"dqstring", 6},
                                         {"sqstring", 6},
                                         {"genericargs", 13},
                                         {"optionarg", 2},
                                         {"bind", 3},
                                         {"quit", 2},
                                         {"fit", 2},
                                         {"if", 2},
                                         {"pause", 3},
                                         {"plot", 2},
                                         {"save", 2}});
}

// A command word opens a state for its arguments and the newline closes it. In the first row that
// is why "a" on the second line is a variable being assigned, while "x" in the "plot" row is a
// plain name. A function name is followed by a Text token for the gap before its bracket, expected
// even when the gap is empty, as in "sin(x)". In "g(x) = x**2" the whole "(x) " is that gap,
// because the line is read as a definition.
TEST(GnuplotTest, Tokens) {
  // Who reads the newline depends on where a comment starts. After "# no" the lexer is back in
  // root, which has no rule for it, so an Error is expected; after "plot x # n" the argument state
  // is still open and takes it as Text. A comment body comes out one character at a time. "?" is a
  // keyword only with something behind it. "-1.5" is split into the integer -1 and the float .5,
  // since the integer rule takes the sign and the digits first. A doubled quote in a single-quoted
  // string is one token and does not end it.
  const Case cases[] = {
      {"Gnuplot", "set xrange [0:10]\na = 5",
       {{Keyword, "set"}, {Text, " "}, {NameBuiltin, "xrange"}, {Text, " "},
        {Punctuation, "["}, {LiteralNumberInteger, "0"}, {Operator, ":"},
        {LiteralNumberInteger, "10"}, {Punctuation, "]"}, {Text, "\n"},
        {NameVariable, "a"}, {Text, " "}, {Operator, "="}, {Text, " "},
        {LiteralNumberInteger, "5"}}},
      {"Gnuplot", "plot sin(x) with lines",
       {{Keyword, "plot"}, {Text, " "}, {NameFunction, "sin"}, {Text, ""}, {Punctuation, "("},
        {Name, "x"}, {Punctuation, ")"}, {Text, " "}, {NameBuiltin, "with"}, {Text, " "},
        {Name, "lines"}}},
      // An unknown option: errors, then the reset at the newline leaves it to "root".
      {"Gnuplot", "set qqq\n",
       {{Keyword, "set"}, {Text, " "}, {Error, "q"}, {Error, "q"}, {Error, "q"},
        {Error, "\n"}}},
      // Single letters are option names too: the last "o" of "foo" is "output".
      {"Gnuplot", "set foo\n",
       {{Keyword, "set"}, {Text, " "}, {Error, "f"}, {Error, "o"}, {NameBuiltin, "o"},
        {Text, "\n"}}},
      {"Gnuplot", "g(x) = x**2",
       {{NameFunction, "g"}, {Text, "(x) "}, {Operator, "="}, {Text, " "}, {Name, "x"},
        {Operator, "*"}, {Operator, "*"}, {LiteralNumberInteger, "2"}}},
      // "f" is the shortest form of "fit".
      {"Gnuplot", "f(x) = 1",
       {{Keyword, "f"}, {Punctuation, "("}, {Name, "x"}, {Punctuation, ")"}, {Text, " "},
        {Operator, "="}, {Text, " "}, {LiteralNumberInteger, "1"}}},
      {"Gnuplot", "# no\n",
       {{Comment, "#"}, {Comment, " "}, {Comment, "n"}, {Comment, "o"}, {Error, "\n"}}},
      {"Gnuplot", "plot x # n\nx=1",
       {{Keyword, "plot"}, {Text, " "}, {Name, "x"}, {Text, " "}, {Comment, "#"},
        {Comment, " "}, {Comment, "n"}, {Text, "\n"}, {NameVariable, "x"}, {Text, ""},
        {Operator, "="}, {LiteralNumberInteger, "1"}}},
      {"Gnuplot", "?set", {{Keyword, "?"}, {Name, "set"}}},
      {"Gnuplot", "?", {{Error, "?"}}},
      {"Gnuplot", "test;pwd",
       {{Keyword, "test"}, {Punctuation, ";"}, {Keyword, "pwd"}}},
      {"Gnuplot", "exit gnuplot", {{Keyword, "exit"}, {Text, " "}, {Keyword, "gnuplot"}}},
      {"Gnuplot", "print 'it''s' @m -1.5",
       {{Keyword, "print"}, {Text, " "}, {LiteralString, "'"}, {LiteralString, "it"},
        {LiteralString, "''"}, {LiteralString, "s"}, {LiteralString, "'"}, {Text, " "},
        {NameConstant, "@m"}, {Text, " "}, {LiteralNumberInteger, "-1"},
        {LiteralNumberFloat, ".5"}}},
      {"Gnuplot", "print " + q("a\\n\\x41") + "\n",
       {{Keyword, "print"}, {Text, " "}, {LiteralString, kDq}, {LiteralString, "a"},
        {LiteralStringEscape, "\\n"}, {LiteralStringEscape, "\\x41"}, {LiteralString, kDq},
        {Text, "\n"}}},
      // A ")" inside the condition ends it.
      {"Gnuplot", "if (f(1)) x",
       {{Keyword, "if"}, {Text, " "}, {Punctuation, "("}, {NameFunction, "f"}, {Text, ""},
        {Punctuation, "("}, {LiteralNumberInteger, "1"}, {Punctuation, ")"},
        {Error, ")"}, {Text, " "}, {Error, "x"}}},
  };
  testing::ExpectCases(cases);
}

TEST(GoTemplateTest, Lookups) {
  EXPECT_EQ(Get("go-html-template"), g::GoHTMLTemplate);
  EXPECT_EQ(Get("go html template"), g::GoHTMLTemplate);
  EXPECT_EQ(Get("Go Text Template"), g::GoTextTemplate);
  EXPECT_EQ(Get("go-text-template"), g::GoTextTemplate);
  // The delegating lexer offers no score; the text lexer offers one of 0.
  EXPECT_EQ(dynamic_cast<const Analyser*>(g::GoHTMLTemplate), nullptr);
  // Scoring is an optional interface, found by dynamic_cast, and a null result means that a lexer
  // offers none. ASSERT_NE stops the test here, because the next line goes through the pointer.
  const auto* text = dynamic_cast<const Analyser*>(g::GoTextTemplate);
  ASSERT_NE(text, nullptr);
  // Text holding "package " but not "fmt." earns 0.1 from goAnalyser, so with 0 here the template
  // lexer cannot win such a text over Go.
  EXPECT_EQ(text->AnalyseText("package main\n{{ .X }}"), 0.0f);
  testing::ExpectRuleCounts(g::GoTextTemplate, {{"root", 3},
                                                {"template", 5},
                                                {"subexpression", 2},
                                                {"expression", 18}});
}

// An opened action is read in states of its own until "}}", and each "(" inside it goes one level
// deeper. In "{{ (len (f .Items)) }}" the two closing brackets undo the two levels before "}}" is
// seen, so it closes the action. The trim marks belong to the delimiters, giving "{{-" and "-}}"
// as single tokens. In "a{b{{{" a single brace stays text, the next two open an action, and the
// last one is an error inside it. A lone "$" is an error too, although "$x" and "$.X" are
// accepted.
TEST(GoTemplateTest, Tokens) {
  // White space is TextWhitespace inside an action but Text in the surrounding HTML, so a row
  // shows which lexer read it. In the last row the HTML lexer works on the tag without the action,
  // where the value is just two quotes. The action's tokens are then put back between them, which
  // is why the single string appears as two LiteralString tokens of one quote each.
  const Case cases[] = {
      {"Go Text Template", "Hello {{ .Name }}!",
       {{Other, "Hello "}, {CommentPreproc, "{{"}, {TextWhitespace, " "},
        {NameAttribute, ".Name"}, {TextWhitespace, " "}, {CommentPreproc, "}}"}, {Other, "!"}}},
      {"Go Text Template", "{{- if eq $x 1 -}}",
       {{CommentPreproc, "{{-"}, {TextWhitespace, " "}, {Keyword, "if"}, {TextWhitespace, " "},
        {Keyword, "eq"}, {TextWhitespace, " "}, {NameOther, "$x"}, {TextWhitespace, " "},
        {LiteralNumberInteger, "1"}, {TextWhitespace, " "}, {CommentPreproc, "-}}"}}},
      {"Go Text Template", "{{ (len (f .Items)) }}",
       {{CommentPreproc, "{{"}, {TextWhitespace, " "}, {Operator, "("}, {Keyword, "len"},
        {TextWhitespace, " "}, {Operator, "("}, {NameOther, "f"}, {TextWhitespace, " "},
        {NameAttribute, ".Items"}, {Operator, ")"}, {Operator, ")"}, {TextWhitespace, " "},
        {CommentPreproc, "}}"}}},
      {"Go Text Template", "{{. $.X $}}",
       {{CommentPreproc, "{{"}, {NameAttribute, "."}, {TextWhitespace, " "},
        {NameAttribute, "$.X"}, {TextWhitespace, " "}, {Error, "$"}, {CommentPreproc, "}}"}}},
      {"Go Text Template", "a{b{{{",
       {{Other, "a"}, {Other, "{"}, {Other, "b"}, {CommentPreproc, "{{"}, {Error, "{"}}},
      {"Go Text Template", "{{/* c */}}{{/*\n*/}}",
       {{CommentPreproc, "{{"}, {Comment, "/* c */"}, {CommentPreproc, "}}"},
        {CommentPreproc, "{{"}, {Error, "/"}, {Error, "*"}, {TextWhitespace, "\n"},
        {Error, "*"}, {Error, "/"}, {CommentPreproc, "}}"}}},
      // An action never closed keeps its newlines as whitespace.
      {"Go Text Template", "{{ x\ny",
       {{CommentPreproc, "{{"}, {TextWhitespace, " "}, {NameOther, "x"},
        {TextWhitespace, "\n"}, {NameOther, "y"}}},
      // "}}" inside a parenthesis closes nothing.
      {"Go Text Template", "{{ ) (x}} }}",
       {{CommentPreproc, "{{"}, {TextWhitespace, " "}, {Error, ")"}, {TextWhitespace, " "},
        {Operator, "("}, {NameOther, "x"}, {Error, "}"}, {Error, "}"},
        {TextWhitespace, " "}, {Error, "}"}, {Error, "}"}}},
      {"Go Text Template", "{{ 1.5 0x1F 017 'a' `r` " + q("s") + " 2i }}",
       {{CommentPreproc, "{{"}, {TextWhitespace, " "}, {LiteralNumberFloat, "1.5"},
        {TextWhitespace, " "}, {LiteralNumberHex, "0x1F"}, {TextWhitespace, " "},
        {LiteralNumberOct, "017"}, {TextWhitespace, " "}, {LiteralStringChar, "'a'"},
        {TextWhitespace, " "}, {LiteralString, "`r`"}, {TextWhitespace, " "},
        {LiteralString, q("s")}, {TextWhitespace, " "}, {LiteralNumber, "2i"},
        {TextWhitespace, " "}, {CommentPreproc, "}}"}}},
      // HTML around the actions; an action inside an attribute value is cut out of it.
      {"Go HTML Template", "<b>{{.X}}</b>",
       {{Punctuation, "<"}, {NameTag, "b"}, {Punctuation, ">"}, {CommentPreproc, "{{"},
        {NameAttribute, ".X"}, {CommentPreproc, "}}"}, {Punctuation, "</"}, {NameTag, "b"},
        {Punctuation, ">"}}},
      {"Go HTML Template", "<a href=" + q("{{.U}}") + ">",
       {{Punctuation, "<"}, {NameTag, "a"}, {Text, " "}, {NameAttribute, "href"},
        {Operator, "="}, {LiteralString, kDq}, {CommentPreproc, "{{"}, {NameAttribute, ".U"},
        {CommentPreproc, "}}"}, {LiteralString, kDq}, {Punctuation, ">"}}},
  };
  testing::ExpectCases(cases);
}

// With no "{{" in the text there is nothing for the template side to claim, so the result has to
// equal that of the HTML lexer token for token. Both texts hold single braces, one in running text
// and one in a script, to show that those do not count as actions.
TEST(GoTemplateTest, HTMLAloneWithoutActions) {
  for (const char* text : {"<p class=\"a\">x { y</p>\n", "<script>var a = {};</script>"}) {
    EXPECT_EQ(testing::Lex("Go HTML Template", text), testing::Lex("HTML", text)) << text;
  }
}

TEST(GoTest, Lookups) {
  EXPECT_EQ(Get("Go"), g::Go);
  EXPECT_EQ(Get("golang"), g::Go);
  EXPECT_EQ(Registry().Match("main.go"), g::Go);
  // Not a name or alias: Get tries it as a file name.
  EXPECT_EQ(Get("server.go"), g::Go);
  EXPECT_EQ(Registry().MatchMimeType("text/x-gosrc"), g::Go);
  testing::ExpectRuleCounts(g::Go, {{"root", 27}});
}

// Runs every row through goAnalyser and through the interface of the registered lexer, so a scorer
// that is right but not attached, or attached to the wrong lexer, fails as well.
TEST(GoTest, Scorer) {
  const auto* scorer = dynamic_cast<const Analyser*>(g::Go);
  ASSERT_NE(scorer, nullptr);
  // The rows mark out a plain substring search. "package" must be followed by a space, so a tab or
  // a newline scores 0, and the case must match. No word boundary is asked for, so "subpackage x"
  // earns 0.1. The order of the two parts does not matter, and "fmt." counts for nothing alone.
  // The scores are compared exactly, so the scorer has to return these very constants and not a
  // sum that comes close to them.
  const std::pair<const char*, float> rows[] = {
      {"package main\n\nfunc main() { fmt.Println(1) }", 0.5f},
      {"fmt.Printf(x) // package ", 0.5f},
      {"package main\n", 0.1f},
      {"subpackage x", 0.1f},
      {"fmt.Println(1)", 0.0f},
      {"", 0.0f},
      {"package\tmain fmt.X", 0.0f},
      {"package\nmain", 0.0f},
      {"Package main", 0.0f},
  };
  for (auto [text, want] : rows) {
    EXPECT_EQ(g::goAnalyser(text), want) << text;
    EXPECT_EQ(scorer->AnalyseText(text), want) << text;
  }
}

// Here the score competes with those of the other registered lexers, so a new scorer in another
// unit can break this test without any change to Go.
TEST(GoTest, PickedByContentWhenNoLanguageIsNamed) {
  constexpr const char* source = R"go(// Command hello greets.
package main

import (
	"fmt"
	"os"
)

func main() {
	if len(os.Args) > 1 {
		fmt.Println("hello,", os.Args[1])
	}
}
)go";
  // Holds both "package " and "fmt.", so Go scores 0.5.
  EXPECT_EQ(Analyse(source), g::Go);
  // Without "fmt." the score is only 0.1, which still has to be enough to win.
  EXPECT_EQ(Analyse("package main\n\nfunc f() int { return 1 }\n"), g::Go);
  // The shell text is the hard one: it holds "package " and "fmt.", so Go scores 0.5 and has to
  // lose to a stronger claim. The other three hold no "package " and give Go a score of 0.
  for (const char* other : {"#!/bin/sh\necho package fmt.x\n", "def f():\n    return 1\n",
                            "int main(void) { return 0; }\n", "<?php echo 1; ?>"}) {
    // Asks only that Go is not picked. Which lexer wins, or whether one does, is left open.
    EXPECT_NE(Analyse(other), g::Go) << other;
  }
}

// A raw string passes its body on to the template lexer, while parts outside an action are typed
// as string text. The inner lexer gets no more than the text between the backquotes. In "`{{ x` y"
// the action is not closed, yet the second backquote still ends the string and "y" is ordinary
// code again. A single brace in the body is a token of its own, as in the template lexer. Without
// a closing backquote there is no string at all: the mark is an error and the rest is read as
// code.
TEST(GoTest, Tokens) {
  // What follows a word decides its type. "int(" is a builtin, a conversion, while "int" before a
  // space is a type; "make (" and "foo (x)" are functions even with a space before the bracket.
  // "gopher" and "packages" show that keywords need a word boundary. In "08" the octal rule does
  // not apply, so two integers come out, whereas "012" is octal. "1.5i" is one number, so the
  // imaginary form has to be tried before the float, which would stop at "1.5". A rune holds one
  // character or escape, so the quotes of 'ab' are errors.
  const Case cases[] = {
      {"Go", "int( int x make (",
       {{NameBuiltin, "int"}, {Punctuation, "("}, {Text, " "}, {KeywordType, "int"},
        {Text, " "}, {NameOther, "x"}, {Text, " "}, {NameFunction, "make"}, {Text, " "},
        {Punctuation, "("}}},
      {"Go", "foo (x)",
       {{NameFunction, "foo"}, {Text, " "}, {Punctuation, "("}, {NameOther, "x"},
        {Punctuation, ")"}}},
      {"Go", "f()", {{NameFunction, "f"}, {Punctuation, "("}, {Punctuation, ")"}}},
      {"Go", "gopher packages", {{NameOther, "gopher"}, {Text, " "}, {NameOther, "packages"}}},
      {"Go", "08 012 0x1F 1.5 1e3 1.5i 2i .5 ...",
       {{LiteralNumberInteger, "0"}, {LiteralNumberInteger, "8"}, {Text, " "},
        {LiteralNumberOct, "012"}, {Text, " "}, {LiteralNumberHex, "0x1F"}, {Text, " "},
        {LiteralNumberFloat, "1.5"}, {Text, " "}, {LiteralNumberFloat, "1e3"}, {Text, " "},
        {LiteralNumber, "1.5i"}, {Text, " "}, {LiteralNumber, "2i"}, {Text, " "},
        {LiteralNumberFloat, ".5"}, {Text, " "}, {Operator, "..."}}},
      // Template actions inside a raw string keep their types.
      {"Go", "`a {{ .X }} b`",
       {{LiteralString, "`"}, {LiteralString, "a "}, {CommentPreproc, "{{"},
        {TextWhitespace, " "}, {NameAttribute, ".X"}, {TextWhitespace, " "},
        {CommentPreproc, "}}"}, {LiteralString, " b"}, {LiteralString, "`"}}},
      {"Go", "`{{ x` y",
       {{LiteralString, "`"}, {CommentPreproc, "{{"}, {TextWhitespace, " "}, {NameOther, "x"},
        {LiteralString, "`"}, {Text, " "}, {NameOther, "y"}}},
      {"Go", "`a{b\n`", {{LiteralString, "`"}, {LiteralString, "a"}, {LiteralString, "{"},
                          {LiteralString, "b\n"}, {LiteralString, "`"}}},
      {"Go", "``", {{LiteralString, "`"}, {LiteralString, "`"}}},
      {"Go", "`x", {{Error, "`"}, {NameOther, "x"}}},
      {"Go", "'ab'", {{Error, "'"}, {NameOther, "ab"}, {Error, "'"}}},
      {"Go", "'\\n' " + q("a\\" + std::string(kDq) + "b"),
       {{LiteralStringChar, "'\\n'"}, {Text, " "}, {LiteralString, q("a\\\"b")}}},
      // A line comment needs its newline.
      {"Go", "// c\nx // d",
       {{CommentSingle, "// c\n"}, {NameOther, "x"}, {Text, " "}, {Operator, "/"},
        {Operator, "/"}, {Text, " "}, {NameOther, "d"}}},
      {"Go", "/* a\n*/ /* b",
       {{CommentMultiline, "/* a\n*/"}, {Text, " "}, {Operator, "/"}, {Operator, "*"},
        {Text, " "}, {NameOther, "b"}}},
      {"Go", "package main\nimport " + q("fmt"),
       {{KeywordNamespace, "package"}, {Text, " "}, {NameOther, "main"}, {Text, "\n"},
        {KeywordNamespace, "import"}, {Text, " "}, {LiteralString, q("fmt")}}},
      {"Go", "func (s *T) m() error { return nil }",
       {{KeywordDeclaration, "func"}, {Text, " "}, {Punctuation, "("}, {NameOther, "s"},
        {Text, " "}, {Operator, "*"}, {NameOther, "T"}, {Punctuation, ")"}, {Text, " "},
        {NameFunction, "m"}, {Punctuation, "("}, {Punctuation, ")"}, {Text, " "},
        {KeywordType, "error"}, {Text, " "}, {Punctuation, "{"}, {Text, " "},
        {Keyword, "return"}, {Text, " "}, {KeywordConstant, "nil"}, {Text, " "},
        {Punctuation, "}"}}},
  };
  testing::ExpectCases(cases);
}

TEST(GraphqlTest, Lookups) {
  EXPECT_EQ(Get("gql"), g::Graphql);
  EXPECT_EQ(Get("graphqls"), g::Graphql);
  EXPECT_EQ(Registry().Match("schema.graphqls"), g::Graphql);
  EXPECT_EQ(Registry().Match("q.graphql"), g::Graphql);
  // The second state holds the one name expected after a declaration word or a colon.
  testing::ExpectRuleCounts(g::Graphql, {{"root", 20}, {"type", 2}});
}

// "type" and ":" both open the state in which the next word is a class name, and that word closes
// it again. "on" is a declaration word that does not open it, so "User" in the fragment row is a
// property, while "F" behind "fragment" is a class. Since no boundary is needed, "types" becomes
// the declaration "type" and a class named "s". "FIELD_DEFINITION" has to come out whole, so the
// shorter "FIELD" must not win at its start.
TEST(GraphqlTest, Tokens) {
  // Quoted text of one character, or of one escape such as a backslash and a quote, is a
  // LiteralStringChar; anything longer is a LiteralString, "true" in quotes included. There are no
  // signs or hexadecimal numbers: "-1" starts with an error, and "0x1F" is the integer 0 followed
  // by the name "x1F". Letters beyond ASCII are accepted in names, as the lone accented letter
  // shows. A comment leaves its newline to the white-space rule, which types it as TextWhitespace.
  const Case cases[] = {
      {"GraphQL", "type Query {",
       {{KeywordDeclaration, "type"}, {TextWhitespace, " "}, {NameClass, "Query"},
        {TextWhitespace, " "}, {Punctuation, "{"}}},
      {"GraphQL", "name: String!",
       {{NameProperty, "name"}, {Punctuation, ":"}, {TextWhitespace, " "}, {NameClass, "String"},
        {Punctuation, "!"}}},
      {"GraphQL", "fragment F on User",
       {{KeywordDeclaration, "fragment"}, {TextWhitespace, " "}, {NameClass, "F"},
        {TextWhitespace, " "}, {KeywordDeclaration, "on"}, {TextWhitespace, " "},
        {NameProperty, "User"}}},
      // No word boundary after the declaration words.
      {"GraphQL", "online types",
       {{KeywordDeclaration, "on"}, {NameProperty, "line"}, {TextWhitespace, " "},
        {KeywordDeclaration, "type"}, {NameClass, "s"}}},
      {"GraphQL", "FIELD FIELD_DEFINITION",
       {{KeywordConstant, "FIELD"}, {TextWhitespace, " "}, {KeywordConstant, "FIELD_DEFINITION"}}},
      {"GraphQL", "@deprecated $id ...",
       {{NameDecorator, "@deprecated"}, {TextWhitespace, " "}, {NameVariable, "$id"},
        {TextWhitespace, " "}, {KeywordDeclaration, "..."}}},
      {"GraphQL", q("a") + " " + q("ab") + " " + q("true") + " " + q("\\" + std::string(kDq)) + " " +
           q("a\\" + std::string(kDq) + "b"),
       {{LiteralStringChar, q("a")}, {TextWhitespace, " "}, {LiteralString, q("ab")},
        {TextWhitespace, " "}, {LiteralString, q("true")}, {TextWhitespace, " "},
        {LiteralStringChar, q("\\\"")}, {TextWhitespace, " "}, {LiteralString, q("a\\\"b")}}},
      {"GraphQL", std::string(kTq) + "doc\nx" + kTq, {{LiteralString, std::string(kTq) + "doc\nx" + kTq}}},
      // Beyond ASCII the block string rule fails and its quotes are read as a character.
      {"GraphQL", std::string(kTq) + "é" + kTq,
       {{LiteralStringChar, kTq}, {NameProperty, "é"}, {LiteralStringChar, kTq}}},
      {"GraphQL", "-1 0x1F 1.5 1e5",
       {{Error, "-"}, {LiteralNumberInteger, "1"}, {TextWhitespace, " "},
        {LiteralNumberInteger, "0"}, {NameProperty, "x1F"}, {TextWhitespace, " "},
        {LiteralNumberFloat, "1.5"}, {TextWhitespace, " "}, {LiteralNumberFloat, "1e5"}}},
      {"GraphQL", "# note\nx", {{Comment, "# note"}, {TextWhitespace, "\n"}, {NameProperty, "x"}}},
  };
  testing::ExpectCases(cases);
}

// Covers the alias, both kinds of file name and the MIME type. The counts show one large shared
// state, "base", next to small ones for the words after "class" and "import".
TEST(GroovyTest, Lookups) {
  EXPECT_EQ(Get("groovy"), g::Groovy);
  EXPECT_EQ(Registry().Match("build.gradle"), g::Groovy);
  EXPECT_EQ(Registry().Match("App.groovy"), g::Groovy);
  EXPECT_EQ(Registry().MatchMimeType("text/x-groovy"), g::Groovy);
  testing::ExpectRuleCounts(g::Groovy, {{"root", 2}, {"base", 26}, {"class", 1}, {"import", 1}});
}

// A call is marked as a function only when another word stands before it, the way a return type
// stands before a method name. That is why "main" behind "void" is a NameFunction and "println(x)"
// at the start is a plain Name; in "return foo(x)" the word "return" fills the place of the type.
// An empty Text token stands for the missing gap before the bracket. A "#!" line counts only at
// the very start of the text, so on the second line "#" is an error.
TEST(GroovyTest, Tokens) {
  // A line comment needs its newline. With it, "// c" is a comment, so that rule has to be tried
  // before the slashy string; without it, the two slashes are read as an empty slashy string and
  // "c" as a name. "name:" is a label, but "default:" is split, because the keyword is recognised
  // first. "1e5" becomes the integer 1 and the name "e5", as an exponent alone does not make a
  // float here. After "import" the whole path with its star is one token, and a double-quoted
  // string may run over a line end.
  const Case cases[] = {
      {"Groovy", "#!/usr/bin/env groovy\nx",
       {{CommentPreproc, "#!/usr/bin/env groovy"}, {Text, "\n"}, {Name, "x"}}},
      {"Groovy", "x\n#!y", {{Name, "x"}, {Text, "\n"}, {Error, "#"}, {Operator, "!"},
                             {Name, "y"}}},
      {"Groovy", "  public static void main(String[] args) {",
       {{Text, "  "}, {KeywordDeclaration, "public"}, {Text, " "}, {KeywordDeclaration, "static"},
        {Text, " "}, {KeywordType, "void"}, {Text, " "}, {NameFunction, "main"}, {Text, ""},
        {Operator, "("}, {Name, "String"}, {Operator, "["}, {Operator, "]"}, {Text, " "},
        {Name, "args"}, {Operator, ")"}, {Text, " "}, {Operator, "{"}}},
      {"Groovy", "println(x)", {{Name, "println"}, {Operator, "("}, {Name, "x"}, {Operator, ")"}}},
      {"Groovy", "return foo(x)",
       {{Keyword, "return"}, {Text, " "}, {NameFunction, "foo"}, {Text, ""}, {Operator, "("},
        {Name, "x"}, {Operator, ")"}}},
      {"Groovy", "class Foo extends Bar",
       {{KeywordDeclaration, "class"}, {Text, " "}, {NameClass, "Foo"}, {Text, " "},
        {KeywordDeclaration, "extends"}, {Text, " "}, {Name, "Bar"}}},
      {"Groovy", "import foo.bar.*",
       {{KeywordNamespace, "import"}, {Text, " "}, {NameNamespace, "foo.bar.*"}}},
      // After "class", anything but a name is an error up to the line end.
      {"Groovy", "class {\nx",
       {{KeywordDeclaration, "class"}, {Text, " "}, {Error, "{"}, {Text, "\n"}, {Name, "x"}}},
      // A "/" with another "/" later starts a slashy string.
      {"Groovy", "a / b / c",
       {{Name, "a"}, {Text, " "}, {LiteralString, "/ b /"}, {Text, " "}, {Name, "c"}}},
      {"Groovy", "a / b", {{Name, "a"}, {Text, " "}, {Operator, "/"}, {Text, " "}, {Name, "b"}}},
      {"Groovy", "x // c", {{Name, "x"}, {Text, " "}, {LiteralString, "//"}, {Text, " "},
                            {Name, "c"}}},
      {"Groovy", "x // c\n", {{Name, "x"}, {Text, " "}, {CommentSingle, "// c\n"}}},
      {"Groovy", "$/a/b/$ /* c\n*/",
       {{LiteralString, "$/a/b/$"}, {Text, " "}, {CommentMultiline, "/* c\n*/"}}},
      {"Groovy", "x.size()",
       {{Name, "x"}, {Operator, "."}, {NameAttribute, "size"}, {Operator, "("}, {Operator, ")"}}},
      {"Groovy", "name: 1 default:",
       {{NameLabel, "name:"}, {Text, " "}, {LiteralNumberInteger, "1"}, {Text, " "},
        {Keyword, "default"}, {Operator, ":"}}},
      {"Groovy", "3.14f 0xFF 42L 1e5",
       {{LiteralNumberFloat, "3.14f"}, {Text, " "}, {LiteralNumberHex, "0xFF"}, {Text, " "},
        {LiteralNumberInteger, "42L"}, {Text, " "}, {LiteralNumberInteger, "1"}, {Name, "e5"}}},
      {"Groovy", "'a' '\\n' 'it\\'s'",
       {{LiteralStringSingle, "'a'"}, {Text, " "}, {LiteralStringSingle, "'\\n'"}, {Text, " "},
        {LiteralStringSingle, "'it\\'s'"}}},
      {"Groovy", q("a\nb") + " " + kTq + "x\n" + kTq,
       {{LiteralStringDouble, q("a\nb")}, {Text, " "},
        {LiteralStringDouble, std::string(kTq) + "x\n" + kTq}}},
  };
  testing::ExpectCases(cases);
}

}  // namespace
}  // namespace tintel::lexers
