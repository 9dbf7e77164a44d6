#include "platform/regex/testing/sample.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/regex/pattern.h"
#include "platform/utf8.h"

namespace platform::regex {
namespace {

std::string utf8Of(std::u32string_view s) {
  std::string out;
  utf8::AppendUTF8(out, s);
  return out;
}

// The samples of a pattern until each of its choices was taken (at most 64).
std::vector<Sample> samplesOf(std::string_view pattern, std::string_view flags, uint64_t seed = 1) {
  auto s = Sampler::Make(pattern, flags, seed);
  EXPECT_NE(s, nullptr) << pattern;
  std::vector<Sample> out;
  if (!s) return out;
  for (int i = 0; i < 64 && (i < 4 || !s->Covered()); ++i)
    if (auto sample = s->Next()) out.push_back(std::move(*sample));
  EXPECT_TRUE(s->Covered()) << pattern;
  return out;
}

// Whether the rule matches the sample exactly, in the context it asks for.
bool matches(std::string_view pattern, std::string_view flags, const Sample& s) {
  const std::string flagGroup = flags.empty() ? "" : "(?" + std::string(flags) + ")";
  auto p = Pattern::Compile("\\G" + flagGroup + "(?:" + std::string(pattern) + ")");
  if (!p) return false;
  std::u32string text = (s.lineStart && s.before.empty() ? U"\n" : U"") + s.before;
  if (s.textStart) text.clear();
  const std::size_t start = text.size();
  text += s.text;
  const std::size_t end = text.size();
  if (!s.textEnd) text += s.after + (s.lineEnd && s.after.empty() ? U"\n" : U"");
  Matcher m((*p)->CaptureCount());
  return m.Match(**p, text, start) && m.Start(0) == start && m.End(0) == end;
}

TEST(SamplerTest, TakesEveryChoiceOfAPattern) {
  struct Case {
    const char* pattern;
    const char* flags;
    std::vector<std::string> want;  // among the samples' texts
  } cases[] = {
      {"a|bc|d", "", {"a", "bc", "d"}},
      {"x?y", "", {"y", "xy"}},
      {"(?:ab)*c", "", {"c", "abc", "ababc"}},
      {"(a|b)\\1", "", {"aa", "bb"}},
      {"(?P<q>['\"])x(?P=q)", "", {"'x'", "\"x\""}},
      {"(?<q>['\"])x\\k<q>", "", {"'x'", "\"x\""}},
      {"(a)(b)\\g{-1}\\g1", "", {"abba"}},
      {"\\d{3}", "", {}},
      {"(?x) a  b # a comment\n c", "", {"abc"}},
      {"k", "i", {"k", "K", "\u212A"}},
      {"if|else", "mi", {}},
      {"\\Qa.b\\E", "", {"a.b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    std::set<std::string> texts;
    for (const Sample& s : samplesOf(c.pattern, c.flags)) {
      texts.insert(utf8Of(s.text));
      EXPECT_TRUE(matches(c.pattern, c.flags, s)) << utf8Of(s.text);
    }
    for (const std::string& w : c.want) EXPECT_TRUE(texts.contains(w)) << "no sample " << w;
  }
}

// A repetition comes none, one and several times; a class's members come
// from both sides of ASCII as the engine reads them, \s outside ASCII
// included and the newline left out where the class leaves it out.
TEST(SamplerTest, RepeatsAndClassesAsTheEngineReadsThem) {
  std::set<std::size_t> lengths;
  bool wideBlank = false;
  for (const Sample& s : samplesOf(R"([^\S\n]*)", "m")) {
    lengths.insert(s.text.size());
    for (char32_t c : s.text) {
      EXPECT_NE(c, U'\n');
      wideBlank = wideBlank || c >= 0x80;
    }
  }
  EXPECT_TRUE(lengths.contains(0) && lengths.contains(1));
  EXPECT_TRUE(std::any_of(lengths.begin(), lengths.end(), [](std::size_t n) { return n > 1; }));
  EXPECT_TRUE(wideBlank);

  const ClassMembers& word = MembersOf(R"(\w)", false, false);
  EXPECT_TRUE(std::count(word.wide.begin(), word.wide.end(), U'\u4e2d'));
  EXPECT_TRUE(std::count(word.wide.begin(), word.wide.end(), U'\u00e9'));
  EXPECT_FALSE(std::count(word.wide.begin(), word.wide.end(), U'\u00a0'));
  // A character the class names outside the probe's own list is probed too.
  const ClassMembers& named = MembersOf("[\u1734-\u1736]", false, false);
  EXPECT_TRUE(named.ascii.empty());
  EXPECT_TRUE(std::count(named.wide.begin(), named.wide.end(), U'\u1735'));
  const ClassMembers& dot = MembersOf(".", false, false);
  EXPECT_FALSE(std::count(dot.ascii.begin(), dot.ascii.end(), U'\n'));
  EXPECT_TRUE(std::count(MembersOf(".", false, true).ascii.begin(),
                         MembersOf(".", false, true).ascii.end(), U'\n'));
  EXPECT_TRUE(MembersOf("[", false, false).ascii.empty());  // refused by the engine
}

// Look-arounds and anchors become the context the sample needs.
TEST(SamplerTest, LookAroundsAndAnchorsBecomeContext) {
  for (const Sample& s : samplesOf(R"((?<=@)\w+)", "")) EXPECT_EQ(utf8Of(s.before), "@");
  for (const Sample& s : samplesOf(R"(foo(?=\())", "")) EXPECT_EQ(utf8Of(s.after), "(");
  for (const Sample& s : samplesOf(R"(^#.*$)", "m")) {
    EXPECT_TRUE(s.lineStart && s.lineEnd);
    EXPECT_TRUE(matches(R"(^#.*$)", "m", s)) << utf8Of(s.text);
  }
  for (const Sample& s : samplesOf(R"(^x\z)", "")) EXPECT_TRUE(s.textStart && s.textEnd);
  // A look-ahead inside the match leaves no text after it.
  for (const Sample& s : samplesOf(R"((?=a)ab)", "")) EXPECT_TRUE(s.after.empty());
}

// Rules as the lexers write them: every sample matches its rule.
TEST(SamplerTest, SamplesOfLexerRulesMatchTheirRules) {
  const char* patterns[] = {
      R"(0x[0-9a-f]+|[0-9](\.[0-9]*)?)",
      R"("(\\\\|\\[^\\]|[^"\\])*")",
      R"((\d+\.\d*|\.\d+|\d+)([eE][+-]?[0-9]+)?j?)",
      R"([a-zA-Z_]\w*)",
      R"((class)(\s+)([A-Z]\w*))",
      R"(/\*[\w\W]*?\*/)",
      R"(#(?:if|ifdef|ifndef)\b.*?$)",
      R"(([\w.]+)(\s*)(=)(\s*)("[^"]*"|'[^']*'|\S+))",
      R"((<<-?)(['"]?)(\w+)\2)",
      R"(\b(?:and|or|not)\b)",
      R"([^\S\n]+)",
      R"(@[a-z]+(?:\.[a-z]+)*)",
      R"((?i)select|from|where)",
  };
  for (const char* p : patterns) {
    SCOPED_TRACE(p);
    const auto samples = samplesOf(p, "m", 7);
    EXPECT_FALSE(samples.empty());
    for (const Sample& s : samples) EXPECT_TRUE(matches(p, "m", s)) << utf8Of(s.text);
  }
}

// The seed changes the samples; the same seed gives the same ones.
TEST(SamplerTest, TheSeedDecides) {
  const auto texts = [](uint64_t seed) {
    std::vector<std::string> out;
    for (const Sample& s : samplesOf(R"([a-z]+|\d+|\w+)", "", seed)) out.push_back(utf8Of(s.text));
    return out;
  };
  EXPECT_EQ(texts(3), texts(3));
  EXPECT_NE(texts(3), texts(4));
  EXPECT_EQ(Sampler::Make("a(", "", 1), nullptr);  // not a pattern the reader knows
}

}  // namespace
}  // namespace platform::regex
