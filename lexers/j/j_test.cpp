/*
 * Checks the lexers of unit j through the public lookups and through exact token lists. For each
 * language a Lookups test ties names, file names and MIME types to the exported pointer and pins
 * the number of rules per state, and a Tokens test pins the output for short inputs, Error tokens
 * and empty tokens included. The inputs are chosen for the places where rules compete or a state
 * opens and closes, so reordering rules is likely to show up here. JavaScript inputs gain a final
 * newline before lexing; the others are lexed as written.
 */
#include <gtest/gtest.h>

#include "lexers/j/j.h"
#include "lexers/lexers.h"
#include "lexers/testing/lexertest.h"

namespace tintel::lexers {
namespace {

using testing::Case;

// The lookups are compared by pointer, so a different lexer that happened to share the name or
// alias would fail here even if its tokens were the same.
TEST(JavascriptTest, Lookups) {
  EXPECT_EQ(Get("JavaScript"), j::Javascript);
  EXPECT_EQ(Get("js"), j::Javascript);
  EXPECT_EQ(Registry().Match("app.jsm"), j::Javascript);
  EXPECT_EQ(Registry().MatchMimeType("text/javascript"), j::Javascript);
  // The counts are of rules as written in each state. Adding, removing or merging a rule fails
  // here until the number is updated, even if no token changes.
  testing::ExpectRuleCounts(j::Javascript, {{"commentsandwhitespace", 4},
                                            {"slashstartsregex", 4},
                                            {"badregex", 1},
                                            {"root", 21},
                                            {"interp", 6},
                                            {"interp-inside", 2}});
  // The exported map is the registered lexer's table.
  ASSERT_EQ(j::JavascriptRules.size(), 6u);
  EXPECT_EQ(j::JavascriptRules.at("root").size(), 21u);
}

TEST(JavascriptTest, Tokens) {
  // A slash is read by what precedes it: after "=" it opens a regex, after the name x it divides.
  // In "/a/x" the x is no flag, so no regex matches and the four characters become single Errors.
  // Inside a template the first "}" ends the interpolation, even after an inner "{", so the " }"
  // left over is template text again. The backslash in the template is one Error and lexing
  // resumes at "nb". Empty Text tokens record matches that took no characters. The closing newline
  // is the one added to the input, and a line comment swallows it.
  const Case cases[] = {
      {"JavaScript", "a = /b/g;",
       {{NameOther, "a"}, {Text, " "}, {Operator, "="}, {Text, " "}, {LiteralStringRegex, "/b/g"},
        {Punctuation, ";"}, {Text, "\n"}}},
      {"JavaScript", "x / 2",
       {{NameOther, "x"}, {Text, " "}, {Operator, "/"}, {Text, " "},
        {LiteralNumberInteger, "2"}, {Text, "\n"}}},
      {"JavaScript", "1e5 0x1F .5",
       {{LiteralNumberInteger, "1"}, {NameOther, "e5"}, {Text, " "}, {LiteralNumberHex, "0x1F"},
        {Text, " "}, {LiteralNumberFloat, ".5"}, {Text, "\n"}}},
      {"JavaScript", "/a/x",
       {{Text, ""}, {Text, ""}, {Error, "/"}, {Error, "a"}, {Error, "/"}, {Error, "x"},
        {Text, "\n"}}},
      {"JavaScript", R"(`a\nb${c}`)",
       {{LiteralStringBacktick, "`"}, {LiteralStringBacktick, "a"}, {Error, "\\"},
        {LiteralStringBacktick, "nb"}, {LiteralStringInterpol, "${"}, {NameOther, "c"},
        {LiteralStringInterpol, "}"}, {LiteralStringBacktick, "`"}, {Text, "\n"}}},
      {"JavaScript", "`${ {a:1} }`",
       {{LiteralStringBacktick, "`"}, {LiteralStringInterpol, "${"}, {Text, " "},
        {Punctuation, "{"}, {NameOther, "a"}, {Operator, ":"}, {LiteralNumberInteger, "1"},
        {LiteralStringInterpol, "}"}, {LiteralStringBacktick, " }"},
        {LiteralStringBacktick, "`"}, {Text, "\n"}}},
      {"JavaScript", "// x", {{Text, ""}, {CommentSingle, "// x\n"}}},
      {"JavaScript", "#!/usr/bin/env node\nthis", {{CommentHashbang, "#!/usr/bin/env node\n"},
                                                    {Keyword, "this"}, {Text, "\n"}}},
      // An unclosed string is one Error and lexing goes on after the quote.
      {"JavaScript", "'ab", {{Error, "'"}, {NameOther, "ab"}, {Text, "\n"}}},
      {"JavaScript", "s = \"a\\\"b\"",
       {{NameOther, "s"}, {Text, " "}, {Operator, "="}, {Text, " "},
        {LiteralStringDouble, "\"a\\\"b\""}, {Text, "\n"}}},
  };
  testing::ExpectCases(cases);
}

TEST(JavascriptTest, NestedLineCommentWithoutNewlineIsNoComment) {
  // A nested run lexes a piece of a larger text, so no final newline is added.
  TokeniseOptions nested{.State = "root", .Nested = true};
  // The line comment needs its newline to match. Without one, both slashes, the space and the x
  // fall out as Errors, where the same text in the Tokens test is a single CommentSingle.
  const std::vector<Token> want = {{Text, ""},  {Text, ""},  {Error, "/"},
                                   {Error, "/"}, {Error, " "}, {Error, "x"}};
  EXPECT_EQ(testing::Lex("JavaScript", "// x", &nested), want);
}

// The identifier classes are Unicode 11.0 letters (and, after the first
// code point, marks, digits and connectors), not what the engine knows.
TEST(JavascriptTest, IdentifiersAcrossScripts) {
  const Case cases[] = {
      {"JavaScript", "été", {{NameOther, "été"}, {Text, "\n"}}},
      {"JavaScript", "\\u0061b", {{NameOther, "\\u0061b"}, {Text, "\n"}}},
      {"JavaScript", "λόγος привет 漢字",
       {{NameOther, "λόγος"}, {Text, " "}, {NameOther, "привет"}, {Text, " "},
        {NameOther, "漢字"}, {Text, "\n"}}},
      // Devanagari vowel signs and virama (Mc, Mn), an Arabic-Indic digit
      // (Nd) and ZWNJ belong inside a name only.
      {"JavaScript", "हिन्दी a١ b\u200Cc",
       {{NameOther, "हिन्दी"}, {Text, " "}, {NameOther, "a١"}, {Text, " "},
        {NameOther, "b\u200Cc"}, {Text, "\n"}}},
      {"JavaScript", "١", {{Error, "١"}, {Text, "\n"}}},
      // Georgian Mtavruli (new in 11.0) and U+9FEF are letters; U+9FF0
      // (13.0), U+0E86 (12.0) and the symbol U+2118 are not.
      {"JavaScript", "Ა鿯", {{NameOther, "Ა鿯"}, {Text, "\n"}}},
      {"JavaScript", "a鿰", {{NameOther, "a"}, {Error, "鿰"}, {Text, "\n"}}},
      {"JavaScript", "ຆ℘", {{Error, "ຆ"}, {Error, "℘"}, {Text, "\n"}}},
      {"JavaScript", "$_x1", {{NameOther, "$_x1"}, {Text, "\n"}}},
  };
  testing::ExpectCases(cases);
}

TEST(JSONTest, Lookups) {
  // The alias is enough here; names and aliases are matched exactly first and then lower-cased, so
  // "JSON" finds the same lexer.
  EXPECT_EQ(Get("json"), j::JSON);
  EXPECT_EQ(Registry().Match("package.json"), j::JSON);
  EXPECT_EQ(Registry().MatchMimeType("application/json"), j::JSON);
  testing::ExpectRuleCounts(j::JSON, {{"whitespace", 1},
                                      {"simplevalue", 4},
                                      {"objectattribute", 4},
                                      {"objectvalue", 3},
                                      {"arrayvalue", 4},
                                      {"value", 4},
                                      {"root", 1}});
}

TEST(JSONTest, Tokens) {
  // No newline is added, so the token lists end with the input. A leading zero ends the integer,
  // which splits "01" into 0 and 1. A fraction needs a digit after the point, so "1.e5" gives 1,
  // two Errors and 5. "nullx" is not a constant followed by x: the word must end there, so all
  // five letters are Errors. The comma before "}" and the absent colon in the {"k" "v"} case are
  // accepted without an Error. A string may run across a line break, and its escaped quote does
  // not close it.
  const Case cases[] = {
      {"JSON", R"({"a": [1, -2.5e3, true]})",
       {{Punctuation, "{"}, {NameTag, R"("a")"}, {Punctuation, ":"}, {Text, " "},
        {Punctuation, "["}, {LiteralNumberInteger, "1"}, {Punctuation, ","}, {Text, " "},
        {LiteralNumberFloat, "-2.5e3"}, {Punctuation, ","}, {Text, " "},
        {KeywordConstant, "true"}, {Punctuation, "]"}, {Punctuation, "}"}}},
      // The trailing "}" shows the stack is back at "root" alone.
      {"JSON", R"({"a":{"b":2}}})",
       {{Punctuation, "{"}, {NameTag, R"("a")"}, {Punctuation, ":"}, {Punctuation, "{"},
        {NameTag, R"("b")"}, {Punctuation, ":"}, {LiteralNumberInteger, "2"},
        {Punctuation, "}"}, {Punctuation, "}"}, {Error, "}"}}},
      {"JSON", R"({"a":1,})",
       {{Punctuation, "{"}, {NameTag, R"("a")"}, {Punctuation, ":"},
        {LiteralNumberInteger, "1"}, {Punctuation, ","}, {Punctuation, "}"}}},
      {"JSON", R"({"k" "v"})",
       {{Punctuation, "{"}, {NameTag, R"("k")"}, {Text, " "}, {LiteralStringDouble, R"("v")"},
        {Punctuation, "}"}}},
      {"JSON", "01", {{LiteralNumberInteger, "0"}, {LiteralNumberInteger, "1"}}},
      {"JSON", "1.e5",
       {{LiteralNumberInteger, "1"}, {Error, "."}, {Error, "e"}, {LiteralNumberInteger, "5"}}},
      {"JSON", "\"x\"\n}", {{LiteralStringDouble, R"("x")"}, {Text, "\n"}, {Error, "}"}}},
      {"JSON", "nullx", {{Error, "n"}, {Error, "u"}, {Error, "l"}, {Error, "l"}, {Error, "x"}}},
      {"JSON", "[\"a\\\"\nb\"]",
       {{Punctuation, "["}, {LiteralStringDouble, "\"a\\\"\nb\""}, {Punctuation, "]"}}},
  };
  testing::ExpectCases(cases);
}

TEST(JTest, Lookups) {
  EXPECT_EQ(Get("j"), j::J);
  EXPECT_EQ(Registry().Match("x.ijs"), j::J);
  // An Include or a word list counts as one rule, however much it brings in: "parentheses" has 3,
  // its closer and two Includes, although those pull in the rules of two other states.
  testing::ExpectRuleCounts(j::J, {{"root", 18},
                                   {"comment", 3},
                                   {"explicitDefinition", 5},
                                   {"numbers", 5},
                                   {"nounDefinition", 3},
                                   {"parentheses", 3},
                                   {"singlequote", 3}});
}

TEST(JTest, Tokens) {
  // A block Note needs a newline directly before its leading blanks. In "a \nNote 1" the space
  // comes first, so the one-line rule takes the text, no block opens and the later ")" is an
  // Error. "for_i." is no control word because "_" follows "for", and "i" is taken by the name
  // rule before the reserved "i." is tried. "1.5" splits into "1." and "5". The x and y in
  // parentheses are NameDecorator, while x at top level is a NameVariable. In the noun, the ")"
  // after "ab" is still string; only the one opening a line closes it.
  const Case cases[] = {
      {"J", "NB. comment\nx =: 3\n",
       {{CommentSingle, "NB. comment"}, {Text, "\n"}, {NameVariable, "x"}, {Text, " "},
        {Operator, "=:"}, {Text, " "}, {LiteralNumberInteger, "3"}, {Text, "\n"}}},
      {"J", "a\nNote 1\nx\n)\nb\n",
       {{NameVariable, "a"}, {CommentMultiline, "\nNote"}, {CommentMultiline, " "},
        {CommentMultiline, "1"}, {CommentMultiline, "\n"}, {CommentMultiline, "x"},
        {CommentMultiline, "\n"}, {CommentMultiline, ")"}, {Text, "\n"}, {NameVariable, "b"},
        {Text, "\n"}}},
      {"J", "Note 'x'\nfoo\n",
       {{CommentSingle, "Note 'x'"}, {Text, "\n"}, {NameVariable, "foo"}, {Text, "\n"}}},
      {"J", "a \nNote 1\nb\n)\n",
       {{NameVariable, "a"}, {CommentSingle, " \nNote 1"}, {Text, "\n"}, {NameVariable, "b"},
        {Text, "\n"}, {Error, ")"}, {Text, "\n"}}},
      {"J", "f =: 3 : 0\n  y + 1\n)\n",
       {{NameVariable, "f"}, {Text, " "}, {Operator, "=:"}, {Text, " "},
        {NameFunction, "3 : 0"}, {Text, "\n  "}, {NameDecorator, "y"}, {Text, " "},
        {Operator, "+"}, {Text, " "}, {LiteralNumberInteger, "1"}, {Text, "\n"},
        {NameLabel, ")"}, {Text, "\n"}}},
      {"J", "s =: 'it''s'\n",
       {{NameVariable, "s"}, {Text, " "}, {Operator, "=:"}, {Text, " "}, {LiteralString, "'"},
        {LiteralString, "i"}, {LiteralString, "t"}, {LiteralString, "''"}, {LiteralString, "s"},
        {LiteralString, "'"}, {Text, "\n"}}},
      {"J", "for_i. i. 3 do. end.\n",
       {{NameVariable, "for_i"}, {Operator, "."}, {Text, " "}, {NameVariable, "i"},
        {Operator, "."}, {Text, " "}, {LiteralNumberInteger, "3"}, {Text, " "},
        {NameLabel, "do."}, {Text, " "}, {NameLabel, "end."}, {Text, "\n"}}},
      {"J", "3CR 1.5 2x 1e3 __\n",
       {{LiteralNumberInteger, "3"}, {NameFunction, "CR"}, {Text, " "},
        {LiteralNumberFloat, "1."}, {LiteralNumberInteger, "5"}, {Text, " "},
        {LiteralNumberIntegerLong, "2x"}, {Text, " "}, {LiteralNumber, "1e3"}, {Text, " "},
        {LiteralNumber, "__"}, {Text, "\n"}}},
      {"J", "(x + y)\n",
       {{Punctuation, "("}, {NameDecorator, "x"}, {Text, " "}, {Operator, "+"}, {Text, " "},
        {NameDecorator, "y"}, {Punctuation, ")"}, {Text, "\n"}}},
      {"J", "n =: noun define\nab)\n)\n",
       {{NameVariable, "n"}, {Text, " "}, {Operator, "=:"}, {Text, " "},
        {NameEntity, "noun define"}, {LiteralString, "\n"}, {LiteralString, "a"},
        {LiteralString, "b"}, {LiteralString, ")"}, {LiteralString, "\n"}, {NameLabel, ")"},
        {Text, "\n"}}},
  };
  testing::ExpectCases(cases);
}

TEST(JavaTest, Lookups) {
  EXPECT_EQ(Get("java"), j::Java);
  EXPECT_EQ(Registry().Match("Main.java"), j::Java);
  EXPECT_EQ(Registry().MatchMimeType("text/x-java"), j::Java);
  // The "class" and "import" states hold a single rule each, for the name that follows the
  // keyword; everything else in Java is lexed in "root".
  testing::ExpectRuleCounts(j::Java, {{"root", 24}, {"class", 1}, {"import", 1}});
}

TEST(JavaTest, Tokens) {
  // A name before "(" is a NameFunction only when something like a return type precedes it: "main"
  // after "void" is one, a bare "foo" is not, and "return" does not pass for a type. The empty
  // Text after "main" is the optional blank before the parenthesis. A label must start its line,
  // so the indented "inner:" is a Name and an Operator. After "class" an Error on "+" does not
  // leave the state, so x is still a NameClass. "0L" splits because a lone zero takes no suffix
  // here, while "10L" stays whole. After a dot, "length" is a NameAttribute.
  const Case cases[] = {
      {"Java", "public static void main(String[] args) {",
       {{KeywordDeclaration, "public"}, {Text, " "}, {KeywordDeclaration, "static"}, {Text, " "},
        {KeywordType, "void"}, {Text, " "}, {NameFunction, "main"}, {Text, ""},
        {Operator, "("}, {Name, "String"}, {Operator, "["}, {Operator, "]"}, {Text, " "},
        {Name, "args"}, {Operator, ")"}, {Text, " "}, {Operator, "{"}}},
      {"Java", "foo(1);",
       {{Name, "foo"}, {Operator, "("}, {LiteralNumberInteger, "1"}, {Operator, ")"},
        {Operator, ";"}}},
      {"Java", "return foo(1)",
       {{Keyword, "return"}, {Text, " "}, {Name, "foo"}, {Operator, "("},
        {LiteralNumberInteger, "1"}, {Operator, ")"}}},
      {"Java", "outer:\n  inner:\n",
       {{NameLabel, "outer:"}, {Text, "\n"}, {Text, "  "}, {Name, "inner"}, {Operator, ":"},
        {Text, "\n"}}},
      {"Java", "import static a.b.*;\n",
       {{KeywordNamespace, "import static"}, {Text, " "}, {NameNamespace, "a.b.*"},
        {Operator, ";"}, {Text, "\n"}}},
      {"Java", "class\n+x",
       {{KeywordDeclaration, "class"}, {Text, "\n"}, {Error, "+"}, {NameClass, "x"}}},
      {"Java", "0L 10L 0x1Fl 017",
       {{LiteralNumberInteger, "0"}, {Name, "L"}, {Text, " "}, {LiteralNumberInteger, "10L"},
        {Text, " "}, {LiteralNumberHex, "0x1Fl"}, {Text, " "}, {LiteralNumberOct, "017"}}},
      {"Java", "s.length()",
       {{Name, "s"}, {Operator, "."}, {NameAttribute, "length"}, {Operator, "("},
        {Operator, ")"}}},
      {"Java", "1e3f 0x1.8p1",
       {{LiteralNumberFloat, "1e3f"}, {Text, " "}, {LiteralNumberFloat, "0x1.8p1"}}},
      {"Java", R"('\n' '\u00e9' @Override)",
       {{LiteralStringChar, R"('\n')"}, {Text, " "}, {LiteralStringChar, R"('\u00e9')"},
        {Text, " "}, {NameDecorator, "@Override"}}},
  };
  testing::ExpectCases(cases);
}

TEST(ReactTest, Lookups) {
  EXPECT_EQ(Get("react"), j::JSX);
  EXPECT_EQ(Get("jsx"), j::JSX);
  EXPECT_EQ(Registry().Match("app.jsx"), j::JSX);
  EXPECT_EQ(Registry().MatchMimeType("text/typescript-jsx"), j::JSX);
  // The first six states carry the JavaScript names and sizes, except that "root" has 22 rules
  // instead of 21. The last four belong to the markup.
  testing::ExpectRuleCounts(j::JSX, {{"commentsandwhitespace", 4},
                                     {"slashstartsregex", 4},
                                     {"badregex", 1},
                                     {"root", 22},
                                     {"interp", 6},
                                     {"interp-inside", 2},
                                     {"jsx", 2},
                                     {"tag", 5},
                                     {"attr", 4},
                                     {"expression", 3}});
  // Its own table: the JavaScript map is untouched.
  EXPECT_EQ(j::JavascriptRules.count("jsx"), 0u);
  // Still 21: the extra rule that JSX has in "root" went into its own copy of the map, not into
  // the shared one.
  EXPECT_EQ(j::JavascriptRules.at("root").size(), 21u);
}

TEST(ReactTest, Tokens) {
  // Text between tags is lexed as script, so "Hi there" yields two NameOther tokens. In b={{c: 1}}
  // the braces are matched in pairs: the first "}" closes the object, the second the expression,
  // and lexing returns to the tag. A hyphen is not part of an attribute name, so "data-x" becomes
  // two names around an Error. In "a<b" the "<" opens a tag, which turns the following ")" into an
  // Error and c into an attribute. No newline is added to the input, so "// c" does not match as a
  // comment, unlike the JavaScript case.
  const Case cases[] = {
      {"react", "<div className=\"a\">{x}</div>\n",
       {{Punctuation, "<"}, {NameTag, "div"}, {Text, " "}, {NameAttribute, "className"},
        {Operator, "="}, {Text, ""}, {LiteralString, "\"a\""}, {Punctuation, ""}, {Text, ""},
        {Punctuation, ">"}, {Punctuation, "{"}, {NameOther, "x"}, {Punctuation, "}"},
        {Punctuation, "<"}, {Punctuation, "/"}, {NameTag, "div"}, {Punctuation, ">"},
        {Text, "\n"}}},
      {"react", "<br />\n",
       {{Punctuation, "<"}, {NameTag, "br"}, {Text, " "}, {Punctuation, "/"}, {Text, ""},
        {Punctuation, ">"}, {Text, "\n"}}},
      {"react", "<a b={{c: 1}}>\n",
       {{Punctuation, "<"}, {NameTag, "a"}, {Text, " "}, {NameAttribute, "b"}, {Operator, "="},
        {Text, ""}, {Punctuation, "{"}, {Punctuation, "{"}, {NameOther, "c"}, {Operator, ":"},
        {Text, " "}, {LiteralNumberInteger, "1"}, {Punctuation, "}"}, {Punctuation, "}"},
        {Punctuation, ""}, {Text, ""}, {Punctuation, ">"}, {Text, "\n"}}},
      {"react", "<a data-x={1}>\n",
       {{Punctuation, "<"}, {NameTag, "a"}, {Text, " "}, {NameAttribute, "data"}, {Error, "-"},
        {NameAttribute, "x"}, {Operator, "="}, {Text, ""}, {Punctuation, "{"},
        {LiteralNumberInteger, "1"}, {Punctuation, "}"}, {Punctuation, ""}, {Text, ""},
        {Punctuation, ">"}, {Text, "\n"}}},
      {"react", "<p>Hi there</p>\n",
       {{Punctuation, "<"}, {NameTag, "p"}, {Punctuation, ""}, {Text, ""}, {Punctuation, ">"},
        {NameOther, "Hi"}, {Text, " "}, {NameOther, "there"}, {Punctuation, "<"},
        {Punctuation, "/"}, {NameTag, "p"}, {Punctuation, ">"}, {Text, "\n"}}},
      {"react", "if (a<b) c\n",
       {{Keyword, "if"}, {Text, " "}, {Punctuation, "("}, {NameOther, "a"}, {Punctuation, "<"},
        {NameTag, "b"}, {Error, ")"}, {Text, " "}, {NameAttribute, "c"}, {Text, "\n"}}},
      {"react", "// c",
       {{Text, ""}, {Text, ""}, {Error, "/"}, {Error, "/"}, {Error, " "}, {Error, "c"}}},
      {"react", "été", {{NameOther, "été"}}},
  };
  testing::ExpectCases(cases);
}

TEST(JuliaTest, Lookups) {
  EXPECT_EQ(Get("jl"), j::Julia);
  EXPECT_EQ(Registry().Match("a.jl"), j::Julia);
  EXPECT_EQ(Registry().MatchMimeType("application/x-julia"), j::Julia);
  // Eight states are pinned. Strings, regexes and commands have states of their own, and the
  // triple-quoted string and regex forms are kept apart from the plain ones.
  testing::ExpectRuleCounts(j::Julia, {{"root", 34},
                                       {"blockcomment", 4},
                                       {"string", 6},
                                       {"tqstring", 5},
                                       {"regex", 3},
                                       {"tqregex", 2},
                                       {"command", 4},
                                       {"in-intp", 3}});
}

TEST(JuliaTest, Tokens) {
  // Names are matched together with an optional quote mark after them, the transpose operator.
  // When none follows, that part still yields an empty Operator token, so this token comes after
  // nearly every plain Name below.
  const Token noQuote{Operator, ""};
  // Only one quote goes with a name, so the second in "A''" is an Error. The sign ≥ may be part of
  // a name: "x≥y" is one Name, and only with blanks around it is ≥ an Operator. ".5" is a dot and
  // an integer, and "2im" is 2 followed by the builtin im. In a string, "$(" switches to ordinary
  // code until its ")", after which " " is string again; "$b" and the format "%d" are single
  // interpolation tokens. "abstract type" is one Keyword, and the "!" belongs to the name "f!".
  const Case cases[] = {
      {"Julia", "a == b\n",
       {{Name, "a"}, noQuote, {Text, " "}, {Operator, "="}, {Operator, "="}, {Text, " "},
        {Name, "b"}, noQuote, {Text, "\n"}}},
      {"Julia", "x≥y\n", {{Name, "x≥y"}, noQuote, {Text, "\n"}}},
      {"Julia", "x ≥ y\n",
       {{Name, "x"}, noQuote, {Text, " "}, {Operator, "≥"}, {Text, " "}, {Name, "y"}, noQuote,
        {Text, "\n"}}},
      {"Julia", ".5 1.5 1_000 0x1F 1e3 2im\n",
       {{Operator, "."}, {LiteralNumberInteger, "5"}, {Text, " "}, {LiteralNumberFloat, "1.5"},
        {Text, " "}, {LiteralNumberInteger, "1_000"}, {Text, " "}, {LiteralNumberHex, "0x1F"},
        {Text, " "}, {LiteralNumberFloat, "1e3"}, {Text, " "}, {LiteralNumberInteger, "2"},
        {NameBuiltin, "im"}, {Text, "\n"}}},
      {"Julia", "A''\n", {{Name, "A"}, {Operator, "'"}, {Error, "'"}, {Text, "\n"}}},
      {"Julia", "s = \"v=$(a+1) $b %d\"\n",
       {{Name, "s"}, noQuote, {Text, " "}, {Operator, "="}, {Text, " "}, {LiteralString, "\""},
        {LiteralString, "v"}, {LiteralString, "="}, {LiteralStringInterpol, "$"},
        {Punctuation, "("}, {Name, "a"}, noQuote, {Operator, "+"}, {LiteralNumberInteger, "1"},
        {Punctuation, ")"}, {LiteralString, " "}, {LiteralStringInterpol, "$b"},
        {LiteralString, " "}, {LiteralStringInterpol, "%d"}, {LiteralString, "\""},
        {Text, "\n"}}},
      {"Julia", "abstract type T end\n",
       {{Keyword, "abstract type"}, {Text, " "}, {Name, "T"}, noQuote, {Text, " "},
        {Keyword, "end"}, {Text, "\n"}}},
      {"Julia", "@time f!(x)\n",
       {{NameDecorator, "@time"}, noQuote, {Text, " "}, {Name, "f!"}, noQuote,
        {Punctuation, "("}, {Name, "x"}, noQuote, {Punctuation, ")"}, {Text, "\n"}}},
      {"Julia", "r\"a\\\"b\"", {{LiteralStringRegex, "r\""}, {LiteralStringRegex, "a"},
                                {LiteralStringRegex, "\\\""}, {LiteralStringRegex, "b"},
                                {LiteralStringRegex, "\""}}},
      {"Julia", "'\\x41' 'a'",
       {{LiteralStringChar, "'\\x41'"}, {Text, " "}, {LiteralStringChar, "'a'"}}},
  };
  testing::ExpectCases(cases);
  // The nested block comment closes at the second "=#".
  const std::vector<Token> got = testing::Lex("Julia", "#= a #= b =# c =#\n");
  // The comment may arrive in several tokens. Joining their values checks the text without fixing
  // where it is split.
  std::string comment;
  // The last token is left out because it is the newline after the comment. Writing k + 1 on the
  // left avoids size() - 1, which would wrap around to a huge number for an empty list.
  for (std::size_t k = 0; k + 1 < got.size(); ++k) {
    EXPECT_EQ(got[k].Type, CommentMultiline) << k;
    comment += got[k].Value;
  }
  EXPECT_EQ(comment, "#= a #= b =# c =#");
  // The newline is Text, so the comment had ended by then: the first "=#" closed only the inner
  // level and the second the outer one.
  EXPECT_EQ(got.back(), (Token{Text, "\n"}));
}

TEST(JungleTest, Lookups) {
  EXPECT_EQ(Get("jungle"), j::Jungle);
  EXPECT_EQ(Registry().Match("monkey.jungle"), j::Jungle);
  // The "var" state has the most rules, 9, since names are sorted there into constants, builtins
  // and plain names.
  testing::ExpectRuleCounts(j::Jungle, {{"root", 6}, {"instruction", 4}, {"value", 6}, {"var", 9}});
}

TEST(JungleTest, Tokens) {
  // An empty token of type None comes from a step that changes state without taking any text. It
  // is listed in the expectations because the lexer does emit it.
  const Token none{None, ""};
  // An assignment at the start of a line opens with two such empty tokens. An indented one has
  // none: its name is still a Name, but "=" and the value are Errors. Known qualifiers and
  // properties get their own types, "base" as NameConstant and "sourcePath" as NameBuiltin, also
  // inside "$(...)", while "project" is a plain Name. A qualifier may carry a size, so
  // "round-218x218" is one token. In "a:b" the colon fits no rule: an empty token leaves the name,
  // the colon is one Error, another empty token re-enters and b is read as a Name.
  const Case cases[] = {
      {"Jungle", "project.manifest = manifest.xml\n",
       {none, none, {Name, "project"}, {Punctuation, "."}, {Name, "manifest"}, {Text, " "},
        {Operator, "="}, {Text, " "}, {Text, "manifest.xml"}, {Text, "\n"}}},
      {"Jungle", "base.sourcePath = $(base.sourcePath);src\n",
       {none, none, {NameConstant, "base"}, {Punctuation, "."}, {NameBuiltin, "sourcePath"},
        {Text, " "}, {Operator, "="}, {Text, " "}, {Punctuation, "$("}, {NameConstant, "base"},
        {Punctuation, "."}, {NameBuiltin, "sourcePath"}, {Punctuation, ")"},
        {Punctuation, ";"}, {Text, "src"}, {Text, "\n"}}},
      {"Jungle", "round-218x218.resourcePath = x\n",
       {none, none, {NameConstant, "round-218x218"}, {Punctuation, "."},
        {NameBuiltin, "resourcePath"}, {Text, " "}, {Operator, "="}, {Text, " "}, {Text, "x"},
        {Text, "\n"}}},
      {"Jungle", "english = 1\n",
       {none, none, {NameConstant, "eng"}, {Name, "lish"}, {Text, " "}, {Operator, "="},
        {Text, " "}, {Text, "1"}, {Text, "\n"}}},
      {"Jungle", "# a #\nb = c\n", {{CommentSingle, "# a #\nb = c\n"}}},
      {"Jungle", "  indented = 1\n",
       {{Text, "  "}, {Name, "indented"}, {Text, " "}, {Error, "="}, {Text, " "}, {Error, "1"},
        {Text, "\n"}}},
      // The "+" shows the stack is back at "root" alone.
      {"Jungle", "a =\n +",
       {none, none, {Name, "a"}, {Text, " "}, {Operator, "="}, {Text, "\n"}, {Text, " "},
        {Error, "+"}}},
      // Characters that neither "instruction" nor "var" take are skipped
      // one at a time as Error instead of handing the position back and forth.
      {"Jungle", "a:b\n",
       {none, none, {Name, "a"}, none, {Error, ":"}, none, {Name, "b"}, {Text, "\n"}}},
      {"Jungle", "1a = b,c\n",
       {none, none, {Error, "1"}, none, {Name, "a"}, {Text, " "}, {Operator, "="}, {Text, " "},
        {Text, "b"}, none, {Error, ","}, none, {Name, "c"}, {Text, "\n"}}},
      {"Jungle", "###", {none, none, {Error, "#"}, none, {Error, "#"}, none, {Error, "#"}}},
  };
  testing::ExpectCases(cases);
}

}  // namespace
}  // namespace tintel::lexers
