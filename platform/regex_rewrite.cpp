// A rewrite that is exact: the engine gives the rewritten pattern's match,
// with every group's capture and number, wherever it gives the original's.
//
// 1. A run alone in a repeat. `(?:--.*$|\s+)*` tries every way of cutting
//    a run of blanks into repetitions, 2^n of them for n blanks, before it
//    gives up; `(?:--.*$|\s)*` tries each length once. In a group repeated
//    without bound, an alternative that is one class taken one or more
//    times, greedily, can be the class once. Exact when:
//    - the repeated group is not capturing (it would capture the last
//      repetition, now one character), not atomic (an atomic repetition
//      never gives back part of a run), greedy or possessive (a lazy one
//      would try one character before the whole run), and taken at least
//      zero or one times (a greater least is not read here: a run counts
//      as one repetition in one form and as one per character in the
//      other);
//    - the run is greedy (a possessive one never gives back), not inside a
//      capturing or atomic group of its own;
//    - every other alternative needs a character, and none can begin with
//      one of the run's class.
//    Then, inside a run of the class, only that alternative can go on, and
//    the orders in which the two forms try the ends of the repetitions are
//    the same once the ends tried before are left out: the run to its end,
//    and what the repetitions after it do there, then each shorter length,
//    longest first. The groups the other alternatives capture go with
//    those ends. A back-reference anywhere to a group inside, and the
//    group standing in a look-around, change nothing of this.
#include "platform/regex_rewrite.h"

#include <algorithm>
#include <bitset>
#include <optional>
#include <utility>
#include <vector>

#include "platform/regex_tree.h"

namespace platform::regex {
namespace {

// An ASCII letter with a case partner outside ASCII (U+212A, U+017F).
bool hasWidePartner(char32_t c) { return c == 'k' || c == 'K' || c == 's' || c == 'S'; }

// Whether a node of one character matches ASCII characters only: a literal,
// or a bracket class of literal ASCII items (with UCP, \d \s \w and POSIX
// classes take characters outside ASCII).
bool asciiOnly(const Node& n) {
  if (n.kind != Node::kChar) return false;
  if (n.isLiteral) return n.literal < 128 && !(n.flags.caseless && hasWidePartner(n.literal));
  const std::string_view item = n.item;
  if (item.size() < 3 || item.front() != '[' || item[1] == '^') return false;
  for (std::size_t i = 1; i + 1 < item.size(); ++i) {
    const auto c = static_cast<unsigned char>(item[i]);
    if (c >= 128 || c == '[') return false;
    if (c == '\\') {
      const EscapeItem e = ReadEscape(item, i);
      if (e.kind != EscapeItem::kLiteral || e.literal >= 128) return false;
      i += e.length - 1;
    }
  }
  const std::bitset<128>* m = n.Members();
  return m && !(n.flags.caseless && ((*m)['k'] || (*m)['s']));
}

// What a match of some nodes can begin with: its ASCII characters, and the
// nodes that may take one outside ASCII (`unknown` for what is not read).
struct Start {
  std::bitset<128> ascii;
  std::vector<const Node*> wide;
  bool unknown = false;

  bool Wide() const { return unknown || !wide.empty(); }
};

// Adds what a match of the node can begin with; true when it may take
// nothing.
bool firstOfNode(const Node& n, Start& start) {
  if (n.max == 0) return true;
  switch (n.kind) {
    case Node::kChar:
      start.ascii |= n.InnerFirst();
      if (!asciiOnly(n)) start.wide.push_back(&n);
      return n.min == 0;
    case Node::kGroup: {
      bool empty = false;
      for (const Sequence& alt : n.alternatives) {
        bool altEmpty = true;
        for (const Node& m : alt)
          if (!(altEmpty = firstOfNode(m, start))) break;
        empty = empty || altEmpty;
      }
      return empty || n.min == 0;
    }
    case Node::kOpaque:
      start.ascii.set();
      start.unknown = true;
      return true;
    default:
      return true;  // a look-around or an anchor takes nothing
  }
}

// The same for the nodes of seq from `from` to `to`.
bool firstOf(const Sequence& seq, std::size_t from, std::size_t to, Start& start) {
  for (std::size_t j = from; j < to; ++j)
    if (!firstOfNode(seq[j], start)) return false;
  return true;
}

// Whether a match of a class node can never be one of `start`.
bool outside(const Node& cls, const Start& start) {
  const std::bitset<128>* members = cls.Members();
  return members && (start.ascii & *members).none() && (!start.Wide() || asciiOnly(cls));
}

// --- 1. a run alone in a repeat -------------------------------------------

using Cut = std::pair<std::size_t, std::size_t>;  // [from, to) of the pattern, dropped

// The class node an alternative is, through non-capturing groups taken
// once, when it is a class taken one or more times, greedily.
const Node* loneRun(const Sequence& alt) {
  const Sequence* seq = &alt;
  while (seq->size() == 1 && (*seq)[0].kind == Node::kGroup && !(*seq)[0].capturing &&
         !(*seq)[0].atomic && (*seq)[0].once() && (*seq)[0].alternatives.size() == 1)
    seq = &(*seq)[0].alternatives[0];
  if (seq->size() != 1) return nullptr;
  const Node& n = (*seq)[0];
  if (n.kind != Node::kChar || n.min != 1 || n.max != kMany || n.greed != Node::kGreedy ||
      !n.Members())
    return nullptr;
  return &n;
}

// Whether every alternative of the group but the one at `run` needs a
// character, none of the run's class.
bool othersBeginOutside(const Node& group, std::size_t run, const Node& cls) {
  for (std::size_t i = 0; i < group.alternatives.size(); ++i) {
    if (i == run) continue;
    const Sequence& alt = group.alternatives[i];
    Start first;
    if (firstOf(alt, 0, alt.size(), first) || !outside(cls, first)) return false;
  }
  return true;
}

void collapseRuns(const Sequence& seq, std::vector<Cut>& cuts) {
  for (const Node& n : seq) {
    if (n.kind == Node::kGroup && !n.capturing && !n.atomic && n.max == kMany && n.min <= 1 &&
        n.greed != Node::kLazy) {
      for (std::size_t i = 0; i < n.alternatives.size(); ++i) {
        const Node* run = loneRun(n.alternatives[i]);
        if (run && othersBeginOutside(n, i, *run)) cuts.emplace_back(run->end, run->quantifiedEnd);
      }
    }
    for (const Sequence& alt : n.alternatives) collapseRuns(alt, cuts);
  }
}

// Whether the pattern may hold what the rewrite applies to, read from its
// text alone (most patterns are never parsed here): a run that ends an
// alternative (`+` or `{1,}` before "|" or ")") and a repeated group.
bool mayApply(std::string_view p) {
  bool run = false, repeatedGroup = false;
  for (std::size_t i = 0; i + 1 < p.size(); ++i) {
    const char c = p[i], d = p[i + 1];
    if (c == '\\') {
      ++i;
      continue;
    }
    const std::size_t after = c == '+' ? i + 1 : p.substr(i, 4) == "{1,}" ? i + 4 : 0;
    run = run || (after && after < p.size() && (p[after] == '|' || p[after] == ')'));
    repeatedGroup = repeatedGroup || (c == ')' && (d == '*' || d == '+' || d == '{'));
  }
  return run && repeatedGroup;
}

}  // namespace

std::string Rewrite(std::string_view pattern) {
  std::string p(pattern);
  if (!mayApply(p)) return p;
  const std::optional<Tree> tree = Parse(p);
  if (!tree) return p;
  std::vector<Cut> cuts;
  for (const Sequence& alt : tree->alternatives) collapseRuns(alt, cuts);
  if (cuts.empty()) return p;
  std::sort(cuts.begin(), cuts.end());
  std::string out;
  std::size_t at = 0;
  for (const auto& [from, to] : cuts) {
    out.append(p, at, from - at);
    at = to;
  }
  out.append(p, at);
  return Parse(out) ? out : p;
}

}  // namespace platform::regex
