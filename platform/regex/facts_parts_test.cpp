#include "platform/regex/facts.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/regex/pattern.h"
#include "platform/regex/testing/facts.h"
#include "platform/regex/outlook.h"

namespace platform::regex {
namespace {

using facttest::forEachLongerText;
using facttest::forEachShortText;
using facttest::walkAsTheEngine;

// A body of one class after an opener, optional parts before a run, and
// alternations with facts of their own, walked as the engine walks them
// over every text of eight characters of four: each clean failure is
// learnt in turn, so that what several failures teach together is checked.
TEST(RegexTest, WhatFailuresTeachTogetherRulesOutNoMatch) {
  enum Fact { kClassBody, kPrefixable, kAlternatives };
  const struct {
    const char* pattern;
    Fact fact;
    std::u32string_view alphabet;
  } cases[] = {
      {"%[=x][^a<]+[a<]", kClassBody, U"%=xa"},
      {"x=[^a]*a", kClassBody, U"x=a\n"},
      {"(%x)([^=\\n]+?)(=)", kClassBody, U"%x=\n"},
      {"(?i)%=[^k]*=", kClassBody, U"%=k\u212A"},
      {"x(?<=x)[^=]+(?=a)", kClassBody, U"x=a "},
      {"%a[^a]+x", kClassBody, U"%ax="},  // the opener ends outside the body's class
      {"(x|%)?(a+=|a*<)", kPrefixable, U"x%a="},
      {"=?[a ]+x", kPrefixable, U"=a x"},
      {"(=|%)?(a+x?|a*xa+|a+x a*)(?=%)", kPrefixable, U"=ax%"},
      {"(?i)(?:%)?(?:[a-k]+<|k*=)", kPrefixable, U"k\u212A=%"},
      {"(a=)?([a%]+x|[a%]*<)", kPrefixable, U"%a=x"},  // "a" may begin the optional part
      {"%x.*?a|%=|<.*\\n", kAlternatives, U"%x<a"},
      {"%x.*?a|%=|<.*\\n", kAlternatives, U"%<a\n"},
      {"(^.{2}x.*\\n|^.{2}|%=.*\\n)", kAlternatives, U"%=x\n"},
      {"x\\s.*?\\sa|x=.*?a|%|=[^a]+a", kAlternatives, U"x =a"},
      {"(?i)k.*?=|a\\s+x|a+<", kAlternatives, U"ka=\u212A"},
      {"(?s)x.*?a|=\\s*x", kAlternatives, U"x=a\n"},
      {"(^.{2}[x=].*\\n|^.{2}|[%x]=.*\\n)", kAlternatives, U"%=x\n"},
      {"\\s=.*?a|%|x\\s*<", kAlternatives, U" =a%"},
      {"(?i)[%x]=[^k]*=", kClassBody, U"%=k\u212A"},
  };
  for (const auto& [pattern, fact, alphabet] : cases) {
    auto p = Pattern::Compile(std::string("\\G(?m)(?:") + pattern + ")");
    ASSERT_TRUE(p) << pattern;
    const Facts facts = Facts::Learn(pattern, "m");
    // Where a string of escapes (an opener, a body of any pieces) takes the
    // pattern first, the row checks that fact's memo instead.
    EXPECT_TRUE(facts.EscapeString() || (fact == kClassBody      ? facts.ClassBody()
                                         : fact == kPrefixable ? facts.Prefixable() != nullptr
                                                               : facts.Alternatives()))
        << pattern;
    SCOPED_TRACE(pattern);
    Matcher m((*p)->CaptureCount());
    std::size_t ruledOut = 0;
    forEachLongerText(alphabet, [&](const std::u32string& text) {
      ruledOut += walkAsTheEngine(**p, facts, m, text);
    });
    EXPECT_GT(ruledOut, 0u) << pattern;
  }
}

// Where the optional part that ends a pattern can no longer match, the form
// without it gives the same match, group by group.
TEST(RegexTest, APatternWithoutItsTailMatchesAsItDoesWhereTheTailCannot) {
  const char* patterns[] = {"%\\s*(x\\w*)(\\s*<[^=]*=)?", "(x|a)((?:\\s*%?\\w+=\\w+)*)",
                            "(?i)x(?:a+|%)(?:k\\s*<+)?",   "a(?:(%)\\s*<.*?=)*?",
                            "(?:(x)+(<[a=]*%)?)",             "x*(<[a%]*=)?"};
  for (const char* pattern : patterns) {
    auto p = Pattern::Compile(std::string("\\G(?m)(?:") + pattern + ")");
    ASSERT_TRUE(p) << pattern;
    const Facts facts = Facts::Learn(pattern, "m");
    ASSERT_TRUE(facts.HasTail() && facts.WithoutTail()) << pattern;
    const Pattern& without = *facts.WithoutTail();
    ASSERT_EQ(without.CaptureCount(), (*p)->CaptureCount()) << pattern;
    SCOPED_TRACE(pattern);
    Matcher m((*p)->CaptureCount()), n((*p)->CaptureCount());
    std::size_t asked = 0;
    forEachShortText([&](const std::u32string& text) {
      Outlook outlook(text);
      for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if (!outlook.TailFails(facts, pos)) continue;
        ++asked;
        const bool matched = m.Match(**p, text, pos);
        ASSERT_EQ(n.Match(without, text, pos), matched) << " at " << pos;
        for (uint32_t g = 0; matched && g <= (*p)->CaptureCount(); ++g) {
          EXPECT_EQ(n.Start(g), m.Start(g)) << " at " << pos << ", group " << g;
          EXPECT_EQ(n.End(g), m.End(g)) << " at " << pos << ", group " << g;
        }
      }
    });
    EXPECT_GT(asked, 0u) << pattern;
  }
}

}  // namespace
}  // namespace platform::regex
