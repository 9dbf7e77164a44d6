// What a step of the match limit costs, read from the tree.
//
// What the machine code counts, found by matching patterns under falling
// match limits (PCRE2 10.42, the version the project builds with; the
// service checks the counted cases at start, CheckStepCounting in
// regex/pattern.h):
//   - each repetition of a group that is gone back into (given back, or a
//     lazy one taken once more), greedy or lazy, is a step, in a look-around
//     too, and each repetition of an atomic group;
//   - a run of repetitions of a group that is never gone back into is not
//     counted: a possessive one (`(?:\s|#)*+`), or one in an atomic group
//     or a look-around that has matched, whose ways back are dropped, reads
//     its whole run in one step;
//   - each character a lazy repetition of "." takes is a step: the engine
//     never makes one possessive (`.*?\n` takes a step a character);
//   - the run of a repetition of one character (a literal, a class, an
//     escape) is not counted: greedy or possessive, it reads its whole run
//     in one step, and may read it back in one step when it gives
//     characters back (`.*\n`); a lazy one the engine has made possessive,
//     as what follows cannot begin with its characters (`[^\n]*?\n`), reads
//     like a greedy one.
// Such a run, longer than a few characters, is a "scanner" here (a group's
// in an atomic group or a look-around for what is restless outside it,
// which enters it again: within, the ways back into it are counted). A
// step costs a bounded amount of work unless one attempt reads a scanner
// again and again, each time at another place or by another way to the
// same place: `.*?\s+x` on a run of blanks enters `\s+` one blank further
// on at each step of `.*?`, and reads the rest of the run each time.
//
// A scanner is read again only where something before it in the match is
// "restless": it can end in many places, or in many ways at one place, and
// the attempt tries them all. So one step may scan far only where a scanner
// comes after a restless node, within what can come back to it. The cases
// let through, and why each is bounded:
//   - No restless node before the scanner: it is entered once per way to
//     it, and the ways are bounded by the pattern (choices not repeated).
//   - A repetition whose giving back (or taking one more) cannot let what
//     follows it start at a new place, as what follows cannot begin with a
//     character it takes (`[a-z]+\s`, `"[^"]*"`), is not restless: every
//     place it gives back to holds one of its own characters, where what
//     follows fails at once, so it costs a few items per character of its
//     own run, read once. The same for a repeated group, where it gives
//     back to the start of a repetition, over what a repetition can begin
//     with; its repetitions must take the text one way (alternatives that
//     cannot begin alike, none that can take nothing).
//   - A choice not repeated (`(foo|for)`) ends in as many ways as it has
//     alternatives, a bound of the pattern; inside a repetition the ways
//     multiply with the text, so there its alternatives must not begin
//     alike.
//   - A scanner that ends the match, where nothing after it can fail, runs
//     once: the attempt is over when it has run (`"[^"]*"[a-z]*`). A
//     look-around's end is not the match's end: what follows it can still
//     fail, and a negative one fails when its content matches.
//   - What is restless inside a look-around or an atomic group reaches
//     nothing after it: neither is ever entered again from within. Entered
//     again from before, all of its content is read again.
//   - A lazy repetition of "." is no scanner: it takes a step a character.
// Back-references, recursion, conditions, verbs and callouts (the tree's
// opaque nodes), and what the tree cannot read, may scan.
//
// Characters outside ASCII: the tree's first characters are ASCII only.
// Two sets meet when they share an ASCII character, or a kind outside it:
// blanks (what \s takes), word characters (what \w takes, \d and the
// caseless partners of "k" and "s" among them) and others. An item not
// read here (".", \p, a literal outside ASCII) may be of any kind.
#include "platform/regex/scan.h"

#include <algorithm>
#include <bitset>
#include <cassert>
#include <cstdint>
#include <optional>

#include "platform/regex/tree.h"

namespace platform::regex {
namespace {

// A repetition of one character bounded by this reads a few characters.
constexpr uint32_t kShortRun = 16;

enum Wide : uint8_t { kBlank = 1, kWord = 2, kOther = 4, kAnyWide = 7 };

struct Chars {
  std::bitset<128> ascii;
  uint8_t wide = 0;

  Chars& operator|=(const Chars& o) {
    ascii |= o.ascii;
    wide |= o.wide;
    return *this;
  }
  bool Meets(const Chars& o) const { return (ascii & o.ascii).any() || (wide & o.wide) != 0; }
  static Chars Any() {
    Chars all;
    all.ascii.set();
    all.wide = kAnyWide;
    return all;
  }
};

// The kinds outside ASCII a class escape (\s, \w, ...) takes, and those it
// takes every character of.
uint8_t escapeWide(char e) {
  switch (e) {
    case 's': return kBlank;
    case 'h': return kBlank | kOther;  // U+180E is no blank of \s
    case 'd': case 'w': return kWord;
    case 'S': return kWord | kOther;
    case 'W': return kBlank | kOther;
    default: return kAnyWide;  // \D \H \V and what is not read
  }
}
uint8_t escapeWhole(char e) {
  switch (e) {
    case 's': return kBlank;
    case 'w': return kWord;
    case 'S': return kWord | kOther;
    case 'W': case 'D': return kBlank | kOther;
    case 'H': return kWord;
    case 'V': return kWord | kOther;
    default: return 0;
  }
}

// The kinds outside ASCII a bracket class takes: for one not negated none
// for ASCII items, those of its class escapes, and any for the rest; for a
// negated one any but those its class escapes take whole.
uint8_t bracketWide(const BracketClass& c) {
  uint8_t takes = c.wide || c.other ? kAnyWide : 0, whole = 0;
  for (std::size_t k = 0; k < BracketClass::kEscapeLetters.size(); ++k) {
    if (!(c.escapes >> k & 1)) continue;
    takes |= escapeWide(BracketClass::kEscapeLetters[k]);
    whole |= escapeWhole(BracketClass::kEscapeLetters[k]);
  }
  return c.negated ? kAnyWide & ~whole : takes;
}

// The characters one repetition of a character node takes.
Chars charsOf(const Node& n) {
  Chars out;
  out.ascii = n.InnerFirst();
  const std::string_view item = n.item;
  if (n.isLiteral) {
    out.wide = n.literal < 128 ? 0 : kAnyWide;
  } else if (item.size() == 2 && item[0] == '\\') {
    out.wide = escapeWide(item[1]);
  } else if (n.isClass) {
    out.wide = bracketWide(n.bracket);
  } else {
    out.wide = kAnyWide;
  }
  if (n.flags.caseless && (out.ascii['k'] || out.ascii['K'] || out.ascii['s'] || out.ascii['S']))
    out.wide |= kWord;  // U+212A and U+017F
  return out;
}

bool holdsLookAhead(const Alternatives& alternatives) {
  for (const Sequence& alt : alternatives)
    for (const Node& n : alt)
      if ((n.kind == Node::kLook && !n.behind) || n.kind == Node::kOpaque ||
          holdsLookAhead(n.alternatives))
        return true;
  return false;
}

bool addStart(const Sequence& seq, std::size_t from, Chars& out);

// Adds what the node with its repetitions can begin with, and what a
// look-ahead there reads first: its content works where the node begins.
// A look-behind reads what is behind, a bounded length, unless it holds a
// look-ahead.
void addStart(const Node& n, Chars& out) {
  if (n.max == 0) return;
  switch (n.kind) {
    case Node::kChar:
      out |= charsOf(n);
      return;
    case Node::kLook:
      if (n.behind) {
        if (holdsLookAhead(n.alternatives)) out |= Chars::Any();
        return;
      }
      [[fallthrough]];
    case Node::kGroup:
      for (const Sequence& alt : n.alternatives) addStart(alt, 0, out);
      return;
    case Node::kOpaque:
      out |= Chars::Any();
      return;
    case Node::kAnchor:
      return;
  }
}

// Adds what the nodes of seq from `from` on can begin with, up to the first
// that needs a character; true when none does.
bool addStart(const Sequence& seq, std::size_t from, Chars& out) {
  for (std::size_t j = from; j < seq.size(); ++j) {
    addStart(seq[j], out);
    if (seq[j].needs) return false;
  }
  return true;
}

// What follows a node in the match, as a chain: the rest of its sequence,
// another repetition of a group around it, the end of a look-around or an
// atomic group around it, and so on out to the end of the match (null).
struct Rest {
  enum Kind : uint8_t { kNodes, kAgain, kLookEnd, kAtomicEnd } kind = kNodes;
  const Sequence* seq = nullptr;  // kNodes: seq from `at` on
  std::size_t at = 0;
  const Node* node = nullptr;  // kAgain: the group; kLookEnd: the look-around
  const Rest* next = nullptr;
};

// What can come first after a node, at a place it ends: nothing past the
// end of a look-around or atomic group that holds it, since what follows
// them is never tried where the node could end otherwise.
Chars firstOf(const Rest* k) {
  Chars out;
  for (; k; k = k->next) {
    if (k->kind == Rest::kNodes) {
      if (!addStart(*k->seq, k->at, out)) break;
    } else if (k->kind == Rest::kAgain) {
      for (const Sequence& alt : k->node->alternatives) addStart(alt, 0, out);
    } else {
      break;
    }
  }
  return out;
}

// Whether a node always matches, taking nothing if it must: it can be
// passed over, or has an alternative that always matches.
bool alwaysMatches(const Node& n) {
  if (n.max == 0 || (n.min == 0 && n.kind != Node::kOpaque)) return true;
  if (n.kind != Node::kGroup) return false;
  for (const Sequence& alt : n.alternatives) {
    bool all = true;
    for (const Node& m : alt) all = all && alwaysMatches(m);
    if (all) return true;
  }
  return false;
}

// Whether nothing after a node can fail, so that the match is over once
// the node has run; with `inScope`, so that the innermost look-around or
// atomic group around it is: it is never tried again from within.
bool endsMatch(const Rest* k, bool inScope) {
  for (; k; k = k->next) {
    switch (k->kind) {
      case Rest::kNodes:
        for (std::size_t j = k->at; j < k->seq->size(); ++j)
          if (!alwaysMatches((*k->seq)[j])) return false;
        break;
      case Rest::kAgain:
        if (k->node->min > 1) return false;  // more repetitions must match
        break;
      case Rest::kLookEnd:
        if (inScope) return true;
        if (k->node->negative) return false;  // its content matching fails it
        break;
      case Rest::kAtomicEnd:
        if (inScope) return true;
        break;
    }
  }
  return true;
}

bool isDot(const Node& n) { return n.item == "." || n.item == "\\N"; }

// A repetition of one character whose run the engine reads in one step
// (of a group, Reader::groupReadAgain).
bool scanner(const Node& n) {
  return n.kind == Node::kChar && n.max > kShortRun && !(n.greed == Node::kLazy && isDot(n));
}

// Whether a group's repetitions can take the same text in more than one
// way: two alternatives can begin alike, or one can take nothing.
bool manyWays(const Node& n) {
  if (n.atomic) return false;  // it keeps the first way that matches
  Chars seen;
  for (const Sequence& alt : n.alternatives) {
    Chars start;
    if (addStart(alt, 0, start) || start.Meets(seen)) return n.alternatives.size() > 1 || n.max > 1;
    seen |= start;
  }
  return false;
}

// Whether something before a node is restless: from outside the innermost
// look-around or atomic group that holds it (which tries it again each
// time it is entered), or from within.
struct Restless {
  bool outer = false, inner = false;
};

// A back-reference: a step compares what its group took, which may be
// long; the other opaque nodes (a recursion, a verb, \G, \K) are read as
// able to scan anywhere.
bool backReference(const Node& n) { return n.reference != 0; }

class Reader {
 public:
  explicit Reader(ScanReading& out) : out_(out) {}

  // Reads seq with `after` following it. Gives whether something restless
  // within the innermost look-around or atomic group reaches its end.
  bool sequence(const Sequence& seq, const Rest* after, Restless restless, bool repeated) {
    for (std::size_t j = 0; j < seq.size() && !out_.everywhere; ++j) {
      const Node& n = seq[j];
      // A character taken a few times, as many each time, neither scans
      // nor is restless (most of the nodes of a list of words).
      if (n.kind == Node::kChar && n.min == n.max && n.max <= kShortRun) continue;
      const Rest rest{Rest::kNodes, &seq, j + 1, nullptr, after};
      if (n.kind == Node::kOpaque ||
          (scanner(n) && ((restless.inner && !endsMatch(&rest, true)) ||
                          (restless.outer && !endsMatch(&rest, false))))) {
        out_.scans = true;
        if (n.kind == Node::kOpaque && !backReference(n)) {
          out_.everywhere = true;
          break;
        }
        out_.points.push_back(&n);
      }
      if (n.kind == Node::kGroup || n.kind == Node::kLook)
        restless.inner |= group(n, &rest, restless, repeated);
      restless.inner = restless.inner || isRestless(n, &rest, repeated);
    }
    return restless.inner;
  }

 private:
  // Whether a long run of a group's repetitions that is never gone back
  // into is read again and again: a possessive one, or one in a
  // look-around or an atomic group, which is entered again only from
  // outside it.
  bool groupReadAgain(const Node& n, const Rest* rest, Restless restless) const {
    const bool possessive = n.kind == Node::kGroup && n.greed == Node::kPossessive;
    if (!possessive && !(cut_ && n.kind == Node::kGroup)) return false;
    return (possessive && restless.inner && !endsMatch(rest, true)) ||
           (restless.outer && !endsMatch(rest, false));
  }

  // Reads a group's or look-around's content; gives whether something
  // restless in it reaches what follows it.
  bool group(const Node& n, const Rest* after, Restless restless, bool repeated) {
    if (n.max > kShortRun && groupReadAgain(n, after, restless)) {
      out_.scans = true;
      out_.points.push_back(&n);
    }
    const bool look = n.kind == Node::kLook;
    const bool again = !look && n.max > 1;
    const bool possessive = !look && n.greed == Node::kPossessive;
    // The frames after the content, innermost first: an atomic group ends
    // each repetition, a possessive one the whole repetition.
    Rest end{look ? Rest::kLookEnd : Rest::kAtomicEnd, nullptr, 0, &n, nullptr};
    Rest more{Rest::kAgain, nullptr, 0, &n, nullptr};
    const Rest* chain = after;
    if (look) {
      end.next = after, chain = &end;
    } else if (n.atomic) {
      more.next = after;
      end.next = again ? &more : after;
      chain = &end;
    } else if (possessive) {
      end.next = after;
      more.next = &end;
      chain = again ? &more : &end;
    } else if (again) {
      more.next = after, chain = &more;
    }
    const bool scoped = look || n.atomic || possessive;
    if (scoped) restless = {restless.outer || restless.inner, false};
    cut_ += scoped;
    // Ways multiply inside a repetition, not past a look-around's or an
    // atomic group's end, which keeps the first.
    const bool inner = again || (repeated && !look && !n.atomic);
    bool reaches = false;
    for (const Sequence& alt : n.alternatives) reaches |= sequence(alt, chain, restless, inner);
    // The next repetition begins where something restless left off.
    if (reaches && again && !restless.inner && !n.atomic)
      for (const Sequence& alt : n.alternatives)
        sequence(alt, chain, {restless.outer, true}, inner);
    cut_ -= scoped;
    return reaches && !scoped;
  }

  // Whether the node itself is restless: it can end in many places where
  // what follows can begin, or in many ways, and what follows can fail.
  // A node repeated a few times, outside a repetition, ends in a few.
  static bool isRestless(const Node& n, const Rest* rest, bool repeated) {
    if (n.max == 0 || n.nothing() || n.greed == Node::kPossessive) return false;
    const bool many = repeated || n.max > kShortRun;
    const bool varies = many && n.min < n.max;
    bool restless = false;
    if (n.kind == Node::kChar) {
      restless = varies && charsOf(n).Meets(firstOf(rest));
    } else if (n.kind == Node::kGroup) {
      Chars start;
      if (varies)
        for (const Sequence& alt : n.alternatives) addStart(alt, 0, start);
      restless = (varies && start.Meets(firstOf(rest))) || (many && manyWays(n));
    }
    return restless && !endsMatch(rest, true);
  }

  ScanReading& out_;
  unsigned cut_ = 0;  // look-arounds, atomic and possessive groups around
};

}  // namespace

ScanReading ReadScans(const Tree& tree) {
  assert(!tree.textWords && "the work bound read a tree read for writing");
  ScanReading out;
  Reader reader(out);
  for (const Sequence& alt : tree.alternatives) reader.sequence(alt, nullptr, {}, false);
  if (out.everywhere) out.points.clear();
  return out;
}

namespace {

void nodesAt(const Alternatives& alts, const std::vector<uint32_t>& begins,
             std::vector<const Node*>& out) {
  for (const Sequence& seq : alts) {
    for (const Node& n : seq) {
      // A point is a scanner (a character's run or a group's never gone
      // back into) or a reference.
      if ((n.kind == Node::kChar || n.kind == Node::kGroup || n.kind == Node::kOpaque) &&
          std::find(begins.begin(), begins.end(), n.begin) != begins.end())
        out.push_back(&n);
      nodesAt(n.alternatives, begins, out);
    }
  }
}

}  // namespace

std::vector<const Node*> NodesAt(const Tree& tree, const std::vector<uint32_t>& begins) {
  std::vector<const Node*> out;
  nodesAt(tree.alternatives, begins, out);
  return out;
}

bool MayScanPerStep(const Tree& tree) { return ReadScans(tree).scans; }

bool MayScanPerStep(std::string_view pattern, const ItemProbe& probe) {
  const std::optional<Tree> tree = Parse(pattern, probe);
  return !tree || MayScanPerStep(*tree);
}

}  // namespace platform::regex
