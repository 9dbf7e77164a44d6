#include "platform/regex/facts.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/regex/pattern.h"
#include "platform/regex/outlook.h"

namespace platform::regex {
namespace {

TEST(RegexTest, FirstCharsNeverRuleOutAPossibleStart) {
  struct Case {
    const char* pattern;
    std::u32string may;     // characters that must be let through
    std::u32string mayNot;  // characters that may be ruled out
    bool filter;
  } cases[] = {
      {"#.*$", U"#", U"a ", true},
      {"(?i)if", U"iI", U"f", true},
      {"[a-c]x|d", U"abcd", U"x", true},
      {"x?", U"", U"", false},       // can match the empty text
      {"(?m)^x", U"x", U"a", true},  // anchors do not hide what follows them
      {"(?m)(?:^|(?<=:))([a-z]\\w*)(\\()", U"az", U":(1 ", true},
      {"(?<=a)b", U"b", U"a", true},
      {"\\d+", U"0123456789", U"a ", true},  // Unicode classes keep their ASCII part
      {"[^\\S\\n]+", U" \t", U"\na", true},
      {"\\bif\\b", U"i", U"f", true},
      {"\\w+", U"aZ_9", U" -", true},
      {"[^\\w]", U" -", U"aZ_9", true},
      {"\\p{Lu}x", U"AZ", U"az", true},
      {"(?i)[^\\s\"]+", U"kKsSa\u212a\u017f", U" \"", true},  // case partners of non-ASCII letters
      // Outside ASCII: one by one up to U+00FE, every later character as one.
      {"[a-zA-Z_]\\w*", U"az_", U"é中😀\u212a\u017f", true},
      {"\\w+", U"a_éß中\u212a", U" ", true},
      {"(?i)[a-z]+", U"az\u212a\u017f", U"é ", true},
      {"(?i)kx", U"kK\u212a", U"x", true},
      {"[éè]x", U"éè", U"àa中", true},
      {"[^a\\d]", U"éè中😀", U"a0", true},
      {"\\p{Han}", U"中", U"aé", true},
      {"[\\p{Han}]", U"中", U"aé", true},
      {"(?:\\s|\\*)+", U" \u00a0\u3000*", U"aé", true},
      {"(?i)\\x{212a}", U"kK", U"a", true},
      {"function\\b", U"f", U"F", true},  // a letter is itself alone where case counts
      {"(?=[a-c])\\w+", U"abc", U"dxZ_", true},
      {".", U"a \"", U"\n", true},
      {"(a)\\1", U"a", U"b", true},  // what refers back comes after the first
      {"(a)?\\1b", U"ab", U"", false},  // a reference may take anything
      {"(?i)[j-l]x|[r-t]", U"kK\u212a\u017f", U"a中", true},
      {"(?:é|中|\\Qà\\E)x", U"é中à", U"è😀a", true},
      {"[+\\-]?(?i:s)", U"+-s\u017f", U"é", true},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Pattern::Compile(std::string("\\G(?:") + c.pattern + ")")) << c.pattern;
    const Facts facts = Facts::Learn(c.pattern, "");
    const auto* first = facts.FirstChars();
    ASSERT_EQ(first != nullptr, c.filter) << c.pattern;
    if (!first) continue;
    // Outside ASCII the first characters may leave the telling to the
    // first items' probe; the two together must rule the same way.
    const auto mayStart = [&](char32_t ch) {
      const std::u32string text(1, ch);
      Outlook outlook(text);
      return facts.MayStartWith(ch) && outlook.MayStartAt(facts, 0);
    };
    for (char32_t ch : c.may) EXPECT_TRUE(mayStart(ch)) << c.pattern << " U+" << std::hex << uint32_t(ch);
    for (char32_t ch : c.mayNot)
      EXPECT_FALSE(mayStart(ch)) << c.pattern << " U+" << std::hex << uint32_t(ch);
  }
}

// Outside ASCII the first characters tell little (every character from
// U+00FF on is one to them); the first items of the pattern are asked instead.
TEST(RegexTest, FirstItemsTellCharactersOutsideAscii) {
  struct Case {
    const char* pattern;
    std::u32string may;     // must be let through
    std::u32string mayNot;  // must be ruled out
    bool probed;
  } cases[] = {
      {"(?i)(?:kelvin|\\#s|sum)\\s", U"\u212a\u017f", U"中é😀", true},
      {"[a-z_]\\w*|\\d+", U"", U"😀中é\u212a", true},
      {"\\w+", U"é中\u212a", U"😀\u3000", true},
      {"(?:[^\\S\\n]|%)+", U"\u3000\u00a0", U"é中", true},
      {"(?=\\p{Han})\\w", U"中", U"", true},  // a look-ahead: either may tell
      {"(?!中)\\w", U"中é", U"😀", true},       // what must not follow tells nothing
      {"(?<=a)中|é", U"中é", U"😀", true},
      {"a?(?:b|é)c", U"é", U"中", true},
      {"(?:a|é?)中", U"é中", U"😀", true},
      {"(?:.|\\n)x", U"😀中", U"", true},
      {"x*", U"中", U"", false},   // may match the empty text
      {"(a)\\1|é", U"中", U"", false},  // refers back
  };
  for (const auto& c : cases) {
    const Facts facts = Facts::Learn(c.pattern, "");
    EXPECT_EQ(facts.FirstProbed(), c.probed) << c.pattern;
    auto p = Pattern::Compile(std::string("\\G(?:") + c.pattern + ")");
    ASSERT_TRUE(p) << c.pattern;
    Matcher m((*p)->CaptureCount());
    const std::u32string text = c.may + c.mayNot;
    Outlook outlook(text);
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
      const bool may = pos < c.may.size();
      EXPECT_EQ(outlook.MayStartAt(facts, pos), may) << c.pattern << " at " << pos;
      if (!may) {
        EXPECT_FALSE(m.Match(**p, text, pos)) << c.pattern << " at " << pos;
      }
    }
  }
}

TEST(RegexTest, LineStartsAreThoseOfEveryAlternative) {
  const std::pair<const char*, bool> cases[] = {
      {"^#.*", true},  {"^(a|b)", true}, {"^[|)]x", true}, {"^\\|x", true}, {"^[[:alpha:]|]", true},
      {"^a|b", false}, {"(^a)", true},   {"a^", false},    {"^a)(", true},  // as the engine wraps it: (?:^a)() {"^?a", false},
      {"(?:(?=x)|^)a", false},
  };
  for (const auto& [pattern, lineStart] : cases)
    EXPECT_EQ(Facts::Learn(pattern, "m").LineStart(), lineStart) << pattern;
}

}  // namespace
}  // namespace platform::regex
