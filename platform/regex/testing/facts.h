#pragma once
// What the tests of the facts share: texts over small alphabets, and walks
// over a text that put a pattern's facts to the engine's own decision and
// check every position they rule out against the engine.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/regex/pattern.h"
#include "platform/regex/outlook.h"

namespace platform::regex::facttest {

// Calls f with every text of five characters over a small alphabet, which
// holds "é", a word character outside ASCII, and U+212A KELVIN SIGN, which
// a case-insensitive "k" matches.
template <class F>
void forEachShortText(F&& f) {
  const std::u32string alphabet = U" \n=xa%é<\u212A";
  std::u32string text;
  std::size_t count = 1;
  for (int i = 0; i < 5; ++i) count *= alphabet.size();
  for (std::size_t code = 0; code < count; ++code) {
    text.clear();
    for (std::size_t k = code, i = 0; i < 5; ++i, k /= alphabet.size())
      text.push_back(alphabet[k % alphabet.size()]);
    f(text);
  }
}

// Calls f with every text of eight characters over an alphabet of four.
template <class F>
void forEachLongerText(std::u32string_view alphabet, F&& f) {
  std::u32string text;
  for (std::size_t code = 0; code < (1u << 16); ++code) {
    text.clear();
    for (std::size_t k = code, i = 0; i < 8; ++i, k /= 4) text.push_back(alphabet[k % 4]);
    f(text);
  }
}

// After each failure in the text, learnt as the engine learns it (from the
// character after a run, else from a clean failure), the positions the memo
// then rules out, each checked to be no match; gives how many there were.
inline std::size_t checkFailures(const Pattern& p, const Facts& facts, Matcher& m,
                                 const std::u32string& text) {
  Outlook outlook(text);
  std::size_t ruledOut = 0;
  for (std::size_t pos = 0; pos + 1 < text.size(); ++pos) {
    Outlook::Memo memo;
    const Outlook::RunLook run =
        facts.RunFollow() ? outlook.FollowsRun(facts, pos) : Outlook::RunLook{true, Outlook::kUnknown};
    if (!run.follows) {
      outlook.NotFollowedAt(facts, memo, pos, run.end);
    } else {
      if (m.Match(p, text, pos) || m.EngineError()) continue;
      outlook.FailedAt(facts, memo, pos, run.end);
    }
    for (std::size_t next = pos + 1; next < text.size(); ++next) {
      if (!outlook.RulesOut(facts, memo, next)) continue;
      ++ruledOut;
      EXPECT_FALSE(m.Match(p, text, next)) << " at " << next << " after " << pos;
    }
  }
  return ruledOut;
}

// The engine's own walk over a text, with its decision: positions only
// grow, the index passes over a rule that cannot begin with the character,
// the decision passes over more, takes a run it read or gives the form to
// try, and each clean failure is told to it. A rule passed over is checked
// to be no match, a run read to end where the engine's match does. Gives
// how many tries were passed over.
inline std::size_t walkAsTheEngine(const Pattern& p, const Facts& facts, Matcher& m,
                                   const std::u32string& text) {
  Outlook outlook(text);
  Outlook::Memo memo;
  std::size_t ruledOut = 0;
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    const std::size_t list = Outlook::ListOf(text[pos]);
    const Facts::CharSet* second = nullptr;
    const uint8_t checks = Outlook::ChecksIn(facts, p.CaptureCount() != 0, list, second);
    struct {
      const Facts::CharSet* set;
      Outlook::Memo* kept;
      const Facts::CharSet& second() const { return *set; }
      Outlook::Memo& memo() const { return *kept; }
    } at{second, &memo};
    const Outlook::Verdict v = Outlook::MayStartInList(facts, list)
                                   ? outlook.Decide(facts, checks, at, pos)
                                   : Outlook::Verdict{Outlook::Verdict::kSkip};
    const bool matched = m.Match(p, text, pos) && m.Start(0) == pos;
    if (v.kind == Outlook::Verdict::kSkip) {
      ++ruledOut;
      EXPECT_FALSE(matched) << " at " << pos;
    } else if (v.kind == Outlook::Verdict::kMatched) {
      EXPECT_TRUE(matched && m.End(0) == v.end) << " at " << pos;
    } else if (!(v.pattern ? m.Match(*v.pattern, text, pos) : matched) && !m.EngineError()) {
      outlook.Failed(facts, checks, &memo, pos, v);
    }
  }
  return ruledOut;
}

}  // namespace platform::regex::facttest
