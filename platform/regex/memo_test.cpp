#include "platform/regex/memo.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/budget.h"
#include "platform/regex/pattern.h"
#include "platform/regex/rewrite.h"
#include "platform/regex/testing/match.h"
#include "platform/utf8.h"

namespace platform::regex {
namespace {

using testing::AsWritten;
using testing::MatchAt;
using testing::Spans;

// A deadline that never passes. Under one, a try whose steps may scan far
// runs first with a step limit of `work` over the text left, and past it
// again with larger ones.
class Never final : public Deadline {
 public:
  explicit Never(uint64_t work) { firstTryWork = work; }
  bool Passed() override { return false; }
};

// Random texts of the pieces that Lua's look-ahead reads, of 2 to
// `longest` + 1 pieces.
std::vector<std::u32string> texts(std::size_t n, uint64_t seed, std::size_t longest = 40) {
  const std::vector<std::u32string> pieces = {
      U"f", U"--[[", U"--[=[", U"]]", U"]=]", U" ", U"\n", U".", U":", U"(", U"--", U"x",
      U"\t", U"\u3000", U";", U"]"};
  std::vector<std::u32string> out;
  for (std::size_t i = 0; i < n; ++i) {
    std::u32string text;
    for (std::size_t k = 0, len = 2 + i % longest; k < len; ++k) {
      seed = seed * 6364136223846793005u + 1442695040888963407u;
      text += pieces[(seed >> 33) % pieces.size()];
    }
    out.push_back(std::move(text));
  }
  return out;
}

// How a remembering pattern is run.
struct Run {
  bool readsGroups = true;
  bool jit = true;
  Deadline* deadline = nullptr;
};

// Matches the pattern, rewritten, at every position of each text, forwards
// and backwards, by one matcher that keeps what it learns of the text, as a
// lexer's does; reports the first few differences from the original (the
// whole match where the caller reads no group: the look-ahead's groups may
// differ there) and gives their number.
int differences(const std::string& pattern, const std::vector<std::u32string>& all, const Run& run) {
  const ParsedPattern rewritten = Rewritten(pattern, EngineProbe());
  auto p = Pattern::CompileAnchored(rewritten, run.jit, run.readsGroups);
  EXPECT_TRUE(p) << pattern << ": " << (p ? "" : p.error());
  if (!p) return 1;
  const auto original = AsWritten(pattern);
  int differ = 0;
  for (const std::u32string& text : all) {
    for (const bool backwards : {false, true}) {
      Matcher m((*p)->CaptureCount());
      for (std::size_t k = 0; k <= text.size(); ++k) {
        const std::size_t pos = backwards ? text.size() - k : k;
        std::string want = MatchAt(*original, text, pos);
        const bool matched = m.Match(**p, text, pos, run.deadline);
        const std::string got = Spans(m, matched, run.readsGroups ? (*p)->CaptureCount() : 0);
        if (matched && !run.readsGroups) want = want.substr(0, want.find(' ', 1));
        if (got != want && ++differ <= 3) {
          std::string utf8;
          utf8::AppendUTF8(utf8, text);
          ADD_FAILURE() << pattern << (run.readsGroups ? "" : " (holding)")
                        << (backwards ? " backwards" : "") << " at " << pos << " of \"" << utf8
                        << "\": " << got << ", not " << want;
        }
      }
    }
  }
  return differ;
}

// Where a look-ahead's search may remember its states: only where what it
// does from one depends on nothing but the text from there on. Where it
// does not, remembering would change matches: each pattern is also matched
// as a lexer matches it.
TEST(MemoTest, LookAheadsRememberOnlyWhereTheirSearchDependsOnWhereItStands) {
  const std::string bracket = R"(--\[(=*)\[[\s\S]*?\](\1)\])";
  const std::string repeat = "(?:" + bracket + R"(|\s+)*)";
  struct Case {
    std::string pattern;
    std::size_t loops;
    bool mayStopAtHold = true;
    std::size_t lines = 0;  // beside the loops
  } cases[] = {
      {R"(\w+(?=(?:)" + bracket + R"(|--.*$|\s+)*[.:]))", 1, true, 1},
      // A reference after the look-ahead reads what its groups took.
      {R"(\w+(?=(?:)" + bracket + R"(|\s)*[.:])\1)", 1, false},
      {"x(?=y(?:" + bracket + R"(|\s)*\.))", 1},
      // Not in a look-ahead: its states lead on to the rest of the pattern.
      {"(?:" + bracket + R"(|\s)*\.)", 0},
      // A negative one, one within an atomic or possessive group, \G, a
      // reference from outside the bracket, and a repetition that may take
      // nothing.
      {"x(?!(?:" + bracket + R"(|\s)*\.))", 0},
      {"x(?=(?>(?:" + bracket + R"(|\s)*)\.))", 0},
      {"x(?=(?:" + repeat + ")*+\\.)", 0},
      {"x(?=(?:" + bracket + R"(|\s)*(?:\G|\.)))", 0},
      {R"((a)x(?=(?:)" + bracket.substr(0, 9) + R"(\2)" + bracket.substr(11) + R"(|\s|\1)*\.))", 0},
      {"x(?=(?:" + bracket + R"(|\s|y?)*\.))", 0},
      // Counted: the way on from a place depends on how many repetitions
      // came before it.
      {"(?=(?:" + bracket + R"(|\s+){2,}\.))", 0},
      {"(?=(?:" + repeat + "){2}\\.)", 0},
      {"(?=(?:" + repeat + "){1,2}\\.)", 0},
      {"(?=(?:" + bracket + R"(|\s+){3}\.))", 0},
      // At least one, or within a group taken at most once or without
      // bound: every count reaches a place alike.
      {"(?=(?:" + bracket + R"(|\s+)+\.))", 1},
      {"(?=(?:" + repeat + ")?\\.)", 1},
      {"(?=(?:f" + repeat + ")*\\.)", 1},
  };
  std::vector<std::u32string> all = texts(300, 28);
  all.push_back(U" --[[a]b]].");
  all.push_back(U"f --[[a]]  --[[b]]f --[[c]].");
  for (const Case& c : cases) {
    const ParsedPattern p = Rewritten(c.pattern, EngineProbe());
    EXPECT_EQ(p.Memo().loops.size(), c.loops) << c.pattern << " -> " << p.Text();
    EXPECT_EQ(p.Memo().lines.size(), c.lines) << c.pattern;
    if (c.loops) {
      EXPECT_EQ(p.Memo().mayStopAtHold, c.mayStopAtHold) << c.pattern;
    }
    for (const bool readsGroups : {true, false})
      EXPECT_EQ(differences(c.pattern, all, {.readsGroups = readsGroups}), 0) << c.pattern;
  }
}

// A matcher that keeps what the look-aheads learnt while it matches at every
// position of a text, as a lexer does, gives the original's matches: every
// group where the caller reads them, the match where it does not (there a
// search stops where it is known to hold). So it does where a try is run
// again: past a small first step limit, on its own code and the form that
// looks at the deadline, or in the interpreter.
TEST(MemoTest, RememberingLookAheadsMatchAsTheOriginalsDoAtEveryPosition) {
  const std::string patterns[] = {
      R"((?m)(?:[^\W\d]\w*)(?=(?:(?:--\[(=*)\[[\w\W]*?\](\1)\])|(?:--.*$)|(?:\s+))*[.:]))",
      R"((\w)(?=(?:--\[(=*)\[[^x]*?\](\2)\]|\s)*\.)\1?)",
      // "$" only at the end, or before a line end there.
      R"((?:[^\W\d]\w*)(?=(?:(?:--\[(=*)\[[\w\W]*?\](\1)\])|(?:--.*$)|(?:\s+))*[.:]))",
      // Blanks of two kinds after a closer, and blanks that what follows the
      // repeat may begin with too.
      R"((\w)(?=(?:--\[(=*)\[[\s\S]*?\](\2)\]|\s|;)*\.))",
      R"((\w)(?=(?:--\[(=*)\[[\s\S]*?\](\2)\]|\s)*\t?[.:]))",
  };
  const std::vector<std::u32string> all = texts(1500, 28), longer = texts(200, 5, 400);
  Never small(1);
  for (const std::string& pattern : patterns) {
    ASSERT_FALSE(Rewritten(pattern, EngineProbe()).Memo().empty()) << pattern;
    for (const bool readsGroups : {true, false}) {
      EXPECT_EQ(differences(pattern, all, {.readsGroups = readsGroups}), 0);
      EXPECT_EQ(differences(pattern, all, {.readsGroups = readsGroups, .deadline = &small}), 0);
      EXPECT_EQ(differences(pattern, longer, {.readsGroups = readsGroups, .deadline = &small}), 0);
      EXPECT_EQ(differences(pattern, all, {.readsGroups = readsGroups, .jit = false}), 0);
    }
  }
}

// What a look-ahead learns of a text is charged to the lease handed in, which
// may refuse it, and is given back when the matcher forgets the text.
TEST(MemoTest, RememberingLookAheadsChargeTheLeaseAndGiveItBack) {
  const std::string pattern =
      R"((?m)(?:[^\W\d]\w*)(?=(?:(?:--\[(=*)\[[\w\W]*?\](\1)\])|(?:--.*$)|(?:\s+))*[.:]))";
  const auto original = AsWritten(pattern);
  auto p = Pattern::CompileAnchored(Rewritten(pattern, EngineProbe()), true, false);
  ASSERT_TRUE(original && p && (*p)->remembers());
  std::u32string names;
  for (int i = 0; i < 2000; ++i) names += U"function f --[[x]] () end\n";
  names += U"t --[[c]] .y = 1\n";
  // Closers that overlap: a run of n "]" holds n - 1.
  const std::u32string closers = U"function f --[[ x\n" + std::u32string(100'000, U']') + U"\n";
  constexpr std::size_t kStart = 1024;
  for (const std::u32string* text : {&std::as_const(names), &closers}) {
    // Room, and too little for most of it.
    for (const std::size_t total : {std::size_t{1} << 30, 4 * kStart}) {
      memory::Budget budget(total);
      std::optional<memory::Lease> lease = budget.Admit(kStart);
      ASSERT_TRUE(lease);
      Matcher m((*p)->CaptureCount());
      m.Remember(true, &*lease);
      std::size_t most = kStart;
      for (std::size_t pos = 0; pos < text->size(); ++pos) {
        const std::string want = MatchAt(*original, *text, pos);
        const std::string got = Spans(m, m.Match(**p, *text, pos), 0);
        ASSERT_EQ(got, want.substr(0, want.find(' ', 1))) << "at " << pos;
        most = std::max(most, lease->Bytes());
      }
      if (total > 4 * kStart) {
        EXPECT_GT(most, kStart);
      }
      // No closer of the run can end the comment where the look-ahead may
      // hold (a "]" or the text's end follows each): it keeps nothing per
      // closer.
      if (text == &closers) {
        EXPECT_LT(most, kStart + (std::size_t{64} << 10));
      }
      m.Remember(true);
      EXPECT_EQ(lease->Bytes(), kStart) << total;
      EXPECT_EQ(budget.Used(), kStart) << total;
    }
  }
}

}  // namespace
}  // namespace platform::regex
