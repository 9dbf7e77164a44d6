#include "platform/regex/pattern.h"
#include "platform/regex/testing/facts.h"
#include "platform/regex/outlook.h"
#include "platform/regex/tree.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <string>

namespace platform::regex {
namespace {

using facttest::forEachShortText;

// Matches `pattern` anchored at the start of `text` (both UTF-8) and gives
// the matched text, or "<none>".
std::string matchAt(std::string_view pattern, std::u32string_view text, std::size_t pos = 0) {
  auto p = Pattern::Compile(std::string("\\G(?:") + std::string(pattern) + ")");
  if (!p) return "<error: " + p.error() + ">";
  Matcher m((*p)->CaptureCount());
  if (!m.Match(**p, text, pos)) return "<none>";
  std::string out;
  for (auto i = m.Start(0); i < m.End(0); ++i) out.push_back(static_cast<char>(text[i]));
  return out;
}

TEST(RegexTest, WordClassIsTheSystemsSet) {
  struct Case {
    const char* pattern;
    std::u32string text;
    std::string want;
  } cases[] = {
      {R"(\w+)", U"ab_9", "ab_9"},
      {R"(\w)", U"\u00B2", "<none>"},        // superscript two: a number, not a digit
      {R"(\w)", U"\u0301", "\xcc\x81"},      // combining acute (Mn)
      {R"(\w)", U"\u203F", "\xe2\x80\xbf"},  // undertie (Pc)
      {R"(\w)", U"\u200D", "\xe2\x80\x8d"},  // zero width joiner
      {R"(\W)", U"\u2167", "\xe2\x85\xa7"},  // roman numeral eight (Nl)
      {R"(a\b)", U"a\u00B2", "a"},
      {R"(a\B)", U"a\u0301", "a"},
  };
  for (const auto& c : cases) {
    std::string got = matchAt(c.pattern, c.text);
    // matchAt narrows code points to bytes; compare via the same narrowing.
    std::string want;
    if (c.want == "<none>") {
      want = c.want;
    } else {
      for (auto cp : c.text.substr(0, c.want == "a" ? 1 : c.text.size()))
        want.push_back(static_cast<char>(cp));
    }
    EXPECT_EQ(got, want) << c.pattern;
  }
}

TEST(RegexTest, EngineSemanticsTheLexersRelyOn) {
  struct Case {
    const char* pattern;
    std::u32string text;
    std::size_t pos;
    std::string want;
  } cases[] = {
      {"a{,2}", U"a{,2}", 0, "a{,2}"},                            // "{,n}" is literal
      {"a{x", U"a{x", 0, "a{x"},                                  // "{" not starting a repetition
      {"(?m)^b", U"a\nb", 2, "b"},     {"(?m)^", U"a\n", 2, ""},  // "^" after a final newline
      {"(?<=a)b", U"ab", 1, "b"},  // look-behind sees before the start
      {"\\Ab", U"ab", 1, "<none>"},    {".", U"\n", 0, "<none>"},
      {"[^x]", U"\n", 0, "\n"},        {"(?i)[a-z]+", U"AbC", 0, "AbC"},
      {"[]a]+", U"]a", 0, "]a"},       {"(?x) a b # comment\n c", U"abc", 0, "abc"},
      {"\\Z", U"\n", 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(matchAt(c.pattern, c.text, c.pos), c.want) << c.pattern;
}

TEST(RegexTest, BraceCommaIsLiteralInTheLinkedLibrary) {
  // A later PCRE2 reads "{,n}" as a quantifier; patterns of the catalogue
  // rely on the literal reading. Fail loudly if the library changes.
  ASSERT_TRUE(BraceCommaIsLiteral());
}

// The service checks this at start; the reading of where a step may scan
// far (regex/scan.cpp) stands on it.
TEST(RegexTest, TheLinkedLibraryCountsStepsWhereTheReadingSaysItDoes) {
  EXPECT_NO_THROW(CheckStepCounting());
}

TEST(RegexTest, RefusedPatternGivesMessage) {
  auto p = Pattern::Compile("(a");
  ASSERT_FALSE(p);
  EXPECT_NE(p.error().find("missing closing parenthesis"), std::string::npos) << p.error();
}

TEST(RegexTest, CaptureCountAndUnsetGroups) {
  auto p = Pattern::Compile(R"(\G(a)|(b)(c)?)");
  ASSERT_TRUE(p);
  EXPECT_EQ((*p)->CaptureCount(), 3u);
  Matcher m(3);
  ASSERT_TRUE(m.Match(**p, U"a", 0));
  EXPECT_EQ(m.Start(1), 0u);
  EXPECT_EQ(m.Start(2), Matcher::kUnset);
  EXPECT_EQ(m.Start(3), Matcher::kUnset);
}

TEST(RegexTest, AMatcherTakesPatternsWithMoreGroupsThanItWasMadeFor) {
  auto plain = Pattern::Compile(R"(\Gx)");
  auto grouped = Pattern::Compile(R"(\G(a)(b)(c)?)");
  ASSERT_TRUE(plain && grouped);
  Matcher m(0);
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(m.Match(**grouped, U"abc", 0)) << round;
    EXPECT_EQ(m.End(0), 3u);
    EXPECT_EQ(m.Start(3), 2u);
    EXPECT_FALSE(m.Match(**grouped, U"ax", 0));
    EXPECT_FALSE(m.EngineError());
    ASSERT_TRUE(m.Match(**plain, U"x", 0));
    EXPECT_EQ(m.End(0), 1u);
  }
}

TEST(RegexTest, ExponentialBacktrackingIsBounded) {
  // An unclosed string whose body can match a backslash two ways.
  // The closing quote on the next line defeats PCRE2's required-character
  // shortcut, so the backtracking really happens.
  auto p = Pattern::Compile(R"(\G"(\\\\|\\"|[^"\\\n]|\\)*")");
  ASSERT_TRUE(p);
  std::u32string text = U"\"" + std::u32string(64, U'\\') + U"\n\"";
  Matcher m((*p)->CaptureCount());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(m.Match(**p, text, 0));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
}

TEST(RegexTest, LongLiteralStaysWithinBounds) {
  // A closed string of a million characters is ordinary text: it must match.
  auto p = Pattern::Compile(R"(\G"(\\\\|\\"|[^"])*")");
  ASSERT_TRUE(p);
  std::u32string text = U"\"" + std::u32string(1'000'000, U'a') + U"\"";
  Matcher m((*p)->CaptureCount());
  ASSERT_TRUE(m.Match(**p, text, 0)) << m.LastResult();
  EXPECT_EQ(m.End(0), text.size());
}

// Past some two million repetitions the first try runs out of machine-code
// stack (a repeated group) or of its match limit (a lazy quantifier); the
// try with bounds in proportion to the text gives the result a short
// literal gets.
TEST(RegexTest, LiteralsOfMillionsOfCharactersMatchAsShortOnesDo) {
  struct Case {
    const char* pattern;
    std::u32string_view open, close;
  };
  for (const Case& c :
       {Case{R"(\G(?s)\$?"(\\\\|\\[0-7]+|\\.|[^"\\$])*")", U"\"", U"\""},
        Case{R"(\G(?s)'.*?')", U"'", U"'"}, Case{R"(\G/\*[\w\W]*?\*/)", U"/*", U"*/"}}) {
    SCOPED_TRACE(c.pattern);
    auto p = Pattern::Compile(c.pattern);
    ASSERT_TRUE(p);
    for (std::size_t n : {2'100'000, 3'000'000}) {
      const std::u32string text =
          std::u32string(c.open) + std::u32string(n, U'a') + std::u32string(c.close);
      Matcher m((*p)->CaptureCount());
      const uint64_t hits = BoundHits();
      ASSERT_TRUE(m.Match(**p, text, 0)) << n << ": " << m.LastResult();
      EXPECT_EQ(m.End(0), text.size());
      EXPECT_GT(BoundHits(), hits);  // the first try did hit a bound
    }
  }
  // A short text gets no larger bounds: an exponential match is stopped as
  // soon as before, as an engine error.
  auto p = Pattern::Compile(R"(\G"(\\\\|\\"|[^"\\\n]|\\)*")");
  ASSERT_TRUE(p);
  const std::u32string text = U"\"" + std::u32string(64, U'\\') + U"\n\"";
  Matcher m((*p)->CaptureCount());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(m.Match(**p, text, 0));
  EXPECT_TRUE(m.EngineError());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
}

// Knows nothing of any item, so that a node's members are those the tree
// reads itself.
struct NoProbe final : ItemProbe {
  std::optional<std::bitset<128>> AsciiMembers(std::string_view, bool, bool) const override {
    return std::nullopt;
  }
  bool Matches(std::string_view, bool, bool, char32_t) const override { return true; }
};

// The classes read without a probe have the members the engine gives them,
// and so have those the probe reads.
TEST(RegexTest, AsciiMembersAreThoseTheEngineMatches) {
  const char* items[] = {
      ".",     "[a-z_]",  "[^\\s\"]", "[]a]",   "[^]a]",  "[a-]",  "[-a]",   "[+\\-]",
      "[Z-a]", "[^k]",    "[k-s]",     "[\\S]", "[^\\W]", "[\\D]", "[\\^]", "[^^]",
      "[\\\\]", "[\\n\\t\\r\\f]", "[\\v]", "[\\b]", "[a-\\d]", "[[:alpha:]]", "[\\x41-Z]",
      "[\\x{24}\\x{41}-\\x{5A}\\x{e0}-\\x{2FF}]", "[^\\x{e9}a]", "[\\u0041-\\u005a]", "[\\x{212a}]",
      "[\\x{17f}x]", "[\\x4]", "[\\a\\e\\v]", "[é-ü]", "[a-é]", "[日本]", "[^é]", "[ſ]", "[\u212a]",
      "[\\x{100}-\\x{17f}]", "[^\\x{2000}-\\x{3000}]",
      // Under case-insensitivity no other character outside ASCII has a
      // partner in it: the classes read without a probe rely on that.
      "[\\x{80}-\\x{17e}\\x{180}-\\x{2129}\\x{212b}-\\x{10ffff}]",
  };
  for (const char* item : items) {
    for (const bool caseless : {false, true}) {
      for (const bool dotAll : {false, true}) {
        const std::string flags = std::string(caseless ? "i" : "") + (dotAll ? "s" : "");
        const std::string pattern = "(?" + flags + ")(?:" + item + ")\\z";
        const auto got = EngineProbe().AsciiMembers(item, caseless, dotAll);
        if (!got) {  // refused by the engine, as "[a-\\d]" is
          EXPECT_TRUE(matchAt(pattern, U"a").starts_with("<error")) << item;
          continue;
        }
        std::bitset<128> want;
        for (char32_t c = 0; c < 128; ++c)
          if (matchAt(pattern, std::u32string(1, c)) != "<none>") want.set(c);
        EXPECT_EQ(*got, want) << item << " " << flags;
        const NoProbe none;
        const std::string flagged = (flags.empty() ? "" : "(?" + flags + ")") + item;
        const auto tree = Parse(flagged, none);  // its nodes are views into the text
        ASSERT_TRUE(tree) << item;
        if (const std::bitset<128>* plain = tree->alternatives[0].back().Members()) {
          EXPECT_EQ(*plain, want) << item << " " << flags << " read by the tree";
        }
      }
    }
  }
}

}  // namespace
}  // namespace platform::regex
