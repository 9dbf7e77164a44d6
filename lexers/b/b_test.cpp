/*
 * Checks the unit b lexers through the shared registry. The lookup tests compare pointers, so a
 * name, alias, file name or MIME type has to lead to the very object the unit exports. The token
 * tests give an input and its complete token list in order, including the empty tokens left by
 * groups that matched nothing. Further tests cover content scoring, registration order and inputs
 * that make a pattern backtrack heavily. Many expectations pin odd results on purpose, so a
 * changed rule can fail here even if its output looks sensible.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lexers/b/b.h"
#include "lexers/lexers.h"
#include "lexers/testing/lexertest.h"

namespace tintel::lexers {
namespace {

using testing::Case;

// Texts whose quote characters would make the tables hard to read.
constexpr const char* kDq = "\"";
// Adds one quote character at each end and escapes nothing, so quotes already in s stay as they
// are.
std::string q(std::string_view s) { return kDq + std::string(s) + kDq; }

TEST(BashTest, Lookups) {
  EXPECT_EQ(Get("Bash"), b::Bash);
  EXPECT_EQ(Get("zsh"), b::Bash);
  EXPECT_EQ(Get("shell"), b::Bash);
  EXPECT_EQ(Registry().Match("PKGBUILD"), b::Bash);
  EXPECT_EQ(Registry().Match(".bash_profile"), b::Bash);
  EXPECT_EQ(Registry().MatchMimeType("application/x-shellscript"), b::Bash);
  // Pins how many rules each state holds, so adding or dropping a rule means changing the count
  // here.
  testing::ExpectRuleCounts(b::Bash, {{"root", 4},
                                      {"interp", 6},
                                      {"basic", 10},
                                      {"data", 11},
                                      {"string", 3},
                                      {"curly", 6},
                                      {"paren", 2},
                                      {"math", 6},
                                      {"backticks", 2}});
}

TEST(BashTest, Scorer) {
  // The exported pointer has the plain Lexer type, so the cast is what shows that this lexer can
  // also score text.
  const auto* scorer = dynamic_cast<const Analyser*>(b::Bash);
  // ASSERT ends the test here, because the loops below dereference the pointer.
  ASSERT_NE(scorer, nullptr);
  // A shell name counts as a prefix, so shx, ksh93 and shellcheck all score, and the shebang may
  // stand on a later line.
  for (const char* text : {"#!/bin/bash\n", "#!/usr/bin/env zsh", "#!/usr/local/bin/ksh93",
                           "#! /bin/sh", "#!/bin/shx", "echo hi\n#!/bin/sh",
                           "#!/usr/bin/env shellcheck"})
    EXPECT_EQ(scorer->AnalyseText(text), 1.0f) << text;
  // These miss by a detail: a blank before the #, two blanks after env, a directory that is not
  // accepted, or a shell name that does not directly follow the slash, as in tclsh.
  for (const char* text : {"  #!/bin/sh", "#!/usr/bin/env  bash", "#!/sbin/sh",
                           "#!/usr/bin/tclsh", "", "#!/bin/\nbash"})
    EXPECT_EQ(scorer->AnalyseText(text), 0.0f) << text;
}

TEST(BashTest, PickedByContentWhenNoLanguageIsNamed) {
  EXPECT_EQ(Get(""), nullptr);
  // No name or file is given here, so the shebang's score alone has to select Bash.
  EXPECT_EQ(Analyse("#!/bin/bash\necho hi\n"), b::Bash);
}

TEST(BashTest, Tokens) {
  // A shebang needs its newline to be CommentPreproc; without one it is CommentSingle. A string
  // holding a variable comes out in pieces, one without stays whole even across lines. In $(ls (a)
  // b) the first ) closes the substitution as Keyword and the last is a mere Operator. The
  // here-document ends at the first EOF, even inside EOFX. An unmatched quote or a final backslash
  // costs one Error character, and lexing goes on after it.
  const Case cases[] = {
      {"Bash", "#!/bin/bash\necho hi",
       {{CommentPreproc, "#!/bin/bash\n"}, {NameBuiltin, "echo"}, {Text, " "}, {Text, "hi"}}},
      {"Bash", "#!/bin/bash", {{CommentSingle, "#!/bin/bash"}}},
      {"Bash", "echo it's\n",
       {{NameBuiltin, "echo"}, {Text, " "}, {Text, "it"}, {Error, "'"}, {Text, "s"},
        {Text, "\n"}}},
      {"Bash", "echo " + q("a $x b") + "\n",
       {{NameBuiltin, "echo"}, {Text, " "}, {LiteralStringDouble, kDq},
        {LiteralStringDouble, "a "}, {NameVariable, "$x"}, {LiteralStringDouble, " b"},
        {LiteralStringDouble, kDq}, {Text, "\n"}}},
      {"Bash", "echo " + q("a x\nb") + "\n",
       {{NameBuiltin, "echo"}, {Text, " "}, {LiteralStringDouble, q("a x\nb")}, {Text, "\n"}}},
      {"Bash", "x=$(ls (a) b)\n",
       {{NameVariable, "x"}, {Text, ""}, {Operator, "="}, {Keyword, "$("}, {Text, "ls"},
        {Text, " "}, {Operator, "("}, {Text, "a"}, {Keyword, ")"}, {Text, " "}, {Text, "b"},
        {Operator, ")"}, {Text, "\n"}}},
      {"Bash", "${var:-default}",
       {{LiteralStringInterpol, "${"}, {NameVariable, "var"}, {Keyword, ":-"},
        {NameVariable, "default"}, {LiteralStringInterpol, "}"}}},
      {"Bash", "${#arr[@]}",
       {{LiteralStringInterpol, "${#"}, {NameVariable, "arr"}, {Punctuation, "[@]"},
        {LiteralStringInterpol, "}"}}},
      {"Bash", "cat <<EOF\nhello EOFX\nEOF\n",
       {{Text, "cat"}, {Text, " "}, {LiteralString, "<<EOF\nhello EOF"}, {Text, "X"},
        {Text, "\n"}, {Text, "EOF"}, {Text, "\n"}}},
      {"Bash", "if [", {{Keyword, "if"}, {Text, ""}, {Text, " "}, {Operator, "["}}},
      {"Bash", "if x", {{Keyword, "if"}, {Text, " "}, {Text, "x"}}},
      {"Bash", "done.txt", {{Keyword, "done"}, {Text, ""}, {Text, ".txt"}}},
      {"Bash", "echo;", {{Text, "echo"}, {Punctuation, ";"}}},
      {"Bash", "#\n", {{Text, "#"}, {Text, "\n"}}},
      {"Bash", "`a `b`",
       {{LiteralStringBacktick, "`"}, {Text, "a"}, {Text, " "}, {LiteralStringBacktick, "`"},
        {Text, "b"}, {LiteralStringBacktick, "`"}}},
      {"Bash", "$((2#101 ** 3))",
       {{Keyword, "$(("}, {LiteralNumber, "2#101"}, {Text, " "}, {Operator, "*"},
        {Operator, "*"}, {Text, " "}, {LiteralNumber, "3"}, {Keyword, "))"}}},
      {"Bash", "echo 2>&1",
       {{NameBuiltin, "echo"}, {Text, " "}, {LiteralNumber, "2"}, {Text, ">"},
        {Punctuation, "&"}, {LiteralNumber, "1"}}},
      {"Bash", "a\\", {{Text, "a"}, {Error, "\\"}}},
  };
  testing::ExpectCases(cases);
}

// A failing double-quoted string rule backtracks exponentially in the number
// of octal escapes; the engine's bound must turn that into a quick no-match so
// the string is lexed piece by piece, as it is without the bound.
TEST(BashTest, ManyEscapesBeforeAVariableFinish) {
  // Each copy is seven characters, so the body has 420. The $x added after it makes the
  // whole-string rule fail only once it has read them all.
  std::string body;
  for (int i = 0; i < 60; ++i) body += "\\033[0m";
  // The body and the blank after it must still arrive as one piece, cut only at the variable.
  const Case cases[] = {
      {"Bash", "echo " + q(body + " $x") + "\n",
       {{NameBuiltin, "echo"}, {Text, " "}, {LiteralStringDouble, kDq},
        {LiteralStringDouble, body + " "}, {NameVariable, "$x"}, {LiteralStringDouble, kDq},
        {Text, "\n"}}},
  };
  testing::ExpectCases(cases);
}

TEST(BatchfileTest, Lookups) {
  EXPECT_EQ(Get("dosbatch"), b::Batchfile);
  EXPECT_EQ(Registry().Match("build.cmd"), b::Batchfile);
  EXPECT_EQ(Registry().MatchMimeType("application/x-dos-batch"), b::Batchfile);
  // The compound variants of follow, arithmetic, call and label each hold one rule more than the
  // plain state, while root and redirect hold the same number.
  testing::ExpectRuleCounts(
      b::Batchfile,
      {{"root", 21},         {"follow", 5},          {"arithmetic", 8},
       {"call", 1},          {"label", 1},           {"redirect", 2},
       {"root/compound", 21}, {"follow/compound", 6}, {"arithmetic/compound", 9},
       {"call/compound", 2}, {"label/compound", 2},  {"redirect/compound", 2},
       {"variable-or-escape", 2}, {"string", 5},     {"sqstring", 2},
       {"bqstring", 2},      {"text", 3},            {"variable", 3},
       {"for", 2},           {"for2", 4},            {"for/f", 5},
       {"for/l", 2},         {"if", 5},              {"if2", 2},
       {"(?", 3},            {"else?", 3}});
}

TEST(BatchfileTest, Tokens) {
  // Keywords ignore case, so @ECHO equals @echo. A colon makes a label of what follows it:
  // "::comment" has an empty label and a comment, and a path such as c:\tools\x.exe becomes the
  // label after the c. In 2>&1 the digits are integers on both sides of >&. With no comparison
  // after it, "if a b" yields Errors up to the newline. A rem takes the closing bracket into its
  // comment, and a quoted string in for /f stops at the newline, leaving the rest as one Error.
  const Case cases[] = {
      {"Batchfile", "@echo off\n",
       {{Punctuation, "@"}, {Keyword, "echo"}, {Text, " "}, {Text, "off"}, {Text, ""},
        {Text, "\n"}}},
      {"Batchfile", "@ECHO off\n",
       {{Punctuation, "@"}, {Keyword, "ECHO"}, {Text, " "}, {Text, "off"}, {Text, ""},
        {Text, "\n"}}},
      {"Batchfile", ":start\n",
       {{Text, ""}, {Text, ""}, {Punctuation, ":"}, {Text, ""}, {NameLabel, "start"},
        {CommentSingle, ""}, {Text, ""}, {Text, "\n"}}},
      {"Batchfile", "::comment\n",
       {{Text, ""}, {Text, ""}, {Punctuation, ":"}, {Text, ""}, {NameLabel, ""},
        {CommentSingle, ":comment"}, {Text, ""}, {Text, "\n"}}},
      {"Batchfile", "c:\\tools\\x.exe /q\n",
       {{Text, ""}, {Text, "c"}, {Punctuation, ":"}, {Text, ""}, {NameLabel, "\\tools\\x.exe"},
        {CommentSingle, " /q"}, {Text, ""}, {Text, "\n"}}},
      {"Batchfile", "echo hi > out.txt 2>&1\n",
       {{Keyword, "echo"}, {Text, " "}, {Text, "hi"}, {Text, " "}, {LiteralNumberInteger, ""},
        {Punctuation, ">"}, {Text, " "}, {Text, "out.txt"}, {Text, " "},
        {LiteralNumberInteger, "2"}, {Punctuation, ">&"}, {Text, ""},
        {LiteralNumberInteger, "1"}, {Text, ""}, {Text, "\n"}}},
      {"Batchfile", "if 1 lss 2 echo y\n",
       {{Keyword, "if"}, {Text, " "}, {Keyword, ""}, {Keyword, ""},
        {LiteralNumberInteger, "1"}, {Text, " "}, {OperatorWord, "lss"}, {Text, " "},
        {LiteralNumberInteger, "2"}, {Text, " "}, {Keyword, "echo"}, {Text, " "}, {Text, "y"},
        {Text, ""}, {Text, "\n"}}},
      {"Batchfile", "if a b\n",
       {{Keyword, "if"}, {Text, " "}, {Keyword, ""}, {Keyword, ""}, {Text, "a"}, {Error, " "},
        {Error, "b"}, {Text, "\n"}}},
      {"Batchfile", "for /l %%n in (1,1,5) do echo %%n\n",
       {{Keyword, "for"}, {Text, " "}, {Keyword, "/l"}, {Text, " "},
        {LiteralStringEscape, "%%"}, {Text, "n"}, {Text, " "}, {Keyword, "in"}, {Text, " "},
        {Punctuation, "("}, {LiteralNumberInteger, "1"}, {Text, ","},
        {LiteralNumberInteger, "1"}, {Text, ","}, {LiteralNumberInteger, "5"},
        {Punctuation, ")"}, {Text, " "}, {Keyword, "do"}, {Text, " "}, {Keyword, "echo"},
        {Text, " "}, {LiteralStringEscape, "%%"}, {Text, "n"}, {Text, ""}, {Text, "\n"}}},
      {"Batchfile", "set x=%y%\n",
       {{Keyword, "set"}, {Text, " "}, {Keyword, ""}, {NameVariable, "x"}, {Punctuation, "="},
        {NameVariable, "%y%"}, {Text, ""}, {Text, "\n"}}},
      {"Batchfile", "(rem x)\necho y\n",
       {{Punctuation, "("}, {CommentSingle, "rem x)"}, {Text, ""}, {Text, "\n"},
        {Keyword, "echo"}, {Text, " "}, {Text, "y"}, {Text, ""}, {Text, "\n"}}},
      {"Batchfile", ") comment\n", {{CommentSingle, ") comment"}, {Text, "\n"}}},
      {"Batchfile", "for /f %%i in (" + q("a\nb") + ") do x\n",
       {{Keyword, "for"}, {Text, " "}, {Keyword, "/f"}, {Text, " "},
        {LiteralStringEscape, "%%"}, {Text, "i"}, {Text, " "}, {Keyword, "in"}, {Text, " "},
        {Punctuation, "("}, {LiteralStringDouble, kDq}, {LiteralStringDouble, "a"},
        {Error, "\nb" + std::string(kDq)}, {Text, ""}, {Punctuation, ")"}, {Text, " "},
        {Keyword, "do"}, {Text, " "}, {Text, "x"}, {Text, ""}, {Text, "\n"}}},
  };
  testing::ExpectCases(cases);
}

// The "/?" rules fail on every "rem" and "goto" line without one, trying every
// way to read carets and "!" pairs; the engine's bound must end that quickly
// and leave the tokens of the rules that follow.
TEST(BatchfileTest, CaretAndBangRunsFinish) {
  // Both runs are 300 characters long: 150 times "a^" and 100 times "!a!".
  std::string carets, bangs;
  for (int i = 0; i < 150; ++i) carets += "a^";
  for (int i = 0; i < 100; ++i) bangs += "!a!";
  // The rem line must stay one comment, and after goto only x is the label, with the blank and the
  // whole run as comment.
  const Case cases[] = {
      {"Batchfile", "rem " + carets + "\n",
       {{CommentSingle, "rem " + carets}, {Text, ""}, {Text, "\n"}}},
      {"Batchfile", "goto x " + bangs + "\n",
       {{Keyword, "goto"}, {Text, " "}, {Punctuation, ""}, {NameLabel, "x"},
        {CommentSingle, " " + bangs}, {Text, "\n"}}},
  };
  testing::ExpectCases(cases);
}

TEST(UnitBTest, RegistrationOrder) {
  std::vector<std::string> names;
  // Collects names in the order the registry lists them, which the search below relies on.
  for (const Lexer* l : Registry().Lexers()) names.push_back(l->Config().Name);
  const std::vector<std::string> want = {"Ballerina", "Bash",  "Batchfile", "BibTeX",
                                         "BlitzBasic", "BNF", "Brainfuck"};
  // Looks for the seven names as one unbroken run, so lexers from other units may come before or
  // after but not between. A failed search returns names.end().
  auto at = std::search(names.begin(), names.end(), want.begin(), want.end());
  EXPECT_NE(at, names.end());
}

TEST(BibtexTest, Lookups) {
  EXPECT_EQ(Get("bib"), b::Bibtex);
  EXPECT_EQ(Registry().Match("refs.bib"), b::Bibtex);
  EXPECT_EQ(Registry().MatchMimeType("text/x-bibtex"), b::Bibtex);
  testing::ExpectRuleCounts(b::Bibtex, {{"root", 6},
                                        {"opening-brace", 2},
                                        {"closing-brace", 2},
                                        {"command-body", 2},
                                        {"fields", 3},
                                        {"field", 3},
                                        {"=", 2},
                                        {"value", 7},
                                        {"quoted-string", 3},
                                        {"braced-string", 3},
                                        {"whitespace", 1}});
}

TEST(BibtexTest, Tokens) {
  // Inner braces of a value are separate LiteralString tokens, so {A {B} c} gives seven. A line
  // that does not begin with @ is a Comment throughout, even with an entry in it. In the last case
  // the letters before the brace are Errors one by one, but the newline is Text and the command
  // stays open, since k is still read as its label.
  const Case cases[] = {
      {"BibTeX", "@article{key, title = {A {B} c}, year = 2000}\n",
       {{NameClass, "@article"}, {Punctuation, "{"}, {NameLabel, "key"}, {Punctuation, ","},
        {Text, " "}, {NameAttribute, "title"}, {Text, " "}, {Punctuation, "="}, {Text, " "},
        {LiteralString, "{"}, {LiteralString, "A "}, {LiteralString, "{"},
        {LiteralString, "B"}, {LiteralString, "}"}, {LiteralString, " c"},
        {LiteralString, "}"}, {Punctuation, ","}, {Text, " "}, {NameAttribute, "year"},
        {Text, " "}, {Punctuation, "="}, {Text, " "}, {LiteralNumber, "2000"},
        {Punctuation, "}"}, {Text, "\n"}}},
      {"BibTeX", "@string{foo = " + q("b{a}r") + " # baz}\n",
       {{NameClass, "@string"}, {Punctuation, "{"}, {NameAttribute, "foo"}, {Text, " "},
        {Punctuation, "="}, {Text, " "}, {LiteralString, kDq}, {LiteralString, "b"},
        {LiteralString, "{"}, {LiteralString, "a"}, {LiteralString, "}"},
        {LiteralString, "r"}, {LiteralString, kDq}, {Text, " "}, {Punctuation, "#"},
        {Text, " "}, {NameVariable, "baz"}, {Punctuation, "}"}, {Text, "\n"}}},
      {"BibTeX", "Some text @book{x}\n", {{Comment, "Some text @book{x}"}, {Text, "\n"}}},
      {"BibTeX", "@COMMENT{x}\n", {{Comment, "@COMMENT"}, {Comment, "{x}"}, {Text, "\n"}}},
      {"BibTeX", "@article key\n{k}\n",
       {{NameClass, "@article"}, {Text, " "}, {Error, "k"}, {Error, "e"}, {Error, "y"},
        {Text, "\n"}, {Punctuation, "{"}, {NameLabel, "k"}, {Punctuation, "}"},
        {Text, "\n"}}},
  };
  testing::ExpectCases(cases);
}

TEST(BlitzbasicTest, Lookups) {
  EXPECT_EQ(Get("b3d"), b::Blitzbasic);
  EXPECT_EQ(Registry().Match("game.decls"), b::Blitzbasic);
  EXPECT_EQ(Registry().MatchMimeType("text/x-bb"), b::Blitzbasic);
  testing::ExpectRuleCounts(b::Blitzbasic, {{"root", 22}, {"string", 3}});
}

TEST(BlitzbasicTest, Tokens) {
  // A name with no type suffix: the six empty groups of the suffix.
  const std::vector<Token> noSuffix = {{Text, ""}, {KeywordType, ""}, {Text, ""},
                                       {Punctuation, ""}, {Text, ""}, {NameClass, ""}};
  // Puts the name in front of its six suffix tokens, because the lexer emits all six even when the
  // name has no type.
  auto name = [&](TokenType t, std::string n, std::vector<Token> suffix) {
    std::vector<Token> out = {{t, std::move(n)}};
    out.insert(out.end(), suffix.begin(), suffix.end());
    return out;
  };
  // Fills only the second of the six suffix slots: for a% the % is KeywordType and the others stay
  // empty.
  auto sigil = [](std::string s) {
    return std::vector<Token>{{Text, ""}, {KeywordType, std::move(s)}, {Text, ""},
                              {Punctuation, ""}, {Text, ""}, {NameClass, ""}};
  };
  auto cat = [](std::initializer_list<std::vector<Token>> parts) {
    std::vector<Token> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  // A name followed by a bracket is a function, even after a blank, which is why If (x) is not a
  // reserved word. The comment rule takes its newline along, and without one the semicolon is an
  // Error. Other line ends here are expected as Error. Keywords ignore case and match whole words,
  // so Order does not begin with the operator Or. A doubled quote stays inside the string, and the
  // closing quote takes the c after it into its token.
  const Case cases[] = {
      {"BlitzBasic", "Function Add%(a%, b%)\n",
       cat({{{KeywordReserved, "Function"}, {Text, " "}},
            name(NameFunction, "Add", sigil("%")),
            {{Punctuation, "("}},
            name(NameVariable, "a", sigil("%")),
            {{Punctuation, ","}, {Text, " "}},
            name(NameVariable, "b", sigil("%")),
            {{Punctuation, ")"}, {Error, "\n"}}})},
      {"BlitzBasic", "If (x) Then\n",
       cat({name(NameFunction, "If", noSuffix),
            {{Text, " "}, {Punctuation, "("}},
            name(NameVariable, "x", noSuffix),
            {{Punctuation, ")"}, {Text, " "}, {KeywordReserved, "Then"}, {Error, "\n"}}})},
      {"BlitzBasic", "x = $FF + %101 ; hex\n",
       cat({name(NameVariable, "x", noSuffix),
            {{Text, " "}, {Operator, "="}, {Text, " "}, {LiteralNumberHex, "$FF"}, {Text, " "},
             {Operator, "+"}, {Text, " "}, {LiteralNumberBin, "%101"}, {Text, " "},
             {CommentSingle, "; hex\n"}}})},
      {"BlitzBasic", "; last", {{Error, ";"}, {Text, " "}, {Operator, "last"}}},
      {"BlitzBasic", "Goto .loop\n",
       {{KeywordReserved, "Goto"}, {Text, " "}, {NameLabel, ".loop"}, {Error, "\n"}}},
      {"BlitzBasic", "p.Point = New Point\n",
       {{NameVariable, "p"}, {Text, ""}, {KeywordType, ""}, {Text, ""}, {Punctuation, "."},
        {Text, ""}, {NameClass, "Point"}, {Text, " "}, {Operator, "="}, {Text, " "},
        {KeywordReserved, "New"}, {Text, " "}, {NameClass, "Point"}, {Error, "\n"}}},
      {"BlitzBasic", "y# = .5\n",
       cat({name(NameVariable, "y", sigil("#")),
            {{Text, " "}, {Operator, "="}, {Text, " "}, {LiteralNumberFloat, ".5"},
             {Error, "\n"}}})},
      {"BlitzBasic", "WEND EndIf Order",
       cat({{{KeywordReserved, "WEND"}, {Text, " "}, {KeywordReserved, "EndIf"}, {Text, " "}},
            name(NameVariable, "Order", noSuffix)})},
      {"BlitzBasic", "s = " + q("a" + q("") + "b") + "c",
       cat({name(NameVariable, "s", noSuffix),
            {{Text, " "}, {Operator, "="}, {Text, " "}, {LiteralStringDouble, kDq},
             {LiteralStringDouble, "a"}, {LiteralStringDouble, q("")},
             {LiteralStringDouble, "b"}, {LiteralStringDouble, std::string(kDq) + "c"}}})},
  };
  testing::ExpectCases(cases);
}

TEST(BallerinaTest, Lookups) {
  EXPECT_EQ(Get("ballerina"), b::Ballerina);
  EXPECT_EQ(Registry().Match("main.bal"), b::Ballerina);
  EXPECT_EQ(Registry().MatchMimeType("text/x-ballerina"), b::Ballerina);
  testing::ExpectRuleCounts(b::Ballerina, {{"root", 22}, {"import", 1}});
}

TEST(BallerinaTest, Tokens) {
  // A name before a bracket is NameFunction when a type or declaration word precedes it, even on
  // the line above, but after return it is a plain Name. A number such as 09 splits into 0 and 9.
  // The label rule needs the start of the line, so the indented retry: is a Name and an Operator.
  // A // comment without a newline falls apart into two slashes and a name.
  const Case cases[] = {
      {"Ballerina", "import ballerina/io;\n",
       {{KeywordNamespace, "import"}, {Text, " "}, {NameNamespace, "ballerina"},
        {Operator, "/"}, {Name, "io"}, {Operator, ";"}, {Text, "\n"}}},
      {"Ballerina", "public function main() {\n",
       {{KeywordDeclaration, "public"}, {Text, " "}, {KeywordDeclaration, "function"},
        {Text, " "}, {NameFunction, "main"}, {Text, ""}, {Operator, "("}, {Operator, ")"},
        {Text, " "}, {Operator, "{"}, {Text, "\n"}}},
      {"Ballerina", "int\nfoo(1)",
       {{KeywordType, "int"}, {Text, "\n"}, {NameFunction, "foo"}, {Text, ""},
        {Operator, "("}, {LiteralNumberInteger, "1"}, {Operator, ")"}}},
      {"Ballerina", "return foo(x)",
       {{Keyword, "return"}, {Text, " "}, {Name, "foo"}, {Operator, "("}, {Name, "x"},
        {Operator, ")"}}},
      {"Ballerina", "x = 0x1F + 09 + 1.5e3;\n",
       {{Name, "x"}, {Text, " "}, {Operator, "="}, {Text, " "}, {LiteralNumberHex, "0x1F"},
        {Text, " "}, {Operator, "+"}, {Text, " "}, {LiteralNumberInteger, "0"},
        {LiteralNumberInteger, "9"}, {Text, " "}, {Operator, "+"}, {Text, " "},
        {LiteralNumberFloat, "1.5e3"}, {Operator, ";"}, {Text, "\n"}}},
      {"Ballerina", "retry:\n", {{NameLabel, "retry:"}, {Text, "\n"}}},
      {"Ballerina", "  retry:\n",
       {{Text, "  "}, {Name, "retry"}, {Operator, ":"}, {Text, "\n"}}},
      {"Ballerina", "// end",
       {{Operator, "/"}, {Operator, "/"}, {Text, " "}, {Name, "end"}}},
      {"Ballerina", "/* a\nb */ @deprecated\n",
       {{CommentMultiline, "/* a\nb */"}, {Text, " "}, {NameDecorator, "@deprecated"},
        {Text, "\n"}}},
  };
  testing::ExpectCases(cases);
}

// An unclosed string with many backslashes makes the failing string rule try
// every split; under the engine's bound each backslash is still an Error.
TEST(BallerinaTest, UnclosedStringWithBackslashesFinishes) {
  // The input has 303 characters, and each must give its own token: the quote, 300 backslashes,
  // the a and the newline.
  std::vector<Token> want = {{Error, kDq}};
  for (int i = 0; i < 300; ++i) want.push_back({Error, "\\"});
  want.push_back({Name, "a"});
  want.push_back({Text, "\n"});
  const Case cases[] = {{"Ballerina", kDq + std::string(300, '\\') + "a\n", want}};
  testing::ExpectCases(cases);
}

TEST(BnfTest, Tokens) {
  EXPECT_EQ(Registry().Match("grammar.bnf"), b::Bnf);
  testing::ExpectRuleCounts(b::Bnf, {{"root", 4}});
  // Brackets are Punctuation only around a name; in "<>" they fall back to Text, as does a colon
  // that is not part of ::=. The two bytes of é must stay in one token, which shows that unmatched
  // text is taken by whole characters.
  const Case cases[] = {
      {"BNF", "<expr> ::= <term>\n",
       {{Punctuation, "<"}, {NameClass, "expr"}, {Punctuation, ">"}, {Text, " "},
        {Operator, "::="}, {Text, " "}, {Punctuation, "<"}, {NameClass, "term"},
        {Punctuation, ">"}, {Text, "\n"}}},
      {"BNF", "<>", {{Text, "<"}, {Text, ">"}}},
      {"BNF", "a:b", {{Text, "a"}, {Text, ":"}, {Text, "b"}}},
      {"BNF", "<\xc3\xa9>", {{Text, "<"}, {Text, "\xc3\xa9"}, {Text, ">"}}},
  };
  testing::ExpectCases(cases);
}

TEST(BrainfuckTest, Tokens) {
  EXPECT_EQ(Registry().Match("hello.b"), b::Brainfuck);
  EXPECT_EQ(Registry().Match("hello.bf"), b::Brainfuck);
  EXPECT_EQ(Get("bf"), b::Brainfuck);
  testing::ExpectRuleCounts(b::Brainfuck, {{"common", 4}, {"root", 3}, {"loop", 3}});
  // Runs of the same kind merge, so ++ and ., are one token each. The last ] in "[[]]]" has no
  // open loop and is an Error, while a loop still open at the end of the input is accepted. Other
  // text is Comment, newlines included.
  const Case cases[] = {
      {"Brainfuck", "++[>+<-].",
       {{NameBuiltin, "++"}, {Keyword, "["}, {NameVariable, ">"}, {NameBuiltin, "+"},
        {NameVariable, "<"}, {NameBuiltin, "-"}, {Keyword, "]"}, {NameTag, "."}}},
      {"Brainfuck", "[[]]]",
       {{Keyword, "["}, {Keyword, "["}, {Keyword, "]"}, {Keyword, "]"}, {Error, "]"}}},
      {"Brainfuck", "add two\n+[\n-]",
       {{Comment, "add two\n"}, {NameBuiltin, "+"}, {Keyword, "["}, {Comment, "\n"},
        {NameBuiltin, "-"}, {Keyword, "]"}}},
      {"Brainfuck", "[.,x", {{Keyword, "["}, {NameTag, ".,"}, {Comment, "x"}}},
  };
  testing::ExpectCases(cases);
}

}  // namespace
}  // namespace tintel::lexers
