// Twig, TypeScript and the TypoScript lexers.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "lexers/j/j.h"
#include "lexers/lexers.h"
#include "lexers/t/t.h"
#include "lexers/testing/lexertest.h"

namespace tintel::lexers {
namespace {

using testing::Case;

TEST(TwigTest, Lookups) {
  EXPECT_EQ(Get("twig"), t::Twig);
  EXPECT_EQ(Registry().MatchMimeType("application/x-twig"), t::Twig);
  EXPECT_TRUE(t::Twig->Config().Filenames.empty());
  // varnames holds the rules for names, literals and operators that var and tag both rely on; var
  // ends at "}}" and tag at "%}".
  testing::ExpectRuleCounts(t::Twig, {{"root", 8}, {"varnames", 12}, {"var", 3}, {"tag", 4}});
}

// Optional parts of a match emit their token even when empty: "|upper" has an empty Text between
// the bar and the name, "is even" an empty Keyword where "not" would stand, and a close without
// "-" an empty Text before "}}". A closed raw or verbatim block is taken by one rule, which leaves
// "{{x}}" inside it as Other. The close shows which path ran: the block rule gives a single Text
// before "%}", even for " -", while an ordinary tag gives the blank and the optional dash
// separately.
TEST(TwigTest, Tokens) {
  // Numbers take one digit before the point, so "42" gives "4" and "2", "12.5" gives "1" and
  // "2.5", and "0x1F" breaks into "0" and a variable. ".." is one operator, but ".d" after a name
  // is a variable, and a dot with no name behind it is an error.
  const Case cases[] = {
      {"Twig", "Hello {{ name|upper }}!",
       {{Other, "Hello "}, {CommentPreproc, "{{"}, {Text, " "}, {NameVariable, "name"},
        {Operator, "|"}, {Text, ""}, {NameFunction, "upper"}, {Text, " "}, {Text, ""},
        {CommentPreproc, "}}"}, {Other, "!"}}},
      {"Twig", "{%- if a -%}",
       {{CommentPreproc, "{%"}, {Text, "- "}, {Keyword, "if"}, {Text, " "},
        {NameVariable, "a"}, {Text, " "}, {Text, "-"}, {CommentPreproc, "%}"}}},
      {"Twig", "{% raw %}{{x}}{% endraw %}",
       {{CommentPreproc, "{%"}, {Text, " "}, {Keyword, "raw"}, {Text, " "},
        {CommentPreproc, "%}"}, {Other, "{{x}}"}, {CommentPreproc, "{%"}, {Text, " "},
        {Keyword, "endraw"}, {Text, " "}, {CommentPreproc, "%}"}}},
      {"Twig", "{%verbatim%}a\n{%- endverbatim -%}",
       {{CommentPreproc, "{%"}, {Text, ""}, {Keyword, "verbatim"}, {Text, ""},
        {CommentPreproc, "%}"}, {Other, "a\n"}, {CommentPreproc, "{%"}, {Text, "- "},
        {Keyword, "endverbatim"}, {Text, " -"}, {CommentPreproc, "%}"}}},
      // Without its closing tag a raw block is an ordinary tag named "raw".
      {"Twig", "{% raw %}x",
       {{CommentPreproc, "{%"}, {Text, " "}, {Keyword, "raw"}, {Text, " "}, {Text, ""},
        {CommentPreproc, "%}"}, {Other, "x"}}},
      {"Twig", "{% filter upper %}",
       {{CommentPreproc, "{%"}, {Text, " "}, {Keyword, "filter"}, {Text, " "},
        {NameFunction, "upper"}, {Text, " "}, {Text, ""}, {CommentPreproc, "%}"}}},
      {"Twig", "{# a\nb #}", {{Comment, "{# a\nb #}"}}},
      {"Twig", "{{ x is even }}",
       {{CommentPreproc, "{{"}, {Text, " "}, {NameVariable, "x"}, {Text, " "},
        {Keyword, "is"}, {Text, " "}, {Keyword, ""}, {Text, ""}, {NameFunction, "even"},
        {Text, " "}, {Text, ""}, {CommentPreproc, "}}"}}},
      {"Twig", "{{ x is not defined }}",
       {{CommentPreproc, "{{"}, {Text, " "}, {NameVariable, "x"}, {Text, " "},
        {Keyword, "is"}, {Text, " "}, {Keyword, "not"}, {Text, " "},
        {NameFunction, "defined"}, {Text, " "}, {Text, ""}, {CommentPreproc, "}}"}}},
      // A capital cannot begin a name: an error in "var", punctuation in "tag".
      {"Twig", "{{ Foo }}",
       {{CommentPreproc, "{{"}, {Text, " "}, {Error, "F"}, {NameVariable, "oo"}, {Text, " "},
        {Text, ""}, {CommentPreproc, "}}"}}},
      {"Twig", "{% if Foo %}",
       {{CommentPreproc, "{%"}, {Text, " "}, {Keyword, "if"}, {Text, " "},
        {Punctuation, "F"}, {NameVariable, "oo"}, {Text, " "}, {Text, ""},
        {CommentPreproc, "%}"}}},
      {"Twig", "{{ TRUE }}",
       {{CommentPreproc, "{{"}, {Text, " "}, {KeywordPseudo, "TRUE"}, {Text, " "},
        {Text, ""}, {CommentPreproc, "}}"}}},
      {"Twig", "{{ 42 12.5 0x1F }}",
       {{CommentPreproc, "{{"}, {Text, " "}, {LiteralNumber, "4"}, {LiteralNumber, "2"},
        {Text, " "}, {LiteralNumber, "1"}, {LiteralNumber, "2.5"}, {Text, " "},
        {LiteralNumber, "0"}, {NameVariable, "x1F"}, {Text, " "}, {Text, ""},
        {CommentPreproc, "}}"}}},
      {"Twig", "{{ a. }}",
       {{CommentPreproc, "{{"}, {Text, " "}, {NameVariable, "a"}, {Error, "."}, {Text, " "},
        {Text, ""}, {CommentPreproc, "}}"}}},
      {"Twig", "{{ a ** b..c.d }}",
       {{CommentPreproc, "{{"}, {Text, " "}, {NameVariable, "a"}, {Text, " "},
        {Operator, "*"}, {Operator, "*"}, {Text, " "}, {NameVariable, "b"}, {Operator, ".."},
        {NameVariable, "c"}, {NameVariable, ".d"}, {Text, " "}, {Text, ""},
        {CommentPreproc, "}}"}}},
      {"Twig", "{{ x starts  with :'y' }}",
       {{CommentPreproc, "{{"}, {Text, " "}, {NameVariable, "x"}, {Text, " "},
        {Keyword, "starts  with"}, {Text, " "}, {LiteralStringSingle, ":'y'"}, {Text, " "},
        {Text, ""}, {CommentPreproc, "}}"}}},
      {"Twig", "a {b} c", {{Other, "a "}, {Other, "{"}, {Other, "b} c"}}},
      {"Twig", "{{ a\nb",
       {{CommentPreproc, "{{"}, {Text, " "}, {NameVariable, "a"}, {Text, "\n"},
        {NameVariable, "b"}}},
  };
  // A newline does not leave an open "{{": in the last case b is still lexed as a variable.
  testing::ExpectCases(cases);
}

TEST(TypeScriptTest, Lookups) {
  EXPECT_EQ(Get("ts"), t::TypeScript);
  EXPECT_EQ(Get("typescript"), t::TypeScript);
  EXPECT_EQ(Registry().Match("app.tsx"), t::TypeScript);
  EXPECT_EQ(Registry().MatchMimeType("text/x-typescript"), t::TypeScript);
  testing::ExpectRuleCounts(t::TypeScript, {{"commentsandwhitespace", 4},
                                            {"slashstartsregex", 4},
                                            {"badregex", 1},
                                            {"root", 23},
                                            {"interp", 6},
                                            {"interp-inside", 2}});
}

// The states TypeScript takes from JavaScript compile to the same rules.
TEST(TypeScriptTest, SharedStatesEqualJavaScripts) {
  // The catalogue holds plain Lexer pointers and the rules are read through RegexLexer, so both
  // are cast down; a lexer of another kind would give null and stop the test at the assertion.
  const auto* ts = dynamic_cast<const RegexLexer*>(t::TypeScript);
  const auto* js = dynamic_cast<const RegexLexer*>(j::Javascript);
  ASSERT_TRUE(ts && js);
  // Has to come before compiledRules() is read: running a lexer, if only on empty text, needs its
  // rules compiled.
  ASSERT_TRUE(ts->Tokenise(nullptr, "") && js->Tokenise(nullptr, ""));
  // slashstartsregex is left out here and checked after the loop, because its regex rule must
  // differ.
  for (const char* state : {"commentsandwhitespace", "badregex", "interp"}) {
    SCOPED_TRACE(state);
    const auto& a = ts->compiledRules().at(state);
    const auto& b = js->compiledRules().at(state);
    // Asserted, not just expected, because the loop below indexes b by the size of a.
    ASSERT_EQ(a.size(), b.size());
    // Compares the pattern text alone, not the token types or state changes. The check after the
    // loop reads index 4 of slashstartsregex, past the four rules counted for it in Lookups: in
    // the compiled list the four rules of commentsandwhitespace come first, at 0 to 3, and the
    // regex rule follows them.
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i]->Pattern, b[i]->Pattern);
  }
  // The regex flags differ: TypeScript knows no "u" or "y".
  EXPECT_NE(ts->compiledRules().at("slashstartsregex")[4]->Pattern,
            js->compiledRules().at("slashstartsregex")[4]->Pattern);
}

// A slash is read by what precedes it. After a name, as in "a / b", it divides; after "=" the
// lexer is in slashstartsregex, where "/ab+c/gi" is a regex. If the regex does not match, as with
// the flag in "/a/u", an empty Text marks the step into badregex and the rest of the line comes
// out as single-character errors. The empty Text before a leading comment marks a similar step,
// made at the start of the text.
TEST(TypeScriptTest, Tokens) {
  // Every text gets its final newline appended.
  const Case cases[] = {
      {"TypeScript", "let x = a / b;",
       {{KeywordDeclaration, "let"}, {Text, " "}, {NameOther, "x"}, {Text, " "},
        {Operator, "="}, {Text, " "}, {NameOther, "a"}, {Text, " "}, {Operator, "/"},
        {Text, " "}, {NameOther, "b"}, {Punctuation, ";"}, {Text, "\n"}}},
      {"TypeScript", "x = /ab+c/gi;",
       {{NameOther, "x"}, {Text, " "}, {Operator, "="}, {Text, " "},
        {LiteralStringRegex, "/ab+c/gi"}, {Punctuation, ";"}, {Text, "\n"}}},
      {"TypeScript", "x = /a/u;",
       {{NameOther, "x"}, {Text, " "}, {Operator, "="}, {Text, " "}, {Text, ""},
        {Error, "/"}, {Error, "a"}, {Error, "/"}, {Error, "u"}, {Error, ";"}, {Text, "\n"}}},
      // The bad regex lasts to the end of its line only.
      {"TypeScript", "x = /;\ny",
       {{NameOther, "x"}, {Text, " "}, {Operator, "="}, {Text, " "}, {Text, ""},
        {Error, "/"}, {Error, ";"}, {Text, "\n"}, {NameOther, "y"}, {Text, "\n"}}},
      {"TypeScript", "super(a)",
       {{KeywordReserved, "super"}, {Punctuation, "("}, {NameOther, "a"}, {Punctuation, ")"},
        {Text, "\n"}}},
      {"TypeScript", "`a${b}c`",
       {{LiteralStringBacktick, "`"}, {LiteralStringBacktick, "a"},
        {LiteralStringInterpol, "${"}, {NameOther, "b"}, {LiteralStringInterpol, "}"},
        {LiteralStringBacktick, "c"}, {LiteralStringBacktick, "`"}, {Text, "\n"}}},
      {"TypeScript", "`${ {a} }`",
       {{LiteralStringBacktick, "`"}, {LiteralStringInterpol, "${"}, {Text, " "},
        {Punctuation, "{"}, {NameOther, "a"}, {LiteralStringInterpol, "}"},
        {LiteralStringBacktick, " }"}, {LiteralStringBacktick, "`"}, {Text, "\n"}}},
      {"TypeScript", "c ? x : y",
       {{NameOther, "c"}, {Text, " "}, {Operator, "?"}, {Text, " "}, {NameOther, "x"},
        {Text, " : "}, {KeywordType, "y"}, {Text, "\n"}}},
      {"TypeScript", "let n: number",
       {{KeywordDeclaration, "let"}, {Text, " "}, {NameOther, "n"}, {Text, ": "},
        {KeywordType, "number"}, {Text, "\n"}}},
      {"TypeScript", "foo() {", {{NameOther, "foo() {"}, {Text, "\n"}}},
      {"TypeScript", "// note", {{Text, ""}, {CommentSingle, "// note\n"}}},
      {"TypeScript", "1.5e3f 0x1F 12",
       {{LiteralNumberFloat, "1.5e3f"}, {Text, " "}, {LiteralNumberHex, "0x1F"}, {Text, " "},
        {LiteralNumberInteger, "12"}, {Text, "\n"}}},
      {"TypeScript", "/* a\nb */",
       {{Text, ""}, {CommentMultiline, "/* a\nb */"}, {Text, "\n"}}},
      // "this" is a keyword before it is a builtin; "interface" reserved by rule 7.
      {"TypeScript", "this interface window",
       {{Keyword, "this"}, {Text, " "}, {KeywordReserved, "interface"}, {Text, " "},
        {NameBuiltin, "window"}, {Text, "\n"}}},
      {"TypeScript", "module a.b {",
       {{KeywordReserved, "module"}, {Text, " "}, {NameOther, "a.b"}, {Text, " "},
        {Punctuation, "{"}, {Text, "\n"}}},
      {"TypeScript", "@Component declare",
       {{KeywordDeclaration, "@Component"}, {Text, " "}, {KeywordReserved, "declare"},
        {Text, "\n"}}},
  };
  // Braces within "${" are not counted, so in "`${ {a} }`" the first "}" closes the interpolation
  // and " }" is template text. A colon with a word after it is taken as a type annotation, which
  // makes y in "c ? x : y" a KeywordType. "foo() {" is one NameOther token, brackets included. A
  // line comment takes the appended newline with it, so no Text follows.
  testing::ExpectCases(cases);
}

TEST(TypoScriptTest, Lookups) {
  EXPECT_EQ(Get("typoscript"), t::Typoscript);
  EXPECT_EQ(Get("TypoScriptCssData"), t::TypoScriptCSSData);
  EXPECT_EQ(Get("typoscripthtmldata"), t::TypoScriptHTMLData);
  EXPECT_EQ(Registry().MatchMimeType("text/x-typoscript"), t::Typoscript);
  // The data lexers serve the markup and styles embedded in TypoScript, so they claim no files or
  // MIME types and are fetched by name.
  for (const Lexer* data : {t::TypoScriptCSSData, t::TypoScriptHTMLData}) {
    EXPECT_TRUE(data->Config().Filenames.empty());
    EXPECT_TRUE(data->Config().MimeTypes.empty());
  }
  testing::ExpectRuleCounts(t::TypoScriptCSSData, {{"root", 8}});
  testing::ExpectRuleCounts(t::TypoScriptHTMLData, {{"root", 8}});
  testing::ExpectRuleCounts(t::Typoscript,
                            {{"root", 11}, {"keywords", 8}, {"whitespace", 1}, {"html", 3},
                             {"literal", 3}, {"label", 2}, {"punctuation", 1}, {"operator", 1},
                             {"structure", 1}, {"constant", 3}, {"comment", 3}, {"other", 1}});
}

// The object-name rule needs a line start or a blank before the name. "page" at the start has an
// empty Operator in front, from the group that matched nothing; in "x < lib.y" that group takes "<
// " with its blank; in "a =page" no blank stands before the name, so page stays Text. Class names
// such as "NO" have no boundary behind them, which splits "NOTHING" into "NO" and "THING".
TEST(TypoScriptTest, Tokens) {
  // A style body goes to the CSS lexer if its closing bracket begins a line. In
  // "_CSS_DEFAULT_STYLE (x)" it does not, so the name falls to the object-name rule and becomes a
  // NameBuiltin after an empty Operator.
  const Case cases[] = {
      {"TypoScript", "page = PAGE\n",
       {{Operator, ""}, {NameBuiltin, "page"}, {Text, " "}, {Operator, "="}, {Text, " "},
        {NameClass, "PAGE"}, {Text, "\n"}}},
      {"TypoScript", "page.10.value = Hello\n",
       {{Operator, ""}, {NameBuiltin, "page"}, {Punctuation, "."},
        {LiteralNumberInteger, "10"}, {Punctuation, "."}, {Text, "value"}, {Text, " "},
        {Operator, "="}, {Text, " "}, {Text, "Hello"}, {Text, "\n"}}},
      {"TypoScript", "x < lib.y\n",
       {{Text, "x"}, {Text, " "}, {Operator, "< "}, {NameBuiltin, "lib"}, {Punctuation, "."},
        {Text, "y"}, {Text, "\n"}}},
      {"TypoScript", "a =page\n",
       {{Text, "a"}, {Text, " "}, {Operator, "="}, {Text, "page"}, {Text, "\n"}}},
      {"TypoScript", "[browser = msie]\n",
       {{LiteralStringSymbol, "["}, {NameConstant, "browser"}, {Text, " = msie"},
        {LiteralStringSymbol, "]"}, {Text, "\n"}}},
      {"TypoScript", "[GLOBAL]",
       {{LiteralStringSymbol, "["}, {NameConstant, "GLOBAL"}, {Text, ""},
        {LiteralStringSymbol, "]"}}},
      // Tags go to the HTML data lexer.
      {"TypoScript", "wrap = <div class=a>|</div>\n",
       {{Text, "wrap"}, {Text, " "}, {Operator, "="}, {Text, " "}, {LiteralString, "<"},
        {LiteralString, "div"}, {Text, " "}, {LiteralString, "class"}, {LiteralString, "="},
        {LiteralString, "a"}, {LiteralString, ">"}, {Operator, "|"}, {LiteralString, "<"},
        {LiteralString, "/div"}, {LiteralString, ">"}, {Text, "\n"}}},
      // The style block's body goes to the CSS data lexer.
      {"TypoScript", "_CSS_DEFAULT_STYLE (\n  a { color: #fff; }\n)\n",
       {{NameClass, "_CSS_DEFAULT_STYLE"}, {Text, " "}, {LiteralStringSymbol, "("},
        {Text, "\n  "}, {LiteralString, "a"}, {Text, " "}, {LiteralString, "{"}, {Text, " "},
        {LiteralString, "color"}, {LiteralString, ":"}, {Text, " "}, {Error, "#"},
        {LiteralString, "fff;"}, {Text, " "}, {LiteralString, "}"}, {Text, "\n"},
        {LiteralStringSymbol, ")"}, {Text, "\n"}}},
      // The body reaches to the last line that begins with ")".
      {"TypoScript", "_CSS_DEFAULT_STYLE (\na\n)\nb\n)\n",
       {{NameClass, "_CSS_DEFAULT_STYLE"}, {Text, " "}, {LiteralStringSymbol, "("},
        {Text, "\n"}, {LiteralString, "a"}, {Text, "\n"}, {LiteralString, ")"},
        {Text, "\n"}, {LiteralString, "b"}, {Text, "\n"}, {LiteralStringSymbol, ")"},
        {Text, "\n"}}},
      {"TypoScript", "_CSS_DEFAULT_STYLE (x)",
       {{Operator, ""}, {NameBuiltin, "_CSS_DEFAULT_STYLE"}, {Text, " "},
        {LiteralStringSymbol, "("}, {Text, "x"}, {LiteralStringSymbol, ")"}}},
      {"TypoScript", "# comment\n", {{Comment, "# comment"}, {Text, "\n"}}},
      {"TypoScript", "#fff\n", {{LiteralStringChar, "#fff"}, {Text, "\n"}}},
      {"TypoScript", "#abc def\n",
       {{LiteralStringChar, "#abc"}, {Text, " "}, {Text, "def"}, {Text, "\n"}}},
      {"TypoScript", "#\n", {{Comment, "#\n"}}},
      {"TypoScript", "#  \n", {{Comment, "#  "}, {Text, "\n"}}},
      {"TypoScript", "  #  \n", {{Comment, "  #  \n"}}},
      {"TypoScript", "a://b", {{Text, "a"}, {Operator, ":"}, {Comment, "//b"}}},
      {"TypoScript", "/* a\nb */", {{Comment, "/* a\nb */"}}},
      {"TypoScript", "{$a.b.c} {x : y}",
       {{LiteralStringSymbol, "{"}, {Operator, "$"}, {NameConstant, "a.b."},
        {NameConstant, "c"}, {LiteralStringSymbol, "}"}, {Text, " "},
        {LiteralStringSymbol, "{"}, {NameConstant, "x"}, {Operator, " : "},
        {NameConstant, "y"}, {LiteralStringSymbol, "}"}}},
      {"TypoScript", "0x1Ft 42 ###MARK###",
       {{LiteralNumberHex, "0x1Ft"}, {Text, " "}, {LiteralNumberInteger, "42"}, {Text, " "},
        {NameConstant, "###MARK###"}}},
      {"TypoScript", "fileadmin/templates/main.html\n",
       {{LiteralString, "fileadmin/templates/main"}, {LiteralString, ".html\n"}}},
      {"TypoScript", "EXT:foo/bar.txt", {{LiteralString, "EXT:foo/bar.txt"}}},
      {"TypoScript", "&nbsp;", {{LiteralString, "&nbsp;"}}},
      {"TypoScript", "NOTHING HTMLparser_tags",
       {{NameClass, "NO"}, {Text, "THING"}, {Text, " "}, {NameFunction, "HTMLparser_tags"}}},
      {"TypoScript", "a 'b' @ ?",
       {{Text, "a"}, {Text, " "}, {Error, "'"}, {Text, "b"}, {Error, "'"}, {Text, " "},
        {Error, "@"}, {Text, " "}, {Error, "?"}}},
      {"TypoScriptCssData", "a{color:red}",
       {{LiteralString, "a"}, {LiteralStringSymbol, "{"}, {NameConstant, "color"},
        {Operator, ":"}, {NameConstant, "red"}, {LiteralStringSymbol, "}"},
        {LiteralString, ""}}},
      {"TypoScriptCssData", "a { color: ###C###; }",
       {{LiteralString, "a { color: "}, {NameConstant, "###C###"}, {LiteralString, "; }"}}},
      {"TypoScriptCssData", "/* a */ # b",
       {{Comment, "/* a */"}, {Text, " "}, {Comment, "# b"}}},
      // No DotAll here: a comment cannot span lines.
      {"TypoScriptCssData", "/* a\nb */",
       {{LiteralString, "/"}, {LiteralString, "*"}, {Text, " "}, {LiteralString, "a"},
        {Text, "\n"}, {LiteralString, "b"}, {Text, " "}, {LiteralString, "*"},
        {LiteralString, "/"}}},
      {"TypoScriptHtmlData", "<div id=###ID###>",
       {{LiteralString, "<div id="}, {NameConstant, "###ID###"}, {LiteralString, ">"}}},
      {"TypoScriptHtmlData", "<p class='x'>",
       {{LiteralString, "<"}, {LiteralString, "p"}, {Text, " "}, {LiteralString, "class"},
        {LiteralString, "="}, {Error, "'"}, {LiteralString, "x"}, {Error, "'"},
        {LiteralString, ">"}}},
      {"TypoScriptHtmlData", "<a href=#top>",
       {{LiteralString, "<"}, {LiteralString, "a"}, {Text, " "}, {LiteralString, "href"},
        {LiteralString, "="}, {LiteralString, "#top"}, {LiteralString, ">"}}},
  };
  // A mark such as "###C###" cuts data text in two: the piece before it is one string token, the
  // mark a NameConstant and the rest another string. "a{color:red}" ends in an empty LiteralString
  // because nothing follows the brace. The CSS lexer reads "# b" as a comment but the "#" of
  // "#fff;" as an error, while the HTML lexer takes "#top" as one string.
  testing::ExpectCases(cases);
}

// The rule for a top-level object name as first written, whose blanks
// before the name could be split between its runs in every way.
TEST(TypoScriptTest, ObjectNameRuleMatchesAsWritten) {
  // The reference that the lexer's rule must agree with; the literals join into one pattern, so a
  // blank slipped into them would change it. In "=?\s*<?\s+" the "<" is optional, which lets both
  // runs share the same blanks: three of them split as 0+3, 1+2 or 2+1. The closing lookahead
  // turns down "pages", because "s" follows "page".
  const std::string original =
      R"((?:(=?\s*<?\s+|^\s*))(cObj|field|config|content|constants|FEData|file|frameset|)"
      R"(includeLibs|lib|page|plugin|register|resources|sitemap|sitetitle|styles|temp|)"
      R"(tt_[^:.\s]*|types|xmlnews|INCLUDE_TYPOSCRIPT|_CSS_DEFAULT_STYLE|_DEFAULT_PI_VARS|)"
      R"(_LOCAL_LANG)(?![\w\-]))";
  // The first four pieces exercise the group before the name, "lib" is a complete name, "tt_" one
  // with a free tail, and "x" and "-" may not follow "lib". Five places filled from eight pieces
  // already make 32768 texts; a ninth piece would make 59049.
  constexpr std::string_view alphabet[] = {"=", "<", " ", "\n", "lib", "tt_", "x", "-"};
  std::vector<std::string> texts = testing::AllTexts(alphabet, 5);
  // Adds long runs, which five pieces cannot reach and where the ways to split the blanks
  // multiply. Five runs, four tails and two forms give 40 texts; "=\t<\n" repeated 40 times is 160
  // characters.
  for (std::string_view run : {" ", "\n", "= ", "< ", "=\t<\n"}) {
    std::string repeated;
    for (int i = 0; i < 40; ++i) repeated += run;
    // The empty tail and "pages" end a long run without a valid name, "page" lets it match, and "<
    // page" puts one more "<" behind the run.
    for (std::string_view tail : {"", "page", "< page", "pages"}) {
      // The leading "=" puts the run behind an operator; the second form starts with the run
      // itself, where the line-start branch can apply.
      texts.push_back("=" + repeated + std::string(tail));
      texts.push_back(repeated + std::string(tail));
    }
  }
  // The lexer's rule may be written differently, but over these texts it has to match what the
  // reference matches. The 2 selects the rule within keywords, so reordering that state means
  // changing it.
  testing::ExpectSameMatches("TypoScript", "keywords", 2, original, texts);
}

}  // namespace
}  // namespace tintel::lexers
