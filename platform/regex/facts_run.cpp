// Leading runs: a pattern P that begins with an unbounded repetition of one
// character class C, as in `\s*x`, `(.*?)(=)` or `^[ \t]+#`, followed by a
// rest Q whose success at a position depends on that position alone.
//
// If P matches at p + 1 with C taking k characters and Q matching at
// p + 1 + k, then where C holds the character at p, C can take k + 1
// characters from p and Q matches at the same place: P matches at p. So a
// failure at p, found by trying every way (no work bound hit), is a failure
// at p + 1 too, and so on along the run of C. A pattern that begins with
// one character of a class A and then the run, `[a-z]\w*`, is read the
// same way from p + 1 on, when A holds the character at p: a match at
// p + m means one at p when C holds every character of (p, p + m]. This
// holds for greedy, lazy and possessive repetitions alike (a possessive one
// ends where the run ends, from p as from p + 1). It does not hold when Q
// can see where the match began or what C took: back-references,
// recursion, conditions, \G, \K, backtracking verbs, callouts (the tree's
// refersBack); nor when the repetition is bounded or sits in an
// alternative, an optional group or an atomic one. For a pattern that
// begins with "^", only a failure where "^" holds tells anything.
//
// Two more facts come from the same reading. When no character that the
// rest Q can start with is one of C's, a match takes the whole run and Q
// starts right after it, so the character there must be one of them (the
// run's follow set). And a pattern that begins with one character of a
// class A and then a rest that needs a character has a second character in
// the set that rest can start with.
#include <bitset>
#include <memory>
#include <vector>

#include "platform/regex/facts_reader.h"
#include "platform/regex/walk.h"

namespace platform::regex {
namespace {

// The ASCII characters that, put before a match of seq from `from` on,
// make a match of it again (Facts::Prefixable); none when not known.
std::bitset<128> prefixOf(const Sequence& seq, std::size_t from) {
  if (from >= seq.size()) return {};
  const Node& n = seq[from];
  if (n.kind == Node::kChar && n.max == kMany) {
    const std::bitset<128>* members = n.Members();
    return members ? *members : std::bitset<128>{};
  }
  if (n.kind == Node::kGroup && !n.atomic && n.once()) {
    std::bitset<128> all;
    all.set();
    for (const Sequence& alt : n.alternatives) all &= prefixOf(alt, 0);
    return all;
  }
  // An optional part takes nothing where none of its matches can begin.
  if ((n.kind == Node::kChar || (n.kind == Node::kGroup && !n.atomic)) && n.min == 0 &&
      n.max == 1 && !n.innerEmpty)
    return prefixOf(seq, from + 1) & ~n.InnerFirst();
  return {};
}

}  // namespace

std::shared_ptr<const ClassProbe> FactsReader::probe(const Node& n) {
  return std::make_shared<const ClassProbe>("\\G" + walk::ItemPattern(n));
}

// Through the plain groups around the whole (Learn's own among them), a
// set of alternatives of one class node each: one that may repeat, or
// several taken once. No capture, no lazy repetition that may stop short.
void FactsReader::wholeRun() {
  if (t_.refersBack) return;
  const Alternatives* alts = &t_.alternatives;
  while (alts->size() == 1 && (*alts)[0].size() == 1 && (*alts)[0][0].kind == Node::kGroup &&
         !(*alts)[0][0].capturing && !(*alts)[0][0].atomic && (*alts)[0][0].once())
    alts = &(*alts)[0][0].alternatives;
  std::bitset<128> members;
  std::vector<std::shared_ptr<const ClassProbe>> probes;
  for (const Sequence& alt : *alts) {
    if (alt.size() != 1 || alt[0].kind != Node::kChar) return;
    const Node& n = alt[0];
    const std::bitset<128>* m = n.Members();
    if (!m || (alts->size() > 1 && !n.once()) || (n.greed == Node::kLazy && n.min != n.max)) return;
    members |= *m;
    probes.push_back(probe(n));
  }
  if (probes.empty()) return;
  f_.wholeRun_ = true;
  f_.whole_ = members;
  f_.wholeProbes_ = std::move(probes);
  f_.wholeMin_ = (*alts)[0][0].min;
  f_.wholeMax_ = (*alts)[0][0].max;
}

void FactsReader::leadingRun() {
  if (t_.alternatives.size() != 1) return;
  walk::Cursor at(t_.alternatives[0]);
  const Node* n = at.next(true);
  bool lineStart = false;
  if (n && n->kind == Node::kAnchor && n->anchor == '^' && n->once()) {
    lineStart = true;
    at.skip();
    n = at.next(true);
  }
  if (!n || n->kind != Node::kChar) return;
  // One character of a class, then the run: `[a-z]\w*`.
  const Node* first = nullptr;
  if (n->once()) {
    first = n;
    at.skip();
    std::bitset<128> second;
    if (!at.firstOfRest(second)) {
      f_.second_ = second;
      f_.hasSecond_ = true;
    }
    n = at.next(true);
    if (!n || n->kind != Node::kChar) return;
  }
  if (n->max != kMany) return;
  const std::bitset<128>* members = n->Members();
  if (!members || members->none()) return;
  const std::bitset<128>* firstMembers = first ? first->Members() : nullptr;
  if (first && !firstMembers) return;
  f_.run_ = *members;
  f_.hasRun_ = true;
  f_.runProbe_ = probe(*n);
  f_.hasRunFirst_ = first != nullptr;
  if (first) {
    f_.runFirst_ = *firstMembers;
    f_.runFirstProbe_ = probe(*first);
  }
  f_.runAtLineStart_ = lineStart;
  // What may follow the run is what the rest of the pattern can start with.
  // Outside ASCII the two may share characters (`\s*[^\x00-\x7f]` gives
  // U+00A0 to the class), which only the run read tells.
  at.skip();
  std::bitset<128> follow;
  walk::WideSet restWide;
  if (!at.firstOfRest(follow, &restWide) && (follow & f_.run_).none()) {
    f_.follow_ = follow;
    f_.hasFollow_ = true;
    walk::WideSet runWide;
    walk::AddWideFirst(*n, runWide);
    f_.followShared_ = (runWide & restWide).any();
  }
  if (t_.refersBack) runBeforeBackReference();
}

// A run whose rest may refer back to what it took: a failure at its start
// tells nothing of one further along, where the run takes less. What must
// follow it still holds, so the run is kept only with a follow set.
void FactsReader::runBeforeBackReference() {
  f_.hasSecond_ = false;
  f_.failsAlongRun_ = false;
  if (f_.hasFollow_) return;
  f_.hasRun_ = f_.hasRunFirst_ = f_.runAtLineStart_ = false;
  f_.runProbe_.reset();
  f_.runFirstProbe_.reset();
}

// Optional parts, then a run or a group of alternatives that each begin
// with one (Facts::Prefixable).
void FactsReader::prefixable() {
  if (t_.refersBack || f_.LearnsFromFailure() || t_.alternatives.size() != 1) return;
  f_.prefix_ = prefixOf(t_.alternatives[0], 0);
  f_.hasPrefix_ = f_.prefix_.any();
}

}  // namespace platform::regex
