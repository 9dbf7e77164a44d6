// Three rewrites, each exact: the engine gives the rewritten pattern's match,
// with every group's capture and number, wherever it gives the original's;
// and, fourth, the places where the engine may remember a search.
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
//
// 2. A back-reference to a group of a few literal texts. `<\s*(script|
//    style).*?>.*?</\1>` gives the engine no closing text to look for, so
//    every opener without a closer reads the rest of the text at each of
//    its ends. The sequence that holds the group and the references is
//    written once per text, in a branch reset that keeps the group's
//    number: `(?|<\s*(script).*?>.*?</script>|<\s*(style).*?>.*?</style>)`,
//    each alternative with a closing text of its own. It is made where the
//    references close a body of any characters, newlines too, repeated
//    without bound, whose failing try reads the rest of the text: where it
//    stays on a line, or there is no such body, a try costs little and the
//    facts of the alternatives would cost more than they save (a rule that
//    begins a line would be read as alternatives that each do). Exact when:
//    - the group is taken once, not atomic, and its alternatives are
//      characters and classes of a few ASCII characters, each once or
//      optional (not possessive), under the group's own flags: those give
//      the texts it can take, in the order the engine tries them;
//    - it stands in that sequence through groups taken once that have one
//      alternative (capturing or not), and the references are after it.
//      The sequence is the outermost where a reference follows the group,
//      or further out through groups that capture, so that a rule's whole
//      pattern becomes alternatives; every back-reference of the pattern
//      is to the group (one left keeps the engine from the facts anyway);
//    - what comes before the group there matches in one way at most that a
//      text can follow: each part of it that repeats a class a varying
//      number of times (`\s*`) is followed only by characters outside the
//      class, so it must take its whole run; a group of a few texts there
//      (`(java|javascript)\s`) is followed by none of the characters that
//      make one of its texts longer than another; and nothing else before
//      the group chooses. So `P(a|b)S` tries a and b after the same P, as
//      `(?|PaS|PbS)` does, and a text followed by S is `(a)` followed by
//      S with the reference as the text;
//    - a reference to a group taken caselessly is caseless itself, unless
//      the texts have no letters (it matches what the group took, in the
//      case it took it);
//    - the pattern numbers its groups plainly: no branch reset of its own,
//      no named group in the sequence (its name would be defined twice), no
//      condition, recursion or verb that may hide a group or a reference,
//      and no inline flag between the sequence's parts, which would reach
//      past the sequence's end and into later alternatives of its group.
//
// 3. A lazy body in a repeat. In `(?:--\[(=*)\[[\w\W]*?\](\1)\]|--.*$|\s+)*`
//    the body of a bracket can end at any later closer of its level, and
//    a repeat after its first closer, through blanks and the next bracket,
//    reaches the same closers again: a text of n brackets is split in 2^n
//    ways before a try fails. Two kinds of end are dropped, each one the
//    repeat has already reached by a way it tries first:
//    - the body takes no closer that blanks and an opener of the same
//      level follow (`(?:(?!\](?:\1)\](?:\s)*--\[(?:\1)\[)[\w\W])*?`):
//      the end at that closer comes first, and from it the blanks and the
//      next bracket, whose body can end at every closer the longer body
//      could, with the same texts in the group and the reference. A body
//      of any character is written as runs to each closer's first
//      character in turn, which are the only places a closer can begin;
//    - an alternative that takes the rest of a line after the opener's
//      first literals (`--.*$`) is not tried where a bracket of one of the
//      first four levels fills that rest: the bracket, an earlier
//      alternative, has reached the line's end.
//    So brackets with blanks between them, or each filling its line, no
//    longer multiply the ways a try fails in (a try still reads to the last
//    closer: the body may end at any), and the first way that matches,
//    which the groups come from, is among those kept: a way that used a
//    dropped end would have been found before it, by the other way to that
//    end, which the repeat tries fully first. Exact when:
//    - the repeat is not capturing, atomic or possessive (possessive, it
//      would not come back to the earlier ends), and has no upper bound (the
//      other way takes more repetitions; a least is met sooner);
//    - the bracket alternative is, through non-capturing groups taken once,
//      literals, one capturing group of one literal taken greedily any
//      number of times (its level) followed by another literal, a lazy body
//      of one class taken any number of times, and a closer of two
//      literals around a reference to the level (or a group holding only
//      that), none of them caseless. A closer's literals are not the
//      level's, and no opener literal is a closer's: so every closer that
//      begins between a closer and the next opener ends among the blanks,
//      which the repeat reaches one by one;
//    - for the blanks, another alternative is one class taken at least once
//      (any number of them reaches every place of a run);
//    - for the line, the body takes every character, the line alternative
//      comes after the bracket, its "." is not DotAll, and nothing outside
//      the bracket refers to a group (the other way to the line's end sets
//      the bracket's groups, the line leaves them), nor any recursion, verb
//      or condition;
//    - the pattern numbers its groups plainly (no branch reset), so that
//      the reference is known to be to the level.
//
// 4. A look-ahead that remembers. With 3., a try of Lua's look-ahead for a
//    "." after a function's name still reads to the last closer of its
//    comment's level, and so does the try after every later name. Where the
//    search from a guarded body depends on nothing but where it stands and
//    its level (memo.h tells when, and why that is exact: Remembers), the
//    bodies are recorded (MemoPoints) for the adapter and the matcher.
#include "platform/regex/rewrite.h"

#include <algorithm>
#include <bitset>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "platform/regex/memo.h"
#include "platform/regex/tree.h"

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
  if (!n.isClass || !n.bracket.AsciiLiterals() || n.bracket.bracket) return false;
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
  // Whether it may be the character c, which is outside ASCII.
  bool MayBe(char32_t c) const {
    if (unknown) return true;
    for (const Node* n : wide)
      if (n->Matches(c)) return true;
    return false;
  }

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

// The group an opaque node refers back to by number, \N and \gN or \g{N},
// one digit: \10 may be octal.
std::optional<uint32_t> referenceNumber(const Node& n) {
  if (n.kind != Node::kOpaque || n.reference == 0 || n.reference > 9) return std::nullopt;
  return n.reference;
}

// --- 1. a run alone in a repeat -------------------------------------------

// [from, to) of the pattern, replaced by text.
struct Edit {
  std::size_t from, to;
  std::string text;
  bool operator<(const Edit& o) const { return from < o.from; }
};

// A group repeated without bound that a search may come back into: it
// neither captures nor is atomic or possessive.
bool openRepeat(const Node& n) {
  return n.kind == Node::kGroup && !n.capturing && !n.atomic && n.max == kMany &&
         n.greed != Node::kPossessive;
}

// A group spelt "(?:…)", so that a memo point's callout and the group of
// its alternatives can go in after the opener.
bool spelledAsGroup(const Node& n, std::string_view p) {
  return p.substr(n.begin, 3) == "(?:" && p[n.end - 1] == ')';
}

// The nodes of an alternative, through non-capturing groups taken once
// that hold all of it.
const Sequence& within(const Sequence& alt) {
  const Sequence* seq = &alt;
  while (seq->size() == 1 && (*seq)[0].transparent() && !(*seq)[0].capturing)
    seq = &(*seq)[0].alternatives[0];
  return *seq;
}

// The class node an alternative is, through non-capturing groups taken
// once, when it is a class taken one or more times, greedily.
const Node* loneRun(const Sequence& alt) {
  const Sequence& seq = within(alt);
  if (seq.size() != 1) return nullptr;
  const Node& n = seq[0];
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

void collapseRuns(const Sequence& seq, std::vector<Edit>& cuts) {
  for (const Node& n : seq) {
    if (n.kind == Node::kGroup && !n.capturing && !n.atomic && n.max == kMany && n.min <= 1 &&
        n.greed != Node::kLazy) {
      for (std::size_t i = 0; i < n.alternatives.size(); ++i) {
        const Node* run = loneRun(n.alternatives[i]);
        if (run && othersBeginOutside(n, i, *run))
          cuts.push_back({run->end, run->quantifiedEnd, ""});
      }
    }
    for (const Sequence& alt : n.alternatives) collapseRuns(alt, cuts);
  }
}

// --- 3. a lazy body that a later repetition reaches too ------------------

// A literal of one ASCII character written as an item of its own.
bool plainLiteral(const Node& n) {
  return n.kind == Node::kChar && n.isLiteral && n.once() && !n.item.empty() && n.literal < 128 &&
         !n.flags.caseless;
}

// A bracketed alternative: an opener of literals around one group of a
// repeated literal (`--\[(=*)\[`), a lazy body, and a closer of two
// literals around a reference to that group (`\](\1)\]`).
struct Bracket {
  std::vector<const Node*> opener;  // the group among the literals
  const Node* level = nullptr;      // the group
  const Node* body = nullptr;
  const Node *close0 = nullptr, *reference = nullptr, *close1 = nullptr;
  char32_t levelChar = 0;
  uint32_t group = 0;  // the number the reference names
};

std::optional<Bracket> bracketOf(const Sequence& alt) {
  const Sequence& seq = within(alt);
  Bracket b;
  std::size_t at = 0;
  for (; at < seq.size(); ++at) {
    const Node& n = seq[at];
    if (n.kind == Node::kChar && n.greed == Node::kLazy && n.min == 0 && n.max == kMany) break;
    if (plainLiteral(n)) {
      b.opener.push_back(&n);
      continue;
    }
    const Sequence* inner =
        n.kind == Node::kGroup && n.capturing && n.once() && !n.atomic && n.alternatives.size() == 1
            ? &n.alternatives[0]
            : nullptr;
    if (b.level || !inner || inner->size() != 1) return std::nullopt;
    const Node& c = (*inner)[0];
    if (c.kind != Node::kChar || !c.isLiteral || c.item.empty() || c.literal >= 128 ||
        c.flags.caseless || c.min != 0 || c.max != kMany || c.greed != Node::kGreedy)
      return std::nullopt;
    b.level = &n;
    b.levelChar = c.literal;
    b.opener.push_back(&n);
  }
  // The opener begins with a literal, and a literal other than the
  // group's follows the group, so that the group takes its whole run.
  if (!b.level || b.opener.front() == b.level || b.opener.back() == b.level || at + 4 != seq.size())
    return std::nullopt;
  for (std::size_t k = 0; k + 1 < b.opener.size(); ++k)
    if (b.opener[k] == b.level && b.opener[k + 1]->literal == b.levelChar) return std::nullopt;
  b.body = &seq[at];
  if (b.body->flags.caseless || !plainLiteral(seq[at + 1]) || !plainLiteral(seq[at + 3]))
    return std::nullopt;
  // Its parts are written again beside the body (and the line): in the
  // same mode, blanks and "#" read alike.
  for (const Node& n : seq)
    if (n.flags.extended != b.body->flags.extended) return std::nullopt;
  b.close0 = &seq[at + 1], b.close1 = &seq[at + 3];
  const Node* r = &seq[at + 2];
  if (r->kind == Node::kGroup && r->capturing && r->once() && !r->atomic &&
      r->alternatives.size() == 1 && r->alternatives[0].size() == 1)
    r = &r->alternatives[0][0];
  const std::optional<uint32_t> n =
      r->kind == Node::kOpaque && r->once() ? referenceNumber(*r) : std::nullopt;
  if (!n) return std::nullopt;
  b.reference = r;
  b.group = *n;
  return b;
}

// The number of a capturing group: one more than those that open before it.
uint32_t groupNumber(const Alternatives& alts, const Node& group) {
  uint32_t before = 0;
  for (const Sequence& seq : alts)
    for (const Node& n : seq) {
      if (n.capturing && n.begin < group.begin) ++before;
      before += groupNumber(n.alternatives, group) - 1;
    }
  return before + 1;
}

// Whether a closer that begins after another's start and before the
// next opener's end ends among the blanks between them: it cannot hold a
// character of the opener.
bool keepsClosersApart(const Bracket& b) {
  const char32_t k0 = b.close0->literal, k1 = b.close1->literal;
  if (k0 == b.levelChar || k1 == b.levelChar) return false;
  for (const Node* n : b.opener)
    if (n != b.level && (n->literal == k0 || n->literal == k1)) return false;
  return true;
}

// The levels of bracket a line alternative is checked against (the rest
// are left to it).
constexpr std::size_t kLineLevels = 4;

// A bracket's body in a repeat inside a look-ahead, whose states may be
// remembered (4. in the header), by where it and the look-ahead begin in
// the pattern before the edits.
struct MemoCandidate {
  std::size_t body = 0, look = 0;
  uint32_t level = 0;
  char32_t closerFirst = 0, closerLevel = 0, closerLast = 0;
  bool mayStopAtHold = false;
  // Its lines, where the guard is put and where their "$" begins.
  std::vector<MemoPoints::Line> lines;
};

class BodyGuard {
 public:
  BodyGuard(std::string_view p, const Tree& tree) : p_(p), tree_(tree) {}

  // `path`: the look-ahead the sequence stands in and the groups within it
  // that lead here (empty outside a look-ahead).
  void walk(const Sequence& seq, std::vector<Edit>& edits, std::vector<MemoCandidate>& memo,
            std::vector<const Node*>& path) const {
    for (const Node& n : seq) {
      if (n.kind == Node::kLook) {
        std::vector<const Node*> inner;
        if (!n.behind) inner.push_back(&n);
        for (const Sequence& alt : n.alternatives) walk(alt, edits, memo, inner);
        continue;
      }
      if (n.alternatives.empty()) continue;
      if (!path.empty()) path.push_back(&n);
      if (openRepeat(n)) guard(n, edits, memo, path);
      for (const Sequence& alt : n.alternatives) walk(alt, edits, memo, path);
      if (!path.empty()) path.pop_back();
    }
  }

 private:
  // `path` ends with g where it stands in a look-ahead.
  void guard(const Node& g, std::vector<Edit>& edits, std::vector<MemoCandidate>& memo,
             const std::vector<const Node*>& path) const {
    for (std::size_t i = 0; i < g.alternatives.size(); ++i) {
      MemoCandidate* remembered = nullptr;
      const std::optional<Bracket> b = bracketOf(g.alternatives[i]);
      if (!b || b->group != groupNumber(tree_.alternatives, *b->level) || !keepsClosersApart(*b))
        continue;
      const bool refersWithin = OnlyRefersWithin(tree_.alternatives, g.alternatives[i]);
      for (const Sequence& other : g.alternatives) {
        const Sequence& seq = within(other);
        if (seq.size() != 1) continue;
        const Node& z = seq[0];
        if (z.kind != Node::kChar || z.isLiteral || z.min != 1 || z.flags.caseless) continue;
        edits.push_back({b->body->begin, b->body->quantifiedEnd, guarded(*b, z)});
        if (spelledAsGroup(g, p_) && Remembers(path, g.alternatives[i]))
          remembered = &memo.emplace_back(
              MemoCandidate{b->body->begin, path.front()->begin, b->group,
                            takesAnything(*b->body) ? b->close0->literal : 0, b->levelChar,
                            b->close1->literal, refersWithin});
        break;
      }
      if (!takesAnything(*b->body) || !refersWithin) continue;
      for (std::size_t j = i + 1; j < g.alternatives.size(); ++j)
        if (const std::optional<std::size_t> m = lineAfterOpener(*b, g.alternatives[j])) {
          const Sequence& line = within(g.alternatives[j]);
          const std::size_t at = line[*m - 1].quantifiedEnd;
          edits.push_back({at, at, "(?!" + wholeLine(*b, *m) + ")"});
          if (remembered) remembered->lines.push_back(lineOf(*b, *m, at, line.back()));
        }
    }
  }

  // A body of any character: a class of a class escape and its opposite,
  // or "." under DotAll.
  bool takesAnything(const Node& body) const {
    if (body.item == ".") return body.flags.dotAll;
    return body.isClass && body.bracket.any;
  }

  // How many of the opener's first literals an alternative that takes the
  // rest of a line after them (`--.*$`) begins with; nullopt for another.
  std::optional<std::size_t> lineAfterOpener(const Bracket& b, const Sequence& alt) const {
    const Sequence& seq = within(alt);
    if (seq.size() < 3) return std::nullopt;
    const std::size_t m = seq.size() - 2;
    if (m >= b.opener.size() || b.opener[m - 1] == b.level) return std::nullopt;
    for (std::size_t k = 0; k < m; ++k) {
      if (b.opener[k] == b.level) return std::nullopt;
      if (!plainLiteral(seq[k]) || seq[k].literal != b.opener[k]->literal) return std::nullopt;
    }
    const Node& rest = seq[m];
    const Node& end = seq[m + 1];
    if (rest.kind != Node::kChar || rest.item != "." || rest.flags.dotAll ||
        rest.flags.extended != b.body->flags.extended || rest.min != 0 || rest.max != kMany ||
        rest.greed != Node::kGreedy || end.kind != Node::kAnchor || end.anchor != '$' ||
        end.min != 1 || end.max != 1)
      return std::nullopt;
    return m;
  }

  // The rest of an opener of a few levels, a body on its line and the
  // closer of the same level at the line's end (the level's literal
  // written as the pattern writes it).
  std::string wholeLine(const Bracket& b, std::size_t from) const {
    std::string out, after;
    std::size_t k = from;
    for (; b.opener[k] != b.level; ++k) out += slice(*b.opener[k]);
    while (++k < b.opener.size()) after += slice(*b.opener[k]);
    const std::string one = slice(b.level->alternatives[0][0]);
    std::string run;
    out += "(?:";
    for (std::size_t level = 0; level < kLineLevels; ++level, run += one)
      out += (level ? "|" : "") + run + after + ".*" + slice(*b.close0) + run + slice(*b.close1);
    return out + ")$";
  }

  // What the memo reads the guard that wholeLine writes by, with where it
  // stands and where the line alternative's "$" ends (before the edits).
  static MemoPoints::Line lineOf(const Bracket& b, std::size_t from, std::size_t at,
                                 const Node& end) {
    MemoPoints::Line line{.guard = static_cast<uint32_t>(at), .end = end.quantifiedEnd};
    std::size_t k = from;
    for (; b.opener[k] != b.level; ++k) line.before += b.opener[k]->literal;
    while (++k < b.opener.size()) line.after += b.opener[k]->literal;
    line.level = b.levelChar;
    line.close0 = b.close0->literal;
    line.close1 = b.close1->literal;
    line.levels = kLineLevels;
    return line;
  }

  std::string slice(const Node& n) const {
    return std::string(p_.substr(n.begin, n.end - n.begin));
  }

  // The body that takes no closer followed by blanks and an opener of the
  // same level.
  std::string guarded(const Bracket& b, const Node& blank) const {
    const std::string ref = "(?:" + slice(*b.reference) + ")";
    std::string next = slice(*b.close0) + ref + slice(*b.close1) + "(?:" + slice(blank) + ")*";
    for (const Node* n : b.opener) next += n == b.level ? ref : slice(*n);
    if (!takesAnything(*b.body)) return "(?:(?!" + next + ")" + slice(*b.body) + ")*?";
    // A body of anything can end only before a closer's first character:
    // it is taken to each of those in turn, as the lazy body tries them.
    char other[24];
    std::snprintf(other, sizeof other, "[^\\x{%x}]*+", static_cast<unsigned>(b.close0->literal));
    return std::string("(?:") + other + "(?!" + next + ")" + slice(*b.close0) + ")*?" + other;
  }

  std::string_view p_;
  const Tree& tree_;
};

// --- 2. a back-reference to a few literal texts ---------------------------

constexpr std::size_t kMaxTexts = 8;
constexpr std::size_t kMaxSpan = 4096;  // bytes of the sequence written once per text

bool operator==(const Flags& a, const Flags& b) {
  return a.caseless == b.caseless && a.dotAll == b.dotAll && a.multiline == b.multiline &&
         a.extended == b.extended;
}

// The texts a group can take, in the order the engine tries them, each
// once; nullopt when it is not of a few literal texts.
std::optional<std::vector<std::u32string>> textsOf(const Node& group) {
  std::vector<std::u32string> texts;
  for (const Sequence& alt : group.alternatives) {
    std::vector<std::u32string> ways{U""};
    for (const Node& n : alt) {
      if (n.kind != Node::kChar || n.max != 1 || n.greed == Node::kPossessive ||
          !(n.flags == group.flags))
        return std::nullopt;
      std::u32string chars;
      if (n.isLiteral) {
        chars = n.literal;
      } else {
        if (!asciiOnly(n)) return std::nullopt;
        const std::bitset<128>& m = *n.Members();
        for (std::size_t c = m._Find_first(); c < 128; c = m._Find_next(c))
          chars += static_cast<char32_t>(c);
      }
      if (chars.empty() || chars.size() > kMaxTexts) return std::nullopt;
      // A class takes one character, so its members never compete; an
      // optional part is tried taken first when greedy, left first when lazy.
      std::vector<std::u32string> next;
      for (const std::u32string& w : ways) {
        const bool optional = n.min == 0;
        if (optional && n.greed == Node::kLazy) next.push_back(w);
        for (char32_t c : chars) next.push_back(w + c);
        if (optional && n.greed == Node::kGreedy) next.push_back(w);
      }
      ways = std::move(next);
      if (ways.size() > kMaxTexts) return std::nullopt;
    }
    // A text tried again after it failed fails again.
    for (std::u32string& w : ways)
      if (std::find(texts.begin(), texts.end(), w) == texts.end()) texts.push_back(std::move(w));
    if (texts.size() > kMaxTexts) return std::nullopt;
  }
  return texts;
}

std::string written(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 128 && (std::isalnum(static_cast<int>(c)) || c == '_')) {
      out += static_cast<char>(c);
    } else {
      char buf[16];
      std::snprintf(buf, sizeof buf, "\\x{%x}", static_cast<unsigned>(c));
      out += buf;
    }
  }
  return out;
}

struct Step {
  const Sequence* seq;
  std::size_t index;
  const Node& node() const { return (*seq)[index]; }
};

struct Reference {
  const Node* node;
  uint32_t group;
};

class Expander {
 public:
  explicit Expander(std::string_view p) : p_(p) {}

  // The pattern with the first group that can be expanded expanded, or
  // nullopt.
  std::optional<std::string> Run(const Tree& tree) {
    if (tree.branchReset) return std::nullopt;
    std::vector<Step> path;
    if (!read(tree.alternatives, path)) return std::nullopt;
    for (const Candidate& c : candidates_)
      if (std::optional<std::string> out = expand(c)) return out;
    return std::nullopt;
  }

 private:
  struct Candidate {
    std::vector<Step> path;  // from the top to the group
    uint32_t group;
  };

  // Numbers the groups in the order of their "(", and reads the references;
  // false where something may hold a group or refer to one unread.
  bool read(const Alternatives& alts, std::vector<Step>& path) {
    for (const Sequence& seq : alts) {
      for (std::size_t j = 0; j < seq.size(); ++j) {
        const Node& n = seq[j];
        path.push_back({&seq, j});
        if (n.kind == Node::kOpaque) {
          const std::optional<uint32_t> target = referenced(n);
          if (!target) return false;
          references_.push_back({&n, *target});
        } else if (n.capturing) {
          ++groups_;
          if (n.once() && !n.atomic) candidates_.push_back({path, groups_});
        }
        if (!read(n.alternatives, path)) return false;
        path.pop_back();
      }
    }
    return true;
  }

  static std::optional<uint32_t> referenced(const Node& n) { return referenceNumber(n); }

  bool inside(const Node& n, std::size_t from, std::size_t to) const {
    return n.begin >= from && n.end <= to;
  }

  std::optional<std::string> expand(const Candidate& c) {
    const std::vector<Step>& path = c.path;
    const Node& group = path.back().node();
    const std::optional<std::vector<std::u32string>> texts = textsOf(group);
    if (!texts || texts->empty()) return std::nullopt;
    // The levels through which the group stands in once: the steps from
    // `top` on are in groups of one alternative taken once.
    std::size_t top = path.size() - 1;
    while (top > 0) {
      const Node& parent = path[top - 1].node();
      if (parent.kind != Node::kGroup || parent.atomic || !parent.once() ||
          parent.alternatives.size() != 1)
        break;
      --top;
    }
    // The outermost of them with a reference after the group, and from
    // there out through the groups that capture (so that a rule's whole
    // sequence becomes alternatives whose facts the engine reads): the
    // sequence written once per text.
    std::size_t level = path.size();
    for (std::size_t k = top; k < path.size() && level == path.size(); ++k) {
      const Sequence& seq = *path[k].seq;
      for (const Reference& r : references_)
        if (inside(*r.node, path[k].node().quantifiedEnd, seq.back().quantifiedEnd)) level = k;
    }
    if (level == path.size()) return std::nullopt;
    while (level > top && path[level - 1].node().capturing) --level;
    const Sequence& lifted = *path[level].seq;
    const std::size_t from = lifted.front().begin, to = lifted.back().quantifiedEnd;
    if (to - from > kMaxSpan || !plainFlags(lifted) || !unnamed(lifted)) return std::nullopt;
    if (!onlyWay(path, level, *texts)) return std::nullopt;
    // Every reference of the pattern is to the group and after it in the
    // sequence (one before it would be in what comes before, refused): one
    // left would keep the engine from the facts the texts give.
    std::vector<const Node*> after;
    for (const Reference& r : references_) {
      if (r.group != c.group || !inside(*r.node, group.quantifiedEnd, to)) return std::nullopt;
      if (group.flags.caseless && !r.node->flags.caseless && cased(*texts)) return std::nullopt;
      after.push_back(r.node);
    }
    std::sort(after.begin(), after.end(),
              [](const Node* a, const Node* b) { return a->begin < b->begin; });
    if (after.empty() || !closesAnything(lifted, group.quantifiedEnd, after.back()->begin))
      return std::nullopt;
    std::string out(p_.substr(0, from));
    out += "(?|";
    for (std::size_t i = 0; i < texts->size(); ++i) {
      if (i) out += '|';
      out += "(?:";
      out += p_.substr(from, group.begin - from);
      out += "(" + written((*texts)[i]) + ")";
      std::size_t at = group.quantifiedEnd;
      for (const Node* r : after) {
        out += p_.substr(at, r->begin - at);
        out += "(?:" + written((*texts)[i]) + ")";
        at = r->end;
      }
      out += p_.substr(at, to - at);
      out += ")";
    }
    out += ")";
    out += p_.substr(to);
    return out;
  }

  // Whether between the group and the last reference there is a body of
  // any characters, newlines too, repeated without bound (`.*?` under
  // DotAll, `[\s\S]*`, `(?:.|\n)*`), which the texts then close.
  static bool closesAnything(const Sequence& seq, std::size_t from, std::size_t to) {
    for (const Node& n : seq) {
      if (n.quantifiedEnd <= from || n.begin >= to) continue;
      if (n.begin >= from && n.quantifiedEnd <= to && n.max == kMany && anything(n)) return true;
      for (const Sequence& alt : n.alternatives)
        if (closesAnything(alt, from, to)) return true;
    }
    return false;
  }
  // A node of one character, or a group of such alternatives taken once,
  // that takes every character.
  static bool anything(const Node& n) {
    if (n.kind == Node::kChar) return n.Members() && n.Members()->all() && !asciiOnly(n);
    if (n.kind != Node::kGroup || n.atomic) return false;
    std::bitset<128> all;
    bool wide = false;
    for (const Sequence& alt : n.alternatives) {
      if (alt.size() != 1 || alt[0].kind != Node::kChar || !alt[0].once() || !alt[0].Members())
        return false;
      all |= *alt[0].Members();
      wide = wide || !asciiOnly(alt[0]);
    }
    return all.all() && wide;
  }

  static bool cased(const std::vector<std::u32string>& texts) {
    for (const std::u32string& t : texts)
      for (char32_t c : t)
        if (c >= 128 || std::isalpha(static_cast<int>(c))) return true;
    return false;
  }

  // No inline flag stands between two parts of the sequence.
  bool plainFlags(const Sequence& seq) const {
    for (std::size_t k = 1; k < seq.size(); ++k) {
      const std::string_view gap =
          p_.substr(seq[k - 1].quantifiedEnd, seq[k].begin - seq[k - 1].quantifiedEnd);
      for (std::size_t i = gap.find("(?"); i != std::string_view::npos; i = gap.find("(?", i + 2))
        if (gap.substr(i, 3) != "(?#") return false;
    }
    return true;
  }

  // No group of the sequence has a name.
  bool unnamed(const Sequence& seq) const {
    for (const Node& n : seq) {
      if (n.capturing && p_.substr(n.begin, 2) == "(?") return false;
      for (const Sequence& alt : n.alternatives)
        if (!unnamed(alt)) return false;
    }
    return true;
  }

  // Whether what comes before the group, from the lifted level on, can
  // match in one way at most that one of the texts follows.
  bool onlyWay(const std::vector<Step>& path, std::size_t level,
               const std::vector<std::u32string>& texts) const {
    std::vector<const Node*> before;
    for (std::size_t k = level; k < path.size(); ++k)
      if (!flatten(*path[k].seq, 0, path[k].index, before)) return false;
    // What may follow the nodes before the group once they are done: the
    // texts' first characters, and after an empty text what follows the
    // group in the sequence.
    Start afterAll;
    for (const std::u32string& t : texts) {
      if (t.empty()) {
        bool empty = true;
        for (std::size_t k = path.size(); k-- > level && empty;) {
          const Sequence& seq = *path[k].seq;
          empty = firstOf(seq, path[k].index + 1, seq.size(), afterAll);
        }
        if (empty) return false;  // what follows the sequence is not known here
      } else if (!addChar(t[0], path.back().node().flags.caseless, afterAll)) {
        return false;
      }
    }
    for (std::size_t j = 0; j < before.size(); ++j) {
      const Node& n = *before[j];
      if (n.kind == Node::kChar ? n.min == n.max : n.kind != Node::kGroup) continue;
      Start follow;
      bool empty = true;
      for (std::size_t k = j + 1; k < before.size() && empty; ++k)
        empty = firstOfNode(*before[k], follow);
      if (empty) {
        follow.ascii |= afterAll.ascii;
        follow.wide.insert(follow.wide.end(), afterAll.wide.begin(), afterAll.wide.end());
        follow.unknown = follow.unknown || afterAll.unknown;
      }
      if (n.kind == Node::kChar ? !outside(n, follow) : !oneText(n, follow)) return false;
    }
    return true;
  }

  // Adds a character a text begins with to `start`; false for one outside
  // ASCII under case-insensitivity, whose partners are not read here.
  static bool addChar(char32_t c, bool caseless, Start& start) {
    if (c >= 128) return !caseless && (start.unknown = true);
    start.ascii.set(c);
    if (caseless && std::isalpha(static_cast<int>(c))) {
      start.ascii.set(std::tolower(static_cast<int>(c))).set(std::toupper(static_cast<int>(c)));
      if (hasWidePartner(c)) start.unknown = true;
    }
    return true;
  }

  // Whether of the texts of a group (textsOf) one at most can be followed
  // by `follow`: two can match in one place only where one begins the
  // other, and the shorter is followed there by the longer's next character.
  static bool oneText(const Node& group, const Start& follow) {
    const std::optional<std::vector<std::u32string>> texts = textsOf(group);
    if (!texts) return false;
    const bool caseless = group.flags.caseless;
    auto fold = [caseless](char32_t c) {
      return caseless && c < 128 ? static_cast<char32_t>(std::tolower(static_cast<int>(c))) : c;
    };
    for (const std::u32string& a : *texts) {
      for (const std::u32string& b : *texts) {
        if (b.size() <= a.size()) continue;
        bool begins = true;
        for (std::size_t i = 0; i < a.size() && begins; ++i) {
          if (caseless && (a[i] >= 128 || b[i] >= 128)) return false;
          begins = fold(a[i]) == fold(b[i]);
        }
        if (!begins) continue;
        const char32_t c = b[a.size()];
        if (c >= 128 ? caseless || follow.MayBe(c) : follow.ascii[c]) return false;
        if (caseless && std::isalpha(static_cast<int>(c))) {
          if (follow.ascii[std::tolower(static_cast<int>(c))] ||
              follow.ascii[std::toupper(static_cast<int>(c))])
            return false;
          if (c == 'k' || c == 'K' ? follow.MayBe(U'\u212A')
                                   : (c == 's' || c == 'S') && follow.MayBe(U'\u017F'))
            return false;
        }
      }
    }
    return true;
  }

  // The nodes of seq in [from, to), through groups of one alternative taken
  // once; a group of a few literal texts is one node. False for a part
  // that chooses otherwise (any other group of several alternatives, or
  // repeated) or refers back.
  static bool flatten(const Sequence& seq, std::size_t from, std::size_t to,
                      std::vector<const Node*>& out) {
    for (std::size_t k = from; k < to; ++k) {
      const Node& n = seq[k];
      if (n.kind == Node::kGroup && !n.atomic && n.once() && n.alternatives.size() == 1) {
        if (!flatten(n.alternatives[0], 0, n.alternatives[0].size(), out)) return false;
      } else if (n.kind == Node::kGroup && !n.atomic && n.once() && textsOf(n)) {
        out.push_back(&n);
      } else if (n.kind == Node::kGroup || n.kind == Node::kOpaque) {
        return false;
      } else {
        out.push_back(&n);
      }
    }
    return true;
  }

  std::string_view p_;
  uint32_t groups_ = 0;
  std::vector<Reference> references_;
  std::vector<Candidate> candidates_;
};

// --- 4. a look-ahead that remembers -------------------------------------

// Where an offset of the pattern before the edits lies after them: an edit
// that begins there puts its own text there.
std::size_t movedBy(const std::vector<Edit>& edits, std::size_t at) {
  std::size_t moved = at;
  for (const Edit& e : edits)
    if (e.from < at && e.to <= at) moved = moved + e.text.size() - (e.to - e.from);
  return moved;
}

const Node* nodeAt(const Alternatives& alts, std::size_t begin, Node::Kind kind) {
  for (const Sequence& seq : alts)
    for (const Node& n : seq) {
      if (n.begin == begin && n.kind == kind) return &n;
      if (n.begin < begin && begin < n.quantifiedEnd)
        if (const Node* in = nodeAt(n.alternatives, begin, kind)) return in;
    }
  return nullptr;
}

// The memo points of the rewritten tree: the bodies of brackets (now the
// guarded groups), each found where the edits put it.
MemoPoints memoPoints(const std::vector<MemoCandidate>& found, const std::vector<Edit>& edits,
                      const ParsedPattern& rewritten) {
  const Tree& tree = *rewritten.tree();
  const std::string_view p = rewritten.Text();
  MemoPoints memo;
  memo.mayStopAtHold = true;
  std::vector<MemoPoints::Line> lines;
  for (const MemoCandidate& c : found) {
    const Node* body = nodeAt(tree.alternatives, movedBy(edits, c.body), Node::kGroup);
    const Node* look = nodeAt(tree.alternatives, movedBy(edits, c.look), Node::kLook);
    if (!body || !openRepeat(*body) || !spelledAsGroup(*body, p) || !look ||
        memo.loops.size() + lines.size() + c.lines.size() >= kMaxMemoPoints)
      continue;
    memo.loops.push_back(
        {static_cast<uint32_t>(body->begin), c.level, c.closerFirst, c.closerLevel, c.closerLast});
    if (std::find(memo.looks.begin(), memo.looks.end(), look->begin) == memo.looks.end())
      memo.looks.push_back(static_cast<uint32_t>(look->begin));
    memo.mayStopAtHold = memo.mayStopAtHold && c.mayStopAtHold;
    for (MemoPoints::Line line : c.lines) {
      // The guard was put where the line's first literals end, and so
      // begins where that place lies now.
      line.guard = static_cast<uint32_t>(movedBy(edits, line.guard));
      line.end = static_cast<uint32_t>(movedBy(edits, line.end));
      lines.push_back(std::move(line));
    }
  }
  memo.lines = std::move(lines);
  return memo;
}

}  // namespace

ParsedPattern Rewritten(std::string_view pattern, const ItemProbe& probe, Reading reading) {
  ParsedPattern parsed{std::string(pattern), probe, reading};
  // Only a group repeated without bound makes a run alone in a repeat or a
  // body in one, and only a back-reference makes an expansion.
  if (!parsed.tree() || (!parsed.tree()->unboundedGroup && !parsed.tree()->refersBack))
    return parsed;
  // The rewrites read words as nodes.
  if (parsed.tree()->textWords) parsed = ParsedPattern{std::string(pattern), probe};
  std::vector<Edit> edits;
  std::vector<MemoCandidate> memo;
  for (const Sequence& alt : parsed.tree()->alternatives) collapseRuns(alt, edits);
  // A bracket's body is lazy and its closer refers back.
  if (parsed.tree()->refersBack && parsed.tree()->lazyUnbounded && !parsed.tree()->branchReset) {
    const BodyGuard guard(parsed.Text(), *parsed.tree());
    std::vector<const Node*> path;
    for (const Sequence& alt : parsed.tree()->alternatives) guard.walk(alt, edits, memo, path);
  }
  if (!edits.empty()) {
    std::sort(edits.begin(), edits.end());
    const std::string_view p = parsed.Text();
    std::string out;
    std::size_t at = 0;
    for (const Edit& e : edits) {
      out.append(p, at, e.from - at);
      out += e.text;
      at = e.to;
    }
    out.append(p, at);
    ParsedPattern cut(std::move(out), probe);
    if (!cut.tree()) return parsed;
    parsed = std::move(cut);
    if (!memo.empty()) parsed.SetMemo(memoPoints(memo, edits, parsed));
  }
  // Only a back-reference makes an expansion, and a tree without one has none.
  if (!parsed.tree()->refersBack) return parsed;
  if (std::optional<std::string> expanded = Expander(parsed.Text()).Run(*parsed.tree())) {
    ParsedPattern e(std::move(*expanded), probe);
    if (e.tree()) parsed = std::move(e);  // with no memo: its places moved
  }
  return parsed;
}

std::string Rewrite(std::string_view pattern, const ItemProbe& probe) {
  return std::string(Rewritten(pattern, probe).Text());
}

}  // namespace platform::regex
