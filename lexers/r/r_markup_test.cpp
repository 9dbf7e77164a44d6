/*
 * Pins the token streams of the reStructuredText, Ruby and Rust lexers against hand-written lists.
 * Lookups by alias, file name and MIME type go through the shared registry and are compared by
 * pointer with the unit's exported lexers. The tables hold lexer name, input and expected tokens,
 * and ExpectCases works through them. Joined together, the expected values of a case spell out its
 * input again, except that Rust adds a final newline where the input has none. One further test
 * compares a single rule with a reference pattern over generated texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "lexers/lexers.h"
#include "lexers/r/r.h"
#include "lexers/testing/lexertest.h"

namespace tintel::lexers {
namespace {

using testing::Case;

TEST(RestructuredTextTest, Lookups) {
  EXPECT_EQ(Get("rest"), r::Restructuredtext);
  EXPECT_EQ(Registry().Match("README.rst"), r::Restructuredtext);
  EXPECT_EQ(Registry().MatchMimeType("text/x-rst"), r::Restructuredtext);
  // Pins the number of entries in the named states, so a rule added or dropped there needs a new
  // count here.
  testing::ExpectRuleCounts(r::Restructuredtext, {{"root", 19}, {"inline", 12}, {"literal", 3}});
}

// The name after the directive decides how the body is lexed. A known one such as python gives
// that lexer's own tokens. An unknown one leaves the whole body as a single LiteralString, and so
// does "python " because the trailing space stays part of the name.
TEST(RestructuredTextTest, CodeBlocks) {
  const std::string rst = "reStructuredText";
  const std::vector<Token> directive = {{Punctuation, ".."}, {Text, " "},
                                        {OperatorWord, "code-block"}, {Punctuation, "::"},
                                        {Text, " "}};
  // Builds the result for a recognised block: the directive, the language as Keyword, the line end
  // and blank line as one Text, then the body. The last two cases cannot use it, since there the
  // language is plain Text and the newline after it an Error.
  auto block = [&](std::string language, std::vector<Token> code) {
    // A copy, so that directive is unchanged for the next call.
    std::vector<Token> want = directive;
    want.push_back({Keyword, std::move(language)});
    want.push_back({Text, "\n\n"});
    want.insert(want.end(), code.begin(), code.end());
    return want;
  };
  const Case cases[] = {
      // The code is lexed by the lexer the language names, indentation included.
      {rst, ".. code-block:: python\n\n   print(1)\n\n",
       block("python", {{Text, "   "}, {Keyword, "print"}, {Punctuation, "("},
                        {LiteralNumberInteger, "1"}, {Punctuation, ")"}, {Text, "\n"},
                        {Text, "\n"}})},
      {rst, ".. code-block:: nosuchlang\n\n   print(1)\n\n",
       block("nosuchlang", {{LiteralString, "   print(1)\n\n"}})},
      {rst, ".. code-block:: python \n\n   print(1)\n   x\n",
       block("python ", {{LiteralString, "   print(1)\n   x\n"}})},
      // The block's language may be this lexer itself.
      {rst, ".. code-block:: rst\n\n   **b**\n\n",
       block("rst", {{Text, "   "}, {GenericStrong, "**b**"}, {Error, "\n"}, {Error, "\n"}})},
      // The only code line ends the text: a generic directive and plain text.
      {rst, ".. code-block:: python\n\n   print(1)\n",
       {{Punctuation, ".."}, {Text, " "}, {OperatorWord, "code-block"}, {Punctuation, "::"},
        {Text, " "}, {Text, "python"}, {Error, "\n"}, {Error, "\n"}, {Text, "   print(1)"},
        {Error, "\n"}}},
      // An option line before the blank line: no code block either.
      {rst, ".. code:: python\n   :linenos:\n\n   x\n\n",
       {{Punctuation, ".."}, {Text, " "}, {OperatorWord, "code"}, {Punctuation, "::"},
        {Text, " "}, {Text, "python"}, {Error, "\n"}, {Text, "   "}, {NameClass, ":linenos:"},
        {Text, "\n"}, {Error, "\n"}, {Text, "   x"}, {Error, "\n"}, {Error, "\n"}}},
  };
  testing::ExpectCases(cases);
}

TEST(RestructuredTextTest, Markup) {
  const std::string rst = "reStructuredText";
  // A newline that no inline rule takes comes out as Error, as after Hello, while headings give
  // their line breaks as Text. The empty Text before the list hyphen stands for indentation that
  // matched nothing. Plain text breaks at a colon, hence http, : and //x as separate tokens. The
  // bytes after ``a`` are one UTF-8 character that is no letter, so the back-quotes before it do
  // close the literal.
  const Case cases[] = {
      {rst, "Title\n=====\n",
       {{GenericHeading, "Title"}, {Text, "\n"}, {GenericHeading, "====="}, {Text, "\n"}}},
      {rst, "===\nTop\n===\n",
       {{GenericHeading, "==="}, {Text, "\n"}, {GenericHeading, "Top"}, {Text, "\n"},
        {GenericHeading, "==="}, {Text, "\n"}}},
      {rst, "- item\n", {{Text, ""}, {LiteralNumber, "-"}, {Text, " item"}, {Error, "\n"}}},
      {rst, "``code`` x",
       {{LiteralString, "``"}, {LiteralString, "code"}, {LiteralString, "``"}, {Text, " x"}}},
      // A pair of back-quotes followed by a letter does not close the literal.
      {rst, "``a``b``\n",
       {{LiteralString, "``"}, {LiteralString, "a"}, {LiteralString, "`"},
        {LiteralString, "`"}, {LiteralString, "b"}, {LiteralString, "``"}, {Error, "\n"}}},
      {rst, "``a``\xe2\x80\x94",
       {{LiteralString, "``"}, {LiteralString, "a"}, {LiteralString, "``"},
        {Text, "\xe2\x80\x94"}}},
      {rst, "**bold** *em*",
       {{GenericStrong, "**bold**"}, {Text, " "}, {GenericEmph, "*em*"}}},
      {rst, ":role:`x` `y`_",
       {{NameAttribute, ":role:"}, {NameVariable, "`x`"}, {Text, " "}, {LiteralString, "`y`_"}}},
      {rst, "Hello\n\nWorld\n",
       {{Text, "Hello"}, {Error, "\n"}, {Error, "\n"}, {Text, "World"}, {Error, "\n"}}},
      {rst, ".. _label: http://x\n",
       {{Punctuation, ".."}, {Text, " "}, {NameTag, "_label:"}, {Text, " http"},
        {Text, ":"}, {Text, "//x"}, {Error, "\n"}}},
      {rst, "Para::\n\n  lit\n\n",
       {{Text, "Para"}, {LiteralStringEscape, "::"}, {Text, "\n\n"}, {LiteralString, "  "},
        {LiteralString, "lit"}, {Text, "\n"}, {LiteralString, "\n"}}},
  };
  testing::ExpectCases(cases);
}

// The link rule as first written, with a lazy text before the target.
TEST(RestructuredTextTest, LinkRuleMatchesAsWritten) {
  // The shortest text the pattern below can match has seven characters, for example `x<x>`_. The
  // two-character entries let such a text be put together from six pieces.
  constexpr std::string_view alphabet[] = {"`", "<", ">", "x", "\n", "_", "<`", ">`"};
  std::vector<std::string> texts = testing::AllTexts(alphabet, 6);
  // Long runs with many places where a match could start, up to 520 characters, each added once as
  // it is and once with a closing >`. Only the third run holds an underscore, so only it can
  // match: in `a <b> <c>`_ the first group is "`a " and the second stretches over "<b> <c>",
  // because <b> alone has no back-quote after it.
  for (std::string_view run : {"<`", "`x<", "`a <b> <c>`_ ", "<>`"}) {
    std::string repeated;
    for (int i = 0; i < 40; ++i) repeated += run;
    texts.push_back(repeated);
    texts.push_back(repeated + ">`");
  }
  // The state name and the number pick the link rule, so moving that rule within inline means
  // changing the 2. A rewritten rule has to keep the results of the lazy groups given here.
  testing::ExpectSameMatches("reStructuredText", "inline", 2, R"((`.+?)(<.+?>)(`__?))", texts);
}

TEST(RubyTest, Tokens) {
  EXPECT_EQ(Get("duby"), r::Ruby);
  EXPECT_EQ(Registry().Match("Rakefile"), r::Ruby);
  // The cb, sb, pa and ab families have the same three counts, 6, 5 and 6, so a rule added to one
  // family alone shows up as a difference between them.
  testing::ExpectRuleCounts(
      r::Ruby,
      {{"root", 40}, {"funcname", 3}, {"classname", 4}, {"defexpr", 3}, {"in-intp", 3},
       {"string-intp", 3}, {"string-intp-escaped", 2}, {"multiline-regex", 6}, {"end-part", 1},
       {"strings", 26}, {"simple-string", 4}, {"simple-sym", 4}, {"simple-backtick", 4},
       {"cb-intp-string", 6}, {"cb-string", 5}, {"cb-regex", 6}, {"sb-intp-string", 6},
       {"sb-string", 5}, {"sb-regex", 6}, {"pa-intp-string", 6}, {"pa-string", 5},
       {"pa-regex", 6}, {"ab-intp-string", 6}, {"ab-string", 5}, {"ab-regex", 6}});
  // An integer's match also covers a following space and division sign. In "4 / 2" the 4 fills
  // both tokens with " " and "/", while the 2 has nothing after it and leaves both empty.
  const Token noSlash[] = {{Text, ""}, {Operator, ""}};  // a number's empty optional groups
  auto number = [&](TokenType type, std::string value) {
    return std::vector<Token>{{type, std::move(value)}, noSlash[0], noSlash[1]};
  };
  // Flattens the parts, since number returns three tokens and a case needs a single list.
  auto join = [](std::initializer_list<std::vector<Token>> parts) {
    std::vector<Token> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  // What stands before a slash decides its meaning: after = it opens a regex, between b and c it
  // divides. In %w{a {b} c} the inner pair belongs to the string, so only the last brace closes
  // it. A heredoc opener takes its newline along, the body is lexed as code and the terminator
  // becomes a NameConstant. The #! at the start of the text is a CommentHashbang, but on the
  // second line a CommentSingle.
  const Case cases[] = {
      {"Ruby", "def self.foo",
       {{Keyword, "def"}, {Text, " "}, {NameClass, "self"}, {Operator, "."},
        {NameFunction, "foo"}}},
      {"Ruby", "def foo",
       {{Keyword, "def"}, {Text, " "}, {NameClass, ""}, {Operator, ""}, {NameFunction, "foo"}}},
      {"Ruby", "def<=>(o)",
       {{Keyword, "def"}, {NameClass, ""}, {Operator, ""}, {NameFunction, "<=>"},
        {Punctuation, "("}, {Name, "o"}, {Punctuation, ")"}}},
      {"Ruby", "class << self",
       {{Keyword, "class"}, {Text, " "}, {Operator, "<<"}, {Text, " "}, {NameBuiltin, "self"}}},
      {"Ruby", "[abc, def]",
       {{Operator, "["}, {Name, "abc"}, {Punctuation, ","}, {Text, " "}, {Name, "def"},
        {Operator, "]"}}},
      {"Ruby", "x = /ab+/i",
       {{Name, "x"}, {Text, " "}, {Operator, "="}, {Text, " "}, {LiteralStringRegex, "/"},
        {LiteralStringRegex, "ab+"}, {LiteralStringRegex, "/i"}}},
      {"Ruby", "a = b / c",
       {{Name, "a"}, {Text, " "}, {Operator, "="}, {Text, " "}, {Name, "b"}, {Text, " "},
        {Operator, "/"}, {Text, " "}, {Name, "c"}}},
      {"Ruby", "4 / 2",
       join({{{LiteralNumberInteger, "4"}, {Text, " "}, {Operator, "/"}, {Text, " "}},
             number(LiteralNumberInteger, "2")})},
      {"Ruby", "\"a#{b}c\\n\"",
       {{LiteralStringDouble, "\""}, {LiteralStringDouble, "a"}, {LiteralStringInterpol, "#{"},
        {Name, "b"}, {LiteralStringInterpol, "}"}, {LiteralStringDouble, "c"},
        {LiteralStringEscape, "\\n"}, {LiteralStringDouble, "\""}}},
      {"Ruby", "%w{a {b} c}",
       {{LiteralStringOther, "%w{"}, {LiteralStringOther, "a "}, {LiteralStringOther, "{"},
        {LiteralStringOther, "b"}, {LiteralStringOther, "}"}, {LiteralStringOther, " c"},
        {LiteralStringOther, "}"}}},
      {"Ruby", "x = % a b",
       {{Name, "x"}, {Text, " "}, {Operator, "="}, {Text, " "}, {LiteralStringOther, "% a "},
        {Name, "b"}}},
      {"Ruby", "%r!a/b!i", {{LiteralString, "%r!a/b!i"}}},
      {"Ruby", "x = <<EOS\nbody\nEOS\n",
       {{Name, "x"}, {Text, " "}, {Operator, "="}, {Text, " "}, {LiteralString, "<<EOS\n"},
        {Name, "body"}, {Text, "\n"}, {NameConstant, "EOS"}, {Text, "\n"}}},
      {"Ruby", "1.5",
       join({number(LiteralNumberInteger, "1"), {{Operator, "."}},
             number(LiteralNumberInteger, "5")})},
      {"Ruby", "0x1F 017 0",
       join({{{LiteralNumberHex, "0x1F"}, {Text, " "}, {Operator, ""}},
             {{LiteralNumberOct, "017"}, {Text, " "}, {Operator, ""}},
             number(LiteralNumberInteger, "0")})},
      {"Ruby", "?a key: :sym",
       {{LiteralStringChar, "?a"}, {Text, " "}, {LiteralStringSymbol, "key"},
        {Punctuation, ":"}, {Text, " "}, {LiteralStringSymbol, ":sym"}}},
      {"Ruby", "$-w $; $- $stdout",
       {{NameVariableGlobal, "$-w"}, {Text, " "}, {NameVariableGlobal, "$;"}, {Text, " "},
        {NameVariableGlobal, "$-"}, {Text, " "}, {NameVariableGlobal, "$stdout"}}},
      {"Ruby", "raise loop .puts",
       {{Keyword, "raise"}, {Text, " "}, {KeywordPseudo, "loop"}, {Text, " "},
        {Operator, "."}, {Name, "puts"}}},
      {"Ruby", "__END__\nfoo\n", {{CommentPreproc, "__END__"}, {CommentPreproc, "\nfoo\n"}}},
      {"Ruby", "#!/usr/bin/ruby\n#!x",
       {{CommentHashbang, "#!/usr/bin/ruby"}, {Text, "\n"}, {CommentSingle, "#!x"}}},
  };
  testing::ExpectCases(cases);
}

TEST(RustTest, Tokens) {
  EXPECT_EQ(Registry().Match("lib.rs"), r::Rust);
  EXPECT_EQ(Registry().Match("x.rs.in"), r::Rust);
  testing::ExpectRuleCounts(
      r::Rust, {{"root", 2}, {"base", 40}, {"comment", 4}, {"doccomment", 4}, {"modname", 3},
                {"funcname", 3}, {"typename", 6}, {"number_lit", 3}, {"string", 4},
                {"bytestring", 2}, {"attribute_common", 3}, {"attribute[", 3},
                {"attribute(", 3}});
  // An input that already ends in a newline, such as "let x: u32 = 5u32;\n", does not get a second
  // one.
  const Token nl{TextWhitespace, "\n"};  // appended to a text without a final newline
  const Case cases[] = {
      {"Rust", "fn main() {}",
       {{Keyword, "fn"}, {Text, " "}, {NameFunction, "main"}, {Punctuation, "("},
        {Punctuation, ")"}, {TextWhitespace, " "}, {Punctuation, "{"}, {Punctuation, "}"}, nl}},
      {"Rust", "let x: u32 = 5u32;\n",
       {{KeywordDeclaration, "let"}, {TextWhitespace, " "}, {Name, "x"}, {Text, ":"},
        {Text, " "}, {KeywordType, "u32"}, {Text, " "}, {Operator, "="}, {TextWhitespace, " "},
        {LiteralNumberInteger, "5"}, {Keyword, "u32"}, {Punctuation, ";"}, nl}},
      {"Rust", "'a: loop {",
       {{NameAttribute, "'a"}, {Text, ":"}, {Text, " "}, {NameClass, "loop"},
        {TextWhitespace, " "}, {Punctuation, "{"}, nl}},
      {"Rust", "break 'a;",
       {{Keyword, "break"}, {TextWhitespace, " "}, {NameLabel, "'a"}, {Punctuation, ";"}, nl}},
      // A one-line string rule only: a string over lines is code between two errors.
      {"Rust", "\"abc\ndef\"",
       {{Error, "\""}, {Name, "abc"}, nl, {Name, "def"}, {Error, "\""}, nl}},
      {"Rust", "#[doc = \"a]b\"]",
       {{CommentPreproc, "#["}, {CommentPreproc, "doc = "}, {LiteralString, "\""},
        {LiteralString, "a]b"}, {LiteralString, "\""}, {CommentPreproc, "]"}, nl}},
      {"Rust", "#!/usr/bin/env run\n", {{CommentPreproc, "#!/usr/bin/env run"}, nl}},
      {"Rust", "#![allow(x)]\n",
       {{CommentPreproc, "#!["}, {CommentPreproc, "allow(x)"}, {CommentPreproc, "]"}, nl}},
      {"Rust", "/* a /* b */ c */ /** d */",
       {{CommentMultiline, "/*"}, {CommentMultiline, " a "}, {CommentMultiline, "/*"},
        {CommentMultiline, " b "}, {CommentMultiline, "*/"}, {CommentMultiline, " c "},
        {CommentMultiline, "*/"}, {TextWhitespace, " "}, {LiteralStringDoc, "/** "},
        {LiteralStringDoc, "d "}, {LiteralStringDoc, "*/"}, nl}},
      {"Rust", "1.0e10f64 1..2 0xFFu8",
       {{LiteralNumberFloat, "1.0e10"}, {Keyword, "f64"}, {TextWhitespace, " "},
        {LiteralNumberInteger, "1"}, {Punctuation, "."}, {Punctuation, "."},
        {LiteralNumberInteger, "2"}, {TextWhitespace, " "}, {LiteralNumberHex, "0xFF"},
        {Keyword, "u8"}, nl}},
      {"Rust", "default fn x()",
       {{Keyword, "default"}, {Text, " "}, {Keyword, "fn"}, {TextWhitespace, " "},
        {Name, "x"}, {Punctuation, "("}, {Punctuation, ")"}, nl}},
      {"Rust", "$x:expr", {{CommentPreproc, "$x"}, {Text, ":"}, {NameClass, "expr"}, nl}},
      {"Rust", "let s = 1",
       {{KeywordDeclaration, "let"}, {TextWhitespace, " "}, {Name, "s"}, {TextWhitespace, " "},
        {Operator, "="}, {TextWhitespace, " "}, {LiteralNumberInteger, "1"}, nl}},
      {"Rust", "x: &'a str,",
       {{Name, "x"}, {Text, ":"}, {Text, " "}, {KeywordPseudo, "&"}, {NameAttribute, "'a"},
        {TextWhitespace, " "}, {KeywordType, "str"}, {Punctuation, ","}, nl}},
  };
  testing::ExpectCases(cases);
}

}  // namespace
}  // namespace tintel::lexers
