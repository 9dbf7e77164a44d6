// Texts made from a lexer's own rules (lexers/testing/ruletexts.h), lexed
// with the engine's shortcuts on and off: the first two bytes pick the
// lexer, the rest is the seed of its texts. The tokens must be the same;
// a difference is printed, shrunk, and stops the run.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "lexers/lexers.h"
#include "lexers/testing/ruletexts.h"
#include "tintel/tintel.h"

namespace {

// Texts per input: enough that the lexer's compiled state is reused.
constexpr std::size_t kTexts = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // A text whose run with every rule tried takes this long is passed over.
  static const bool budget = [] {
    tintel::SetWorkBudget({std::chrono::milliseconds(500), std::chrono::nanoseconds(0)});
    return true;
  }();
  (void)budget;
  const auto& lexers = tintel::lexers::Registry().Lexers();
  const tintel::Lexer& lexer = *lexers[(std::size_t{data[0]} << 8 | data[1]) % lexers.size()];
  // FNV-1a of the rest: any byte changes every text.
  uint64_t seed = 14695981039346656037ull;
  for (std::size_t i = 2; i < size; ++i) seed = (seed ^ data[i]) * 1099511628211ull;
  tintel::lexers::testing::ShortcutCheck check;
  try {
    tintel::lexers::testing::CheckShortcuts(lexer, seed, kTexts, check);
  } catch (const tintel::Fault& f) {
    std::fprintf(stderr, "%s: %s\n", lexer.Config().Name.c_str(), f.what());
    std::abort();
  }
  if (!check.differences.empty()) {
    std::fprintf(stderr, "the shortcuts change the tokens: %s\n",
                 check.differences.front().Describe().c_str());
    std::abort();
  }
  return 0;
}
