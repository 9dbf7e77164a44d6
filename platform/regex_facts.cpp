// The facts of a rule, each a walk over its parsed pattern, and the
// decision made from them.
//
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
//
// Second characters by first character: the tree, with its assertions
// standing for nothing (which can only let it match more), tells for each
// ASCII character c what the second character of a match that begins with
// c can be. A keyword list `\b(and|as|assert|...)` can then be passed over
// at "a" unless "n" or "s" follows, without trying its alternatives one by
// one.
#include "platform/regex_facts.h"
#include "platform/regex_internal.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <set>

#include "platform/regex.h"
#include "platform/regex_rewrite.h"
#include "platform/regex_tree.h"

namespace platform::regex {
namespace {

using internal::kKeyGroups;

// A place in a sequence, and the places its enclosing sequences go on
// from: the rest of a match from there, through transparent groups.
class Cursor {
 public:
  explicit Cursor(const Sequence& top) { frames_.push_back({&top, 0}); }

  // The next node, out of finished groups and into transparent ones when
  // `enter`; null at the end of the pattern.
  const Node* next(bool enter) {
    for (;;) {
      while (!frames_.empty() && frames_.back().at == frames_.back().seq->size()) frames_.pop_back();
      if (frames_.empty()) return nullptr;
      const Node& n = (*frames_.back().seq)[frames_.back().at];
      if (!enter || !n.transparent()) return &n;
      ++frames_.back().at;
      frames_.push_back({&n.alternatives[0], 0});
    }
  }
  void skip() { ++frames_.back().at; }

  // Adds what the rest from here can begin with; true when it can be empty.
  bool firstOfRest(std::bitset<128>& first) const {
    for (auto f = frames_.rbegin(); f != frames_.rend(); ++f)
      if (!FirstOf(*f->seq, f->at, first)) return false;
    return true;
  }
  // The same outside ASCII, by slot.
  bool wideFirstOfRest(std::bitset<Facts::kWideSlots>& wide) const;

 private:
  struct Frame {
    const Sequence* seq;
    std::size_t at;
  };
  std::vector<Frame> frames_;
};

// What follows a point of a match: the rest of a sequence, or further
// repetitions of a node, then the next.
struct Cont {
  const Sequence* seq = nullptr;
  std::size_t at = 0;
  const Node* again = nullptr;
  bool must = false, may = false;  // another repetition is needed, allowed
  const Cont* next = nullptr;
};

// What a node, or the nodes of a sequence from `from` on (up to the first
// that needs a character; true when none does), can begin with outside
// ASCII, at Facts::WideSlot. Below, with the first characters.
using WideSet = std::bitset<Facts::kWideSlots>;
void addWideFirst(const Node& n, WideSet& wide);
bool wideFirstOf(const Sequence& seq, WideSet& wide, std::size_t from = 0);
// The fewest characters a node takes (0 for what the tree does not read).
std::size_t leastLength(const Node& n);

bool Cursor::wideFirstOfRest(WideSet& wide) const {
  for (auto f = frames_.rbegin(); f != frames_.rend(); ++f)
    if (!wideFirstOf(*f->seq, wide, f->at)) return false;
  return true;
}


// The second characters of matches by their first character, all learnt
// in one walk over the ways a match can begin.
class Seconds {
 public:
  void after(const Cont* k) {
    for (; k && !gaveUp(); k = k->next) {
      if (k->seq) {
        for (std::size_t j = k->at; j < k->seq->size(); ++j) {
          const Node& n = (*k->seq)[j];
          const Cont rest{k->seq, j + 1, nullptr, false, false, k->next};
          node(n, &rest);
          if (!n.empty) return;
        }
      } else if (k->may) {
        // One more repetition that begins here; reached again without a
        // character taken, it adds nothing the outer path does not.
        for (const Node* a : active_)
          if (a == k->again) return;
        const Cont more{nullptr, 0, k->again, false, true, k->next};
        inner(*k->again, &more);
        if (k->must && !k->again->innerEmpty) return;
      }
    }
  }

  bool gaveUp() const { return steps_ > kSteps; }
  // After c (128 for any character outside ASCII): what the second
  // character can be, unless a match may end after c.
  const Facts::CharSet& after(char32_t c) const { return chars_[c]; }
  bool mayEndAfter(char32_t c) const { return endsAfter_.test(c); }

 private:
  static constexpr std::size_t kSteps = 200'000;

  void node(const Node& n, const Cont* rest) {
    if (n.max == 0 || n.nothing()) return;
    const Cont more{nullptr, 0, &n, n.min > 1, n.max > 1, rest};
    inner(n, &more);
  }

  void inner(const Node& n, const Cont* k) {
    ++steps_;
    if (n.kind == Node::kChar) {
      bool end = false;
      const Facts::CharSet next = first(k, end);
      const std::bitset<128>& members = n.InnerFirst();
      WideSet wide;
      addWideFirst(n, wide);
      const auto add = [&](std::size_t c) {
        if (end) endsAfter_.set(c);
        chars_[c].ascii |= next.ascii;
        chars_[c].wide |= next.wide;
      };
      for (std::size_t c = members._Find_first(); c < 128; c = members._Find_next(c)) add(c);
      if (wide.any()) add(128);
    } else if (n.kind == Node::kGroup && active_.size() < 64) {
      active_.push_back(&n);
      for (const auto& alt : n.alternatives) {
        const Cont a{&alt, 0, nullptr, false, false, k};
        after(&a);
      }
      active_.pop_back();
    } else {
      steps_ = kSteps + 1;  // deeper than read, or opaque
    }
  }

  // What can come first from k on; `end`: the end of the pattern can be
  // reached first.
  Facts::CharSet first(const Cont* k, bool& end) {
    Facts::CharSet out;
    for (; k; k = k->next) {
      ++steps_;
      if (k->seq) {
        const bool passed = FirstOf(*k->seq, k->at, out.ascii);
        wideFirstOf(*k->seq, out.wide, k->at);
        if (!passed) return out;
      } else if (k->may) {
        out.ascii |= k->again->InnerFirst();
        addWideFirst(*k->again, out.wide);
        if (k->must && !k->again->innerEmpty) return out;
      }
    }
    end = true;
    return out;
  }

  std::array<Facts::CharSet, 129> chars_;
  std::bitset<129> endsAfter_;
  std::size_t steps_ = 0;
  std::vector<const Node*> active_;
};

}  // namespace

// The walks, each filling in its facts.
class FactsReader {
 public:
  FactsReader(Facts& f, const Tree& t) : f_(f), t_(t) {}

  // Every alternative begins with "^", through the groups it passes once.
  void lineStart() {
    if (t_.alternatives.size() != 1) return;
    Cursor at(t_.alternatives[0]);
    const Node* n = at.next(true);
    f_.lineStart_ = n && n->kind == Node::kAnchor && n->anchor == '^' && n->once();
  }

  void leadingRun() {
    if (t_.alternatives.size() != 1) return;
    Cursor at(t_.alternatives[0]);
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
    if (!at.firstOfRest(follow) && (follow & f_.run_).none()) {
      f_.follow_ = follow;
      f_.hasFollow_ = true;
      WideSet runWide, restWide;
      addWideFirst(*n, runWide);
      at.wideFirstOfRest(restWide);
      f_.followShared_ = (runWide & restWide).any();
    }
    if (t_.refersBack) runBeforeBackReference();
  }

  // A run whose rest may refer back to what it took: a failure at its start
  // tells nothing of one further along, where the run takes less. What must
  // follow it still holds, so the run is kept only with a follow set.
  void runBeforeBackReference() {
    f_.hasSecond_ = false;
    f_.failsAlongRun_ = false;
    if (f_.hasFollow_) return;
    f_.hasRun_ = f_.hasRunFirst_ = f_.runAtLineStart_ = false;
    f_.runProbe_.reset();
    f_.runFirstProbe_.reset();
  }

  // Through the plain groups around the whole (Learn's own among them), a
  // set of alternatives of one class node each: one that may repeat, or
  // several taken once. No capture, no lazy repetition that may stop short.
  void wholeRun() {
    if (t_.refersBack) return;
    const std::vector<Sequence>* alts = &t_.alternatives;
    while (alts->size() == 1 && (*alts)[0].size() == 1 && (*alts)[0][0].kind == Node::kGroup &&
           !(*alts)[0][0].capturing && !(*alts)[0][0].atomic && (*alts)[0][0].once())
      alts = &(*alts)[0][0].alternatives;
    std::bitset<128> members;
    std::vector<std::shared_ptr<const ClassProbe>> probes;
    for (const Sequence& alt : *alts) {
      if (alt.size() != 1 || alt[0].kind != Node::kChar) return;
      const Node& n = alt[0];
      const std::bitset<128>* m = n.Members();
      if (!m || (alts->size() > 1 && !n.once()) || (n.greed == Node::kLazy && n.min != n.max))
        return;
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

  // Second characters by first, narrowed by those of a one-character start.
  void seconds() {
    auto keep = [&](std::size_t at, const Facts::CharSet& set) {
      for (std::size_t k = 0; k < f_.after_.size(); ++k)
        if (f_.after_[k] == set) return void(f_.afterIndex_[at] = static_cast<uint8_t>(k));
      f_.afterIndex_[at] = static_cast<uint8_t>(f_.after_.size());
      f_.after_.push_back(set);
    };
    const bool read = !t_.refersBack;
    bool emptyMatch = false;
    Seconds seconds;
    if (read) {
      // A match that takes nothing has no first character to go by.
      for (const auto& alt : t_.alternatives)
        emptyMatch = emptyMatch || std::all_of(alt.begin(), alt.end(),
                                               [](const Node& n) { return n.empty; });
      if (!emptyMatch) {
        for (const auto& alt : t_.alternatives) {
          const Cont k{&alt, 0, nullptr, false, false, nullptr};
          seconds.after(&k);
        }
      }
    }
    // A one-character start's set tells nothing outside ASCII.
    Facts::CharSet start{f_.second_, WideSet().set()};
    for (char32_t c = 0; c < 129; ++c) {
      Facts::CharSet set;
      bool known = false;
      if (read && !emptyMatch && !seconds.gaveUp() && !seconds.mayEndAfter(c)) {
        set = seconds.after(c);
        known = true;
      }
      if (f_.hasSecond_) {
        set = known ? Facts::CharSet{set.ascii & start.ascii, set.wide} : start;
        known = true;
      }
      if (known) keep(c, set);
    }
  }

  void lazyBody() {
    if (t_.refersBack || f_.hasRun_ || t_.alternatives.size() != 1) return;
    const Sequence* seq = &t_.alternatives[0];
    while (seq->size() == 1 && (*seq)[0].transparent()) seq = &(*seq)[0].alternatives[0];
    std::size_t min = 0, max = 0;
    for (std::size_t j = 0; j < seq->size(); ++j) {
      const Node& n = (*seq)[j];
      // The body may open the last of two alternatives that end the
      // pattern, after one of bounded length (`//(\n|[\w\W]*?[^\\]\n)`):
      // the fact then holds for that alternative, and a try it rules out
      // can still match through the other, which a probe tells.
      if (j + 1 == seq->size() && min > 0 && n.kind == Node::kGroup && n.once() && !n.atomic &&
          n.alternatives.size() == 2 && !n.alternatives[0].empty() &&
          n.alternatives[1].size() > 1) {
        const Node& body = n.alternatives[1][0];
        std::size_t lo = 0, hi = 0;
        bool bounded = true;
        for (const Node& m : n.alternatives[0]) bounded = bounded && length(m, lo, hi);
        if (bounded && anything(body) == 2 && body.max == kMany &&
            body.greed != Node::kPossessive) {
          const std::string opener(pattern_.substr((*seq)[0].begin, n.begin - (*seq)[0].begin));
          const Node& other = n.alternatives[0][0];
          f_.openerMin_ = min, f_.openerMax_ = max;
          f_.bodyAll_ = true;
          f_.openerProbe_ = std::make_shared<const ClassProbe>(
              "\\G" + flagGroup((*seq)[0].flags) + "(?:" + opener + ")");
          // The other alternative ends where the body's begins, at its "|".
          f_.otherProbe_ = std::make_shared<const ClassProbe>(
              "\\G" + flagGroup((*seq)[0].flags) + "(?:" + opener + ")" + flagGroup(other.flags) +
              "(?:" + std::string(pattern_.substr(other.begin, body.begin - 1 - other.begin)) + ")");
          return;
        }
      }
      const int any = anything(n);
      if (any && n.max == kMany && n.greed != Node::kPossessive) {
        if (j == 0 || min == 0 || (any == 1 && min != max)) return;
        f_.openerMin_ = min, f_.openerMax_ = max;
        f_.bodyAll_ = any == 2;
        f_.openerProbe_ = std::make_shared<const ClassProbe>(
            "\\G" + flagGroup((*seq)[0].flags) + "(?:" +
            std::string(pattern_.substr((*seq)[0].begin, n.begin - (*seq)[0].begin)) + ")");
        return;
      }
      std::size_t lo = 0, hi = 0;
      if (!length(n, lo, hi)) return;
      min += lo, max += hi;
    }
  }

  // A string of escapes (Facts::EscapeString): in the pattern's one
  // sequence, or in an alternative of the groups it begins with, the others
  // then read for what they may begin with.
  //
  // Why a failure carries over: let the string be O B R, B the body (A)*
  // and R the rest, whose success depends only on where it starts (no
  // back-references and the like). A try at p fails, with O ending at b.
  // A later try at t has O ending at e, and e is the end of a piece of a
  // reading of A from b, so that the text of [b, e) is in A*. Were there a
  // match at t, its body [e, c) in A* and R matching at c, then [b, c) would
  // be in A* too (A* followed by A* is A*; a lower bound on the body only
  // gets easier with more pieces) and R would match at c: a match at p. So
  // the try at t fails as well. The ends of pieces of the engine's first
  // reading are such ends. An opener of literal text ends at e = t + its
  // length; one quote after optional characters without it ends just after
  // the first quote from t on; no opener ends where the try begins.
  //
  // A pattern with a leading run after one character keeps the run's fact,
  // unless its run is the first part of an unrolled loop (`"[^"\\]*(?:`):
  // the run's fact rules out only the run, where no quote stands.
  void escapeString() {
    if (t_.refersBack || f_.openerProbe_) return;
    bool hasOthers = false;
    if (stringIn(t_.alternatives, hasOthers, 0) != kFound || (f_.hasRun_ && !unrolled_) ||
        f_.escapes_.size() > 8)
      return f_.escapes_.clear();
    // A string whose quote another alternative may begin with is of no use.
    std::erase_if(f_.escapes_, [](const Facts::EscapeForm& e) {
      return e.hasOthers && (e.opener.empty() || e.others.test(e.opener.back()) ||
                             e.others.test(e.opener[0]));
    });
  }

  // The character nodes a match can begin with, as one probe: every
  // alternative's nodes up to the first that needs a character, through
  // groups and the look-aheads that need one. Only where every match
  // needs a character and each of those nodes is one.
  void firstOutsideAscii() {
    if (t_.refersBack) return;
    std::set<std::string> items;
    for (const Sequence& alt : t_.alternatives)
      if (firstItems(alt, items) != kNeeds) return;
    std::string p = "\\G(?:";
    for (const std::string& item : items) p += (p.back() == ':' ? "(?:" : "|(?:") + item + ")";
    f_.firstProbe_ = std::make_shared<const ClassProbe>(p + ")");
  }

  // An opener of one length, then a body of one class repeated without
  // bound (Facts::ClassBody).
  void classBody() {
    if (t_.refersBack || f_.LearnsFromFailure() || t_.alternatives.size() != 1) return;
    Cursor at(t_.alternatives[0]);
    std::size_t length = 0;
    std::string opener;
    for (const Node* n = at.next(true); n; at.skip(), n = at.next(true)) {
      if (n->kind == Node::kChar && n->max == kMany) {
        if (length == 0 || n->greed == Node::kPossessive || n->item.empty()) return;
        f_.classOpener_ = length;
        f_.classProbe_ = std::make_shared<const ClassProbe>(
            "\\G" + opener + flagGroup(n->flags) + "(?:" + std::string(n->item) + ")*+");
        return;
      }
      std::size_t lo = 0, hi = 0;
      if (!this->length(*n, lo, hi) || lo != hi) return;
      length += lo;
      opener += flagGroup(n->flags) + "(?:" +
                std::string(pattern_.substr(n->begin, n->quantifiedEnd - n->begin)) + ")";
    }
  }

  // Optional parts, then a run or a group of alternatives that each begin
  // with one (Facts::Prefixable).
  void prefixable() {
    if (t_.refersBack || f_.LearnsFromFailure() || t_.alternatives.size() != 1) return;
    f_.prefix_ = prefixOf(t_.alternatives[0], 0);
    f_.hasPrefix_ = f_.prefix_.any();
  }

  // An alternation whose alternatives may have facts of their own
  // (Facts::Alternatives). Only alternatives that repeat something without
  // bound can, so keyword lists are not read again.
  void alternatives() {
    if (t_.refersBack || f_.LearnsFromFailure() || t_.alternatives.size() != 1) return;
    const Sequence* seq = &t_.alternatives[0];
    while (seq->size() == 1 && (*seq)[0].transparent()) seq = &(*seq)[0].alternatives[0];
    if (seq->size() != 1) return;
    const Node& group = (*seq)[0];
    if (group.kind != Node::kGroup || group.atomic || !group.once() ||
        group.alternatives.size() < 2 || group.alternatives.size() > 32)
      return;
    bool unbounded = false;
    for (const Sequence& alt : group.alternatives) {
      if (alt.empty()) return;
      for (const Node& n : alt) unbounded = unbounded || unboundedIn(n) != 0;
    }
    if (!unbounded) return;
    std::vector<Facts> parts;
    std::string rest;
    for (const Sequence& alt : group.alternatives) {
      const std::string text =
          flagGroup(alt.front().flags) + "(?:" +
          std::string(pattern_.substr(alt.front().begin, alt.back().quantifiedEnd - alt.front().begin)) + ")";
      Facts part = Facts::Learn(text, "");
      if (part.Remembered() && part.parts_.empty()) {
        parts.push_back(std::move(part));
      } else {
        rest += (rest.empty() ? "" : "|") + text;
      }
    }
    if (parts.empty()) return;
    f_.parts_ = std::move(parts);
    if (!rest.empty()) f_.restProbe_ = std::make_shared<const ClassProbe>("\\G(?:" + rest + ")");
  }

  // The optional part that ends the pattern, through the groups passed
  // once that end it (Facts::HasTail). Only a part that repeats something
  // without bound is worth the second form.
  void tail() {
    if (t_.refersBack || t_.alternatives.size() != 1) return;
    const Sequence* seq = &t_.alternatives[0];
    while (!seq->empty() && seq->back().kind == Node::kGroup && !seq->back().atomic &&
           seq->back().alternatives.size() == 1) {
      const Node& last = seq->back();
      seq = &last.alternatives[0];
      if (last.once()) continue;
      if (last.min != 0 || (last.max != 1 && last.max != kMany) || seq->empty() ||
          std::none_of(seq->begin(), seq->end(), [](const Node& n) { return unboundedIn(n) != 0; }))
        return;
      Facts part = Facts::Learn(
          flagGroup(seq->front().flags) + "(?:" +
              std::string(pattern_.substr(seq->front().begin, seq->back().quantifiedEnd - seq->front().begin)) +
              ")",
          "");
      if (!part.required_[0] && part.requiredText_.empty()) return;
      f_.tail_ = std::make_shared<const Facts>(std::move(part));
      f_.withoutTail_ = std::make_shared<const ClassProbe>(
          "\\G" + std::string(pattern_.substr(0, seq->front().begin)) + "(?!)" +
          std::string(pattern_.substr(seq->front().begin)));
      return;
    }
  }

  // The body closed by what its opener took (Facts::KeyedBody).
  void keyedBody() {
    if (!t_.refersBack || f_.FailsAlongRun() || f_.openerProbe_ || !f_.escapes_.empty() ||
        t_.alternatives.size() != 1 || pattern_.find("(?|") != std::string_view::npos)
      return;
    const Sequence* seq = &t_.alternatives[0];
    while (seq->size() == 1 && (*seq)[0].transparent()) {
      if ((*seq)[0].capturing) return;  // it would number the opener's groups from 2
      seq = &(*seq)[0].alternatives[0];
    }
    std::size_t j = 1;
    while (j < seq->size() && !anyBody(single((*seq)[j])) && !linesBody(*seq, j)) ++j;
    if (j >= seq->size()) return;
    std::vector<const Node*> opener;
    uint32_t groups = 0;
    for (std::size_t k = 0; k < j; ++k)
      if (!flatOpener((*seq)[k], opener, groups)) return;
    if (groups > kKeyGroups || !oneWay(opener)) return;
    // Lines are walked from a line start only.
    if (!anyBody(single((*seq)[j])) &&
        (!opener.back()->isLiteral || opener.back()->literal != U'\n' || !opener.back()->once()))
      return;
    for (std::size_t k = j; k < seq->size(); ++k)
      if (!refersOnlyTo((*seq)[k], groups)) return;
    f_.keyGroups_ = groups;
    f_.keyProbe_ = std::make_shared<const ClassProbe>(
        "\\G" + flagGroup((*seq)[0].flags) + "(?:" +
        std::string(pattern_.substr((*seq)[0].begin, (*seq)[j].begin - (*seq)[0].begin)) + ")");
  }

  void setPattern(std::string_view p) { pattern_ = p; }

  // The last class of the top sequence, read through transparent groups,
  // that every match takes a character of (Facts::RequiredClass), kept
  // only after two repetitions without bound, where one failing try may
  // read the rest of the text many times over.
  void requiredClass() {
    if (t_.refersBack || t_.alternatives.size() != 1) return;
    std::vector<const Node*> flat;
    Cursor at(t_.alternatives[0]);
    for (const Node* n; (n = at.next(true)); at.skip()) flat.push_back(n);
    std::size_t j = flat.size();
    while (j > 0 && !(flat[j - 1]->kind == Node::kChar && flat[j - 1]->min > 0 &&
                      flat[j - 1]->Members() && !flat[j - 1]->Members()->all()))
      --j;
    if (j == 0) return;
    std::size_t unbounded = 0, before = 0;
    for (std::size_t k = 0; k + 1 < j; ++k) {
      unbounded += unboundedIn(*flat[k]);
      before = std::min<std::size_t>(before + leastLength(*flat[k]), 255);
    }
    const Node& n = *flat[j - 1];
    // A literal is the required character's to tell.
    if (unbounded < 2 || n.isLiteral) return;
    f_.requiredClass_.ascii = *n.Members();
    addWideFirst(n, f_.requiredClass_.wide);
    f_.requiredClassFrom_ = before;
    f_.hasRequiredClass_ = true;
  }

  // The last run of two or more literal characters of the top sequence,
  // read through transparent groups; anything else ends a run. A
  // back-reference leaves the runs around it required, but a verb such as
  // (*ACCEPT) can end a match before them.
  void requiredText() {
    if (t_.refersBack && pattern_.find("(*") != std::string_view::npos) return;
    if (t_.alternatives.size() != 1) return;
    walkText(t_.alternatives[0]);
    endRun();
    f_.requiredText_ = last_;
  }

 private:
  // How many repetitions without bound a node is or holds (a look-around's
  // count too: it reads as far).
  static std::size_t unboundedIn(const Node& n) {
    std::size_t count = n.max == kMany ? 1 : 0;
    for (const Sequence& alt : n.alternatives)
      for (const Node& m : alt) count += unboundedIn(m);
    return count;
  }

  // 2 where one repetition of the node takes any character, 1 any but a
  // newline, 0 otherwise.
  static int anything(const Node& n) {
    if (n.kind == Node::kChar) {
      if (n.item == ".") return n.flags.dotAll ? 2 : 1;
      for (std::string_view all : {"[\\w\\W]", "[\\W\\w]", "[\\s\\S]", "[\\S\\s]", "[\\d\\D]", "[\\D\\d]"})
        if (n.item == all) return 2;
      if (n.item == "[^\\n]") return 1;
      return 0;
    }
    if (n.kind != Node::kGroup || n.atomic) return 0;
    int best = 0;
    bool newline = false;
    for (const Sequence& alt : n.alternatives) {
      if (alt.size() != 1 || !alt[0].once()) continue;
      best = std::max(best, anything(alt[0]));
      newline = newline || (alt[0].isLiteral && alt[0].literal == U'\n');
    }
    return best == 1 && newline ? 2 : best;
  }

  // The ASCII characters that, put before a match of seq from `from` on,
  // make a match of it again (Facts::Prefixable); none when not known.
  static std::bitset<128> prefixOf(const Sequence& seq, std::size_t from) {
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

  // The node a group passed once holds when it holds one alone: `(.*?)`.
  static const Node& single(const Node& n) {
    return n.transparent() && n.alternatives[0].size() == 1 ? single(n.alternatives[0][0]) : n;
  }
  static bool anyBody(const Node& n) {
    return anything(n) == 2 && n.max == kMany && n.greed != Node::kPossessive;
  }

  // Whole lines, none of them the closing one, then that line to the end of
  // the pattern: `(^(?!X).*$\n)*^X`. From a line start the first closing
  // line met closes the match, so one from a later line start means one
  // from an earlier (the lines between are no closing ones, or one is).
  bool linesBody(const Sequence& seq, std::size_t j) const {
    const Node& n = seq[j];
    if (n.kind != Node::kGroup || n.atomic || n.max != kMany || n.greed == Node::kPossessive ||
        n.alternatives.size() != 1 || n.alternatives[0].size() != 5 || j + 2 > seq.size())
      return false;
    const Sequence& line = n.alternatives[0];
    const Node& look = line[1];
    const bool shape = line[0].kind == Node::kAnchor && line[0].anchor == '^' &&
                       look.kind == Node::kLook && look.negative && !look.behind &&
                       look.alternatives.size() == 1 && anything(line[2]) == 1 &&
                       line[2].min == 0 && line[2].max == kMany &&
                       line[2].greed != Node::kPossessive && line[3].kind == Node::kAnchor &&
                       line[3].anchor == '$' && line[4].isLiteral && line[4].literal == U'\n' &&
                       line[4].once() && seq[j + 1].kind == Node::kAnchor &&
                       seq[j + 1].anchor == '^' && seq[j + 1].once();
    if (!shape) return false;
    const Sequence& closing = look.alternatives[0];
    if (seq.size() - (j + 2) != closing.size()) return false;
    for (std::size_t k = 0; k < closing.size(); ++k)
      if (!sameNode(closing[k], seq[j + 2 + k])) return false;
    return true;
  }

  // Whether two nodes match alike: the same kind, item, bounds and flags,
  // and the same parts inside.
  bool sameNode(const Node& a, const Node& b) const {
    const auto flags = [](const Flags& f) {
      return std::array{f.caseless, f.dotAll, f.multiline};
    };
    if (a.kind != b.kind || a.greed != b.greed || a.min != b.min || a.max != b.max ||
        flags(a.flags) != flags(b.flags) || a.item != b.item || a.isLiteral != b.isLiteral ||
        a.literal != b.literal || a.anchor != b.anchor || a.capturing != b.capturing ||
        a.atomic != b.atomic || a.behind != b.behind || a.negative != b.negative ||
        a.alternatives.size() != b.alternatives.size())
      return false;
    if (a.kind == Node::kOpaque) {
      if (pattern_[a.begin] != '\\' || pattern_[b.begin] != '\\') return false;
      const std::size_t length = ReadEscape(pattern_, a.begin).length;
      return pattern_.substr(a.begin, length) == pattern_.substr(b.begin, length);
    }
    for (std::size_t i = 0; i < a.alternatives.size(); ++i) {
      if (a.alternatives[i].size() != b.alternatives[i].size()) return false;
      for (std::size_t k = 0; k < a.alternatives[i].size(); ++k)
        if (!sameNode(a.alternatives[i][k], b.alternatives[i][k])) return false;
    }
    return true;
  }

  // The characters of an opener in order, through the groups it passes
  // once (counting those that capture); false for anything else but an
  // anchor, which takes nothing and may only make it match less.
  static bool flatOpener(const Node& n, std::vector<const Node*>& out, uint32_t& groups) {
    if (n.kind == Node::kAnchor) return n.anchor != 'G';
    if (n.kind == Node::kChar) return out.push_back(&n), true;
    if (!n.transparent()) return false;
    groups += n.capturing;
    for (const Node& m : n.alternatives[0])
      if (!flatOpener(m, out, groups)) return false;
    return true;
  }

  // Whether the characters match in one way only wherever they match: each
  // one repeated a varying number of times is followed by literal
  // characters it cannot take, up to one that must be there, so it takes
  // every character it can.
  static bool oneWay(const std::vector<const Node*>& opener) {
    for (std::size_t i = 0; i < opener.size(); ++i) {
      if (opener[i]->min == opener[i]->max) continue;
      const std::bitset<128>* members = opener[i]->Members();
      if (!members) return false;
      bool ends = false;
      for (std::size_t k = i + 1; k < opener.size() && !ends; ++k) {
        const Node& m = *opener[k];
        if (!m.isLiteral || m.literal >= 128 || (*members)[m.literal] ||
            (m.flags.caseless && std::isalpha(static_cast<int>(m.literal))))
          return false;
        ends = m.min > 0;
      }
      if (!ends) return false;
    }
    return true;
  }

  // Whether a part of the rest depends on nothing but the text and the
  // first `groups` groups: its only opaque parts are references to them,
  // and it holds no \G.
  bool refersOnlyTo(const Node& n, uint32_t groups) const {
    if (n.kind == Node::kAnchor) return n.anchor != 'G';
    if (n.kind == Node::kOpaque) {
      const std::string_view at = pattern_.substr(n.begin);
      std::size_t k = 1;
      uint32_t number = 0;
      while (k < at.size() && k < 4 && std::isdigit(static_cast<unsigned char>(at[k])))
        number = number * 10 + static_cast<uint32_t>(at[k++] - '0');
      return at.size() > 1 && at[0] == '\\' && k > 1 && number >= 1 && number <= groups;
    }
    for (const Sequence& alt : n.alternatives)
      for (const Node& m : alt)
        if (!refersOnlyTo(m, groups)) return false;
    return true;
  }

  // The shortest and longest text a node takes; false when unbounded.
  static bool length(const Node& n, std::size_t& lo, std::size_t& hi) {
    if (n.nothing()) return true;
    if (n.kind == Node::kOpaque || n.max == kMany || n.max > 64) return false;
    std::size_t innerLo = 1, innerHi = 1;
    if (n.kind == Node::kGroup) {
      innerLo = SIZE_MAX, innerHi = 0;
      for (const Sequence& alt : n.alternatives) {
        std::size_t a = 0, b = 0;
        for (const Node& m : alt) {
          std::size_t x = 0, y = 0;
          if (!length(m, x, y)) return false;
          a += x, b += y;
        }
        innerLo = std::min(innerLo, a), innerHi = std::max(innerHi, b);
      }
    }
    lo = innerLo * n.min, hi = innerHi * n.max;
    return hi <= 4096;
  }

  // How a walk for the first items of a sequence ends: at a node that
  // needs a character, at the sequence's end, or at what it cannot read.
  enum FirstWalk { kNeeds, kEnds, kUnread };
  static constexpr std::size_t kMaxFirstItems = 256;
  static FirstWalk firstItems(const Sequence& seq, std::set<std::string>& items) {
    for (const Node& n : seq) {
      // What takes nothing tells nothing, except a look-ahead that needs a
      // character: the match's first is one of its content's too.
      if (n.max == 0 || n.kind == Node::kAnchor) continue;
      if (n.kind == Node::kLook && !n.needs) continue;
      if (n.kind == Node::kOpaque) return kUnread;
      if (n.kind == Node::kChar) {
        items.insert(itemPattern(n));
        if (items.size() > kMaxFirstItems) return kUnread;
        if (n.min > 0) return kNeeds;
        continue;
      }
      bool all = true;
      for (const Sequence& alt : n.alternatives) {
        const FirstWalk w = firstItems(alt, items);
        if (w == kUnread) return kUnread;
        all &= w == kNeeds;
      }
      if (all && (n.kind == Node::kLook || n.min > 0)) return kNeeds;
    }
    return kEnds;
  }

  static std::string flagGroup(const Flags& f) {
    std::string on, off;
    (f.caseless ? on : off) += 'i';
    (f.dotAll ? on : off) += 's';
    (f.multiline ? on : off) += 'm';
    (f.extended ? on : off) += 'x';
    return "(?" + on + (off.empty() ? "" : "-" + off) + ")";
  }

  // The class of a character node as a pattern of its own.
  static std::shared_ptr<const ClassProbe> probe(const Node& n) {
    return std::make_shared<const ClassProbe>("\\G" + itemPattern(n));
  }
  // A character node's item under its own flags, as a pattern.
  static std::string itemPattern(const Node& n) {
    std::string p = "(?";
    if (n.flags.caseless) p += 'i';
    if (n.flags.dotAll) p += 's';
    p += '-';
    if (!n.flags.caseless) p += 'i';
    if (!n.flags.dotAll) p += 's';
    if (p.back() == '-') p.pop_back();
    p += ")(?:";
    if (n.item.empty()) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "\\x{%x}", static_cast<unsigned>(n.literal));
      p += buf;
    } else {
      p += n.item;
    }
    p += ")";
    return p;
  }

  void walkText(const Sequence& seq) {
    for (const Node& n : seq) {
      if (n.transparent()) {
        walkText(n.alternatives[0]);
      } else if (n.kind == Node::kChar && n.isLiteral && n.once() &&
                 !(n.flags.caseless && (n.literal >= 128 || std::isalpha(static_cast<int>(n.literal))))) {
        run_.push_back(n.literal);
      } else {
        endRun();
      }
    }
  }
  void endRun() {
    if (run_.size() >= 2) last_ = run_;
    run_.clear();
  }

  enum Found { kNone, kFound, kRefused };

  // The first alternative that is a string of escapes, or that begins with
  // a group one of whose alternatives is, and the later ones that are
  // strings too; for each, every other alternative must need a character
  // to begin with, which is added to the string's `others`.
  Found stringIn(const std::vector<Sequence>& alts, bool& hasOthers, int depth) {
    for (std::size_t i = 0; i < alts.size(); ++i) {
      const Sequence& seq = alts[i];
      const std::size_t before = f_.escapes_.size();
      Found found = kNone;
      if (!seq.empty() && seq[0].kind == Node::kGroup && seq[0].once() && !seq[0].atomic &&
          depth < 8)
        found = stringIn(seq[0].alternatives, hasOthers, depth + 1);
      if (found == kNone && stringForm(seq)) found = kFound;
      if (found == kRefused) return kRefused;
      if (found == kNone) continue;
      std::vector<std::size_t> owner(f_.escapes_.size() - before, i);
      for (std::size_t k = i + 1; k < alts.size(); ++k)
        if (stringForm(alts[k])) owner.push_back(k);
      for (std::size_t m = before; m < f_.escapes_.size(); ++m) {
        for (std::size_t k = 0; k < alts.size(); ++k) {
          if (k == owner[m - before]) continue;
          hasOthers = f_.escapes_[m].hasOthers = true;
          // An alternative that may take nothing lets anything follow.
          if (FirstOf(alts[k], 0, f_.escapes_[m].others)) return kRefused;
        }
      }
      return kFound;
    }
    return kNone;
  }

  // Whether a sequence is a string of escapes; if so, its facts are kept.
  bool stringForm(const Sequence& seq) {
    std::size_t j = 0;
    std::vector<const std::bitset<128>*> prefix;
    while (j < seq.size() && seq[j].kind == Node::kChar && seq[j].min == 0 && seq[j].max == 1 &&
           seq[j].Members())
      prefix.push_back(seq[j++].Members());
    // The opener's literal text, through groups that hold nothing else (`(")`).
    std::u32string opener;
    auto literal = [](const Node& n) {
      return n.kind == Node::kChar && n.isLiteral && n.once() && n.literal < 128 &&
             !(n.flags.caseless && std::isalpha(static_cast<int>(n.literal)));
    };
    for (; j < seq.size(); ++j) {
      if (literal(seq[j])) {
        opener += seq[j].literal;
      } else if (seq[j].transparent() && !seq[j].alternatives[0].empty() &&
                 std::all_of(seq[j].alternatives[0].begin(), seq[j].alternatives[0].end(), literal)) {
        for (const Node& n : seq[j].alternatives[0]) opener += n.literal;
      } else {
        break;
      }
    }
    if (j >= seq.size() || (!prefix.empty() && opener.size() != 1)) return false;
    const char32_t q = opener.empty() ? 0 : opener.back();
    for (const std::bitset<128>* m : prefix)
      if (m->test(q)) return false;
    const Node& b = seq[j];
    std::string pieces;  // the body's pieces, as alternatives of a pattern
    // Every place inside the reading where a later try's body would start
    // is the end of a piece: the quote only ends one, or every piece is
    // one character.
    bool atEnds = !opener.empty();
    bool holdsQuote = false;  // a piece may take the quote
    std::bitset<128> starts;  // what a piece may begin with
    const Sequence* unrolledIn = b.transparent() ? &b.alternatives[0] : &seq;
    const std::size_t at = b.transparent() ? 0 : j;
    if (unrolledIn->size() >= at + 2 && unrolled((*unrolledIn)[at], (*unrolledIn)[at + 1]) &&
        (b.transparent() ? unrolledIn->size() == 2 && sameFlags(b, (*unrolledIn)[0]) : true)) {
      // X*(?:Y X*)* is (?:X|Y)*, where a piece of X is one character.
      const Node& x = (*unrolledIn)[at];
      const Sequence& loop = (*unrolledIn)[at + 1].alternatives[0];
      pieces = "(?:" + std::string(x.item) + "|" +
               std::string(pattern_.substr(loop[0].begin, loop.back().begin - loop[0].begin)) +
               ")";
      atEnds = atEnds && quoteEnds(loop, loop.size() - 1, q);
      holdsQuote = mayTake(x, q) || std::any_of(loop.begin(), loop.end() - 1,
                                                [q](const Node& n) { return mayTake(n, q); });
      starts = x.InnerFirst();
      FirstOf(loop, 0, starts);
      unrolled_ = true;
    } else if (b.kind == Node::kGroup && !b.atomic && b.max == kMany &&
               b.greed != Node::kPossessive) {
      pieces = pattern_.substr(b.begin, b.end - b.begin);
      for (const Sequence& alt : b.alternatives) atEnds = atEnds && quoteEnds(alt, alt.size(), q);
      // Without an opener, pieces of one character each are a leading run
      // written as a group, which fails often where its run is short (the C
      // function rule): reading it on a failure costs more than it saves.
      const bool single = std::all_of(b.alternatives.begin(), b.alternatives.end(),
                                      [](const Sequence& alt) {
                                        return alt.size() == 1 && alt[0].kind == Node::kChar &&
                                               alt[0].once();
                                      });
      if (single && opener.empty()) return false;
      holdsQuote = mayTake(b, q);
      starts = b.InnerFirst();
    } else if (b.kind == Node::kChar && !opener.empty() && b.max == kMany &&
               b.greed != Node::kPossessive && !b.item.empty()) {
      pieces = "(?:" + std::string(b.item) + ")";  // a piece of one character
      holdsQuote = mayTake(b, q);
      starts = b.InnerFirst();
    } else {
      return false;
    }
    // Without a quote inside the body no later try can begin inside it.
    if (!opener.empty() && !holdsQuote) return false;
    const std::string start = "\\G" + flagGroup(seq[0].flags) +
                              std::string(pattern_.substr(seq[0].begin, b.begin - seq[0].begin));
    Facts::EscapeForm& form = f_.escapes_.emplace_back();
    form.probe = std::make_shared<const ClassProbe>(start + "(?:" + pieces + ")*+");
    if (!atEnds) form.piece = std::make_shared<const ClassProbe>("\\G" + flagGroup(b.flags) + pieces);
    form.opener = opener;
    form.prefix = prefix.size();
    form.starts = starts;
    return true;
  }

  // Whether a node may take the character q, as far as the tree tells.
  static bool mayTake(const Node& n, char32_t q) {
    if (n.nothing()) return false;
    if (n.kind == Node::kChar) return !n.Members() || n.Members()->test(q);
    if (n.kind != Node::kGroup) return true;
    for (const Sequence& alt : n.alternatives)
      for (const Node& m : alt)
        if (mayTake(m, q)) return true;
    return false;
  }

  // The unrolled loop X*(?:Y X*)*, X one character of a class.
  static bool unrolled(const Node& x, const Node& loop) {
    if (x.kind != Node::kChar || x.item.empty() || x.min != 0 || x.max != kMany ||
        loop.kind != Node::kGroup || loop.atomic || loop.min != 0 || loop.max != kMany ||
        loop.greed == Node::kPossessive || loop.alternatives.size() != 1 || !sameFlags(x, loop))
      return false;
    const Sequence& in = loop.alternatives[0];
    if (in.size() < 2) return false;
    for (const Node& n : in)
      if (!sameFlags(n, x)) return false;
    const Node& again = in.back();
    return again.kind == Node::kChar && again.item == x.item && again.min == 0 &&
           again.max == kMany;
  }

  static bool sameFlags(const Node& a, const Node& b) {
    return a.flags.caseless == b.flags.caseless && a.flags.dotAll == b.flags.dotAll &&
           a.flags.multiline == b.flags.multiline && a.flags.extended == b.flags.extended;
  }

  // Whether the quote can stand in a piece (the first `count` nodes of an
  // alternative) only as its last character.
  static bool quoteEnds(const Sequence& alt, std::size_t count, char32_t q) {
    std::size_t last = count;  // the last node that takes characters
    for (std::size_t k = 0; k < count; ++k) {
      if (alt[k].nothing()) continue;
      if (alt[k].kind != Node::kChar || !alt[k].Members()) return false;
      last = k;
    }
    for (std::size_t k = 0; k < count; ++k)
      if (!alt[k].nothing() && alt[k].Members()->test(q) && (k != last || alt[k].max > 1))
        return false;
    return true;
  }

  Facts& f_;
  const Tree& t_;
  std::string_view pattern_;
  std::u32string run_, last_;
  bool unrolled_ = false;  // the string of escapes found is an unrolled loop
};

namespace {

// The start facts (first characters, a required character) read from the
// tree rather than from a second compile of the pattern, which is the
// larger part of learning a rule's facts. They are what the engine's study
// gives, or something weaker where the two readings differ.

// Every match takes at least one character for the node.
bool takesChar(const Node& n) {
  if (n.min == 0) return false;
  if (n.kind == Node::kChar) return true;
  if (n.kind != Node::kGroup) return false;
  for (const Sequence& alt : n.alternatives)
    if (std::none_of(alt.begin(), alt.end(), takesChar)) return false;
  return true;
}

// Whether a node may take a character.
bool mayTakeChar(const Node& n) {
  return n.max > 0 && (n.kind == Node::kChar || n.kind == Node::kGroup || n.kind == Node::kOpaque);
}

// The one character a node stands for, when the engine would take it for a
// required one: an ASCII literal, or a class of one character or of one
// letter's two cases written in plain ASCII (`[.]`, `[xX]`); under
// case-insensitivity not a letter with case partners outside ASCII ("k"
// has U+212A, "s" U+017F). Zero for none, and kUntold for a literal
// outside ASCII, which the engine would take and then not tell.
constexpr char32_t kUntold = ~char32_t{0};
char32_t requirable(const Node& n) {
  char32_t c = 0;
  if (n.isLiteral) {
    if (n.literal >= 128) return kUntold;
    c = n.literal;
  } else {
    const std::string_view item = n.item;
    if (item.size() < 3 || item.front() != '[' || item[1] == '^') return 0;
    for (std::size_t k = 1; k + 1 < item.size(); ++k) {
      const auto b = static_cast<unsigned char>(item[k]);
      if (b >= 128 || b < 32 || (b == '\\' && (k + 2 >= item.size() || std::isalnum(item[k + 1]))))
        return 0;
      if (b == '\\') ++k;
    }
    const std::bitset<128>* m = n.Members();
    if (!m || m->none() || m->count() > 2) return 0;
    c = static_cast<char32_t>(m->_Find_first());
    if (m->count() == 2) {
      const auto lower = static_cast<std::size_t>(std::tolower(static_cast<int>(c)));
      if (!std::isupper(static_cast<int>(c)) || !m->test(lower)) return 0;
      c = static_cast<char32_t>(lower);
    }
  }
  const int lower = std::tolower(static_cast<int>(c));
  if ((n.flags.caseless || !n.isLiteral) && (lower == 'k' || lower == 's')) return 0;
  return c;
}

char32_t lastRequired(const Sequence& seq, bool& after, bool& maybe);

// The literal that every alternative takes last, when they agree, or 0.
char32_t lastRequired(const std::vector<Sequence>& alternatives, bool& after, bool& maybe) {
  char32_t c = 0;
  after = true, maybe = false;
  for (const Sequence& alt : alternatives) {
    bool a = false, m = false;
    const char32_t r = lastRequired(alt, a, m);
    if (!r || (c && r != c)) return 0;
    c = r;
    after = after && a, maybe = maybe || m;
  }
  return c;
}

// The last literal every match of seq takes (through groups whose
// alternatives all take the same one), or 0; `after` tells whether some
// character is always taken before it, `maybe` whether one may be.
char32_t lastRequired(const Sequence& seq, bool& after, bool& maybe) {
  for (std::size_t j = seq.size(); j-- > 0;) {
    const Node& n = seq[j];
    if (n.min == 0) continue;
    char32_t c = 0;
    bool inner = n.min > 1, innerMaybe = n.min > 1;
    if (n.kind == Node::kChar) {
      c = requirable(n);
      if (c == kUntold) return 0;
    } else if (n.kind == Node::kGroup) {
      bool a = false, m = false;
      c = lastRequired(n.alternatives, a, m);
      inner = inner || a, innerMaybe = innerMaybe || m;
    }
    if (!c) continue;
    const auto before = seq.begin() + static_cast<std::ptrdiff_t>(j);
    after = inner || std::any_of(seq.begin(), before, takesChar);
    maybe = innerMaybe || std::any_of(seq.begin(), before, mayTakeChar);
    return c;
  }
  return 0;
}

// What a match can begin with outside ASCII, as StartStudy::firstWide holds
// it, for the nodes FirstOf walks: ASCII literals and bracket classes of
// ASCII items and control escapes (`["\n]`, asciiClass) take nothing there
// but the case partners of "k" and "s" (U+212A and U+017F, both from U+00FF
// on); every other item may take anything.

// A bracket class of ASCII items and the control escapes only, which takes
// nothing outside ASCII.
bool asciiClass(std::string_view item) {
  if (item.size() < 3 || item.front() != '[' || item[1] == '^') return false;
  for (std::size_t k = 1; k + 1 < item.size(); ++k) {
    const auto b = static_cast<unsigned char>(item[k]);
    if (b >= 128 || (b == '[' && item[k + 1] == ':')) return false;
    if (b == '\\') {
      const char e = item[k + 1];
      if (k + 2 >= item.size() || (std::isalnum(static_cast<unsigned char>(e)) && !std::strchr("ntrfv", e)))
        return false;
      ++k;
    }
  }
  return true;
}

bool wideFirstOf(const Sequence& seq, WideSet& wide, std::size_t from) {
  for (std::size_t j = from; j < seq.size(); ++j) {
    const Node& n = seq[j];
    if (n.max > 0) addWideFirst(n, wide);
    if (n.needs) return false;
  }
  return true;
}

void addWideFirst(const Node& n, WideSet& wide) {
  const auto partners = [&](const std::bitset<128>& m) {
    if (!n.flags.caseless) return;
    if (m['k'] || m['K']) wide.set(Facts::WideSlot(U'\u212A'));
    if (m['s'] || m['S']) wide.set(Facts::WideSlot(U'\u017F'));
  };
  switch (n.kind) {
    case Node::kChar:
      if (n.isLiteral && n.literal < 128) {
        std::bitset<128> m;
        m.set(n.literal);
        partners(m);
      } else if (n.isLiteral && !n.flags.caseless) {
        wide.set(Facts::WideSlot(n.literal));
      } else if (const std::bitset<128>* m = n.Members(); m && asciiClass(n.item)) {
        partners(*m);
      } else {
        wide.set();
      }
      return;
    case Node::kGroup:
      for (const Sequence& alt : n.alternatives) wideFirstOf(alt, wide);
      return;
    case Node::kLook:
      if (n.needs)
        for (const Sequence& alt : n.alternatives) wideFirstOf(alt, wide);
      return;
    case Node::kOpaque:
      wide.set();
      return;
    case Node::kAnchor:
      return;
  }
}

// The fewest characters a node takes (0 for what the tree does not read).
std::size_t leastLength(const Node& n) {
  std::size_t inner = 0;
  if (n.kind == Node::kChar) {
    inner = 1;
  } else if (n.kind == Node::kGroup) {
    inner = std::numeric_limits<std::size_t>::max();
    for (const Sequence& alt : n.alternatives) {
      std::size_t sum = 0;
      for (const Node& m : alt) sum = std::min<std::size_t>(sum + leastLength(m), 255);
      inner = std::min(inner, sum);
    }
  }
  return std::min<std::size_t>(std::size_t{n.min} * inner, 255);
}

// How far into every match of seq the character c lies at least, where seq
// ends in c itself, through groups passed once (`:'(\\|\'|[^'])*'`: 2);
// -1 where it does not.
template <class Ends>
int requiredOffsetIn(const Sequence& seq, const Ends& ends) {
  std::size_t j = seq.size();
  while (j > 0 && seq[j - 1].min == 0) --j;
  if (j == 0) return -1;
  const Node& n = seq[j - 1];
  std::size_t before = 0;
  for (std::size_t k = 0; k + 1 < j; ++k) before = std::min<std::size_t>(before + leastLength(seq[k]), 255);
  if (n.kind == Node::kChar) {
    if (!ends(n)) return -1;
    return static_cast<int>(std::min<std::size_t>(before + n.min - 1, 255));
  }
  if (n.kind != Node::kGroup || !n.once()) return -1;
  int inner = 255;
  for (const Sequence& alt : n.alternatives) {
    const int o = requiredOffsetIn(alt, ends);
    if (o < 0) return -1;
    inner = std::min(inner, o);
  }
  return static_cast<int>(std::min<std::size_t>(before + static_cast<std::size_t>(inner), 255));
}

// The offset for the required character c over the pattern's alternatives,
// or `least` where that is all that is known.
template <class Ends>
uint8_t requiredOffset(const std::vector<Sequence>& alternatives, const Ends& ends, uint8_t least) {
  int offset = 255;
  for (const Sequence& seq : alternatives) {
    const int o = requiredOffsetIn(seq, ends);
    if (o < 0) return least;
    offset = std::min(offset, o);
  }
  return static_cast<uint8_t>(std::max<int>(offset, least));
}

// The two ASCII characters of the plain class that every alternative ends
// with (through groups passed once), or null.
const std::bitset<128>* closingPairIn(const Sequence& seq) {
  std::size_t j = seq.size();
  while (j > 0 && seq[j - 1].min == 0) --j;
  if (j == 0) return nullptr;
  const Node& n = seq[j - 1];
  if (n.kind == Node::kChar) {
    const std::bitset<128>* m = n.Members();
    return m && m->count() == 2 && asciiClass(n.item) ? m : nullptr;
  }
  if (n.kind != Node::kGroup || !n.once()) return nullptr;
  const std::bitset<128>* pair = nullptr;
  for (const Sequence& alt : n.alternatives) {
    const std::bitset<128>* p = closingPairIn(alt);
    if (!p || (pair && *p != *pair)) return nullptr;
    pair = p;
  }
  return pair;
}

const std::bitset<128>* closingPair(const std::vector<Sequence>& alternatives) {
  const std::bitset<128>* pair = nullptr;
  for (const Sequence& seq : alternatives) {
    const std::bitset<128>* p = closingPairIn(seq);
    if (!p || (pair && *p != *pair)) return nullptr;
    pair = p;
  }
  return pair;
}

// The tree's reading of what StudyStart tells; false where the tree cannot
// be read for it (a match may depend on where it began or on what it took).
bool startOf(const Tree& t, StartStudy& out) {
  if (t.refersBack) return false;
  bool empty = false;
  for (const Sequence& alt : t.alternatives) empty = FirstOf(alt, 0, out.first) || empty;
  out.hasFirst = !empty && !out.first.all();
  if (!out.hasFirst) out.first.reset();
  if (out.hasFirst) {
    WideSet wide;
    for (const Sequence& alt : t.alternatives) wideFirstOf(alt, wide);
    // The study's form has one slot for every character from U+00FF on.
    for (std::size_t c = 0; c < 128; ++c) out.firstWide[c] = wide[c];
    for (std::size_t c = 128; c < wide.size(); ++c) out.firstWide[127] = out.firstWide[127] || wide[c];
  }
  // A required character that may be the match's first is the engine's
  // first character, not a required one.
  bool after = false, maybe = false;
  const char32_t req = lastRequired(t.alternatives, after, maybe);
  out.required = maybe ? req : 0;
  out.requiredFrom = out.required && after ? 1 : 0;
  if (out.required) {
    const auto ends = [c = out.required](const Node& n) { return requirable(n) == c; };
    out.requiredFrom = requiredOffset(t.alternatives, ends, out.requiredFrom);
  } else if (const std::bitset<128>* pair = closingPair(t.alternatives)) {
    // A closing class of two ASCII characters (`["\n]`) serves as well as
    // one character in both its cases.
    const auto ends = [pair](const Node& n) {
      return asciiClass(n.item) && n.Members() && *n.Members() == *pair;
    };
    out.required = static_cast<char32_t>(pair->_Find_first());
    out.requiredOther = static_cast<char32_t>(pair->_Find_next(out.required));
    out.requiredFrom = requiredOffset(t.alternatives, ends, 0);
  }
  return true;
}

}  // namespace

Facts Facts::Learn(std::string_view pattern, std::string_view flags) {
  std::string unanchored;
  if (!flags.empty()) unanchored = "(?" + std::string(flags) + ")";
  unanchored += "(?:";
  unanchored += pattern;
  unanchored += ")";
  unanchored = Rewrite(unanchored);  // as Adapt compiles it
  Facts f;
  const std::optional<Tree> tree = Parse(unanchored);
  StartStudy study;
  if (!tree || !startOf(*tree, study)) study = StudyStart(unanchored);
  f.hasFirst_ = study.hasFirst;
  f.first_ = study.first;
  f.firstWide_ = study.firstWide;
  if (const char32_t c = study.required) {
    f.required_[0] = f.required_[1] = c;
    if (c >= U'a' && c <= U'z') f.required_[1] = c - 32;
    if (c >= U'A' && c <= U'Z') f.required_[1] = c + 32;
    if (study.requiredOther) f.required_[1] = study.requiredOther;
    f.requiredFrom_ = study.requiredFrom;
  }
  if (!tree) return f;
  FactsReader read(f, *tree);
  read.setPattern(unanchored);
  read.lineStart();
  read.wholeRun();
  read.leadingRun();
  read.lazyBody();
  read.keyedBody();
  read.escapeString();
  read.classBody();
  read.prefixable();
  read.alternatives();
  read.tail();
  read.seconds();
  read.requiredText();
  read.requiredClass();
  read.firstOutsideAscii();
  for (std::size_t c = 0; c < 128; ++c) {
    f.runIn_[c] = f.hasRun_ && f.run_[c];
    f.wholeIn_[c] = f.wholeRun_ && f.whole_[c];
  }
  return f;
}

const Pattern* Facts::WithoutTail() const {
  return withoutTail_ ? withoutTail_->compiled() : nullptr;
}

ClassProbe::ClassProbe(std::string pattern) : pattern_(std::move(pattern)) {}
ClassProbe::~ClassProbe() = default;

const Pattern* ClassProbe::compiled() const {
  std::call_once(once_, [this] {
    if (auto p = Pattern::Compile(pattern_)) compiled_ = std::move(*p);
  });
  return compiled_.get();
}

}  // namespace platform::regex
