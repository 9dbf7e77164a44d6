#include "platform/regex/facts.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/regex/pattern.h"
#include "platform/regex/testing/facts.h"
#include "platform/regex/outlook.h"

namespace platform::regex {
namespace {

using facttest::checkFailures;
using facttest::forEachShortText;

TEST(RegexTest, LeadingRunsAreFoundOnlyWhereTheyHold) {
  struct Case {
    const char* pattern;
    bool run;
    const char* members;  // some characters of the run's class
    bool lineStart = false;
    const char* follow = nullptr;  // the characters that may follow the run, if known
  } cases[] = {
      {"\\s*x", true, " \n\t", false, "x"},
      {"(\\s*)(x)", true, " \n", false, "x"},
      {"([a-z]\\w*)(\\s*)(\\()", true, "a_9", false, " \t\n("},
      {"(?i)\\s+(?:ab|c)", true, " ", false, "aAcC"},
      {"\\w+::", true, "a_9", false, ":"},
      {"(?i)(?-i:\\s+)x", true, " ", false, "xX"},  // flags hold where they are set
      {"(a*)(a=)", true, "a"},         // what follows may be the run's: no follow set
      {"(.*?)(\\s*)(=)", true, "a =#"},
      {"^\\s*%", true, "\n ", true, "%"},
      {"\\s+x", true, " ", false, "x"},
      {"[a-z]{2,}:", true, "az", false, ":"},
      {"(?i)[a-z]*x", true, "aZ"},
      {"(?P<n>\\w+)=", true, "a_9", false, "="},
      {"(?:\\s*)+x", false, ""},
      {"\\s{1,3}x", false, ""},
      {"\\s?x", false, ""},
      {"(\\s*)\\1x", false, ""},
      {"^(\\s*)(-)( .+\\n(?:\\1 .+\\n)+)", true, " \n", true, "-"},
      {"\\s*x|y", false, ""},
      {"(\\s*x|y)z", false, ""},
      {"(\\s*)?x", false, ""},
      {"(?=\\s*x)", false, ""},
      {"x\\s*", true, " \n"},
      {"(?x) \\s* x  # blanks are no part of it\n", true, " ", false, "x"},
      {"(?x) \\s* \\#  x", true, " ", false, "#"},
      {"\\s*\\Kx", false, ""},
      {"(?>\\s*)x", false, ""},
      {"([a-z]\\w*)(\\s+)", true, "a_9", false, " \n"},
      {"#.*\\n", true, "# a", false, "\n"},
      {"a\\s?x", false, ""},
      {"a?\\s*x", false, ""},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Pattern::Compile(std::string("\\G(?:") + c.pattern + ")")) << c.pattern;
    const Facts facts = Facts::Learn(c.pattern, "m");
    const auto* run = facts.LeadingRun();
    ASSERT_EQ(run != nullptr, c.run) << c.pattern;
    if (!run) continue;
    for (const char* m = c.members; *m; ++m) EXPECT_TRUE(run->test(*m)) << c.pattern << " " << *m;
    EXPECT_EQ(facts.RunAtLineStart(), c.lineStart) << c.pattern;
    const auto* follow = facts.RunFollow();
    ASSERT_EQ(follow != nullptr, c.follow != nullptr) << c.pattern;
    if (follow) {
      EXPECT_TRUE((*follow & *run).none()) << c.pattern;
    }
    for (const char* f = c.follow; f && *f; ++f) EXPECT_TRUE(follow->test(*f)) << c.pattern;
  }
}

// What the engine concludes from a clean failure of a pattern with a
// leading run or a lazy body, checked on every text of a small alphabet:
// wherever the call's memo then rules the pattern out, it does not match.
TEST(RegexTest, AFailureAtTheStartOfARunIsAFailureAlongIt) {
  const char* patterns[] = {"(\\s*)x",        "(.*?)(\\s*)(=)", "^\\s*%",
                            "[a ]+(?<=a)x",   "(\\s*)(x|=)",    "(?s).*?=\\s*$",
                            "\\s+(?=x)",      "( *)(=|$)",      "([a%]\\w*)(\\s+)",
                            "^=\\s*x",        "x[ =]*a",        "([a%]\\w*)\\s*(?:=|%x)",
                            "\\w+(?=\\s)\\s", "(?i)^ *(?:X)",   "(?x) [a\\ ]* = # comment\n",
                            "(?i)([a-k]\\w*)(\\s+)", "[^\\s=]+(?=[\\s=])", "\\S+\\s+",
                            "(?i)[k%]+=",     "(é[^<]*)(<)",
                            // runs before a back-reference
                            "(\\s*)x\\1=",   "^(\\s*)(x|%)(=(?:\\1 =)+)", "([a%]\\s*)(=)\\1",
                            // lazy bodies after an opener
                            "x=.*?a",         "(?s)x%.*?(?:a|<)", "x(?:=)?%(?:.|\\n)*?<",
                            "%[x=][^\\n]*?a\\s", "(?i)(%)(x)[\\s\\S]*?(?<=a)=", "<(?:=|é)?(?:.|\\n)+?x$"};
  for (const char* pattern : patterns) {
    auto p = Pattern::Compile(std::string("\\G(?m)(?:") + pattern + ")");
    ASSERT_TRUE(p) << pattern;
    const Facts facts = Facts::Learn(pattern, "m");
    ASSERT_TRUE(facts.LeadingRun() || facts.LazyBody()) << pattern;
    SCOPED_TRACE(pattern);
    Matcher m((*p)->CaptureCount());
    std::size_t ruledOut = 0;
    forEachShortText(
        [&](const std::u32string& text) { ruledOut += checkFailures(**p, facts, m, text); });
    EXPECT_GT(ruledOut, 0u) << pattern;
  }
}

// A pattern that is one class repeated, or one character of a few classes,
// is read without the engine; over every short text (with é and KELVIN SIGN,
// which caseless classes take) its run ends where the engine's match does.
TEST(RegexTest, AWholeRunEndsWhereTheEnginesMatchDoes) {
  const struct {
    const char* pattern;
    bool whole;
  } cases[] = {
      {"\\s+", true},         {"[^\\\\\\s]+", true}, {".", true},
      {".|\\n", true},        {"(?i)[k]+", true},     {"[a-z]{2,3}", true},
      {"(?s).*", true},        {"\\w*", true},         {"(?:[%<]+)", true},
      {"(?i)é|=", true},       {"[^a]++", true},       {"x", true},
      {"a+?", false},          {"(a)+", false},        {"a+b", false},
      {"\\s+|ab", false},      {"(?:a|b)+", false},    {"\\bx+", false},
      {"^\\s+", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    const Facts facts = Facts::Learn(c.pattern, "m");
    ASSERT_EQ(facts.WholeRun(), c.whole);
    if (!c.whole) continue;
    auto p = Pattern::Compile(std::string("\\G(?m)(?:") + c.pattern + ")");
    ASSERT_TRUE(p);
    Matcher m((*p)->CaptureCount());
    forEachShortText([&](const std::u32string& text) {
      Outlook outlook(text);
      for (std::size_t pos = 0; pos < text.size(); ++pos) {
        const bool matched = m.Match(**p, text, pos) && m.Start(0) == pos;
        ASSERT_EQ(outlook.WholeRunEnd(facts, pos), matched ? m.End(0) : Outlook::kNone)
            << " at " << pos;
      }
    });
  }
}

}  // namespace
}  // namespace platform::regex
