#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "lexers/lexers.h"
#include "lexers/m/m.h"
#include "lexers/testing/lexertest.h"

namespace tintel::lexers {
namespace {

using testing::Case;
using Tokens = std::vector<Token>;

// Token lists joined in order: a lexer's own tokens around an embedded one's.
Tokens cat(std::initializer_list<Tokens> parts) {
  Tokens out;
  for (const Tokens& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The tokens that an embedded lexer gives for a text of its own.
Tokens bash(std::string_view s) { return testing::Lex("Bash", s); }
Tokens python(std::string_view s) { return testing::Lex("Python", s); }
Tokens perl(std::string_view s) { return testing::Lex("Perl", s); }
Tokens html(std::string_view s) { return testing::Lex("HTML", s); }

TEST(MakefileTest, Lookups) {
  EXPECT_EQ(Get("Base Makefile"), m::Makefile);
  EXPECT_EQ(Get("bsdmake"), m::Makefile);
  EXPECT_EQ(Get("mf"), m::Makefile);
  for (const char* name : {"Makefile", "makefile", "GNUmakefile", "Makefile.am", "rules.mk", "x.mak"})
    EXPECT_EQ(Registry().Match(name), m::Makefile) << name;
  EXPECT_EQ(Registry().MatchMimeType("text/x-makefile"), m::Makefile);
  testing::ExpectRuleCounts(m::Makefile,
                            {{"root", 11}, {"expansion", 5}, {"export", 3}, {"block-header", 7}});
}

TEST(MakefileTest, RulesAndRecipes) {
  const std::string mk = "Base Makefile";
  const Case cases[] = {
      // A text of its own gets a final line break.
      {mk, "all: a",
       {{NameFunction, "all"}, {Operator, ":"}, {Text, " "}, {Name, "a"}, {Text, "\n"}}},
      // Recipe lines, with the empty lines among them, go to Bash as one text.
      {mk, "all: a.c b.o\n\tcc -o $@ a.c\n\n\trm x\n",
       cat({{{NameFunction, "all"}, {Operator, ":"}, {Text, " "}, {Name, "a"}, {Text, "."},
             {Name, "c"}, {Text, " "}, {Name, "b"}, {Text, "."}, {Name, "o"}, {Text, "\n"}},
            bash("\tcc -o $@ a.c\n\n\trm x\n")})},
      {mk, "a:: b | c, d\n",
       {{NameFunction, "a"}, {Operator, "::"}, {Text, " "}, {Name, "b"}, {Text, " "},
        {Punctuation, "|"}, {Text, " "}, {Name, "c"}, {Punctuation, ","}, {Text, " "},
        {Name, "d"}, {Text, "\n"}}},
      // A header may go on after a backslash; a comment ends it.
      {mk, "a: b \\\n c # x\n",
       {{NameFunction, "a"}, {Operator, ":"}, {Text, " "}, {Name, "b"}, {Text, " "},
        {Text, "\\\n"}, {Text, " "}, {Name, "c"}, {Text, " "}, {Comment, "# x\n"}}},
      {mk, "all: $(OBJ)\n",
       {{NameFunction, "all"}, {Operator, ":"}, {Text, " "}, {Keyword, "$("},
        {NameVariable, "OBJ"}, {Keyword, ")"}, {Text, "\n"}}},
      // A line that begins with an expansion and has a colon is a header.
      {mk, "$(OBJ): x\n",
       {{NameFunction, "$(OBJ)"}, {Operator, ":"}, {Text, " "}, {Name, "x"}, {Text, "\n"}}},
      // Expansions nest; the outer ")" closes after the inner one.
      {mk, "$(info $(x) y)\n",
       {{Keyword, "$("}, {NameVariable, "info"}, {Text, " "}, {Keyword, "$"}, {Keyword, "("},
        {NameVariable, "x"}, {Keyword, ")"}, {Text, " "}, {NameVariable, "y"}, {Keyword, ")"},
        {Text, "\n"}}},
      // Never closed: the rest of the text stays in the expansion.
      {mk, "$(x\ny: z\n",
       {{Keyword, "$("}, {NameVariable, "x"}, {Text, "\n"}, {NameVariable, "y"}, {Text, ": "},
        {NameVariable, "z"}, {Text, "\n"}}},
      {mk, "$@ $<\n", {{Keyword, "$@"}, {Text, " "}, {Keyword, "$<"}, {Text, "\n"}}},
      {mk, "# c\n", {{Comment, "# c\n"}}},
      {mk, "\"a\\\"\nb\" 'c'\n",
       {{LiteralStringDouble, "\"a\\\"\nb\""}, {Text, " "}, {LiteralStringSingle, "'c'"},
        {Text, "\n"}}},
      // Neither an assignment nor a header: Error tokens but for the blanks.
      {mk, "vpath a\n",
       {{Error, "v"}, {Error, "p"}, {Error, "a"}, {Error, "t"}, {Error, "h"}, {Text, " "},
        {Error, "a"}, {Text, "\n"}}},
  };
  testing::ExpectCases(cases);
}

TEST(MakefileTest, AssignmentsAndExports) {
  const std::string mk = "Base Makefile";
  auto assign = [&](std::string op) {
    return Case{mk, "CC " + op + " gcc -O2\n",
                cat({{{NameVariable, "CC"}, {Text, " "}, {Operator, op}, {Text, " "}},
                     bash("gcc -O2\n")})};
  };
  const Case cases[] = {
      assign("="), assign(":="), assign("?="), assign("+="), assign("!="),
      // A value continued with backslashes ends before the first line
      // without one, which is lexed afresh (here as an indented line).
      {mk, "A = a \\\n  b\n",
       cat({{{NameVariable, "A"}, {Text, " "}, {Operator, "="}, {Text, " "}}, bash("a \\\n"),
            bash("  b\n")})},
      {mk, "export A B\n",
       {{Keyword, "export"}, {Text, " "}, {NameVariable, "A"}, {Text, " "}, {NameVariable, "B"},
        {Text, "\n"}}},
      {mk, "export A = 1\n",
       cat({{{Keyword, "export "}, {NameVariable, "A"}, {Text, " "}, {Operator, "="},
             {Text, " "}},
            bash("1\n")})},
      // A blank before the line break keeps the lexer in "export".
      {mk, "export A \nb=c\n",
       {{Keyword, "export"}, {Text, " "}, {NameVariable, "A"}, {Text, " \n"},
        {NameVariable, "b"}, {Error, "="}, {NameVariable, "c"}, {Text, "\n"}}},
  };
  testing::ExpectCases(cases);
}

TEST(MakoTest, Lookups) {
  EXPECT_EQ(Get("mako"), m::Mako);
  EXPECT_EQ(Registry().Match("page.mao"), m::Mako);
  EXPECT_EQ(Registry().MatchMimeType("application/x-mako"), m::Mako);
  testing::ExpectRuleCounts(m::Mako, {{"root", 9}, {"tag", 3}});
}

// The template text as first written: the same, with the text taken a
// character at a time.
TEST(MakoTest, TextRuleMatchesAsWritten) {
  constexpr std::string_view alphabet[] = {"\n", " ", "%", "x", "#", "\\", "<%", "${", "\t"};
  std::vector<std::string> texts = testing::AllTexts(alphabet, 5);
  for (std::string_view run : {"\n", "\n \t", " \n", "\n\n%"}) {
    std::string repeated;
    for (int i = 0; i < 30; ++i) repeated += run;
    for (std::string_view end : {"", "\n", " ", "%", "x", "##", "\\\n", "\n%", " \n"})
      texts.push_back(repeated + std::string(end));
  }
  const auto* rl = dynamic_cast<const RegexLexer*>(m::Mako);
  ASSERT_NE(rl, nullptr);
  std::string original = rl->compiledRules().at("root")[8]->Pattern;
  constexpr std::string_view text = R"re(((?:\n(?>\s*)(?=[^\s%]) | \n\s*(?=\n\z) | \n\s*\z | .)+?))re";
  const std::size_t at = original.find(text);
  ASSERT_NE(at, std::string::npos) << original;
  original.replace(at, text.size(), "(.+?)");
  testing::ExpectSameMatches("Mako", "root", 8, original, texts);
}

TEST(MakoTest, Tokens) {
  const std::string mako = "Mako";
  const Case cases[] = {
      {mako, "% if x:\n",
       cat({{{Text, ""}, {CommentPreproc, "%"}}, python(" if x:"), {{Other, "\n"}}})},
      {mako, "% endif",
       {{Text, ""}, {CommentPreproc, "%"}, {Keyword, " endif"}, {Other, ""}}},
      {mako, "## note\nx",
       {{Text, ""}, {CommentPreproc, "## note"}, {Other, "\n"}, {Other, "x"}, {Operator, ""}}},
      {mako, "<%doc>\na\n</%doc>", {{CommentPreproc, "<%doc>\na\n</%doc>"}}},
      {mako, "<%page args=\"x\"\n/>",
       {{CommentPreproc, "<%"}, {NameBuiltin, "page"}, {Text, " "}, {NameAttribute, "args="},
        {Text, ""}, {LiteralString, "\"x\""}, {Text, "\n"}, {CommentPreproc, "/>"}}},
      // Single-quoted attribute values match no rule of the tag.
      {mako, "<%a b='c'>",
       {{CommentPreproc, "<%"}, {NameBuiltin, "a"}, {Text, " "}, {Error, "b"}, {Error, "="},
        {Error, "'"}, {Error, "c"}, {Error, "'"}, {CommentPreproc, ">"}}},
      {mako, "</%def>", {{CommentPreproc, "</%"}, {NameBuiltin, "def"}, {CommentPreproc, ">"}}},
      // Code written right after "<%" opens a tag instead.
      {mako, "<%x=1%>",
       {{CommentPreproc, "<%"}, {NameBuiltin, "x"}, {Error, "="}, {Error, "1"}, {Error, "%"},
        {CommentPreproc, ">"}}},
      {mako, "<% x = 1 %>",
       cat({{{CommentPreproc, "<%"}}, python(" x = 1 "), {{CommentPreproc, "%>"}}})},
      {mako, "<%! import os %>",
       cat({{{CommentPreproc, "<%!"}}, python(" import os "), {{CommentPreproc, "%>"}}})},
      // Closed on a later line: template text, then a "%" line.
      {mako, "<% x\n%>",
       cat({{{Other, "<% x\n"}, {Operator, ""}, {Text, ""}, {CommentPreproc, "%"}},
            python(">"), {{Other, ""}}})},
      // A "%" after a construct starts a "%" line.
      {mako, "${x + 1} % if y:\n",
       cat({{{CommentPreproc, "${"}}, python("x + 1"), {{CommentPreproc, "}"}},
            {{Text, " "}, {CommentPreproc, "%"}}, python(" if y:"), {{Other, "\n"}}})},
      {mako, "hello\n", {{Other, "hello"}, {Operator, ""}, {Other, "\n"}, {Operator, ""}}},
      {mako, "a\\\nb", {{Other, "a"}, {Operator, "\\\n"}, {Other, "b"}, {Operator, ""}}},
  };
  testing::ExpectCases(cases);
}

TEST(MarkdownTest, Lookups) {
  EXPECT_EQ(Get("markdown"), m::Markdown);
  EXPECT_EQ(Get("md"), m::Markdown);
  EXPECT_EQ(Get("mkd"), m::Markdown);
  for (const char* name : {"README.md", "x.mkd", "x.markdown"})
    EXPECT_EQ(Registry().Match(name), m::Markdown) << name;
  EXPECT_EQ(Registry().MatchMimeType("text/x-markdown"), m::Markdown);
  testing::ExpectRuleCounts(m::Markdown, {{"root", 9}, {"inline", 9}});
}

// A fenced block hands its name to the registry each time it is met.
TEST(MarkdownTest, FencedCodeIsLexedByTheNamedLexer) {
  const std::string md = "markdown";
  const Tokens open = {{LiteralString, "```"}};
  auto fence = [&](std::string name, Tokens code) {
    return cat({open, {{LiteralString, name}, {LiteralString, "\n"}}, code,
                {{LiteralString, "```"}, {Text, "\n"}}});
  };
  const Case cases[] = {
      {md, "```python\nprint(1)\n```\n", fence("python", python("print(1)\n"))},
      // Tried as written, then lower-cased.
      {md, "```PYTHON\nx = 1\n```\n", fence("PYTHON", python("x = 1\n"))},
      {md, "```nosuchlang\nprint(1)\n```\n", fence("nosuchlang", {{Text, "print(1)\n"}})},
      // The block may name this lexer itself.
      {md, "```md\n# T\n- *a*\n```\n", fence("md", testing::Lex(md, "# T\n- *a*\n"))},
      // Each block is looked up on its own.
      {md, "```bash\nls\n```\n```nosuch\nls\n```\n",
       cat({fence("bash", bash("ls\n")), fence("nosuch", {{Text, "ls\n"}})})},
      {md, "```\nprint(1)\n```\n",
       {{LiteralString, "```\n"}, {Text, "print(1)\n"}, {LiteralString, "```"}, {Text, "\n"}}},
      // An empty block gives no code tokens, also for a lexer that appends
      // a final line break to a text of its own.
      {md, "```make\n```", {{LiteralString, "```"}, {LiteralString, "make"},
                           {LiteralString, "\n"}, {Text, ""}, {LiteralString, "```"}}},
      // A closing fence must be exactly three backquotes.
      {md, "```\na\n``` \nb\n```",
       {{LiteralString, "```\n"}, {Text, "a\n``` \nb\n"}, {LiteralString, "```"}}},
      // A name followed by a blank, or with a non-word character: no block.
      {md, "```python \nx\n```\n",
       {{Text, "```python"}, {Text, " "}, {Text, "\n"}, {Text, "x"}, {Text, "\n"},
        {Text, "```"}, {Text, "\n"}}},
      {md, "```c++\nx\n```\n",
       {{Text, "```c++"}, {Text, "\n"}, {Text, "x"}, {Text, "\n"}, {Text, "```"}, {Text, "\n"}}},
      // No closing fence: the lines are lexed one by one.
      {md, "```go\nx\n", {{Text, "```go"}, {Text, "\n"}, {Text, "x"}, {Text, "\n"}}},
  };
  testing::ExpectCases(cases);
}

// A name from the text costs no more than a failed lookup: huge, odd or
// control-laden names leave the block to the rule's own types.
TEST(MarkdownTest, UntrustedFenceNames) {
  const std::string md = "markdown";
  std::string huge;
  while (huge.size() < 100 * 1024) huge += "nosuch";
  EXPECT_EQ(Get(huge), nullptr);
  const std::string text = "```" + huge + "\nx\n```\n";
  EXPECT_EQ(testing::Lex(md, text),
            (Tokens{{LiteralString, "```"}, {LiteralString, huge}, {LiteralString, "\n"},
                    {Text, "x\n"}, {LiteralString, "```"}, {Text, "\n"}}));
  // Many blocks, each looked up once.
  std::string many;
  for (int i = 0; i < 200; ++i) many += "```" + huge.substr(0, 300) + "\nx\n```\n";
  std::string joined;
  for (const Token& t : testing::Lex(md, many)) joined += t.Value;
  EXPECT_EQ(joined, many);
  const Case cases[] = {
      // Control characters are no word characters: the fence line is text.
      {md, "```py\x01\x7f\nx\n```\n",
       {{Text, "```py\x01\x7f"}, {Text, "\n"}, {Text, "x"}, {Text, "\n"}, {Text, "```"},
        {Text, "\n"}}},
      {md, "```\xe6\x97\xa5\xe6\x9c\xac\nx\n```\n",
       {{LiteralString, "```"}, {LiteralString, "\xe6\x97\xa5\xe6\x9c\xac"},
        {LiteralString, "\n"}, {Text, "x\n"}, {LiteralString, "```"}, {Text, "\n"}}},
  };
  testing::ExpectCases(cases);
}

TEST(MarkdownTest, Blocks) {
  const std::string md = "markdown";
  const Case cases[] = {
      {md, "# Title\n", {{GenericHeading, "# Title\n"}}},
      // The class after the number sign takes a line break too.
      {md, "#\nabc\n", {{GenericHeading, "#\nabc\n"}}},
      {md, "### Sub\n", {{GenericSubheading, "### Sub\n"}}},
      {md, "##\n", {{Text, "##"}, {Text, "\n"}}},
      // A heading needs its line break.
      {md, "# T", {{Text, "#"}, {Text, " "}, {Text, "T"}}},
      {md, "#tag", {{NameEntity, "#tag"}}},
      {md, "- [x] done\n",
       {{Text, ""}, {Keyword, "- "}, {Keyword, "[x]"}, {Text, " "}, {Text, "done"},
        {Text, "\n"}}},
      {md, "- item\n", {{Text, ""}, {Keyword, "-"}, {Text, " "}, {Text, "item"}, {Text, "\n"}}},
      {md, "  * a *b* c\n",
       {{Text, "  "}, {Keyword, "*"}, {Text, " "}, {Text, "a"}, {Text, " "},
        {GenericEmph, "*b*"}, {Text, " "}, {Text, "c"}, {Text, "\n"}}},
      {md, "12. one\n", {{Text, ""}, {Keyword, "12."}, {Text, " "}, {Text, "one"}, {Text, "\n"}}},
      {md, "> quote\n", {{Keyword, "> "}, {GenericEmph, "quote\n"}}},
  };
  testing::ExpectCases(cases);
}

TEST(MarkdownTest, Inline) {
  const std::string md = "markdown";
  const Case cases[] = {
      // Emphasis needs white space before it.
      {md, "*em* x", {{Text, "*em*"}, {Text, " "}, {Text, "x"}}},
      {md, "a *em* x",
       {{Text, "a"}, {Text, " "}, {GenericEmph, "*em*"}, {Text, " "}, {Text, "x"}}},
      // The opening delimiter's group stands for the closing one.
      {md, "a **b c** x",
       {{Text, "a"}, {Text, " "}, {GenericStrong, "**b c"}, {GenericStrong, "**"}, {Text, ""},
        {Text, " "}, {Text, "x"}}},
      {md, "a ~~d~~.",
       {{Text, "a"}, {Text, " "}, {GenericDeleted, "~~d~~"}, {Text, ""}, {Text, "."}}},
      {md, "\\*a", {{Text, "\\*"}, {Text, "a"}}},
      {md, "`x = 1`", {{LiteralStringBacktick, "`x = 1`"}}},
      {md, "@user", {{NameEntity, "@user"}}},
      {md, "[a b](http://x)",
       {{Text, "["}, {NameTag, "a b"}, {Text, "]"}, {Text, "("}, {NameAttribute, "http://x"},
        {Text, ")"}}},
      {md, "![i](p.png)",
       {{Text, "!["}, {NameTag, "i"}, {Text, "]"}, {Text, "("}, {NameAttribute, "p.png"},
        {Text, ")"}}},
  };
  testing::ExpectCases(cases);
}

TEST(MasonTest, Lookups) {
  EXPECT_EQ(Get("Mason"), m::Mason);
  EXPECT_EQ(Get("mason"), m::Mason);
  EXPECT_EQ(m::Mason->Config().Priority, 0.1f);
  for (const char* name : {"x.mhtml", "x.mi", "autohandler", "dhandler"})
    EXPECT_EQ(Registry().Match(name), m::Mason) << name;
  EXPECT_EQ(Registry().MatchMimeType("application/x-mason"), m::Mason);
  testing::ExpectRuleCounts(m::Mason, {{"root", 11}});
}

// The blocks closed by a back-reference, in Mason and Myghty, as first
// written, without the look for their closing "</%".
TEST(MasonTest, BlockRulesMatchAsWritten) {
  constexpr std::string_view alphabet[] = {"<%def", "<%x", ">", "</%", " ", "\n", "y"};
  std::vector<std::string> texts = testing::AllTexts(alphabet, 5);
  for (std::string_view run : {"<%doc>", "<%def >", "<%x></%>", "<%def\n>"}) {
    std::string repeated;
    for (int i = 0; i < 40; ++i) repeated += run;
    texts.push_back(repeated);
    texts.push_back(repeated + "</%>");
  }
  // Where they match: the tag's text again after "</%", blanks before ">".
  for (std::string_view match :
       {"<%x>y</%>", "<%x a>b</% a  >", "<%def>y</%>", "<%def  >y</%  >", "<%def\n>y</%\n>",
        "<%method m>y</%method m >"})
    texts.emplace_back(match);
  // Myghty holds the same two rules, one place earlier.
  for (const auto& [lexer, first] : {std::pair{"Mason", 2}, std::pair{"Myghty", 1}}) {
    testing::ExpectSameMatches(lexer, "root", first,
                               R"((<%(?:def|method))(\s*)(.*?)(>)(.*?)(</%\2\s*>)(?s))", texts);
    testing::ExpectSameMatches(lexer, "root", first + 1, R"((<%\w+)(.*?)(>)(.*?)(</%\2\s*>)(?s))",
                               texts);
  }
}

// The component calls as first written, without the look for their "&>".
TEST(MasonTest, CallRulesMatchAsWritten) {
  constexpr std::string_view alphabet[] = {"<&", "<&|", "x", ",", "&>", "\n", "|"};
  std::vector<std::string> texts = testing::AllTexts(alphabet, 5);
  for (std::string_view run : {"<&x,", "<&|x,", "<&x,&>", "<&\nx,"}) {
    std::string repeated;
    for (int i = 0; i < 40; ++i) repeated += run;
    texts.push_back(repeated);
    texts.push_back(repeated + "\n&>");
  }
  // Myghty's first call rule has no trailing "(?s)", which changes nothing.
  for (const auto& [lexer, first, flag] :
       {std::tuple{"Mason", 4, "(?s)"}, std::tuple{"Myghty", 3, ""}}) {
    testing::ExpectSameMatches(lexer, "root", first,
                               std::string(R"((<&[^|])(.*?)(,.*?)?(&>))") + flag, texts);
    testing::ExpectSameMatches(lexer, "root", first + 1, R"((<&\|)(.*?)(,.*?)?(&>)(?s))", texts);
  }
}

TEST(MasonTest, Tokens) {
  const std::string mason = "Mason";
  const Case cases[] = {
      {mason, "% my $x = 1;\n",
       cat({{{NameTag, "%"}}, perl(" my $x = 1;"), {{Other, "\n"}}})},
      {mason, "% x", cat({{{NameTag, "%"}}, perl(" x"), {{Other, ""}}})},
      {mason, "# c\n", {{Comment, "# c\n"}}},
      // A "#" in mid-line is HTML text; the final line break is Text.
      {mason, "a # b\n", cat({html("a # b"), {{Operator, ""}, {Text, "\n"}}})},
      {mason, "<% $x %>", cat({{{NameTag, "<%"}}, perl(" $x "), {{NameTag, "%>"}}})},
      {mason, "<%! $x %>", cat({{{NameTag, "<%!"}}, perl(" $x "), {{NameTag, "%>"}}})},
      // Closed on a later line: HTML in pieces.
      {mason, "<% $x\n%>",
       cat({html("<% $x\n"), {{Operator, ""}, {NameTag, "%"}}, perl(">"), {{Other, ""}}})},
      {mason, "<%doc>x</%doc>",
       {{NameTag, "<%doc>"}, {CommentMultiline, "x"}, {NameTag, "</%doc>"}}},
      {mason, "<%doc>\nx</%doc>",
       cat({html("<%doc>\nx"), {{Operator, ""}}, html("</%doc>"), {{Operator, ""}}})},
      {mason, "<%args>$x</%>",
       cat({{{NameTag, "<%args"}, {NameFunction, ""}, {NameTag, ">"}}, perl("$x"),
            {{NameTag, "</%>"}}})},
      // A closing tag that repeats the tag word matches no block rule.
      {mason, "<%perl>x</%perl>",
       cat({html("<%perl>x"), {{Operator, ""}}, html("</%perl>"), {{Operator, ""}}})},
      // A definition's body is lexed by Mason itself.
      {mason, "<%def .x><b>$y</b></% >",
       cat({{{NameTag, "<%def"}, {Text, " "}, {NameFunction, ".x"}, {NameTag, ">"}},
            html("<b>$y</b>"), {{Operator, ""}, {NameTag, "</% >"}}})},
      // One that spans lines matches no block rule.
      {mason, "<%def .x>\n</% >",
       cat({html("<%def .x>\n"), {{Operator, ""}}, html("</% >"), {{Operator, ""}}})},
      {mason, "<& /foo, a => 1 &>",
       cat({{{NameTag, "<& "}, {NameFunction, "/foo"}}, perl(", a => 1 "), {{NameTag, "&>"}}})},
      // The character after "<&" belongs to the tag.
      {mason, "<&foo&>", {{NameTag, "<&f"}, {NameFunction, "oo"}, {NameTag, "&>"}}},
      {mason, "<&| /x, a &>y</&>",
       cat({{{NameTag, "<&|"}, {NameFunction, " /x"}}, perl(", a "), {{NameTag, "&>"}},
            html("y"), {{Operator, ""}, {NameTag, "</&>"}}})},
      {mason, "a\\\nb", cat({html("a"), {{Operator, "\\\n"}}, html("b"), {{Operator, ""}}})},
      {mason, "  \n ", {{Text, "  \n "}}},
  };
  testing::ExpectCases(cases);
}

TEST(MyghtyTest, Lookups) {
  EXPECT_EQ(Get("Myghty"), m::Myghty);
  EXPECT_EQ(Get("myghty"), m::Myghty);
  EXPECT_EQ(Registry().Match("page.myt"), m::Myghty);
  EXPECT_EQ(Registry().Match("autodelegate"), m::Myghty);
  EXPECT_EQ(Registry().MatchMimeType("application/x-myghty"), m::Myghty);
  testing::ExpectRuleCounts(m::Myghty, {{"root", 10}});
}

TEST(MyghtyTest, Tokens) {
  const std::string my = "Myghty";
  const Case cases[] = {
      {my, "% for x in y:\n",
       cat({{{NameTag, "%"}}, python(" for x in y:"), {{Other, "\n"}}})},
      {my, "% x", cat({{{NameTag, "%"}}, python(" x"), {{Other, ""}}})},
      {my, "# c\na # b", {{Comment, "# c\n"}, {Other, "a # b"}, {Operator, ""}}},
      {my, "<% x %>", cat({{{NameTag, "<%"}}, python(" x "), {{NameTag, "%>"}}})},
      {my, "<%! x %>", cat({{{NameTag, "<%!"}}, python(" x "), {{NameTag, "%>"}}})},
      // Closed on a later line: template text, then a "%" line.
      {my, "<% x\n%>",
       cat({{{Other, "<% x\n"}, {Operator, ""}, {NameTag, "%"}}, python(">"), {{Other, ""}}})},
      {my, "<%args>x</%>",
       cat({{{NameTag, "<%args"}, {NameFunction, ""}, {NameTag, ">"}}, python("x"),
            {{NameTag, "</%>"}}})},
      {my, "<%python>x</%python>",
       {{Other, "<%python>x"}, {Operator, ""}, {Other, "</%python>"}, {Operator, ""}}},
      // A method's body is lexed by Myghty itself.
      {my, "<%method m>a<% x %></% >",
       cat({{{NameTag, "<%method"}, {Text, " "}, {NameFunction, "m"}, {NameTag, ">"},
             {Other, "a"}, {Operator, ""}, {NameTag, "<%"}},
            python(" x "), {{NameTag, "%>"}, {NameTag, "</% >"}}})},
      {my, "<& /c, a=1 &>",
       cat({{{NameTag, "<& "}, {NameFunction, "/c"}}, python(", a=1 "), {{NameTag, "&>"}}})},
      {my, "<&c&>", {{NameTag, "<&c"}, {NameFunction, ""}, {NameTag, "&>"}}},
      {my, "<&| /x &>y</&>",
       {{NameTag, "<&|"}, {NameFunction, " /x "}, {NameTag, "&>"}, {Other, "y"}, {Operator, ""},
        {NameTag, "</&>"}}},
      {my, "a\\\nb", {{Other, "a"}, {Operator, "\\\n"}, {Other, "b"}, {Operator, ""}}},
      {my, "a\n", {{Other, "a"}, {Operator, ""}, {Text, "\n"}}},
  };
  testing::ExpectCases(cases);
}

}  // namespace
}  // namespace tintel::lexers
