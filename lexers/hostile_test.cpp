// Every registered lexer against text built to make backtracking patterns
// work hard: literals that never close, followed by thousands of escapes,
// carets or quote characters, and brackets nested thousands deep. Each text
// must finish (the engine's work bounds turn runaway matches into misses)
// and the tokens must still cover it exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "lexers/lexers.h"
#include "lexers/testing/lexertest.h"
#include "platform/cpus.h"

namespace tintel::lexers {
namespace {

// The processor time of the calling thread: a lexer that hangs spends it,
// while one that waits for a CPU beside other tests does not.
double cpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

constexpr std::size_t kRun = 3000;

// How literals open across the catalogue: strings of every quote kind,
// comments, regular expressions, here-documents and raw strings.
constexpr std::string_view kOpeners[] = {
    "\"",   "'",  "`",  "\"\"\"", "'''", "/*",  "(*",      "{-",  "<!--", "#|",
    "--[[", "[[", "/",  "s/",     "m{",  "%q(", "%r{",     "r\"", "r#\"", "@\"",
    "$\"",  "#",  "//", "--",     ";",   "%",   "<<EOF\n", "{",   "[=[",  "<",
};

// What follows the opener, each repeated kRun times.
constexpr std::string_view kFills[] = {"\\", "^", "\"", "'", "`", "\\\"", "\\\n", " \\"};

struct Input {
  std::string name;
  std::string text;
};

std::string repeat(std::string_view s, std::size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

std::vector<Input> hostileInputs() {
  std::vector<Input> in;
  for (std::string_view open : kOpeners) {
    for (std::string_view fill : kFills) {
      in.push_back({"open " + std::string(open) + " then " + std::string(fill),
                    std::string(open) + "x" + repeat(fill, kRun)});
    }
  }
  for (std::string_view nest : {"(", "[", "{", "<", "([{", "${", "#(", "\"("}) {
    in.push_back({"unclosed nesting " + std::string(nest), repeat(nest, kRun)});
  }
  for (auto [open, close] : {std::pair{"(", ")"},
                             {"[", "]"},
                             {"{", "}"},
                             {"<", ">"},
                             {"(*", "*)"},
                             {"/*", "*/"},
                             {"{-", "-}"}}) {
    in.push_back({"balanced nesting " + std::string(open),
                  repeat(open, kRun) + "x" + repeat(close, kRun) + "\n"});
  }
  // Whitespace and word runs make "\s*" and "\w+" alternatives backtrack.
  in.push_back({"spaces then quote", repeat(" ", kRun * 3) + "\"" + repeat(" \t", kRun)});
  in.push_back({"one long word", repeat("a", kRun * 5)});
  in.push_back({"many lines of backslashes", repeat("\\\\\\\n", kRun)});
  return in;
}

bool covers(const Lexer& l, const std::string& text, const std::string& got) {
  if (got == text) return true;
  // A lexer that ensures a final newline may add one.
  return l.Config().EnsureNL && text.back() != '\n' && got == text + "\n";
}

struct Outcome {
  std::string failure;  // empty when every input passed
  double seconds = 0;
  double worstSeconds = 0;
  std::string worstInput;
};

Outcome run(const Lexer& l, const std::vector<Input>& inputs) {
  Outcome o;
  const double start = cpuSeconds();
  for (const Input& in : inputs) {
    const double t0 = cpuSeconds();
    std::string got;
    try {
      auto tokens = Tokenise(l, nullptr, in.text);
      if (!tokens) {
        o.failure += in.name + ": error " + tokens.error().Message + "\n";
        continue;
      }
      for (const Token& t : *tokens) got += t.Value;
    } catch (const Fault& f) {
      o.failure += in.name + ": fault " + f.what() + "\n";
      continue;
    }
    const double s = cpuSeconds() - t0;
    if (s > o.worstSeconds) {
      o.worstSeconds = s;
      o.worstInput = in.name;
    }
    if (!covers(l, in.text, got)) {
      o.failure += in.name + ": tokens cover " + std::to_string(got.size()) + " bytes of " +
                   std::to_string(in.text.size()) + "\n";
    }
  }
  o.seconds = cpuSeconds() - start;
  return o;
}

TEST(HostileTest, EveryLexerFinishesAndCoversItsInput) {
  const auto& lexers = Registry().Lexers();
  const std::vector<Input> inputs = hostileInputs();
  std::vector<Outcome> outcomes(lexers.size());

  // Lexers are independent and the registry is read-only: spread them over a
  // few threads so the whole catalogue stays quick.
  std::atomic<std::size_t> next{0};
  auto worker = [&] {
    for (std::size_t i; (i = next++) < lexers.size();) outcomes[i] = run(*lexers[i], inputs);
  };
  const unsigned n = std::min(platform::UsableCPUs(), 4u);
  std::vector<std::thread> threads;
  for (unsigned i = 0; i < n; ++i) threads.emplace_back(worker);
  for (auto& t : threads) t.join();

  // Generous: this catches a hang, not a slow lexer; and in processor
  // seconds, so that a machine busy with other work does not decide it.
  constexpr double kBoundSeconds = 60;
  std::vector<std::size_t> order(lexers.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](auto a, auto b) { return outcomes[a].seconds > outcomes[b].seconds; });
  std::printf("%zu lexers, %zu texts each\n", lexers.size(), inputs.size());
  for (std::size_t k = 0; k < std::min<std::size_t>(8, order.size()); ++k) {
    const Outcome& o = outcomes[order[k]];
    std::printf("slowest %-24s %7.2f s (worst input %.2f s: %s)\n",
                lexers[order[k]]->Config().Name.c_str(), o.seconds, o.worstSeconds,
                o.worstInput.c_str());
  }
  for (std::size_t i = 0; i < lexers.size(); ++i) {
    SCOPED_TRACE(lexers[i]->Config().Name);
    EXPECT_EQ(outcomes[i].failure, "");
    EXPECT_LT(outcomes[i].seconds, kBoundSeconds);
  }
}

}  // namespace
}  // namespace tintel::lexers
