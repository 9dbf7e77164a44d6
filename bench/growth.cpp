// Growth of lexing time with the text (not part of the tests; `make growth`):
// every registered lexer lexes generated texts of about n and 4n code points
// (runs of newlines, blanks, tabs, backslashes, letters and digits, each
// alone and after each opener the lexer knows), and a lexer whose time grows
// more than 8 times is reported with the text and, where the rules tell, the
// rule that re-reads the rest of the text at every position. Each text is
// lexed as given and, for a lexer that ends its text with a newline, also
// as a nested call does (without the newline), since some rules fail only
// where no newline follows.
//
//   growth [--size N] [--stop SECONDS] [--check] [LEXER...]
//     N is the smaller size (default 2000 code points); a call of more than
//     SECONDS (default 20) of processor time is stopped and shown as such.
//     --check times nothing: it compares each text's tokens with the
//     engine's shortcuts and without them, and reports any difference.
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "lexers/lexers.h"
#include "platform/quote.h"
#include "platform/regex.h"
#include "platform/utf8.h"
#include "tintel/tintel.h"

namespace {

using namespace tintel;

std::size_t kSize = 2000;                 // n, in code points
constexpr double kRatio = 8;              // reported above this growth from n to 4n
constexpr double kFloorMs = 3;            // times of 4n below this are noise
constexpr int kRepeats = 3;               // a suspect's times are minima of this many runs
constexpr std::size_t kMaxOpeners = 40;   // per lexer, besides the common ones
std::chrono::milliseconds kStop{20'000};  // a call this long is stopped

// Filled after the opener (and alone).
constexpr std::string_view kFills[] = {"\n", " ", "\t", "\\", "a", "0"};
// Openers every lexer is tried with, besides those its rules start with.
constexpr std::string_view kCommonOpeners[] = {"#", "/*", "<", "\"", "'", "{", "[", "(", "0", "a"};

double cpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

struct Text {
  std::string opener;
  std::string fill;
  bool nested = false;  // lexed without the final newline a lexer may add

  std::string make(std::size_t codePoints) const {
    std::string s = opener;
    while (s.size() < opener.size() + codePoints * fill.size() / utf8Length(fill)) s += fill;
    return s;
  }
  std::string label() const {
    const std::string run = platform::Quote(fill) + " x n" + (nested ? " (nested)" : "");
    return opener.empty() ? run : platform::Quote(opener) + " + " + run;
  }
  static std::size_t utf8Length(std::string_view s) {
    std::u32string cp;
    platform::utf8::AppendCodePoints(cp, s);
    return std::max<std::size_t>(cp.size(), 1);
  }
};

// Lexing time in ms of processor time; infinity when the call was stopped.
double timeLexing(const Lexer& l, const std::string& text, bool nested = false) {
  TokeniseOptions options;
  options.Nested = nested;
  const double start = cpuMs();
  try {
    auto tokens = Tokenise(l, &options, text);
    if (!tokens) return std::numeric_limits<double>::infinity();
  } catch (const Fault&) {
    return std::numeric_limits<double>::infinity();
  }
  return cpuMs() - start;
}

// The literal text a pattern must start with (up to four characters), or
// the punctuation of a leading character class, one character each.
void openersOf(std::string_view p, std::vector<std::string>& out) {
  std::size_t i = 0;
  // Inline flags and anchors say nothing of the first character.
  if (p.starts_with("(?") && p.find(')') != std::string_view::npos &&
      std::all_of(p.begin() + 2, p.begin() + p.find(')'), [](char c) { return std::isalpha(c); }))
    i = p.find(')') + 1;
  while (i < p.size() && (p[i] == '^' || p.substr(i, 2) == "\\A" || p.substr(i, 2) == "\\b"))
    i += p[i] == '^' ? 1 : 2;
  if (i < p.size() && p[i] == '[' && i + 1 < p.size() && p[i + 1] != '^') {
    for (std::size_t k = i + 1; k < p.size() && p[k] != ']'; ++k) {
      char c = p[k];
      if (c == '\\' && k + 1 < p.size()) {
        c = p[++k];
        if (std::isalnum(static_cast<unsigned char>(c))) continue;  // \s, \w, \d, ...
      }
      if (std::ispunct(static_cast<unsigned char>(c)) && c != '-') out.emplace_back(1, c);
    }
    return;
  }
  std::string lit;
  while (i < p.size() && lit.size() < 4) {
    char c = p[i];
    if (c == '\\') {
      if (i + 1 >= p.size() || !std::ispunct(static_cast<unsigned char>(p[i + 1]))) break;
      c = p[i + 1];
      i += 2;
    } else if (std::string_view(".^$|()[]{}*+?").find(c) != std::string_view::npos) {
      break;
    } else {
      ++i;
    }
    if (i < p.size() && (p[i] == '*' || p[i] == '?' || p[i] == '{')) break;  // optional
    lit += c;
    if (i < p.size() && p[i] == '+') break;
  }
  if (std::any_of(lit.begin(), lit.end(),
                  [](char c) { return std::ispunct(static_cast<unsigned char>(c)); }))
    out.push_back(lit);
}

std::vector<Text> textsFor(const Lexer& l) {
  std::vector<std::string> openers(std::begin(kCommonOpeners), std::end(kCommonOpeners));
  if (const auto* rl = dynamic_cast<const RegexLexer*>(&l)) {
    std::vector<std::string> own;
    for (const auto& [state, rules] : rl->compiledRules())
      for (const auto& rule : rules) openersOf(rule->Pattern, own);
    std::set<std::string> seen(openers.begin(), openers.end());
    std::size_t added = 0;
    for (const std::string& o : own)
      if (added < kMaxOpeners && seen.insert(o).second) openers.push_back(o), ++added;
  }
  std::vector<Text> texts;
  for (std::string_view fill : kFills) texts.push_back({"", std::string(fill)});
  for (const std::string& o : openers)
    for (std::string_view fill : {"\n", " ", "\\", "a"}) texts.push_back({o, std::string(fill)});
  for (const std::string& o : openers)  // the opener repeated
    if (std::find(std::begin(kFills), std::end(kFills), o) == std::end(kFills))
      texts.push_back({"", o});
  if (l.Config().EnsureNL) {
    const std::size_t plain = texts.size();
    for (std::size_t i = 0; i < plain; ++i)
      if (texts[i].fill != "\n") texts.push_back({texts[i].opener, texts[i].fill, true});
  }
  return texts;
}

// The rule whose failing attempts cost more the longer the text after them.
// The lexer runs over the small text to learn its state at positions spread
// over it; each rule of that state is tried there and at the same place of
// the large text, where four times as much text follows.
std::string culprit(const Lexer& l, const Text& text) {
  const auto* rl = dynamic_cast<const RegexLexer*>(&l);
  if (!rl) return "(a wrapping lexer)";
  constexpr std::size_t kPositions = 48;
  TokeniseOptions options;
  options.Nested = text.nested;
  const std::string small = text.make(kSize);
  const bool newline = rl->Config().EnsureNL && !text.nested && !small.ends_with('\n');
  LexerState state(*rl, small, newline, options);
  std::vector<std::pair<std::string, std::size_t>> samples;  // state, position
  try {
    const std::size_t end = state.Text.size();
    // From the start: a rule may fail slowly there only (the opener).
    for (std::size_t k = 0; k <= kPositions && !state.Stack.empty() && state.Pos < end;) {
      for (; k <= kPositions && state.Pos >= end * k / (kPositions + 1); ++k)
        samples.emplace_back(state.Stack.back(), state.Pos);
      if (state.Next().IsEOF()) break;
    }
  } catch (const Fault&) {
  }
  std::u32string large;
  platform::utf8::AppendCodePoints(large, text.make(4 * kSize));
  if (newline) large.push_back(U'\n');
  const std::size_t opener = Text::utf8Length(text.opener) * !text.opener.empty();
  // Processor time of the attempts that fail or take little: a match that
  // takes the rest of the run is read once, not at every position.
  const auto cost = [](const platform::regex::Pattern& re, const std::u32string& subject,
                       std::size_t pos) {
    platform::regex::Matcher m(re.CaptureCount());
    if (m.Match(re, subject, pos) && m.End(0) - pos >= 16) return 0.0;
    // Several attempts per reading of the clock, which costs about as much
    // as a short attempt.
    constexpr int kAttempts = 8;
    double best = std::numeric_limits<double>::infinity();
    for (int rep = 0; rep < kRepeats; ++rep) {
      const double start = cpuMs();
      for (int k = 0; k < kAttempts; ++k) m.Match(re, subject, pos);
      best = std::min(best, (cpuMs() - start) / kAttempts);
    }
    return best;
  };
  std::map<const CompiledRule*, std::pair<double, double>> costs;  // small, large
  for (const auto& [name, pos] : samples) {
    const std::size_t largePos = pos < opener ? pos : opener + (pos - opener) * 4;
    if (largePos >= large.size()) continue;
    for (const auto& rule : rl->compiledRules().at(name)) {
      auto& [small, big] = costs[rule.get()];
      small += cost(*rule->Regexp, state.Text, pos);
      big += cost(*rule->Regexp, large, largePos);
    }
  }
  const CompiledRule* worst = nullptr;
  double worstCost = 0.05;  // ms; below it nothing stands out
  std::string where;
  for (const auto& [name, pos] : samples) {
    for (const auto& rule : rl->compiledRules().at(name)) {
      const auto [small, big] = costs[rule.get()];
      if (big > worstCost && big > 2.5 * small) {
        worst = rule.get();
        worstCost = big;
        where = name + ": " + rule->Pattern;
      }
    }
  }
  if (!worst) return "?";
  // One line: verbose patterns hold line breaks.
  std::string line;
  for (char c : where)
    if (!std::isspace(static_cast<unsigned char>(c)) || (!line.empty() && line.back() != ' '))
      line += std::isspace(static_cast<unsigned char>(c)) ? ' ' : c;
  if (line.size() > 70) line = line.substr(0, 67) + "...";
  return line;
}

struct Finding {
  std::string lexer;
  Text text;
  double tn = 0, t4n = 0;
  std::string rule;
  std::vector<std::string> others;  // further texts of this lexer that grow as much
};

// The lexer's slowest text of 4n code points, grown or not.
struct Slowest {
  double ms = 0;
  std::string text;
};

double ratioOf(const Finding& f) { return f.t4n / f.tn; }

// The text of the lexer that grows most, if any grows more than kRatio.
Finding measure(const Lexer& l, Slowest& slowest) {
  timeLexing(l, "x\n");  // builds the rules
  std::vector<Finding> grown;
  std::set<std::string> grownFills;
  for (const Text& t : textsFor(l)) {
    const std::string shape = t.fill + (t.nested ? "\n" : "");
    if (!t.opener.empty() && grownFills.contains(shape)) continue;  // known to grow already
    const std::string small = t.make(kSize), large = t.make(4 * kSize);
    double tn = timeLexing(l, small, t.nested), t4n = timeLexing(l, large, t.nested);
    if (!(t4n <= slowest.ms)) slowest = {t4n, t.label()};
    if (std::isfinite(tn) && (t4n < kFloorMs || t4n < 6 * tn)) continue;
    for (int r = 1; r < kRepeats && std::isfinite(t4n) && std::isfinite(tn); ++r) {
      tn = std::min(tn, timeLexing(l, small, t.nested));
      t4n = std::min(t4n, timeLexing(l, large, t.nested));
    }
    if (std::isfinite(tn) && (t4n < kFloorMs || t4n <= kRatio * tn)) continue;
    grownFills.insert(shape);
    grown.push_back({l.Config().Name, t, tn, t4n});
  }
  if (grown.empty()) return {};
  Finding worst =
      *std::max_element(grown.begin(), grown.end(),
                        [](const Finding& a, const Finding& b) { return ratioOf(a) < ratioOf(b); });
  for (const Finding& f : grown)
    if (f.text.label() != worst.text.label()) worst.others.push_back(f.text.label());
  worst.rule = culprit(l, worst.text);
  return worst;
}

// The texts whose tokens differ with the engine's shortcuts and without.
std::vector<std::string> differences(const Lexer& l) {
  std::vector<std::string> out;
  for (const Text& t : textsFor(l)) {
    for (std::size_t size : {kSize, 4 * kSize}) {
      TokeniseOptions options;
      options.Nested = t.nested;
      const std::string text = t.make(size);
      std::string seen[2];
      for (bool shortcuts : {false, true}) {
        SetFirstCharFilter(shortcuts);
        try {
          auto tokens = Tokenise(l, &options, text);
          if (!tokens) {
            seen[shortcuts] = "error";
            continue;
          }
          for (const Token& token : *tokens) seen[shortcuts] += token.GoString() + "\n";
        } catch (const Fault& f) {
          seen[shortcuts] = f.what();
        }
      }
      if (seen[0] != seen[1]) out.push_back(t.label() + " at " + std::to_string(size));
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
  std::vector<const Lexer*> lexers;
  bool check = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--check") {
      check = true;
      continue;
    }
    if ((arg == "--size" || arg == "--stop") && i + 1 < argc) {
      const double value = std::atof(argv[++i]);
      if (value <= 0) {
        std::fprintf(stderr, "growth: %s needs a positive number\n", argv[i - 1]);
        return 2;
      }
      if (arg == "--size") kSize = static_cast<std::size_t>(value);
      if (arg == "--stop") kStop = std::chrono::milliseconds(static_cast<int64_t>(value * 1000));
      continue;
    }
    const Lexer* l = lexers::Get(argv[i]);
    if (!l) {
      std::fprintf(stderr, "no lexer %s\n", argv[i]);
      return 2;
    }
    lexers.push_back(l);
  }
  if (lexers.empty()) lexers = lexers::Registry().Lexers();
  SetWorkBudget({kStop, std::chrono::nanoseconds(0)});
  if (check) {
    // The switch is process-wide: one lexer at a time.
    std::size_t texts = 0, differ = 0;
    for (const Lexer* l : lexers) {
      for (const std::string& d : differences(*l))
        std::printf("DIFFER %s: %s\n", l->Config().Name.c_str(), d.c_str()), ++differ;
      texts += 2 * textsFor(*l).size();
    }
    SetFirstCharFilter(true);
    std::printf("%zu texts of %zu lexers compared, %zu differ\n", texts, lexers.size(), differ);
    return differ ? 1 : 0;
  }

  std::vector<Finding> worst(lexers.size());
  std::vector<Slowest> slowest(lexers.size());
  std::atomic<std::size_t> next{0};
  auto worker = [&] {
    for (std::size_t i; (i = next++) < lexers.size();) worst[i] = measure(*lexers[i], slowest[i]);
  };
  // Processor time per thread, so a few threads share the work without
  // disturbing the figures much.
  std::vector<std::thread> threads;
  for (unsigned i = 0; i < std::clamp(std::thread::hardware_concurrency(), 1u, 4u); ++i)
    threads.emplace_back(worker);
  for (auto& t : threads) t.join();

  std::vector<Finding> rows;
  for (const Finding& f : worst)
    if (!f.lexer.empty()) rows.push_back(f);
  std::sort(rows.begin(), rows.end(),
            [](const Finding& a, const Finding& b) { return ratioOf(a) > ratioOf(b); });
  std::printf("%-24s %-22s %6s %10s %10s %7s  %s\n", "lexer", "text", "n", "t(n) ms", "t(4n) ms",
              "ratio", "rule");
  for (const Finding& f : rows) {
    const bool stopped = !std::isfinite(f.t4n);
    char t4n[32], ratio[32];
    std::snprintf(t4n, sizeof t4n, stopped ? ">%.0f" : "%.1f",
                  stopped ? std::chrono::duration<double, std::milli>(kStop).count() : f.t4n);
    std::snprintf(ratio, sizeof ratio, stopped ? "-" : "%.1f", ratioOf(f));
    std::printf("%-24s %-22s %6zu %10.1f %10s %7s  %s", f.lexer.c_str(), f.text.label().c_str(),
                kSize, f.tn, t4n, ratio, f.rule.c_str());
    for (std::size_t k = 0; k < f.others.size() && k < 3; ++k)
      std::printf("%s%s", k ? ", " : "  (also ", f.others[k].c_str());
    if (f.others.size() > 3) std::printf(" and %zu more", f.others.size() - 3);
    if (!f.others.empty()) std::printf(")");
    std::printf("\n");
  }
  const double secs =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("%zu of %zu lexers grow more than %.0fx from n to 4n; %.0f s\n", rows.size(),
              lexers.size(), kRatio, secs);
  // Among the lexers that do not grow: what the longest texts cost at most.
  std::vector<std::size_t> others;
  for (std::size_t i = 0; i < lexers.size(); ++i)
    if (worst[i].lexer.empty()) others.push_back(i);
  std::sort(others.begin(), others.end(),
            [&](std::size_t a, std::size_t b) { return slowest[a].ms > slowest[b].ms; });
  std::printf("slowest texts of %zu code points among the others:", 4 * kSize);
  for (std::size_t k = 0; k < others.size() && k < 5; ++k)
    std::printf("%s %.1f ms (%s, %s)", k ? "," : "", slowest[others[k]].ms,
                lexers[others[k]]->Config().Name.c_str(), slowest[others[k]].text.c_str());
  std::printf("\n");
  return 0;
}
