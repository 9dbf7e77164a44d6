// The engine's work bounds against ordinary text: long literals keep their
// tokens, and real source files come nowhere near a bound or the budget.
#include <gtest/gtest.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "lexers/lexers.h"
#include "platform/budget.h"
#include "platform/regex/pattern.h"
#include "tintel/tintel.h"

namespace tintel::lexers {
namespace {

// A string literal is one token whatever its length; past some two million
// characters the first try of its rule runs out of its bounds.
TEST(BoundsTest, LongStringLiteralsAreOneToken) {
  const Lexer* bash = Get("bash");
  ASSERT_NE(bash, nullptr);
  for (char quote : {'"', '\''}) {
    const auto text = [quote](std::size_t n) {
      return "echo " + std::string(1, quote) + std::string(n, 'a') + quote + "\n";
    };
    auto short_ = Tokenise(*bash, nullptr, text(10));
    ASSERT_TRUE(short_);
    ASSERT_EQ(short_->size(), 4u);
    for (std::size_t n : {2'050'000, 2'100'000, 3'000'000}) {
      SCOPED_TRACE(std::string(1, quote) + " " + std::to_string(n));
      auto long_ = Tokenise(*bash, nullptr, text(n));
      ASSERT_TRUE(long_);
      ASSERT_EQ(long_->size(), short_->size());
      EXPECT_EQ((*long_)[2].Type, (*short_)[2].Type);
      EXPECT_EQ((*long_)[2].Value.size(), n + 2);
    }
  }
}

int64_t threadCPUNanos() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

// Texts on which one attempt of a rule reads the rest of the text at every
// step it takes (the three-quote string that Factor once had, after a run
// of blanks; the text before the next "%" line that Mako once had, over
// blank lines): the call ends with the budget error soon after its budget
// is used up, not when the attempt is over.
TEST(BoundsTest, ALongAttemptEndsNearTheBudget) {
  const auto threeQuotes = MustNewLexer(
      {.Name = "Three quotes"},
      Rules{{"root", {{R"("""\s+(?:.|\n)*?\s+""")", String}, {R"(\s+|.)", Text}}}});
  const auto blankLines = MustNewLexer(
      {.Name = "Blank lines"}, Rules{{"root", {{R"((?s)(.+?)(?:(?<=\n)(?=\s*%)|\Z))", Text}}}});
  // Repetitions of a group that are never gone back into, which the engine
  // reads without counting steps: each step of what comes before runs them
  // over the rest of the line again.
  const auto possessive =
      MustNewLexer({.Name = "Possessive"}, Rules{{"root", {{R"(\s*(?:\s|#)*+x)", Text}}}});
  const auto atomic =
      MustNewLexer({.Name = "Atomic"}, Rules{{"root", {{R"(\s*(?>(?:\s|#)*)x)", Text}}}});
  const auto quoted =
      MustNewLexer({.Name = "Quoted"}, Rules{{"root", {{R"re(.*?(?:\\.|[^"\\])*+")re", Text}}}});
  const auto oneClass =
      MustNewLexer({.Name = "One class"}, Rules{{"root", {{R"(\s*[\s#]*+x)", Text}}}});
  // What the rules require is there, so that they are tried.
  const std::string line = std::string(160'000, ' ') + "yx\n";
  struct Case {
    const Lexer* lexer;
    std::string text;
  } cases[] = {
      // The closing quote lets the string be tried; without one it is ruled
      // out before the attempt begins.
      {threeQuotes.get(), "\"\"\"" + std::string(1 << 20, ' ') + "\""},
      {blankLines.get(), std::string(262'144, '\n')},
      {possessive.get(), line},
      {atomic.get(), line},
      {quoted.get(), std::string(160'000, 'a') + "\\\"\n"},
      {oneClass.get(), line},
  };
  constexpr auto kBudget = std::chrono::milliseconds(1500);
  struct Small {
    WorkBudget before = SetWorkBudget({kBudget, std::chrono::nanoseconds(0)});
    ~Small() { SetWorkBudget(before); }
  } small;
  for (const Case& c : cases) {
    const Lexer* lexer = c.lexer;
    ASSERT_NE(lexer, nullptr);
    SCOPED_TRACE(lexer->Config().Name);
    ASSERT_TRUE(Tokenise(*lexer, nullptr, "x\n"));  // compiled outside the time taken
    const int64_t start = threadCPUNanos();
    try {
      (void)Tokenise(*lexer, nullptr, c.text);
      ADD_FAILURE() << "the call ended within its budget";
    } catch (const BudgetExceeded& e) {
      EXPECT_TRUE(std::string_view(e.what()).find("used up its budget of 1.5 s") !=
                  std::string_view::npos)
          << e.what();
    }
    // Processor time, as the budget counts it: a few per cent over at most.
    const auto spent = std::chrono::nanoseconds(threadCPUNanos() - start);
    EXPECT_LT(spent, kBudget * 105 / 100 + std::chrono::milliseconds(50));
    EXPECT_GE(spent, kBudget);
  }
}

// Calls that start while it lives have a tenth of the default budget.
struct TenthOfTheBudget {
  WorkBudget before =
      SetWorkBudget({kDefaultWorkBudget.Base / 10, kDefaultWorkBudget.PerCodePoint / 10});
  ~TenthOfTheBudget() { SetWorkBudget(before); }
};

std::string repeat(std::string_view unit, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += unit;
  return out;
}

// Texts on which a rule once took far more than its budget: Lua's look-ahead
// for a "." after a function's name, which cut a run of blanks into
// repetitions in every way (twice the time for each blank more) and split
// block comments after the name at every later closer in every way (the
// same for each comment more), and Genshi's script and style bodies, closed
// by what their opener took, which each opener without a closer read to the
// end of the text from every ">" after it. Lua's look-ahead also read every
// later closer of its comment's level after each name, so that a comment
// after every function's name cost the square of the text. Each now lexes
// within a tenth of its budget, and Lua's texts with no work bound hit,
// those of 256 KiB too (one comment per name, two, levels that differ,
// and names that the look-ahead finds a "." for only at the text's end,
// after every closer, or whose comments are never closed; and all of them
// on one line, which each name's try of a comment to the line's end read
// to that end). (A build that
// checks its invariants tries every rule at a call's first steps, Genshi's
// script rule too, which on these texts hits a bound once.)
TEST(BoundsTest, RulesThatBacktrackedWithoutEndStayWellWithinTheBudget) {
  const std::string markup = "<p class=\"note\">Some text here, and <b>more</b> text.</p>\n";
  struct Case {
    const char* lexer;
    std::string text;
    bool noBoundHit = false;
  } cases[] = {
      {"lua", repeat("local function f\n" + std::string(40, ' ') + "return 1 end\n", 50), true},
      {"lua", repeat("function f --[[x]] --[[y]] () end\n", 118), true},
      {"lua", repeat("local function f\n" + repeat(" --[[ ]] ", 5) + "return 1 end\n", 50), true},
      {"lua", repeat("local function f\n" + repeat("  --[[ ]]\n", 4) + "return 1 end\n", 50), true},
      {"lua", repeat("function f --[[x]] () end\n", 10082), true},
      {"lua", repeat("function f --[[x]] --[[y]] () end\n", 7710), true},
      {"lua",
       repeat("function f --[==[x]==] --[[y]] () end\n", 6898) +
           "function a --[==[ ]==] :b() end\n",
       true},
      {"lua", repeat("function f --[[x]] () end\n", 10082) + "t --[[c]] .y = 1\n", true},
      // All on one line, its ends lone CRs or none: every name's line
      // alternative read the rest of the line.
      {"lua", repeat("function f --[[x]] () end\r", 10082), true},
      {"lua", repeat("function f --[[x]] () end ", 10082) + "\n", true},
      // Comments never closed, or closed only at the end.
      {"lua", repeat("function f --[[ x\n", 14563), true},
      {"lua", repeat("function f --[[ x\n", 14563) + "]] .y\n", true},
      // Closers after a comment never closed that the look-ahead cannot go
      // on from: a run of them, and each followed by a blank and another. At
      // a megabyte, a repetition at each closer took the try past the
      // library's step limit.
      {"lua", "function f --[[ x\n" + std::string(1 << 20, ']') + "\n", true},
      {"lua", "function f --[[ x\n" + repeat("]] ", 349'525) + "\n", true},
      // A script opened every 20 lines, never closed.
      {"genshi", repeat("<script type=\"text/javascript\">\n" + repeat(markup, 19), 56)},
      // A hundred self-closed scripts in 256 KiB.
      {"genshi", repeat("<script src=\"/static/app.js\" />\n" + repeat(markup, 43), 100)},
  };
  for (const Case& c : cases) {
    const Lexer* lexer = Get(c.lexer);
    ASSERT_NE(lexer, nullptr);
    SCOPED_TRACE(std::string(c.lexer) + ", " + std::to_string(c.text.size()) + " bytes");
    ASSERT_TRUE(Tokenise(*lexer, nullptr, "x\n"));  // compiled outside the budget
    TenthOfTheBudget tenth;
    const uint64_t hits = platform::regex::BoundHits();
    try {
      auto tokens = Tokenise(*lexer, nullptr, c.text);
      ASSERT_TRUE(tokens);
      std::string covered;
      for (const Token& t : *tokens) covered += t.Value;
      EXPECT_EQ(covered, c.text);
    } catch (const BudgetExceeded& e) {
      ADD_FAILURE() << e.what();
    }
    if (c.noBoundHit) {
      EXPECT_EQ(platform::regex::BoundHits(), hits);
    }
  }
}

// Under the service's own budget a try of Lua's look-ahead for a "." that
// reads far runs first with a small step limit and, past it, again with
// larger ones. What the first run learnt must hold for the second: a state
// it left open is none that the second came through (`b`'s look-ahead came
// back to a state it had just failed from and held there).
TEST(BoundsTest, ALookAheadRunAgainPastItsFirstStepLimitKeepsItsTokens) {
  const Lexer* lua = Get("lua");
  ASSERT_NE(lua, nullptr);
  const std::string text = "function a --[=[x]=] j\n.m ]=] --[[p]] function b --[[q]] " +
                           repeat("--\n", 6000) + "z\n";
  auto tokens = Tokenise(*lua, nullptr, text);
  SetFirstCharFilter(false);  // every rule tried, and nothing remembered
  auto plain = Tokenise(*lua, nullptr, text);
  SetFirstCharFilter(true);
  ASSERT_TRUE(tokens && plain);
  std::vector<std::string> names, plainNames;
  for (const auto& [list, from] : {std::pair{&names, &*tokens}, std::pair{&plainNames, &*plain}})
    for (const Token& t : *from)
      if (t.Type == NameFunction || t.Type == NameClass) list->push_back(t.GoString());
  EXPECT_EQ(names, plainNames);
  EXPECT_EQ(names.back(), Token(NameFunction, "b").GoString());
}

// What the look-ahead's memo takes of the work's share goes back when the
// call ends, and no more: at most one closer begins at each character, and
// a run of n "]" holds n - 1 of them.
TEST(BoundsTest, ALookAheadsMemoGivesBackWhatItTookOfTheShare) {
  const Lexer* lua = Get("lua");
  ASSERT_NE(lua, nullptr);
  ASSERT_TRUE(Tokenise(*lua, nullptr, "x\n"));
  constexpr std::size_t kShare = 6'524'402;
  for (const char c : {']', 'x'}) {
    SCOPED_TRACE(std::string(1, c));
    const std::string text = "function f --[[ x\n" + std::string(1'000'000, c) + "\n";
    platform::memory::Budget budget(std::size_t{1} << 32);
    std::optional<platform::memory::Lease> lease = budget.Admit(kShare);
    ASSERT_TRUE(lease);
    {
      const platform::memory::LeaseScope scope(&*lease);
      auto tokens = Tokenise(*lua, nullptr, text);
      ASSERT_TRUE(tokens);
      EXPECT_EQ(lease->Bytes(), kShare);
    }
    EXPECT_EQ(budget.Used(), kShare);
  }
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The corpus that bench/corpus builds from the machine's source files. No
// match in it hits a work bound, so raising the bounds changes none of its
// tokens, and no file needs a tenth of its budget. Skipped where no corpus
// has been built.
TEST(BoundsTest, TheCorpusComesNearNoBound) {
  const char* env = std::getenv("TINTEL_CORPUS");
  const std::filesystem::path dir = env ? env : TINTEL_BINARY_DIR "/corpus";
  if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no corpus in " << dir;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  TenthOfTheBudget tenth;
  for (const auto& path : files) {
    const Lexer* lexer = Registry().Match(path.filename().string());
    if (!lexer) continue;
    SCOPED_TRACE(path.filename().string() + " with " + lexer->Config().Name);
    const std::string text = readFile(path);
    const uint64_t hits = platform::regex::BoundHits();
    try {
      auto tokens = Tokenise(*lexer, nullptr, text);
      ASSERT_TRUE(tokens);
      std::string covered;
      for (const Token& t : *tokens) covered += t.Value;
      EXPECT_TRUE(covered == text || covered == text + "\n");
    } catch (const BudgetExceeded& e) {
      ADD_FAILURE() << e.what();
    }
    EXPECT_EQ(platform::regex::BoundHits(), hits);
  }
}

}  // namespace
}  // namespace tintel::lexers
