#include "platform/regex/facts.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/regex/pattern.h"
#include "platform/regex/testing/facts.h"
#include "platform/regex/outlook.h"

namespace platform::regex {
namespace {

using facttest::forEachShortText;

// Where the facts alone rule a position out (line starts, first and second
// characters, the character after a run), the pattern does not match.
TEST(RegexTest, FollowersAndSecondCharactersNeverRuleOutAMatch) {
  const char* patterns[] = {
      "(\\s*)x",         "([a%]\\w*)(\\s*)(=)", "(?i)\\s+(?:x|=%)", "\\w+==",
      "^ *%",            "(?:(\\s*)(=))",       "([%]\\w*?)\\s+=",  "<!=",
      "(<)(/|=)",        "(?i)x[a=]",           "a\\s*x",           "<(?=x)\\w",
      "\\b(?:xa|x=|a%)\\b", "(?i)(?:XA|a<)",      "(x|a)?=",         "(?:x a?|=)+%",
      "x{2,3}|=",        "(?:xa|<)*=",          "(a*x|%)+=",       "(?=x)xa|<",
      "(?<=a)x%|a=",     "[xa]\\w+",            "x(?:a|\\s)*<",     "é=|x=",
      "(?i:X)a",         "(?:(?:a?|%)*x)=",     "x$|xa",           "(?m)^x=|a\\n",
      "\\bx\\B(?:a|=)",  "(?:x|\\w)(?!a)=",     ".x",              "(?s).a",
      "[^x]a",           "(x)(?:a|)(%)",        "\\W\\w",            "(?i)é[xa]|x",
      "x\\%|\\<a|.\\.",   "[ax]\\s|=\\S",        "(?i)[A-X]a|\\w%",    "\\d|\\D=",
      "[a-x]\\W|%",      "x(?=a|=)|%(?=(?:a|<)x)", "(?:(?=x)|=)a",   "(?=[xa]?)a=",
      "(?x) x \\  a | =  # comment\n",
      "(?i)(?:ka|x=)",   "[a-z]\\w|\\p{L}=",   "(?=\\w)[^a]|%x",   "(?:é|(?i:k))=",
      "(?!é)\\w=",       "(?:a?|(?=é))\\w<",
      "(?i)(?:ak|xé|ka)", "é(?i:k)|<é",          "[xa]é|\\x{212a}a", "(?i)k\\w|é[^a]",
  };
  for (const char* pattern : patterns) {
    auto p = Pattern::Compile(std::string("\\G(?m)(?:") + pattern + ")");
    ASSERT_TRUE(p) << pattern;
    const Facts facts = Facts::Learn(pattern, "m");
    Matcher m((*p)->CaptureCount());
    std::size_t ruledOut = 0;
    forEachShortText([&](const std::u32string& text) {
      Outlook outlook(text);
      for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if (!outlook.CannotStartAt(facts, pos)) continue;
        ++ruledOut;
        EXPECT_FALSE(m.Match(**p, text, pos)) << pattern << " at " << pos;
      }
    });
    EXPECT_GT(ruledOut, 0u) << pattern;
  }
}

// Outside ASCII, a second character of ASCII letters is ruled out, but for
// the caseless partners of "k" and "s"; one of a class outside ASCII is not.
TEST(RegexTest, SecondCharactersOutsideAsciiAreThoseTheItemsTake) {
  struct Case {
    const char* pattern;
    char32_t first;  // 128: any character outside ASCII
    char32_t second;
    bool mayFollow;
  } cases[] = {
      {"(?i)(?:sa|ks)", U'k', U'\u017F', true},  // LONG S is a caseless "s"
      {"(?i)(?:sa|ks)", U'k', U'中', false},       // which has a slot of its own
      {"(?i)(?:sa|ks)", U'k', U'é', false},
      {"(?i)(?:sa|ks)", U's', U'\u017F', false},
      {"(?i)(?:sa|ks)", 128, U'a', true},         // after LONG S or KELVIN SIGN
      {"(?i)(?:sa|ks)", 128, U'\u212A', false},
      {"(?i)(?:sa|ks)", 128, U'\u017F', true},   // "ks" as KELVIN SIGN and LONG S
      {"(?i)(?:sa|k\\w)", U'k', U'中', true},   // a class may take any later character
      {"(?i)(?:sa|ks)", 128, U'è', false},
      {"(?:sa|ks)", U'k', U'é', false},
      {"xé|y", U'x', U'é', true},
      {"xé|y", U'x', U'è', false},
      {"x\\w", U'x', U'è', true},
      {"x[ab]", U'x', U'è', false},
      {"é[ab]", 128, U'è', false},
      {"\\w[^a]", 128, U'è', true},
  };
  for (const auto& c : cases) {
    const Facts facts = Facts::Learn(c.pattern, "");
    const auto* second = facts.SecondCharsAfter(c.first);
    ASSERT_NE(second, nullptr) << c.pattern;
    EXPECT_EQ(second->Holds(c.second), c.mayFollow)
        << c.pattern << " after U+" << std::hex << static_cast<uint32_t>(c.first) << " U+"
        << static_cast<uint32_t>(c.second);
  }
}

// Second characters by first: a keyword list is passed over at "a" unless
// one of its "a" words' second letters follows.
TEST(RegexTest, SecondCharactersFollowTheFirst) {
  struct Case {
    const char* pattern;
    char first;
    const char* second;  // nullptr: nothing known
  } cases[] = {
      {"\\b(and|as|assert|break)\\b", 'a', "ns"},
      {"\\b(and|as|assert|break)\\b", 'b', "r"},
      {"\\b(and|as|assert|break)\\b", 'c', ""},  // no match begins with "c"
      {"(?i)(?:if|in)\\b", 'I', "fFnN"},
      {"a|ab", 'a', nullptr},                    // a match may end after "a"
      {"(?:ab?|c)+c", 'a', "abc"},
      {"x{2,3}y|z", 'x', "x"},
      {"x{1,3}y|z", 'x', "xy"},
      {"(?:a(?=b)|c)d", 'a', "b"},               // a look-ahead stands for what it needs
      {"(?:a(?<=b)|c)d", 'a', "d"},              // other assertions for nothing
      {"(?:(?:b?|d)*a)c", 'a', "c"},
      {"(?:(?:b?|d)*a)c", 'b', "abd"},
      {"\\s*x|y", 'x', nullptr},
      {"(a)\\1|b", 'a', nullptr},              // not read
      {":(?:\\[\\]|\\.|\\*\\*)", ':', "[.*"},
      {"(?i)[a-c]x|\\sy|\\w_|\\D9|[0-2q]z", 'B', "xX_9"},
      {"(?i)[a-c]x|\\sy|\\w_|\\D9|[0-2q]z", '\v', "yY9"},
      {"(?i)[a-c]x|\\sy|\\w_|\\D9|[0-2q]z", '\r', "yY9"},
      {"(?i)[a-c]x|\\sy|\\w_|\\D9|[0-2q]z", '1', "_zZ"},
      {"(?i)[a-c]x|\\sy|\\w_|\\D9|[0-2q]z", 'Q', "_9zZ"},
      {"[a-c]x|\\S_|\\W9", 'C', "_"},
      {"[a-c]x|\\S_|\\W9", '-', "_9"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Pattern::Compile(std::string("\\G(?:") + c.pattern + ")")) << c.pattern;
    const Facts facts = Facts::Learn(c.pattern, "");
    const auto* second = facts.SecondCharsAfter(static_cast<unsigned char>(c.first));
    ASSERT_EQ(second != nullptr, c.second != nullptr) << c.pattern << " after " << c.first;
    if (!second) continue;
    std::bitset<128> want;
    for (const char* k = c.second; *k; ++k) want.set(static_cast<unsigned char>(*k));
    EXPECT_EQ(second->ascii, want) << c.pattern << " after " << c.first;
  }
}

}  // namespace
}  // namespace platform::regex
