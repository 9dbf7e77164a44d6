// Growth of lexing time with the text (not part of the tests; `make growth`):
// every registered lexer lexes generated texts of about n and 4n code points,
// and a lexer whose time grows more than 8 times is reported with the text
// and, where the rules tell, the rule that re-reads the rest of the text at
// every position. The lexers' slowest texts are then lexed once more at
// 1 MiB code points under the service's own budget, since a cost that is
// flat in n, or that the budget ends, never shows as growth.
//
// The texts are of these shapes, each made of one unit repeated:
//   run          a character alone, ASCII or not (a case-insensitive [a-z]
//                matches U+212A, and U+017F and U+0130 fold to ASCII too)
//   opener+run   an opener the lexer knows, then a run
//   repeated     an opener, or a word of the lexer's patterns, repeated
//   opener+char  an opener and one character after it, repeated: a
//                construct that never closes, begun again and again; the
//                characters are a few common ones, a backslash-newline, and
//                those the opener's own pattern may take next
//   opener+next  a rule's opener, a letter and the next literal text the rule
//                needs, repeated (not its last, so it never closes)
//   alternating  an unterminated opener, then other text, repeated
//   mix          all the lexer's openers and words one after another
// The openers are the common ones and the literal text the lexer's rules
// begin with, inside their leading groups; the words are the literal runs anywhere in its patterns
// (keywords, directives, closing texts). Each text is lexed as given; the
// runs, and the openers and words alone or before a run, are also lexed as
// a nested call does (without the newline a lexer may add), since some
// rules fail only where no newline follows.
//
//   growth [--size N] [--stop SECONDS] [--jobs J] [--check] [LEXER...]
//     N is the smaller size (default 2000 code points); a call of more than
//     SECONDS (default 20) of processor time is stopped and shown as such,
//     and so is the search for a culprit rule; J threads (default 4) share
//     the lexers. --check times nothing: it compares each text's tokens with
//     the engine's shortcuts and without them, and reports any difference.
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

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
#include <string_view>
#include <thread>
#include <vector>

#include "lexers/lexers.h"
#include "platform/quote.h"
#include "platform/regex/pattern.h"
#include "platform/utf8.h"
#include "tintel/tintel.h"

namespace {

using namespace tintel;

std::size_t kSize = 2000;                   // n, in code points
constexpr std::size_t kHuge = 1 << 20;      // the third size, in code points
constexpr double kRatio = 8;                // reported above this growth from n to 4n
constexpr double kFloorMsPerKcp = 3.0 / 8;  // times of 4n below this per 1000 code points are noise
constexpr int kRepeats = 3;                 // a suspect's times are minima of this many runs
constexpr std::size_t kMaxOpeners = 40;     // per lexer, besides the common ones
constexpr std::size_t kMaxWords = 24;       // per lexer
constexpr std::size_t kMaxFollowers = 3;    // punctuation tried after each opener, per lexer
constexpr std::size_t kHugeTexts = 2;       // per lexer, its slowest texts lexed at kHuge
std::chrono::milliseconds kStop{20'000};    // a call this long is stopped
unsigned kJobs = 4;

double floorMs() { return kFloorMsPerKcp * static_cast<double>(4 * kSize) / 1000; }

// Runs, alone and after the openers.
constexpr std::string_view kFills[] = {"\n",         " ",      "\t",     "\\",
                                       "a",          "0",      "\u00e9", "\u4e2d",
                                       "\U0001F600", "\u212a", "\u017f", "\u0130"};
constexpr std::string_view kOpenerFills[] = {"\n", " ", "\\", "a", "\u4e2d"};
// One character after a repeated opener, besides the lexer's own punctuation.
// A backslash before a newline continues a line in many languages.
constexpr std::string_view kFollowers[] = {"x", "\\", " ", "\n", "\\\n"};
// What an unterminated opener alternates with.
constexpr std::string_view kOtherText = "x a = 1\n";
// Openers every lexer is tried with, besides those its rules start with.
constexpr std::string_view kCommonOpeners[] = {"#", "/*", "<", "\"", "'", "{", "[", "(", "0", "a"};

double cpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

std::size_t codePoints(std::string_view s) {
  std::u32string cp;
  platform::utf8::AppendCodePoints(cp, s);
  return cp.size();
}

struct Text {
  std::string shape;    // one of the shapes above
  std::string opener;   // once, before the units
  std::string unit;     // repeated
  bool nested = false;  // lexed without the final newline a lexer may add
  std::string source;   // the opener or run it is made of

  std::string make(std::size_t size) const {
    std::string s = opener;
    const std::size_t per = std::max<std::size_t>(codePoints(unit), 1);
    s.reserve(opener.size() + (size / per + 1) * unit.size());
    for (std::size_t n = 0; n < size; n += per) s += unit;
    return s;
  }
  std::string label() const {
    std::string u = platform::Quote(unit);
    if (u.size() > 24) u = u.substr(0, 21) + "...";
    const std::string run = u + " x n" + (nested ? " (nested)" : "");
    return opener.empty() ? run : platform::Quote(opener) + " + " + run;
  }
};

// How one call went: its processor time, and whether the budget ended it
// (or another fault did).
struct Timing {
  double ms = 0;
  bool stopped = false;
};

Timing timeLexing(const Lexer& l, const std::string& text, bool nested = false) {
  TokeniseOptions options;
  options.Nested = nested;
  const double start = cpuMs();
  bool stopped = false;
  try {
    stopped = !Tokenise(l, &options, text).has_value();
  } catch (const Fault&) {
    stopped = true;
  }
  return {cpuMs() - start, stopped};
}

bool isPunct(char c) { return std::ispunct(static_cast<unsigned char>(c)) != 0; }

// Skips inline flags and anchors, which say nothing of the first character.
std::size_t afterAnchors(std::string_view p) {
  std::size_t i = 0;
  if (p.starts_with("(?") && p.find(')') != std::string_view::npos &&
      std::all_of(p.begin() + 2, p.begin() + p.find(')'), [](char c) { return std::isalpha(c); }))
    i = p.find(')') + 1;
  while (i < p.size() && (p[i] == '^' || p.substr(i, 2) == "\\A" || p.substr(i, 2) == "\\b"))
    i += p[i] == '^' ? 1 : 2;
  return i;
}

// The literal text read from p[i]: escaped punctuation taken as itself, up
// to a metacharacter, a class escape or a character a quantifier makes
// optional (a "+" ends it after the character it repeats).
std::string literalAt(std::string_view p, std::size_t& i, std::size_t most) {
  std::string lit;
  while (i < p.size() && lit.size() < most) {
    char c = p[i];
    std::size_t next = i + 1;
    if (c == '\\') {
      if (i + 1 >= p.size() || !isPunct(p[i + 1])) break;
      c = p[i + 1];
      next = i + 2;
    } else if (std::string_view(".^$|()[]{}*+?").find(c) != std::string_view::npos) {
      break;
    }
    if (next < p.size() && (p[next] == '*' || p[next] == '?' || p[next] == '{')) break;
    i = next;
    lit += c;
    if (i < p.size() && p[i] == '+') break;
  }
  return lit;
}

// The members of the class at p[i] that stand for themselves: escaped
// punctuation and plain characters, not class escapes nor range dashes.
std::vector<std::string> classMembers(std::string_view p, std::size_t i) {
  std::vector<std::string> out;
  for (std::size_t k = i + 1; k < p.size() && p[k] != ']'; ++k) {
    char c = p[k];
    if (c == '\\' && k + 1 < p.size()) {
      c = p[++k];
      if (std::isalnum(static_cast<unsigned char>(c))) continue;  // \s, \w, \d, ...
    }
    if (c != '-') out.emplace_back(1, c);
  }
  return out;
}

// The characters a pattern may take right after its opener ends at p[i]:
// a literal one, even one a quantifier makes optional (the "@" of
// "\((@?)"), or the members of a class ("[{(]" after "@"), looked for
// inside a group that opens there.
std::vector<std::string> nextCharsAt(std::string_view p, std::size_t i) {
  if (i < p.size() && p[i] == '+') ++i;  // the opener's last character, repeated
  while (i < p.size() && p[i] == '(') {  // into the group, past its header
    ++i;
    if (i < p.size() && p[i] == '?') {
      if (i + 1 < p.size() && (p[i + 1] == '=' || p[i + 1] == '!' || p[i + 1] == '<')) return {};
      while (i < p.size() && p[i] != ':' && p[i] != ')' && p[i] != '>') ++i;
      ++i;
    }
  }
  if (i >= p.size()) return {};
  if (p[i] == '[') {
    if (i + 1 < p.size() && p[i + 1] == '^') return {};
    std::vector<std::string> members = classMembers(p, i);
    if (members.size() > kMaxFollowers) members.resize(kMaxFollowers);
    return members;
  }
  std::size_t k = i;
  const std::string c = literalAt(p, k, 1);
  if (!c.empty()) return {c};
  // A character literalAt gave up on since a quantifier follows it.
  if (std::string_view(".^$|()[]{}*+?\\").find(p[i]) == std::string_view::npos) return {{p[i]}};
  if (p[i] == '\\' && i + 1 < p.size() && isPunct(p[i + 1])) return {{p[i + 1]}};
  return {};
}

// The literal text a pattern must start with (up to eight characters), with
// what may follow it, or the punctuation of a leading character class, one
// character each.
void openersOf(std::string_view p, std::vector<std::string>& out,
               std::map<std::string, std::vector<std::string>>& next) {
  std::size_t i = afterAnchors(p);
  // Into the groups the pattern opens with, past a look-behind before them:
  // "(?<!\$)(\$\{)" opens with "${", "(<\?python)" with "<?python".
  while (i < p.size()) {
    if (p.substr(i, 3) == "(?<" && i + 3 < p.size() && (p[i + 3] == '=' || p[i + 3] == '!')) {
      int depth = 0;
      std::size_t k = i;
      for (; k < p.size(); ++k) {
        if (p[k] == '\\') ++k;
        else if (p[k] == '(') ++depth;
        else if (p[k] == ')' && --depth == 0) break;
      }
      i = std::min(k + 1, p.size());
    } else if (p.substr(i, 3) == "(?:") {
      i += 3;
    } else if (i < p.size() && p[i] == '(' && p.substr(i, 2) != "(?") {
      ++i;
    } else {
      break;
    }
  }
  if (i < p.size() && p[i] == '[' && i + 1 < p.size() && p[i + 1] != '^') {
    for (const std::string& c : classMembers(p, i))
      if (isPunct(c[0])) out.push_back(c);
    return;
  }
  const std::string lit = literalAt(p, i, 8);
  if (!std::any_of(lit.begin(), lit.end(), isPunct)) return;
  out.push_back(lit);
  if (lit.size() < 8)
    for (std::string& c : nextCharsAt(p, i)) next[lit].push_back(std::move(c));
}

// The literal runs anywhere in a pattern outside its classes and group
// headers: keywords, directives, closing texts. Blanks of a verbose pattern
// are no text of it, so such patterns are passed over.
void wordsOf(std::string_view p, std::vector<std::string>& out) {
  if (p.find("(?x") != std::string_view::npos || p.find("(?sx") != std::string_view::npos ||
      p.find("(?ix") != std::string_view::npos)
    return;
  for (std::size_t i = 0; i < p.size();) {
    if (p[i] == '[') {  // a class: to its closing bracket
      std::size_t k = i + 1;
      if (k < p.size() && p[k] == '^') ++k;
      if (k < p.size() && p[k] == ']') ++k;
      for (; k < p.size() && p[k] != ']'; ++k)
        if (p[k] == '\\') ++k;
      i = k + 1;
      continue;
    }
    if (p.substr(i, 2) == "(?") {  // a group's header
      i += 2;
      while (i < p.size() &&
             std::string_view("=!<:>#PR'-imsxu").find(p[i]) != std::string_view::npos)
        ++i;
      continue;
    }
    if (p[i] == '{') {  // a counted repeat
      const std::size_t end = p.find('}', i);
      i = end == std::string_view::npos ? p.size() : end + 1;
      continue;
    }
    const std::size_t from = i;
    const std::string lit = literalAt(p, i, 12);
    if (lit.size() >= 2 || (lit.size() == 1 && isPunct(lit[0]))) out.push_back(lit);
    if (i == from) i += p[i] == '\\' && i + 1 < p.size() ? 2 : 1;
  }
}

// Keeps the first `most` distinct items of `from` that `seen` lacks.
void addNew(std::vector<std::string>& to, const std::vector<std::string>& from,
            std::set<std::string>& seen, std::size_t most) {
  std::size_t added = 0;
  for (const std::string& s : from)
    if (added < most && !s.empty() && seen.insert(s).second) to.push_back(s), ++added;
}

std::vector<Text> textsFor(const Lexer& l) {
  std::vector<std::string> openers(std::begin(kCommonOpeners), std::end(kCommonOpeners));
  std::vector<std::string> words;
  std::map<std::string, std::vector<std::string>> ownNext;  // an opener's own followers
  std::set<std::string> steps;  // a rule's opener and its next literal text
  std::set<std::string> seen(openers.begin(), openers.end());
  if (const auto* rl = dynamic_cast<const RegexLexer*>(&l)) {
    std::vector<std::string> own, ownWords;
    for (const auto& [state, rules] : rl->compiledRules())
      for (const auto& rule : rules) {
        const std::size_t opener = own.size(), first = ownWords.size();
        openersOf(rule->Pattern, own, ownNext);
        wordsOf(rule->Pattern, ownWords);
        // A rule's first two literal texts with a letter between: its opener
        // and what it must meet next, short of its closing text.
        if (own.size() == opener + 1 && ownWords.size() - first >= 3 &&
            own.back() == ownWords[first] && steps.size() < kMaxOpeners)
          steps.insert(ownWords[first] + "x" + ownWords[first + 1]);
      }
    addNew(openers, own, seen, kMaxOpeners);
    // Words with punctuation first: directives and delimiters more often
    // open something than keywords do.
    std::stable_partition(ownWords.begin(), ownWords.end(), [](const std::string& w) {
      return std::any_of(w.begin(), w.end(), isPunct);
    });
    addNew(words, ownWords, seen, kMaxWords);
  }
  std::vector<std::string> followers(std::begin(kFollowers), std::end(kFollowers));
  {
    std::set<std::string> have(followers.begin(), followers.end());
    std::vector<std::string> punct;
    for (std::size_t k = std::size(kCommonOpeners); k < openers.size(); ++k)
      if (isPunct(openers[k][0])) punct.emplace_back(1, openers[k][0]);
    addNew(followers, punct, have, kMaxFollowers);
  }

  std::vector<Text> texts;
  for (std::string_view fill : kFills)
    texts.push_back({"run", "", std::string(fill), false, std::string(fill)});
  for (const std::string& o : openers)
    for (std::string_view fill : kOpenerFills)
      texts.push_back({"opener+run", o, std::string(fill), false, o});
  for (const auto* list : {&openers, &words})
    for (const std::string& o : *list)
      if (std::find(std::begin(kFills), std::end(kFills), o) == std::end(kFills))
        texts.push_back({"repeated", "", o, false, o});
  for (const std::string& o : openers) {
    std::set<std::string> units;
    for (const std::string& c : followers) units.insert(o + c);
    for (const std::string& c : ownNext[o]) units.insert(o + c);
    for (const std::string& u : units) texts.push_back({"opener+char", "", u, false, o});
  }
  for (const std::string& u : steps) texts.push_back({"opener+next", "", u, false, u});
  for (const std::string& o : openers)
    texts.push_back({"alternating", "", o + std::string(kOtherText), false, o});
  std::string all;
  for (const auto* list : {&openers, &words})
    for (const std::string& o : *list) all += o;
  texts.push_back({"mix", "", all, false, "mix"});
  for (const char* gap : {" ", "\n"}) {
    std::string spaced;
    for (const auto* list : {&openers, &words})
      for (const std::string& o : *list) spaced += o + gap;
    texts.push_back({"mix", "", spaced, false, "mix"});
  }
  // Without the final newline: the runs, which a rule may read to the end.
  if (l.Config().EnsureNL) {
    const std::size_t plain = texts.size();
    for (std::size_t i = 0; i < plain; ++i)
      if (!texts[i].unit.ends_with('\n') &&
          (texts[i].shape == "run" || texts[i].shape == "opener+run" ||
           texts[i].shape == "repeated")) {
        Text t = texts[i];
        t.nested = true;
        texts.push_back(t);
      }
  }
  return texts;
}

// The rule whose failing attempts cost more the longer the text after them.
// The lexer runs over the small text to learn its state at positions spread
// over it; each rule of that state is tried there and at the same place of
// the large text, where four times as much text follows. The search ends
// after --stop of processor time with what it has found by then. `size` is
// the small text's, smaller than n where a text of n is itself stopped.
std::string culprit(const Lexer& l, const Text& text, std::size_t size) {
  const auto* rl = dynamic_cast<const RegexLexer*>(&l);
  if (!rl) return "(a wrapping lexer)";
  constexpr std::size_t kPositions = 48;
  const double deadline = cpuMs() + std::chrono::duration<double, std::milli>(kStop).count();
  TokeniseOptions options;
  options.Nested = text.nested;
  const std::string small = text.make(size);
  const bool newline = rl->Config().EnsureNL && !text.nested && !small.ends_with('\n');
  LexerState state(*rl, small, newline, options);
  std::vector<std::pair<std::string, std::size_t>> samples;  // state, position
  try {
    const std::size_t end = state.Text.size();
    // From the start: a rule may fail slowly there only (the opener).
    for (std::size_t k = 0; k <= kPositions && !state.Stack.empty() && state.Pos < end;) {
      for (; k <= kPositions && state.Pos >= end * k / (kPositions + 1); ++k)
        samples.emplace_back(state.Stack.back(), state.Pos);
      if (state.Next().IsEOF() || cpuMs() > deadline) break;
    }
  } catch (const Fault&) {
  }
  std::u32string large;
  platform::utf8::AppendCodePoints(large, text.make(4 * size));
  if (newline) large.push_back(U'\n');
  const std::size_t opener = codePoints(text.opener);
  // Processor time of the attempts that fail or take little: a match that
  // takes the rest of the run is read once, not at every position.
  const auto cost = [](const platform::regex::Pattern& re, std::u32string_view subject,
                       std::size_t pos) {
    platform::regex::Matcher m(re.CaptureCount(), subject.size());
    const double first = cpuMs();
    if (m.Match(re, subject, pos) && m.End(0) - pos >= 16) return 0.0;
    const double once = cpuMs() - first;
    if (once > 1) return once;  // slow enough to tell from one attempt
    // Several attempts per reading of the clock, which costs about as much
    // as a short attempt.
    constexpr int kAttempts = 8;
    double best = once;
    for (int rep = 0; rep < kRepeats; ++rep) {
      const double start = cpuMs();
      for (int k = 0; k < kAttempts; ++k) m.Match(re, subject, pos);
      best = std::min(best, (cpuMs() - start) / kAttempts);
    }
    return best;
  };
  std::map<const CompiledRule*, std::pair<double, double>> costs;  // small, large
  bool cut = false;
  for (const auto& [name, pos] : samples) {
    const std::size_t largePos = pos < opener ? pos : opener + (pos - opener) * 4;
    if (largePos >= large.size()) continue;
    for (const auto& rule : rl->compiledRules().at(name)) {
      if (cpuMs() > deadline) {
        cut = true;
        break;
      }
      auto& [small, big] = costs[rule.get()];
      small += cost(*rule->Regexp, state.Text, pos);
      big += cost(*rule->Regexp, large, largePos);
    }
    if (cut) break;
  }
  const CompiledRule* worst = nullptr;
  double worstCost = 0.05;  // ms; below it nothing stands out
  std::string where;
  for (const auto& [rule, c] : costs) {
    const auto [small, big] = c;
    if (big > worstCost && big > 2.5 * small) {
      worst = rule;
      worstCost = big;
      where.clear();
      for (const auto& [name, rules] : rl->compiledRules())
        for (std::size_t k = 0; k < rules.size() && where.empty(); ++k)
          if (rules[k].get() == rule) where = name + " " + std::to_string(k) + ": " + rule->Pattern;
    }
  }
  if (!worst) return cut ? "? (search stopped)" : "?";
  // One line: verbose patterns hold line breaks.
  std::string line;
  for (char c : where)
    if (!std::isspace(static_cast<unsigned char>(c)) || (!line.empty() && line.back() != ' '))
      line += std::isspace(static_cast<unsigned char>(c)) ? ' ' : c;
  if (line.size() > 70) line = line.substr(0, 67) + "...";
  return cut ? line + " (search stopped)" : line;
}

struct Finding {
  std::string lexer;
  Text text;
  Timing tn, t4n, huge;  // huge: at kHuge, when lexed
  std::string rule;
  std::vector<std::string> others;  // further texts of this lexer that grow as much
};

double ratioOf(const Finding& f) { return f.t4n.ms / f.tn.ms; }

// A call the budget ended, or that ran on well past it: the budget did not
// bound it.
bool escaped(const Timing& t, double budgetMs) { return t.ms > 1.05 * budgetMs; }

double stopMs() { return std::chrono::duration<double, std::milli>(kStop).count(); }

// What a lexer's texts did: the one that grows most (if any grows more than
// kRatio), with the others that grow, and its slowest texts of 4n.
struct Measured {
  Finding worst;
  std::vector<Finding> slowest;  // by time of 4n, slowest first, at most kHugeTexts
};

Measured measure(const Lexer& l) {
  timeLexing(l, "x\n");  // builds the rules
  std::vector<Finding> grown, all;
  // A text made of an opener or run already seen to grow is passed over:
  // it would mostly show the same rule again, at the cost of the stop.
  std::set<std::string> grownSources, grownRuns;
  for (const Text& t : textsFor(l)) {
    const std::string run = t.unit + (t.nested ? "\n" : "");
    if (grownSources.contains(t.source)) continue;
    if (t.shape == "opener+run" && grownRuns.contains(run)) continue;  // the run alone grows
    const std::string small = t.make(kSize);
    Timing tn = timeLexing(l, small, t.nested);
    // Past the stop at n, the larger text tells nothing more.
    Timing t4n = tn.stopped ? tn : timeLexing(l, t.make(4 * kSize), t.nested);
    all.push_back({l.Config().Name, t, tn, t4n});
    if (!tn.stopped && !t4n.stopped && (t4n.ms < floorMs() || t4n.ms < 6 * tn.ms)) continue;
    // Repeats steady the short times; a long one is what it is.
    for (int r = 1; r < kRepeats && !t4n.stopped && t4n.ms < 10 * floorMs(); ++r) {
      tn.ms = std::min(tn.ms, timeLexing(l, small, t.nested).ms);
      t4n.ms = std::min(t4n.ms, timeLexing(l, t.make(4 * kSize), t.nested).ms);
    }
    if (!tn.stopped && !t4n.stopped && (t4n.ms < floorMs() || t4n.ms <= kRatio * tn.ms)) continue;
    if (t.shape == "run") grownRuns.insert(run);
    grownSources.insert(t.source);
    grown.push_back({l.Config().Name, t, tn, t4n});
  }
  Measured m;
  std::stable_sort(all.begin(), all.end(),
                   [](const Finding& a, const Finding& b) { return a.t4n.ms > b.t4n.ms; });
  for (std::size_t k = 0; k < all.size() && m.slowest.size() < kHugeTexts; ++k)
    m.slowest.push_back(all[k]);
  if (grown.empty()) return m;
  m.worst = *std::max_element(grown.begin(), grown.end(), [](const Finding& a, const Finding& b) {
    // A stopped call grew most of all.
    return std::pair(a.t4n.stopped, ratioOf(a)) < std::pair(b.t4n.stopped, ratioOf(b));
  });
  for (const Finding& f : grown)
    if (f.text.label() != m.worst.text.label()) m.worst.others.push_back(f.text.label());
  m.worst.rule =
      culprit(l, m.worst.text, m.worst.tn.stopped ? std::max<std::size_t>(kSize / 16, 500) : kSize);
  return m;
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

// Runs work(i) for i below count on kJobs threads. Times are of processor
// time per thread, so a few threads share the work without disturbing the
// figures much.
template <typename F>
void parallel(std::size_t count, F work) {
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < kJobs; ++t)
    threads.emplace_back([&] {
      for (std::size_t i; (i = next++) < count;) work(i);
    });
  for (auto& t : threads) t.join();
}

std::string formatTiming(const Timing& t, double budgetMs) {
  char s[64];
  if (!t.stopped) {
    std::snprintf(s, sizeof s, "%.1f", t.ms);
  } else if (escaped(t, budgetMs)) {
    std::snprintf(s, sizeof s, "%.0f!", t.ms);  // the budget did not end it in time
  } else {
    std::snprintf(s, sizeof s, ">%.0f", t.ms);
  }
  return s;
}

double hugeBudgetMs() {
  return std::chrono::duration<double, std::milli>(kDefaultWorkBudget.Base +
                                                   kDefaultWorkBudget.PerCodePoint * kHuge)
      .count();
}

std::string hugeCell(const Finding& f) {
  return f.huge.ms == 0 && !f.huge.stopped ? std::string("-")
                                           : formatTiming(f.huge, hugeBudgetMs());
}

void printRow(FILE* out, const Finding& f) {
  char ratio[32];
  std::snprintf(ratio, sizeof ratio, f.t4n.stopped ? "-" : "%.1f", ratioOf(f));
  std::string line = f.rule;
  for (std::size_t k = 0; k < f.others.size() && k < 3; ++k)
    line += (k ? ", " : "  (also ") + f.others[k];
  if (f.others.size() > 3) line += " and " + std::to_string(f.others.size() - 3) + " more";
  if (!f.others.empty()) line += ")";
  std::fprintf(out, "%-24s %-12s %-28s %6zu %10s %10s %7s %10s  %s\n", f.lexer.c_str(),
               f.text.shape.c_str(), f.text.label().c_str(), kSize,
               formatTiming(f.tn, stopMs()).c_str(), formatTiming(f.t4n, stopMs()).c_str(), ratio,
               hugeCell(f).c_str(), line.c_str());
}

// The hidden first argument of a process that lexes one text of kHuge
// code points: then the lexer's name, the opener, the unit and "1" for a
// nested call; it writes its Timing to standard output.
constexpr const char* kLexHuge = "--lex-huge";

int lexHugeChild(char** argv) {
  const Lexer* l = lexers::Get(argv[2]);
  if (!l) return 2;
  SetWorkBudget(kDefaultWorkBudget);
  const Text text{"", argv[3], argv[4], std::string_view(argv[5]) == "1"};
  const Timing t = timeLexing(*l, text.make(kHuge), text.nested);
  return write(STDOUT_FILENO, &t, sizeof t) == sizeof t ? 0 : 1;
}

// Lexes each text at kHuge code points, in a process of its own so that a
// call the budget does not end can be killed: kJobs at a time, each limited
// to half as much processor time again as its budget. Each is this program
// started afresh (kLexHuge), not a forked copy of it: the engine's clock
// runs on a thread of its own, which a fork leaves behind.
void lexHuge(std::vector<std::pair<const Lexer*, Finding*>>& jobs) {
  const auto limit = static_cast<rlim_t>(std::ceil(1.5 * hugeBudgetMs() / 1000));
  std::map<pid_t, std::pair<Finding*, int>> running;  // the text, the pipe's end
  std::fflush(stdout);
  const auto reap = [&] {
    int status = 0;
    const pid_t pid = wait(&status);
    auto it = running.find(pid);
    if (it == running.end()) return;
    auto [f, fd] = it->second;
    Timing t;
    if (read(fd, &t, sizeof t) != sizeof t)
      t = {static_cast<double>(limit) * 1000, true};  // killed at the limit
    f->huge = t;
    std::fprintf(stderr, "1 MiB: %s, %s: %s ms\n", f->lexer.c_str(), f->text.label().c_str(),
                 hugeCell(*f).c_str());
    close(fd);
    running.erase(it);
  };
  for (auto& [lexer, f] : jobs) {
    while (running.size() >= kJobs) reap();
    int fds[2];
    if (pipe(fds) != 0) continue;
    const std::string& name = lexer->Config().Name;
    const char* nested = f->text.nested ? "1" : "0";
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      dup2(fds[1], STDOUT_FILENO);
      const rlimit cpu{limit, limit + 1};
      setrlimit(RLIMIT_CPU, &cpu);
      execl("/proc/self/exe", "growth", kLexHuge, name.c_str(), f->text.opener.c_str(),
            f->text.unit.c_str(), nested, nullptr);
      _exit(127);
    }
    close(fds[1]);
    if (pid < 0) {
      close(fds[0]);
      continue;
    }
    running[pid] = {f, fds[0]};
  }
  while (!running.empty()) reap();
}
}  // namespace

int main(int argc, char** argv) {
  if (argc == 6 && std::string_view(argv[1]) == kLexHuge) return lexHugeChild(argv);
  const auto started = std::chrono::steady_clock::now();
  std::vector<const Lexer*> lexers;
  bool check = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--check") {
      check = true;
      continue;
    }
    if ((arg == "--size" || arg == "--stop" || arg == "--jobs") && i + 1 < argc) {
      const double value = std::atof(argv[++i]);
      if (value <= 0) {
        std::fprintf(stderr, "growth: %s needs a positive number\n", argv[i - 1]);
        return 2;
      }
      if (arg == "--size") kSize = static_cast<std::size_t>(value);
      if (arg == "--stop") kStop = std::chrono::milliseconds(static_cast<int64_t>(value * 1000));
      if (arg == "--jobs") kJobs = static_cast<unsigned>(value);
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

  std::vector<Measured> measured(lexers.size());
  // Each lexer that grows is shown on standard error as soon as it is
  // measured, for a long run's impatient reader.
  parallel(lexers.size(), [&](std::size_t i) {
    measured[i] = measure(*lexers[i]);
    if (!measured[i].worst.lexer.empty()) printRow(stderr, measured[i].worst);
  });

  // The third size, under the budget a call of that size has in the
  // service: the grown texts and each lexer's slowest.
  SetWorkBudget(kDefaultWorkBudget);
  std::vector<std::pair<const Lexer*, Finding*>> huge;
  for (std::size_t i = 0; i < lexers.size(); ++i) {
    if (!measured[i].worst.lexer.empty()) huge.emplace_back(lexers[i], &measured[i].worst);
    for (Finding& f : measured[i].slowest) huge.emplace_back(lexers[i], &f);
  }
  lexHuge(huge);

  std::vector<Finding> rows;
  for (const Measured& m : measured)
    if (!m.worst.lexer.empty()) rows.push_back(m.worst);
  std::sort(rows.begin(), rows.end(), [](const Finding& a, const Finding& b) {
    return std::pair(a.t4n.stopped, ratioOf(a)) > std::pair(b.t4n.stopped, ratioOf(b));
  });
  std::printf("%-24s %-12s %-28s %6s %10s %10s %7s %10s  %s\n", "lexer", "shape", "text", "n",
              "t(n) ms", "t(4n) ms", "ratio", "t(1M) ms", "rule");
  for (const Finding& f : rows) printRow(stdout, f);
  const double secs =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("%zu of %zu lexers grow more than %.0fx from n to 4n (floor %.1f ms); %.0f s\n",
              rows.size(), lexers.size(), kRatio, floorMs(), secs);
  std::printf(
      "(\">T\": stopped by the budget after T ms; \"T!\": ran T ms, past its budget by more "
      "than 5%%)\n");

  // Every text of kHuge code points that takes a second or more, or that
  // the budget did not end within 5% of it.
  std::vector<const Finding*> slow;
  for (const auto& [i, f] : huge)
    if (f->huge.ms >= 1000 || escaped(f->huge, hugeBudgetMs()))
      if (std::none_of(slow.begin(), slow.end(), [&](const Finding* s) {
            return s->lexer == f->lexer && s->text.label() == f->text.label();
          }))
        slow.push_back(f);
  std::sort(slow.begin(), slow.end(),
            [](const Finding* a, const Finding* b) { return a->huge.ms > b->huge.ms; });
  std::printf("\ntexts of %zu code points over 1 s (budget %.1f s):\n", kHuge,
              hugeBudgetMs() / 1000);
  for (const Finding* f : slow)
    std::printf("  %-24s %-12s %-28s %10s ms\n", f->lexer.c_str(), f->text.shape.c_str(),
                f->text.label().c_str(), hugeCell(*f).c_str());
  std::printf("%zu such texts\n", slow.size());

  // Among the lexers that do not grow: what the longest texts cost at most.
  std::vector<std::size_t> others;
  for (std::size_t i = 0; i < lexers.size(); ++i)
    if (measured[i].worst.lexer.empty() && !measured[i].slowest.empty()) others.push_back(i);
  std::sort(others.begin(), others.end(), [&](std::size_t a, std::size_t b) {
    return measured[a].slowest[0].t4n.ms > measured[b].slowest[0].t4n.ms;
  });
  std::printf("slowest texts of %zu code points among the others:", 4 * kSize);
  for (std::size_t k = 0; k < others.size() && k < 5; ++k) {
    const Finding& f = measured[others[k]].slowest[0];
    std::printf("%s %.1f ms (%s, %s)", k ? "," : "", f.t4n.ms, f.lexer.c_str(),
                f.text.label().c_str());
  }
  std::printf("\n");
  return 0;
}
