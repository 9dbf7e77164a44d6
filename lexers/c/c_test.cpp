#include <gtest/gtest.h>

#include "lexers/c/c.h"
#include "lexers/lexers.h"
#include "lexers/testing/lexertest.h"

namespace tintel::lexers {
namespace {

using testing::Case;

TEST(CTest, Lookups) {
  EXPECT_EQ(Get("c"), c::C);
  EXPECT_EQ(Registry().Match("x.h"), c::C);
  EXPECT_EQ(Registry().Match("x.idc"), c::C);
  EXPECT_EQ(Registry().MatchMimeType("text/x-csrc"), c::C);
  testing::ExpectRuleCounts(c::C, {{"whitespace", 10}, {"statements", 18}, {"root", 4},
                                   {"statement", 4}, {"function", 5}, {"string", 5},
                                   {"macro", 7}, {"if0", 4}});
}

TEST(CTest, Tokens) {
  const Case cases[] = {
      {"C", "int main(void) {\n  return 0;\n}\n",
       {{KeywordType, "int"}, {Text, " "}, {NameFunction, "main"}, {Punctuation, "("},
        {KeywordType, "void"}, {Punctuation, ")"}, {Text, " "}, {Punctuation, "{"},
        {Text, "\n"}, {Text, "  "}, {Keyword, "return"}, {Text, " "},
        {LiteralNumberInteger, "0"}, {Punctuation, ";"}, {Text, "\n"}, {Punctuation, "}"},
        {Text, "\n"}}},
      {"C", "#include <stdio.h>\n",
       {{CommentPreproc, "#"}, {CommentPreproc, "include"}, {Text, " "},
        {CommentPreprocFile, "<stdio.h>"}, {CommentPreproc, "\n"}}},
      {"C", "#if 0\nint a;\n#endif\nb;\n",
       {{CommentPreproc, "#if 0"}, {Comment, "\n"}, {Comment, "int a;\n"},
        {CommentPreproc, "#endif\n"}, {Name, "b"}, {Punctuation, ";"}, {Text, "\n"}}},
      {"C", "#if 0\n#if X\na\n#else\nb\n#endif\nc\n#endif\n",
       {{CommentPreproc, "#if 0"}, {Comment, "\n"}, {CommentPreproc, "#if X\n"},
        {Comment, "a\n"}, {CommentPreproc, "#else\n"}, {Comment, "b\n"},
        {CommentPreproc, "#endif\n"}, {Name, "c"}, {Text, "\n"}, {CommentPreproc, "#"},
        {CommentPreproc, "endif"}, {CommentPreproc, "\n"}}},
      {"C", "x ? y : z;\n",
       {{Name, "x"}, {Text, " "}, {Operator, "?"}, {Text, " "}, {NameLabel, "y"}, {Text, " "},
        {Punctuation, ":"}, {Text, " "}, {Name, "z"}, {Punctuation, ";"}, {Text, "\n"}}},
      {"C", "0X1F 08 1.5f",
       {{LiteralNumberInteger, "0"}, {Name, "X1F"}, {Text, " "}, {LiteralNumberInteger, "08"},
        {Text, " "}, {LiteralNumberFloat, "1.5f"}}},
      {"C", "c = 'ab';",
       {{Name, "c"}, {Text, " "}, {Operator, "="}, {Text, " "}, {Error, "'"}, {Name, "ab"},
        {Error, "'"}, {Punctuation, ";"}}},
      {"C", "\"ab\nc;\n",
       {{LiteralStringAffix, ""}, {LiteralString, "\""}, {LiteralString, "ab"}, {Text, "\n"},
        {Name, "c"}, {Punctuation, ";"}, {Text, "\n"}}},
      {"C", "// c",
       {{Operator, "/"}, {Operator, "/"}, {Text, " "}, {Name, "c"}}},
      {"C", "#if 0\nx", {{CommentPreproc, "#if 0"}, {Comment, "\n"}, {Error, "x"}}},
      {"C", "", {}},
      // A directive after leading whitespace and a comment; the lead is lexed nested.
      {"C", "  /* a */ #define X\n",
       {{Text, "  "}, {CommentMultiline, "/* a */"}, {Text, " "}, {CommentPreproc, "#"},
        {CommentPreproc, "define X"}, {CommentPreproc, "\n"}}},
      // A line comment ending in a backslash runs on over the next line.
      {"C", "// a\\\nb\nc;", {{CommentSingle, "// a\\\nb\n"}, {Name, "c"}, {Punctuation, ";"}}},
      {"C", "L'\\n' \"\\x41\\q\"",
       {{LiteralStringAffix, "L"}, {LiteralStringChar, "'"}, {LiteralStringChar, "\\n"},
        {LiteralStringChar, "'"}, {Text, " "}, {LiteralStringAffix, ""},
        {LiteralString, "\""}, {LiteralStringEscape, "\\x41"}, {LiteralString, "\\"},
        {LiteralString, "q"}, {LiteralString, "\""}}},
      {"C", "restricted restrict __wchar_t default:",
       {{Keyword, "restricted"}, {Text, " "}, {KeywordReserved, "restrict"}, {Text, " "},
        {KeywordReserved, "__wchar_t"}, {Text, " "}, {Keyword, "default"}, {Operator, ":"}}},
      {"C", "a * b(c);",
       {{Name, "a"}, {Text, " "}, {Operator, "*"}, {Text, " "}, {NameFunction, "b"},
        {Punctuation, "("}, {Name, "c"}, {Punctuation, ")"}, {Punctuation, ";"}}},
  };
  testing::ExpectCases(cases);
}

}  // namespace
}  // namespace tintel::lexers
