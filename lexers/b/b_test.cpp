#include <gtest/gtest.h>

#include <string>

#include "lexers/b/b.h"
#include "lexers/lexers.h"
#include "lexers/testing/lexertest.h"

namespace tintel::lexers {
namespace {

using testing::Case;

// Texts whose quote characters would make the tables hard to read.
constexpr const char* kDq = "\"";
std::string q(std::string_view s) { return kDq + std::string(s) + kDq; }

TEST(BashTest, Lookups) {
  EXPECT_EQ(Get("Bash"), b::Bash);
  EXPECT_EQ(Get("zsh"), b::Bash);
  EXPECT_EQ(Get("shell"), b::Bash);
  EXPECT_EQ(Registry().Match("PKGBUILD"), b::Bash);
  EXPECT_EQ(Registry().Match(".bash_profile"), b::Bash);
  EXPECT_EQ(Registry().MatchMimeType("application/x-shellscript"), b::Bash);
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
  const auto* scorer = dynamic_cast<const Analyser*>(b::Bash);
  ASSERT_NE(scorer, nullptr);
  for (const char* text : {"#!/bin/bash\n", "#!/usr/bin/env zsh", "#!/usr/local/bin/ksh93",
                           "#! /bin/sh", "#!/bin/shx", "echo hi\n#!/bin/sh",
                           "#!/usr/bin/env shellcheck"})
    EXPECT_EQ(scorer->AnalyseText(text), 1.0f) << text;
  for (const char* text : {"  #!/bin/sh", "#!/usr/bin/env  bash", "#!/sbin/sh",
                           "#!/usr/bin/tclsh", "", "#!/bin/\nbash"})
    EXPECT_EQ(scorer->AnalyseText(text), 0.0f) << text;
}

TEST(BashTest, PickedByContentWhenNoLanguageIsNamed) {
  EXPECT_EQ(Get(""), nullptr);
  EXPECT_EQ(Analyse("#!/bin/bash\necho hi\n"), b::Bash);
}

TEST(BashTest, Tokens) {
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
  std::string body;
  for (int i = 0; i < 60; ++i) body += "\\033[0m";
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
  std::string carets, bangs;
  for (int i = 0; i < 150; ++i) carets += "a^";
  for (int i = 0; i < 100; ++i) bangs += "!a!";
  const Case cases[] = {
      {"Batchfile", "rem " + carets + "\n",
       {{CommentSingle, "rem " + carets}, {Text, ""}, {Text, "\n"}}},
      {"Batchfile", "goto x " + bangs + "\n",
       {{Keyword, "goto"}, {Text, " "}, {Punctuation, ""}, {NameLabel, "x"},
        {CommentSingle, " " + bangs}, {Text, "\n"}}},
  };
  testing::ExpectCases(cases);
}

}  // namespace
}  // namespace tintel::lexers
