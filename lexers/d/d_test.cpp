/*
 * Tests the lexers of unit d: D, Dart, Diff, Django/Jinja, Docker and DTD. After a check of the
 * registration order, each lexer has a pair of tests. The first finds it by name, file name or
 * MIME type and compares the number of rules in its states; the second runs short texts and
 * compares the whole token list. Expected lists include empty tokens, which come from a group that
 * matched nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "lexers/b/b.h"
#include "lexers/d/d.h"
#include "lexers/j/j.h"
#include "lexers/lexers.h"
#include "lexers/testing/lexertest.h"

namespace tintel::lexers {
namespace {

using testing::Case;

// A double quote by itself, which is also the token expected where a quoted string is opened or
// closed.
constexpr const char* kDq = "\"";
// Wraps the text in double quotes. Calls can be nested: q(q(q("x"))) puts three quotes on each
// side, as in a multiline string.
std::string q(std::string_view s) { return kDq + std::string(s) + kDq; }

// Position in the registry's order.
std::size_t indexOf(const Lexer* l) {
  // A lexer that is not registered gets the size of the list, an index no real entry has, so the
  // order test fails for it and needs no separate check.
  const auto& all = Registry().Lexers();
  return std::find(all.begin(), all.end(), l) - all.begin();
}

// The unit's lexers follow each other in file order, after the lexers Docker embeds.
TEST(UnitDTest, RegistrationOrder) {
  Registry();  // builds the catalogue, which sets the exported lexers
  // The array copies the pointers, so it must be filled after the call above; before the catalogue
  // is built they are still null.
  const Lexer* order[] = {d::D, d::Dart, d::Diff, d::DjangoJinja, d::Docker, d::Dtd};
  const std::size_t first = indexOf(d::D);
  // Equality with first + i demands more than rising order: a lexer of another unit registered in
  // between would shift the later ones and fail the test.
  for (std::size_t i = 0; i < std::size(order); ++i) EXPECT_EQ(indexOf(order[i]), first + i) << i;
  EXPECT_LT(indexOf(b::Bash), first);
  EXPECT_LT(indexOf(j::JSON), first);
}

// The capital "D" is the lexer's name and the small one its alias, while "app.di" goes through the
// second file pattern, "*.di".
TEST(DTest, Lookups) {
  EXPECT_EQ(Get("D"), d::D);
  EXPECT_EQ(Get("d"), d::D);
  EXPECT_EQ(Registry().Match("app.di"), d::D);
  EXPECT_EQ(Registry().MatchMimeType("text/x-d"), d::D);
  // The counts follow the rule tables in d.cpp, where root has 28 entries, so adding or removing a
  // rule there means changing the number here.
  testing::ExpectRuleCounts(d::D, {{"root", 28}, {"class", 1}, {"import", 1}});
}

TEST(DTest, Tokens) {
  // The declaration rule needs at least one word before the name and a "(" after it. "class Foo("
  // fits, so Foo is a NameFunction, followed by an empty Text for the missing blank; "class Foo {"
  // does not, so the "class" state names it NameClass. In "auto\nint f(" the leading words may be
  // parted by a line break. After "return" only "foo(" is left, with no word before it, so foo is
  // a plain Name and no empty Text appears.
  const Case cases[] = {
      // The appended line break ends the last line comment.
      {"D", "x // c", {{Name, "x"}, {Text, " "}, {CommentSingle, "// c\n"}}},
      {"D", "/* a */", {{CommentMultiline, "/* a */"}, {Text, "\n"}}},
      {"D", "/* a\nb */\n",
       {{Operator, "/"}, {Operator, "*"}, {Text, " "}, {Name, "a"}, {Text, "\n"}, {Name, "b"},
        {Text, " "}, {Operator, "*"}, {Operator, "/"}, {Text, "\n"}}},
      // The words before a declared name go through the lexer again.
      {"D", "static int foo(\n",
       {{KeywordDeclaration, "static"}, {Text, " "}, {KeywordType, "int"}, {Text, " "},
        {NameFunction, "foo"}, {Text, ""}, {Operator, "("}, {Text, "\n"}}},
      {"D", "auto\nint f(\n",
       {{KeywordDeclaration, "auto"}, {Text, "\n"}, {KeywordType, "int"}, {Text, " "},
        {NameFunction, "f"}, {Text, ""}, {Operator, "("}, {Text, "\n"}}},
      {"D", "return foo(x);\n",
       {{Keyword, "return"}, {Text, " "}, {Name, "foo"}, {Operator, "("}, {Name, "x"},
        {Operator, ")"}, {Operator, ";"}, {Text, "\n"}}},
      {"D", "class Foo(\n",
       {{KeywordDeclaration, "class"}, {Text, " "}, {NameFunction, "Foo"}, {Text, ""},
        {Operator, "("}, {Text, "\n"}}},
      {"D", "class Foo {\n",
       {{KeywordDeclaration, "class"}, {Text, " "}, {NameClass, "Foo"}, {Text, " "},
        {Operator, "{"}, {Text, "\n"}}},
      {"D", "template T\n",
       {{KeywordDeclaration, "template"}, {Text, " "}, {Name, "T"}, {Text, "\n"}}},
      // "class" has no blank rule: what is not a name is an Error.
      {"D", "class { x\n",
       {{KeywordDeclaration, "class"}, {Text, " "}, {Error, "{"}, {Error, " "},
        {NameClass, "x"}, {Text, "\n"}}},
      {"D", "import std.stdio.*;\n",
       {{KeywordNamespace, "import"}, {Text, " "}, {NameNamespace, "std.stdio.*"},
        {Operator, ";"}, {Text, "\n"}}},
      {"D", "lbl:\nx\n  a:\n\n  b:\n",
       {{NameLabel, "lbl:"}, {Text, "\n"}, {Name, "x"}, {Text, "\n"}, {Text, "  "}, {Name, "a"},
        {Operator, ":"}, {Text, "\n"}, {NameLabel, "\n  b:"}, {Text, "\n"}}},
      {"D", "1..2 0 0L 0x1F 0b1 017\n",
       {{LiteralNumberFloat, "1."}, {LiteralNumberFloat, ".2"}, {Text, " "},
        {LiteralNumberInteger, "0"}, {Text, " "}, {LiteralNumberFloat, "0L"}, {Text, " "},
        {LiteralNumberHex, "0x1F"}, {Text, " "}, {LiteralNumberBin, "0b1"}, {Text, " "},
        {LiteralNumberOct, "017"}, {Text, "\n"}}},
      {"D", "q{ r" + q("a") + "w `b`c\n",
       {{Operator, "q{"}, {Text, " "}, {LiteralString, "r" + q("a") + "w"}, {Text, " "},
        {LiteralString, "`b`c"}, {Text, "\n"}}},
      {"D", "@safe x.y '\\n'\n",
       {{NameDecorator, "@safe"}, {Text, " "}, {Name, "x"}, {Operator, "."},
        {NameAttribute, "y"}, {Text, " "}, {LiteralStringChar, "'\\n'"}, {Text, "\n"}}},
  };
  testing::ExpectCases(cases);
}

TEST(DartTest, Lookups) {
  EXPECT_EQ(Get("dart"), d::Dart);
  EXPECT_EQ(Registry().Match("main.dart"), d::Dart);
  EXPECT_EQ(Registry().MatchMimeType("text/x-dart"), d::Dart);
  // Strings account for six of the nine states listed: one and three quotes, each in a single and
  // a double form, plus two general ones.
  testing::ExpectRuleCounts(d::Dart, {{"root", 20},
                                      {"class", 1},
                                      {"import_decl", 6},
                                      {"string_literal", 8},
                                      {"string_common", 3},
                                      {"string_double", 4},
                                      {"string_double_multiline", 4},
                                      {"string_single", 4},
                                      {"string_single_multiline", 4}});
}

TEST(DartTest, Tokens) {
  // No line break is added to these texts, unlike those of D, so the lists end with the last
  // character given. Ordinary strings come apart into quotes, text, escapes and interpolations,
  // while a raw string, with its "r", is one token even across lines. In "\\Q" the backslash is an
  // Error and the Q goes on as string text. A "$" with no name after it stays string text too. In
  // ".5" the point is Punctuation, as a number has to begin with a digit.
  const Case cases[] = {
      // A one-line string is cut at the line break; the next line is code.
      {"Dart", q("ab\ncd"),
       {{LiteralStringDouble, kDq}, {LiteralStringDouble, "ab"}, {Text, "\n"}, {Name, "cd"},
        {LiteralStringDouble, kDq}}},
      {"Dart", "'a\\n\\Q$x ${a+b} $'",
       {{LiteralStringSingle, "'"}, {LiteralStringSingle, "a"}, {LiteralStringEscape, "\\n"},
        {Error, "\\"}, {LiteralStringSingle, "Q"}, {LiteralStringInterpol, "$"}, {Name, "x"},
        {LiteralStringSingle, " "}, {LiteralStringInterpol, "${"}, {Name, "a"},
        {Operator, "+"}, {Name, "b"}, {LiteralStringInterpol, "}"}, {LiteralStringSingle, " "},
        {LiteralStringSingle, "$"}, {LiteralStringSingle, "'"}}},
      {"Dart", "r'a\\n' r" + q(q(q("x\ny"))),
       {{LiteralStringSingle, "r'a\\n'"}, {Text, " "}, {LiteralStringDouble, "r" + q(q(q("x\ny")))}}},
      {"Dart", "'''a\n$b'''",
       {{LiteralStringSingle, "'''"}, {LiteralStringSingle, "a\n"}, {LiteralStringInterpol, "$"},
        {Name, "b"}, {LiteralStringSingle, "'''"}}},
      {"Dart", "import 'x.dart' as y show a, b;\nz",
       {{Keyword, "import"}, {Text, " "}, {LiteralStringSingle, "'"},
        {LiteralStringSingle, "x.dart"}, {LiteralStringSingle, "'"}, {Text, " "},
        {Keyword, "as"}, {Text, " "}, {Name, "y"}, {Text, " "}, {Keyword, "show"}, {Text, " "},
        {Name, "a"}, {Punctuation, ","}, {Text, " "}, {Name, "b"}, {Punctuation, ";"},
        {Text, "\n"}, {Name, "z"}}},
      {"Dart", "import a.b", {{Keyword, "import"}, {Text, " "}, {Name, "a"}, {Error, "."}, {Name, "b"}}},
      {"Dart", ".5 1.5e3 foo: @x #!a\nb",
       {{Punctuation, "."}, {LiteralNumber, "5"}, {Text, " "}, {LiteralNumber, "1.5e3"},
        {Text, " "}, {NameLabel, "foo:"}, {Text, " "}, {Error, "@"}, {Name, "x"}, {Text, " "},
        {CommentPreproc, "#!a"}, {Text, "\n"}, {Name, "b"}}},
      {"Dart", "class A /* x\n*/",
       {{KeywordDeclaration, "class"}, {Text, " "}, {NameClass, "A"}, {Text, " "},
        {CommentMultiline, "/* x\n*/"}}},
  };
  testing::ExpectCases(cases);
}

TEST(DiffTest, Lookups) {
  // "udiff" is an alias; the lexer's file patterns cover both ".patch" and ".diff".
  EXPECT_EQ(Get("udiff"), d::Diff);
  EXPECT_EQ(Registry().Match("fix.patch"), d::Diff);
  EXPECT_EQ(Registry().Match("a.diff"), d::Diff);
  EXPECT_EQ(Registry().MatchMimeType("text/x-patch"), d::Diff);
  testing::ExpectRuleCounts(d::Diff, {{"root", 8}});
}

TEST(DiffTest, Tokens) {
  // Each line becomes one token, line break included, and its first characters decide the type. So
  // "--- a/x" counts as deleted and "+++ b/x" as inserted, like changed lines, and "differ" is a
  // heading because it starts with "diff". Case matters: "Index" and "index" are headings, "INDEX"
  // and "Diff" are Text. A last line without a break gets one, as "+last" shows.
  const Case cases[] = {
      {"Diff",
       "diff --git a/x b/x\nindex 1..2\n--- a/x\n+++ b/x\n@@ -1 +1 @@\n ctx\n-old\n+new\n",
       {{GenericHeading, "diff --git a/x b/x\n"}, {GenericHeading, "index 1..2\n"},
        {GenericDeleted, "--- a/x\n"}, {GenericInserted, "+++ b/x\n"},
        {GenericSubheading, "@@ -1 +1 @@\n"}, {Text, " ctx\n"}, {GenericDeleted, "-old\n"},
        {GenericInserted, "+new\n"}}},
      {"Diff", "Index: x\n====\n! changed\ndiffer\n",
       {{GenericHeading, "Index: x\n"}, {GenericHeading, "====\n"},
        {GenericStrong, "! changed\n"}, {GenericHeading, "differ\n"}}},
      {"Diff", "Diff\nINDEX\n\nlast",
       {{Text, "Diff\n"}, {Text, "INDEX\n"}, {Text, "\n"}, {Text, "last\n"}}},
      {"Diff", "+last", {{GenericInserted, "+last\n"}}},
  };
  testing::ExpectCases(cases);
}

TEST(DjangoJinjaTest, Lookups) {
  EXPECT_EQ(Get("Django/Jinja"), d::DjangoJinja);
  EXPECT_EQ(Get("jinja"), d::DjangoJinja);
  // Two MIME types, one for each template language, lead to the same lexer.
  EXPECT_EQ(Registry().MatchMimeType("application/x-django-templating"), d::DjangoJinja);
  EXPECT_EQ(Registry().MatchMimeType("application/x-jinja"), d::DjangoJinja);
  // With no file patterns, this lexer cannot be found by a file name.
  EXPECT_TRUE(d::DjangoJinja->Config().Filenames.empty());
  testing::ExpectRuleCounts(d::DjangoJinja,
                            {{"root", 8}, {"varnames", 11}, {"var", 3}, {"block", 4}});
}

TEST(DjangoJinjaTest, Tokens) {
  // Text outside the tags is Other, even a lone "{" or a "{%" with no word after it. The Text
  // before a closing mark is the place of an optional dash: empty in "{{ a.b|up }}", "-" in "{{ a
  // -}}". A character without a rule of its own, such as "!", is an Error in "{{ }}" but
  // Punctuation in "{% %}". The bodies of raw and comment blocks are single tokens, so the "{{"
  // inside them opens nothing.
  const Case cases[] = {
      {"Django/Jinja", "a { b", {{Other, "a "}, {Other, "{"}, {Other, " b"}}},
      {"Django/Jinja", "{% 1", {{Other, "{"}, {Other, "% 1"}}},
      {"Django/Jinja", "<p>{{ a.b|up }}</p>",
       {{Other, "<p>"}, {CommentPreproc, "{{"}, {Text, " "}, {NameVariable, "a"},
        {NameVariable, ".b"}, {Operator, "|"}, {Text, ""}, {NameFunction, "up"}, {Text, " "},
        {Text, ""}, {CommentPreproc, "}}"}, {Other, "</p>"}}},
      // A dash after a blank is Text; after a name it belongs to the name.
      {"Django/Jinja", "{{ a -}}{{ c-}}",
       {{CommentPreproc, "{{"}, {Text, " "}, {NameVariable, "a"}, {Text, " "}, {Text, "-"},
        {CommentPreproc, "}}"}, {CommentPreproc, "{{"}, {Text, " "}, {NameVariable, "c-"},
        {Text, ""}, {CommentPreproc, "}}"}}},
      {"Django/Jinja", "{{ 12 0x1F 1.5 ! }}",
       {{CommentPreproc, "{{"}, {Text, " "}, {LiteralNumber, "1"}, {LiteralNumber, "2"},
        {Text, " "}, {LiteralNumber, "0"}, {NameVariable, "x1F"}, {Text, " "},
        {LiteralNumber, "1.5"}, {Text, " "}, {Error, "!"}, {Text, " "}, {Text, ""},
        {CommentPreproc, "}}"}}},
      {"Django/Jinja", "{%- if x is not none and y ! -%}",
       {{CommentPreproc, "{%"}, {Text, "- "}, {Keyword, "if"}, {Text, " "}, {NameVariable, "x"},
        {Text, " "}, {Keyword, "is"}, {Text, " "}, {Keyword, "not"}, {Text, " "},
        {NameFunction, "none"}, {Text, " "}, {Keyword, "and"}, {Text, " "}, {NameVariable, "y"},
        {Text, " "}, {Punctuation, "!"}, {Text, " "}, {Text, "-"}, {CommentPreproc, "%}"}}},
      {"Django/Jinja", "{% filter upper %}x",
       {{CommentPreproc, "{%"}, {Text, " "}, {Keyword, "filter"}, {Text, " "},
        {NameFunction, "upper"}, {Text, " "}, {Text, ""}, {CommentPreproc, "%}"}, {Other, "x"}}},
      {"Django/Jinja", "{# a\nb *}{% raw %}{{x}}{% endraw %}",
       {{Comment, "{# a\nb *}"}, {CommentPreproc, "{%"}, {Text, " "}, {Keyword, "raw"},
        {Text, " "}, {CommentPreproc, "%}"}, {Text, "{{x}}"}, {CommentPreproc, "{%"},
        {Text, " "}, {Keyword, "endraw"}, {Text, " "}, {CommentPreproc, "%}"}}},
      {"Django/Jinja", "{% comment %}{{ a }}{% endcomment %}",
       {{CommentPreproc, "{%"}, {Text, " "}, {Keyword, "comment"}, {Text, " "},
        {CommentPreproc, "%}"}, {Comment, "{{ a }}"}, {CommentPreproc, "{%"}, {Text, " "},
        {Keyword, "endcomment"}, {Text, " "}, {CommentPreproc, "%}"}}},
      // A tag left open ends the stream; a line break inside it is Text.
      {"Django/Jinja", "{{ x\n",
       {{CommentPreproc, "{{"}, {Text, " "}, {NameVariable, "x"}, {Text, "\n"}}},
  };
  testing::ExpectCases(cases);
}

TEST(DockerTest, Lookups) {
  EXPECT_EQ(Get("dockerfile"), d::Docker);
  EXPECT_EQ(Registry().Match("Dockerfile"), d::Docker);
  // Get has to accept the capitalised file name as well as the alias "dockerfile" above.
  EXPECT_EQ(Get("Dockerfile"), d::Docker);
  EXPECT_EQ(Registry().Match("web.docker"), d::Docker);
  EXPECT_EQ(Registry().MatchMimeType("text/x-dockerfile-config"), d::Docker);
  testing::ExpectRuleCounts(d::Docker, {{"root", 8}});
}

TEST(DockerTest, Tokens) {
  // Token types tell which lexer had the text. In "CMD ["a", 1]" the brackets are Punctuation and
  // 1 is an integer, as JSON gives them; in the list that is never closed, "[" is an Operator,
  // which comes from the shell. Instructions match in any case, as "from" shows, and what follows
  // FROM is one string up to the line's end, "#" included. "FROMX" and "SHELL" are not taken as
  // instructions, so those lines are plain shell words. After the options of HEALTHCHECK, CMD is a
  // keyword again.
  const Case cases[] = {
      {"Docker", "from ubuntu # x\n",
       {{Keyword, "from"}, {LiteralString, " ubuntu # x"}, {Error, "\n"}}},
      {"Docker", "# c\nFROMX a",
       {{Comment, "# c"}, {Error, "\n"}, {Text, "FROMX"}, {Text, " "}, {Text, "a"}}},
      {"Docker", "HEALTHCHECK --interval=5m CMD curl x",
       {{Keyword, "HEALTHCHECK"}, {Text, " "}, {Text, "--interval"}, {Operator, "="},
        {Text, "5m"}, {Text, " "}, {Keyword, "CMD"}, {Text, " "}, {Text, "curl"}, {Text, " "},
        {Text, "x"}}},
      {"Docker", "HEALTHCHECK NONE",
       {{Keyword, "HEALTHCHECK"}, {Text, " "}, {Text, "NONE"}}},
      // The list goes to JSON, the blanks before it to the shell.
      {"Docker", "CMD [" + q("a") + ", 1]\n",
       {{Keyword, "CMD"}, {Text, " "}, {Punctuation, "["}, {LiteralStringDouble, q("a")},
        {Punctuation, ","}, {Text, " "}, {LiteralNumberInteger, "1"}, {Punctuation, "]"},
        {Error, "\n"}}},
      {"Docker", "CMD [" + q("a") + ",\n",
       {{Keyword, "CMD"}, {Text, " "}, {Operator, "["}, {LiteralStringDouble, q("a")},
        {Text, ","}, {Error, "\n"}}},
      {"Docker", "VOLUME /data\nVOLUME [" + q("/v") + "]",
       {{Keyword, "VOLUME"}, {LiteralString, " /data"}, {Error, "\n"}, {Keyword, "VOLUME"},
        {Text, " "}, {Punctuation, "["}, {LiteralStringDouble, q("/v")}, {Punctuation, "]"}}},
      {"Docker", "SHELL x", {{Text, "SHELL"}, {Text, " "}, {Text, "x"}}},
      {"Docker", "RUNNING x", {{Keyword, "RUN"}, {Text, "NING"}, {Text, " "}, {Text, "x"}}},
      {"Docker", "ENV A=1 B=2\nENV A 1",
       {{Keyword, "ENV"}, {Text, " "}, {NameVariable, "A"}, {Text, ""}, {Operator, "="},
        {LiteralNumber, "1"}, {Text, " "}, {NameVariable, "B"}, {Text, ""}, {Operator, "="},
        {LiteralNumber, "2"}, {Text, "\n"}, {Keyword, "ENV"}, {Text, " "}, {Text, "A"},
        {Text, " "}, {LiteralNumber, "1"}}},
      // Continued lines reach the shell as one text.
      {"Docker", "RUN a \\\n  b\n\n",
       {{Keyword, "RUN"}, {Text, " "}, {Text, "a"}, {Text, " "}, {LiteralStringEscape, "\\\n"},
        {Text, "  "}, {Text, "b"}, {Error, "\n"}, {Error, "\n"}}},
  };
  testing::ExpectCases(cases);
}

TEST(DtdTest, Lookups) {
  EXPECT_EQ(Get("dtd"), d::Dtd);
  EXPECT_EQ(Registry().Match("x.dtd"), d::Dtd);
  EXPECT_EQ(Registry().MatchMimeType("application/xml-dtd"), d::Dtd);
  // "common" and "comment" stand beside one state for each kind of declaration: element, attlist,
  // entity and notation.
  testing::ExpectRuleCounts(d::Dtd, {{"root", 9},
                                     {"common", 6},
                                     {"comment", 3},
                                     {"element", 4},
                                     {"attlist", 6},
                                     {"entity", 4},
                                     {"notation", 4}});
}

TEST(DtdTest, Tokens) {
  // A name's type depends on the declaration it stands in: a NameTag in ELEMENT, a NameAttribute
  // after the element's name in ATTLIST, a NameEntity in ENTITY, where the "%" is a token of its
  // own. Outside a declaration names have no rule, hence the Error for x in "<?x?>". Comments are
  // cut at each dash, so " a - b " gives three tokens and the lone dash does not end the comment.
  // An entity reference may run across a line break.
  const Case cases[] = {
      {"DTD", "<!ELEMENT note (to,from)*>",
       {{Keyword, "<!ELEMENT"}, {Text, " "}, {NameTag, "note"}, {Text, " "}, {Operator, "("},
        {NameTag, "to"}, {Operator, ","}, {NameTag, "from"}, {Operator, ")"}, {Operator, "*"},
        {Keyword, ">"}}},
      // The name takes the ">", so the declaration stays open.
      {"DTD", "<!ELEMENT a> <!ATTLIST",
       {{Keyword, "<!ELEMENT"}, {Text, " "}, {NameTag, "a>"}, {Text, " "}, {NameTag, "<!ATTLIST"}}},
      {"DTD", "<!ATTLIST n IDx CDATA #REQUIRED xml:lang>",
       {{Keyword, "<!ATTLIST"}, {Text, " "}, {NameTag, "n"}, {Text, " "}, {KeywordConstant, "ID"},
        {NameAttribute, "x"}, {Text, " "}, {KeywordConstant, "CDATA"}, {Text, " "},
        {KeywordConstant, "#REQUIRED"}, {Text, " "}, {KeywordReserved, "xml:lang"},
        {Keyword, ">"}}},
      {"DTD", "<!ENTITY % p SYSTEM " + q("x") + ">",
       {{Keyword, "<!ENTITY"}, {Text, " "}, {NameEntity, "%"}, {Text, " "}, {NameEntity, "p"},
        {Text, " "}, {KeywordConstant, "SYSTEM"}, {Text, " "}, {LiteralStringDouble, q("x")},
        {Keyword, ">"}}},
      {"DTD", "&a\nb; <!-- a - b -->",
       {{NameEntity, "&a\nb;"}, {Text, " "}, {Comment, "<!--"}, {Comment, " a "},
        {Comment, "-"}, {Comment, " b "}, {Comment, "-->"}}},
      {"DTD", "<![%d; [ ]]>",
       {{Keyword, "<!["}, {NameEntity, "%d;"}, {Text, " "}, {Keyword, "["},
        {Text, " "}, {Keyword, "]"}, {Keyword, "]"}, {Keyword, ">"}}},
      {"DTD", "<?x?>",
       {{Error, "<"}, {Operator, "?"}, {Error, "x"}, {Operator, "?"}, {Keyword, ">"}}},
  };
  testing::ExpectCases(cases);
}

}  // namespace
}  // namespace tintel::lexers
