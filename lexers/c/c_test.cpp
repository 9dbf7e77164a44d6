/*
 * Checks the C, C++ and C# lexers through the public registry. For each language one test looks
 * the lexer up by name, file name and MIME type and counts the rules in its states, and another
 * compares the tokens of short sources with lists written out in full. The values in each list
 * join up to the source again, plus a final newline for C++ and C# where the source has none. A
 * change to the shared C family rules can therefore show up in both the C and the C++ tests.
 */
#include <gtest/gtest.h>

#include "lexers/c/c.h"
#include "lexers/lexers.h"
#include "lexers/testing/lexertest.h"

namespace tintel::lexers {
namespace {

using testing::Case;

// The lookups compare pointers, so each way in must lead to the very lexer that initC stored, not
// to another with the same rules.
TEST(CTest, Lookups) {
  EXPECT_EQ(Get("c"), c::C);
  // A ".h" file is expected to be C; C++ headers are found by endings such as ".hpp".
  EXPECT_EQ(Registry().Match("x.h"), c::C);
  EXPECT_EQ(Registry().Match("x.idc"), c::C);
  EXPECT_EQ(Registry().MatchMimeType("text/x-csrc"), c::C);
  // The counts pin the make-up of the states: a rule added, dropped or moved to another state has
  // to be entered here too, even if no token changes.
  testing::ExpectRuleCounts(c::C, {{"whitespace", 10}, {"statements", 18}, {"root", 4},
                                   {"statement", 4}, {"function", 5}, {"string", 5},
                                   {"macro", 7}, {"if0", 4}});
}

// These sources are lexed just as they stand. No newline is added, so the empty source gives no
// tokens, and `// c` without a line end is two "/" operators and a name, because the comment needs
// its newline.
TEST(CTest, Tokens) {
  // Some expectations are easy to misread. A string without a prefix still yields an affix token
  // with an empty value. In the second "#if 0" case the first #endif ends the skipped block
  // despite the inner #if, so c is code again and the last #endif is an ordinary directive. In
  // `#if 0` followed by an x with no newline, x is an Error, as skipped text is taken by whole
  // lines. `0X1F` splits into 0 and the name X1F, and `'ab'` is no character literal, so both
  // quotes are Errors. The y in `x ? y : z` counts as a label.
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
  // Each case gives the lexer's name, the source and the expected tokens in order.
  testing::ExpectCases(cases);
}

// As for C, each lookup must give the pointer that c::CPP holds.
TEST(CPPTest, Lookups) {
  EXPECT_EQ(Get("c++"), c::CPP);
  EXPECT_EQ(Registry().Match("a.hpp"), c::CPP);
  // Case matters in file names: "a.H" is C++ while "x.h" above is C.
  EXPECT_EQ(Registry().Match("a.H"), c::CPP);
  EXPECT_EQ(Registry().MatchMimeType("text/x-c++src"), c::CPP);
  // Apart from statements, which has 25 rules here against 18 in C, the states common to both have
  // equal counts, and classname is found only here. A change to a shared state needs both lists
  // updated.
  testing::ExpectRuleCounts(c::CPP, {{"statements", 25}, {"root", 4}, {"classname", 3},
                                     {"whitespace", 10}, {"statement", 4}, {"function", 5},
                                     {"string", 5}, {"macro", 7}, {"if0", 4}});
}

// Unlike C, this lexer works on text that ends in a newline: one is added where the source lacks
// it, so the empty source gives a single "\n" token and `// c` is a whole comment. The namespace
// case already ends in one and gets no second.
TEST(CPPTest, Tokens) {
  // In the first raw string the quote after a does not close it, since only ")x" and a quote match
  // the opening delimiter; with no delimiter, an empty token stands in its place. After `struct`
  // the lexer goes on waiting for a class name past the "*" that it marks as an Error, so p is
  // still a NameClass. The f is a NameFunction in the namespace body, but a plain Name where a
  // template head or an attribute comes before its declaration. Doubled signs such as "::" and
  // "<<" come out as two operators.
  const Case cases[] = {
      {"C++", "s = R\"x(a\")x\";",
       {{Name, "s"}, {Text, " "}, {Operator, "="}, {Text, " "}, {LiteralStringAffix, "R"},
        {LiteralString, "\""}, {LiteralStringDelimiter, "x"}, {LiteralStringDelimiter, "("},
        {LiteralString, "a\""}, {LiteralStringDelimiter, ")x"}, {LiteralString, "\""},
        {Punctuation, ";"}, {Text, "\n"}}},
      {"C++", "R\"(x)\"",
       {{LiteralStringAffix, "R"}, {LiteralString, "\""}, {LiteralStringDelimiter, ""},
        {LiteralStringDelimiter, "("}, {LiteralString, "x"}, {LiteralStringDelimiter, ")"},
        {LiteralString, "\""}, {Text, "\n"}}},
      // An unclosed raw string: "R" is a name and the quote opens a plain string.
      {"C++", "R\"(x",
       {{Name, "R"}, {LiteralStringAffix, ""}, {LiteralString, "\""}, {LiteralString, "(x"},
        {Text, "\n"}}},
      {"C++", "enum class Color : int { Red };",
       {{Keyword, "enum"}, {Text, " "}, {Keyword, "class"}, {Text, " "}, {NameClass, "Color"},
        {Text, " "}, {Operator, ":"}, {Text, " "}, {KeywordType, "int"}, {Text, " "},
        {Punctuation, "{"}, {Text, " "}, {Name, "Red"}, {Text, " "}, {Punctuation, "}"},
        {Punctuation, ";"}, {Text, "\n"}}},
      {"C++", "namespace a {\nint f() { return 1; }\n}\n",
       {{Keyword, "namespace"}, {Text, " "}, {Name, "a"}, {Text, " "}, {Punctuation, "{"},
        {Text, "\n"}, {KeywordType, "int"}, {Text, " "}, {NameFunction, "f"},
        {Punctuation, "("}, {Punctuation, ")"}, {Text, " "}, {Punctuation, "{"}, {Text, " "},
        {Keyword, "return"}, {Text, " "}, {LiteralNumberInteger, "1"}, {Punctuation, ";"},
        {Text, " "}, {Punctuation, "}"}, {Text, "\n"}, {Punctuation, "}"}, {Text, "\n"}}},
      {"C++", "template <class T> T f();",
       {{Keyword, "template"}, {Text, " "}, {Operator, "<"}, {Keyword, "class"}, {Text, " "},
        {NameClass, "T"}, {Operator, ">"}, {Text, " "}, {Name, "T"}, {Text, " "}, {Name, "f"},
        {Punctuation, "("}, {Punctuation, ")"}, {Punctuation, ";"}, {Text, "\n"}}},
      {"C++", "n = 1'000'000 + 0x1F'FFu + 0b1010 + 017;",
       {{Name, "n"}, {Text, " "}, {Operator, "="}, {Text, " "},
        {LiteralNumberInteger, "1'000'000"}, {Text, " "}, {Operator, "+"}, {Text, " "},
        {LiteralNumberHex, "0x1F'FFu"}, {Text, " "}, {Operator, "+"}, {Text, " "},
        {LiteralNumberBin, "0b1010"}, {Text, " "}, {Operator, "+"}, {Text, " "},
        {LiteralNumberOct, "017"}, {Punctuation, ";"}, {Text, "\n"}}},
      {"C++", "[[nodiscard]] int f();",
       {{NameAttribute, "[[nodiscard]]"}, {Text, " "}, {KeywordType, "int"}, {Text, " "},
        {Name, "f"}, {Punctuation, "("}, {Punctuation, ")"}, {Punctuation, ";"},
        {Text, "\n"}}},
      {"C++", "struct *p;",
       {{Keyword, "struct"}, {Text, " "}, {Error, "*"}, {NameClass, "p"}, {Punctuation, ";"},
        {Text, "\n"}}},
      {"C++", "// c", {{CommentSingle, "// c\n"}}},
      {"C++", "", {{Text, "\n"}}},
      {"C++", "std::cout << u8\"x\" << uint_least8_t(0);",
       {{Name, "std"}, {Operator, ":"}, {Operator, ":"}, {Name, "cout"}, {Text, " "},
        {Operator, "<"}, {Operator, "<"}, {Text, " "}, {LiteralStringAffix, "u8"},
        {LiteralString, "\""}, {LiteralString, "x"}, {LiteralString, "\""}, {Text, " "},
        {Operator, "<"}, {Operator, "<"}, {Text, " "}, {KeywordType, "uint_least8_t"},
        {Punctuation, "("}, {LiteralNumberInteger, "0"}, {Punctuation, ")"},
        {Punctuation, ";"}, {Text, "\n"}}},
      {"C++", "x = typename __wchar_t;",
       {{Name, "x"}, {Text, " "}, {Operator, "="}, {Text, " "}, {Keyword, "typename"},
        {Text, " "}, {Name, "__wchar_t"}, {Punctuation, ";"}, {Text, "\n"}}},
      // "0b1" is binary: octal needs an octal digit or an apostrophe after "0".
      {"C++", "0b1 0", {{LiteralNumberBin, "0b1"}, {Text, " "}, {LiteralNumberInteger, "0"},
                        {Text, "\n"}}},
  };
  // A failing case here may come from the rules shared with C, so compare it with the C cases
  // first.
  testing::ExpectCases(cases);
}

// Ties the C# name, the ".cs" ending and the MIME type to the one lexer in c::CSharp.
TEST(CSharpTest, Lookups) {
  EXPECT_EQ(Get("c#"), c::CSharp);
  EXPECT_EQ(Registry().Match("Program.cs"), c::CSharp);
  EXPECT_EQ(Registry().MatchMimeType("text/x-csharp"), c::CSharp);
  // The C# lexer has three states of its own and none of the statement, macro or string states
  // listed for C and C++, so its strings and directives are matched whole within a single token.
  testing::ExpectRuleCounts(c::CSharp, {{"root", 21}, {"class", 2}, {"namespace", 2}});
}

// As with C++, a missing final newline is added, and it appears as the last Text token.
TEST(CSharpTest, Tokens) {
  // An attribute takes the blank space before it, so in `x;` followed by an empty line and `[A]`
  // its token begins with the empty line's newline. `using` expects a namespace; before "(" it
  // gives an empty Text token instead and goes on as code. Numbers take one digit before the dot
  // or exponent, and an exponent needs a sign: 123 is three tokens, 12.5 is "1" and "2.5", 1e5 is
  // "1" and the name e5, but 1e+5 is whole. `class` is a Keyword before a blank and a name, yet a
  // Name before ";".
  const Case cases[] = {
      {"C#", "using System.Text;",
       {{Keyword, "using"}, {Text, " "}, {NameNamespace, "System.Text"}, {Punctuation, ";"},
        {Text, "\n"}}},
      {"C#", "using (var f = x) {}",
       {{Keyword, "using"}, {Text, " "}, {Text, ""}, {Punctuation, "("}, {KeywordType, "var"},
        {Text, " "}, {Name, "f"}, {Text, " "}, {Punctuation, "="}, {Text, " "}, {Name, "x"},
        {Punctuation, ")"}, {Text, " "}, {Punctuation, "{"}, {Punctuation, "}"}, {Text, "\n"}}},
      {"C#", "    [Test]\nx;",
       {{NameAttribute, "    [Test]"}, {Text, "\n"}, {Name, "x"}, {Punctuation, ";"},
        {Text, "\n"}}},
      {"C#", "x;\n\n[A]\n",
       {{Name, "x"}, {Punctuation, ";"}, {Text, "\n"}, {NameAttribute, "\n[A]"}, {Text, "\n"}}},
      {"C#", "int? x = 0x1F;",
       {{KeywordType, "int?"}, {Text, " "}, {Name, "x"}, {Text, " "}, {Punctuation, "="},
        {Text, " "}, {LiteralNumber, "0x1F"}, {Punctuation, ";"}, {Text, "\n"}}},
      {"C#", "y = 123 + 12.5 + 1e5 + 1e+5;",
       {{Name, "y"}, {Text, " "}, {Punctuation, "="}, {Text, " "}, {LiteralNumber, "1"},
        {LiteralNumber, "2"}, {LiteralNumber, "3"}, {Text, " "}, {Punctuation, "+"},
        {Text, " "}, {LiteralNumber, "1"}, {LiteralNumber, "2.5"}, {Text, " "},
        {Punctuation, "+"}, {Text, " "}, {LiteralNumber, "1"}, {Name, "e5"}, {Text, " "},
        {Punctuation, "+"}, {Text, " "}, {LiteralNumber, "1e+5"}, {Punctuation, ";"},
        {Text, "\n"}}},
      {"C#", "where T : class;",
       {{Keyword, "where"}, {Text, " "}, {Name, "T"}, {Text, " "}, {Punctuation, ":"},
        {Text, " "}, {Name, "class"}, {Punctuation, ";"}, {Text, "\n"}}},
      {"C#", "#region X\n#foo",
       {{CommentPreproc, "#region X\n"}, {Error, "#"}, {Name, "foo"}, {Text, "\n"}}},
      {"C#", "@\"a\"\"b\"", {{LiteralString, "@\"a\"\"b\""}, {Text, "\n"}}},
      {"C#", "", {{Text, "\n"}}},
      {"C#", "class Foo : global::Bar",
       {{Keyword, "class"}, {Text, " "}, {NameClass, "Foo"}, {Text, " "}, {Punctuation, ":"},
        {Text, " "}, {Keyword, "global"}, {Punctuation, "::"}, {Name, "Bar"}, {Text, "\n"}}},
      // A regular string that reaches the line end takes the newline with it.
      {"C#", "s = \"ab\nc", {{Name, "s"}, {Text, " "}, {Punctuation, "="}, {Text, " "},
                             {LiteralString, "\"ab\n"}, {Name, "c"}, {Text, "\n"}}},
  };
  // Token boundaries are checked as well as types, so merging the digits of 123 into one token
  // would mean a new expected list.
  testing::ExpectCases(cases);
}

}  // namespace
}  // namespace tintel::lexers
