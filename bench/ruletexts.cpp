// Texts made from each lexer's own rules, lexed with the engine's shortcuts
// on and off (lexers/testing/ruletexts.h): prints each difference found,
// shrunk, and how many texts it makes per second, and how many it makes
// and compares.
//
//   ruletexts [--texts N] [--seed S] [--seeds K] [--lexer NAME]...
// N texts per lexer and seed (default 40) for K seeds from S on (default 1
// seed, S = 1), over every registered lexer or those named. Exits 1 when a
// difference was found.
#include "lexers/testing/ruletexts.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "lexers/lexers.h"
#include "tintel/tintel.h"

int main(int argc, char** argv) {
  using namespace tintel;
  std::size_t count = 40, seeds = 1;
  uint64_t seed = 1;
  std::vector<const Lexer*> chosen;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) {
      std::fprintf(stderr, "ruletexts: %s wants a value\n", arg.c_str());
      return 2;
    }
    const char* value = argv[++i];
    if (arg == "--texts") {
      count = std::strtoull(value, nullptr, 10);
    } else if (arg == "--seed") {
      seed = std::strtoull(value, nullptr, 10);
    } else if (arg == "--seeds") {
      seeds = std::strtoull(value, nullptr, 10);
    } else if (arg == "--lexer") {
      const Lexer* l = lexers::Get(value);
      if (!l) {
        std::fprintf(stderr, "ruletexts: no lexer %s\n", value);
        return 2;
      }
      chosen.push_back(l);
    } else {
      std::fprintf(stderr, "ruletexts: unknown option %s\n", arg.c_str());
      return 2;
    }
  }
  if (chosen.empty()) chosen = lexers::Registry().Lexers();
  // A text that costs this much with every rule tried is skipped; ordinary
  // ones take well under a millisecond.
  SetWorkBudget({std::chrono::milliseconds(500), std::chrono::nanoseconds(0)});
  using Clock = std::chrono::steady_clock;
  const auto since = [](Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
  };

  // Compiling the lexers is not the oracle's work; reading their patterns is.
  std::size_t patterns = 0, unread = 0;
  for (const Lexer* l : chosen)
    for (const RegexLexer* r : lexers::testing::RegexLexersOf(*l)) (void)r->Tokenise(nullptr, "");
  auto start = Clock::now();
  std::size_t made = 0, madeBytes = 0;
  for (uint64_t s = seed; s < seed + seeds; ++s) {
    for (const Lexer* l : chosen) {
      for (const RegexLexer* r : lexers::testing::RegexLexersOf(*l)) {
        lexers::testing::RuleTexts texts(*r, s);
        if (s == seed) patterns += texts.Patterns(), unread += texts.Unread();
        for (std::size_t i = 0; i < count; ++i, ++made) madeBytes += texts.Next().text.size();
      }
    }
  }
  const double making = since(start);

  lexers::testing::ShortcutCheck check;
  start = Clock::now();
  for (uint64_t s = seed; s < seed + seeds; ++s) {
    for (const Lexer* l : chosen) {
      const std::size_t before = check.differences.size();
      lexers::testing::CheckShortcuts(*l, s, count, check);
      for (std::size_t i = before; i < check.differences.size(); ++i)
        std::printf("DIFFER %s\n", check.differences[i].Describe().c_str());
    }
  }
  const double checking = since(start);
  std::printf("%zu lexers, %zu of %zu patterns not read\n", chosen.size(), unread, patterns);
  std::printf("made:     %zu texts of %.0f bytes on average in %.2f s: %.0f texts/s\n", made,
              static_cast<double>(madeBytes) / static_cast<double>(made), making,
              static_cast<double>(made) / making);
  std::printf(
      "compared: %zu texts of %.0f bytes on average in %.2f s: %.0f texts/s (%.1f MB/s); "
      "%zu over budget; %zu differences\n",
      check.texts, static_cast<double>(check.bytes) / static_cast<double>(check.texts), checking,
      static_cast<double>(check.texts) / checking,
      static_cast<double>(check.bytes) / checking / 1e6, check.overBudget,
      check.differences.size());
  return check.differences.empty() ? 0 : 1;
}
