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

}  // namespace
}  // namespace tintel::lexers
