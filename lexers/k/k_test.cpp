#include <gtest/gtest.h>

#include <string>

#include "lexers/k/k.h"
#include "lexers/lexers.h"
#include "lexers/testing/lexertest.h"
#include "platform/utf8.h"

namespace tintel::lexers {
namespace {

using testing::Case;

TEST(KotlinTest, Lookups) {
  EXPECT_EQ(Get("Kotlin"), k::Kotlin);
  EXPECT_EQ(Get("kotlin"), k::Kotlin);
  EXPECT_EQ(Registry().Match("Main.kt"), k::Kotlin);
  EXPECT_EQ(Registry().MatchMimeType("text/x-kotlin"), k::Kotlin);
  testing::ExpectRuleCounts(k::Kotlin, {{"root", 20},
                                        {"package", 1},
                                        {"class", 1},
                                        {"property", 1},
                                        {"function", 1}});
}

// The fragment is the start class, "][", the part class, "]*|`@?[" and both
// classes again; no class member is "]", so the pieces split there.
TEST(KotlinTest, IdentifierFragmentIsTheVersion630Classes) {
  const std::string& f = k::kotlinIdentifier();
  EXPECT_EQ(f.size(), 18537u);
  EXPECT_EQ(platform::utf8::Count(f), 7741u);
  const std::size_t a = f.find("][");
  const std::size_t b = f.find("]*|`@?[");
  ASSERT_NE(a, std::string::npos);
  ASSERT_NE(b, std::string::npos);
  const std::string start = f.substr(0, a);
  const std::string part = f.substr(a + 2, b - a - 2);
  EXPECT_EQ(f, start + "][" + part + "]*|`@?[" + start + "][" + part);
  EXPECT_EQ(platform::utf8::Count(start), 1515u);
  EXPECT_EQ(start.size(), 3642u);
  EXPECT_EQ(platform::utf8::Count(part), 2350u);
  EXPECT_EQ(part.size(), 5621u);
  EXPECT_EQ(start.rfind("_A-Z\u00C0-\u00D6\u00D8-\u00DE", 0), 0u);
  EXPECT_TRUE(start.ends_with("\u3038-\u303A\uA6E6-\uA6EF"));
  EXPECT_EQ(part.rfind("A-Z", 0), 0u);
  EXPECT_NE(part.find("0-9\u0660-\u0669"), std::string::npos);
  // The newest code points of either class, added in 6.3.0.
  EXPECT_NE(part.find("\u061C"), std::string::npos);
  EXPECT_NE(part.find("\u2060-\u2064\u2066-\u206F"), std::string::npos);
}

TEST(KotlinTest, Tokens) {
  const std::string kt = "Kotlin";
  const Case cases[] = {
      {kt, "class Foo : Bar",
       {{Keyword, "class"}, {Text, " "}, {NameClass, "Foo"}, {Text, " "}, {Punctuation, ":"},
        {Text, " "}, {Name, "Bar"}}},
      // "companion object" pushes nothing: the name after it is a plain Name.
      {kt, "companion object Factory",
       {{Keyword, "companion"}, {Text, " "}, {Keyword, "object"}, {Text, " "},
        {Name, "Factory"}}},
      {kt, "fun <T> foo()",
       {{Keyword, "fun"}, {Text, " "}, {Text, "<T> "}, {NameFunction, "foo"},
        {Punctuation, "("}, {Punctuation, ")"}}},
      {kt, "val `my prop` = 1",
       {{Keyword, "val"}, {Text, " "}, {NameProperty, "`my prop`"}, {Text, " "},
        {Punctuation, "="}, {Text, " "}, {LiteralNumber, "1"}}},
      // After "class" a backticked name may not hold a blank.
      {kt, "class `a b`",
       {{Keyword, "class"}, {Text, " "}, {Error, "`"}, {NameClass, "a"}, {Text, " "},
        {Name, "b"}, {Error, "`"}}},
      {kt, "fun (x: Int)",
       {{Keyword, "fun"}, {Text, " "}, {Text, ""}, {Error, "("}, {NameFunction, "x"},
        {Punctuation, ":"}, {Text, " "}, {Name, "Int"}, {Punctuation, ")"}}},
      // A line break before the name ends the declaration.
      {kt, "val (\nx",
       {{Keyword, "val"}, {Text, " "}, {Error, "("}, {Text, "\n"}, {Name, "x"}}},
      {kt, "class\nFoo", {{Keyword, "class"}, {Text, "\n"}, {NameClass, "Foo"}}},
      // "class" needs white space after it to open a declaration.
      {kt, "class(", {{Keyword, "class"}, {Punctuation, "("}}},
      {kt, "@Suppress x", {{Name, "@Suppress"}, {Text, " "}, {Name, "x"}}},
      {kt, "package a.b.c\n",
       {{Keyword, "package"}, {Text, " "}, {NameNamespace, "a.b.c"}, {Text, "\n"}}},
      {kt, "x?.y!!::z",
       {{Name, "x"}, {Operator, "?."}, {Name, "y"}, {Operator, "!!"}, {Operator, "::"},
        {Name, "z"}}},
  };
  testing::ExpectCases(cases);
}

TEST(KotlinTest, UnicodeIdentifiers) {
  const std::string kt = "Kotlin";
  const Case cases[] = {
      {kt, "\u00E9t\u00E9 _x \u01C5a", {{Name, "\u00E9t\u00E9"}, {Text, " "}, {Name, "_x"},
                                         {Text, " "}, {Name, "\u01C5a"}}},
      // Digits, connector punctuation, format characters and marks go on a name.
      {kt, "a\u0660\u203F\u200D\u0301\u0903",
       {{Name, "a\u0660\u203F\u200D\u0301\u0903"}}},
      // Categories as 6.3.0 has them: New Tai Lue vowel signs are marks, the
      // Mongolian vowel separator a format character.
      {kt, "a\u19B0\u180E\u1734", {{Name, "a\u19B0\u180E\u1734"}}},
      // Other letters (Lo), and the Georgian and Cherokee letters that were
      // Lo then, are in neither class.
      {kt, "a\u4E2D", {{Name, "a"}, {Error, "\u4E2D"}}},
      {kt, "\u10D0", {{Error, "\u10D0"}}},
      {kt, "\u13A0", {{Error, "\u13A0"}}},
      {kt, "\u1885", {{Error, "\u1885"}}},
      // A digit cannot start a name; no code point above U+FFFF is taken.
      {kt, "\u0661", {{Error, "\u0661"}}},
      {kt, "a\U0001D400", {{Name, "a"}, {Error, "\U0001D400"}}},
      {kt, "fun `\u00E9 x`()",
       {{Keyword, "fun"}, {Text, " "}, {Text, ""}, {NameFunction, "`\u00E9 x`"},
        {Punctuation, "("}, {Punctuation, ")"}}},
  };
  testing::ExpectCases(cases);
}

TEST(KotlinTest, LiteralsAndComments) {
  const std::string kt = "Kotlin";
  const Case cases[] = {
      // The exponent needs a sign.
      {kt, "1e10", {{LiteralNumber, "1"}, {Name, "e10"}}},
      {kt, "1e+10 0xFFuL", {{LiteralNumber, "1e+10"}, {Text, " "}, {LiteralNumber, "0xFFuL"}}},
      {kt, "1..10", {{LiteralNumber, "1."}, {Punctuation, "."}, {LiteralNumber, "10"}}},
      {kt, "  [A]\n", {{NameAttribute, "  [A]"}, {Text, "\n"}}},
      {kt, "[a\nb]", {{NameAttribute, "[a\nb]"}}},
      {kt, "x[0]",
       {{Name, "x"}, {Punctuation, "["}, {LiteralNumber, "0"}, {Punctuation, "]"}}},
      {kt, "\"\"\"a\nb\"\"\"", {{LiteralString, "\"\"\"a\nb\"\"\""}}},
      // A triple-quoted string holding a quote falls to the plain string rule.
      {kt, "\"\"\"a\"b\"\"\"\n",
       {{LiteralString, "\"\""}, {LiteralString, "\"a\""}, {Name, "b"}, {LiteralString, "\"\""},
        {LiteralString, "\"\n"}}},
      {kt, "\"a\\\"b\"", {{LiteralString, "\"a\\\"b\""}}},
      {kt, "'a' '\\n'", {{LiteralStringChar, "'a'"}, {Text, " "}, {LiteralStringChar, "'\\n'"}}},
      {kt, "/* a */ */",
       {{CommentMultiline, "/* a */"}, {Text, " "}, {Punctuation, "*"}, {Punctuation, "/"}}},
      {kt, "/* a\nb */", {{CommentMultiline, "/* a\nb */"}}},
      {kt, "// c\nx", {{CommentSingle, "// c\n"}, {Name, "x"}}},
  };
  testing::ExpectCases(cases);
}

}  // namespace
}  // namespace tintel::lexers
