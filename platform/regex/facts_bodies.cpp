// Bodies after an opener, where a failure at one position is one at later
// positions too: a lazy body of any characters (`/\*.*?\*/`), a body closed
// by what its opener took (`(\$)([^$]*)(\$)(.*?)(\$)(\2)(\$)`), a string of
// escapes (`"(?:\\.|[^\\"])*"`) and a body of one class (`@[{(][^)}]+[})]`).
// Each fact's comment in facts.h says why a failure carries over.
#include <algorithm>
#include <array>
#include <bitset>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "platform/regex/facts_reader.h"
#include "platform/regex/internal.h"
#include "platform/regex/walk.h"

namespace platform::regex {
namespace {

using internal::kKeyGroups;

int anything(const Node& n) {
  if (n.kind == Node::kChar) {
    if (n.item == ".") return n.flags.dotAll ? 2 : 1;
    if (n.isClass && n.bracket.any) return 2;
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

// The node a group passed once holds when it holds one alone: `(.*?)`.
const Node& single(const Node& n) {
  return n.transparent() && n.alternatives[0].size() == 1 ? single(n.alternatives[0][0]) : n;
}
bool anyBody(const Node& n) {
  return anything(n) == 2 && n.max == kMany && n.greed != Node::kPossessive;
}

// The characters of an opener in order, through the groups it passes
// once (counting those that capture); false for anything else but an
// anchor, which takes nothing and may only make it match less.
bool flatOpener(const Node& n, std::vector<const Node*>& out, uint32_t& groups) {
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
bool oneWay(const std::vector<const Node*>& opener) {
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

// Whether a node may take the character q, as far as the tree tells.
bool mayTake(const Node& n, char32_t q) {
  if (n.nothing()) return false;
  if (n.kind == Node::kChar) return !n.Members() || n.Members()->test(q);
  if (n.kind != Node::kGroup) return true;
  for (const Sequence& alt : n.alternatives)
    for (const Node& m : alt)
      if (mayTake(m, q)) return true;
  return false;
}

bool sameFlags(const Node& a, const Node& b) {
  return a.flags.caseless == b.flags.caseless && a.flags.dotAll == b.flags.dotAll &&
         a.flags.multiline == b.flags.multiline && a.flags.extended == b.flags.extended;
}

// The unrolled loop X*(?:Y X*)*, X one character of a class.
bool unrolled(const Node& x, const Node& loop) {
  if (x.kind != Node::kChar || x.item.empty() || x.min != 0 || x.max != kMany ||
      loop.kind != Node::kGroup || loop.atomic || loop.min != 0 || loop.max != kMany ||
      loop.greed == Node::kPossessive || loop.alternatives.size() != 1 || !sameFlags(x, loop))
    return false;
  const Sequence& in = loop.alternatives[0];
  if (in.size() < 2) return false;
  for (const Node& n : in)
    if (!sameFlags(n, x)) return false;
  const Node& again = in.back();
  return again.kind == Node::kChar && again.item == x.item && again.min == 0 && again.max == kMany;
}

// Whether the quote can stand in a piece (the first `count` nodes of an
// alternative) only as its last character.
bool quoteEnds(const Sequence& alt, std::size_t count, char32_t q) {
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

}  // namespace

void FactsReader::lazyBody() {
  if (t_.refersBack || f_.hasRun_ || t_.alternatives.size() != 1) return;
  const Sequence* seq = &walk::Whole(t_.alternatives[0]);
  std::size_t min = 0, max = 0;
  for (std::size_t j = 0; j < seq->size(); ++j) {
    const Node& n = (*seq)[j];
    // The body may open the last of two alternatives that end the
    // pattern, after one of bounded length (`//(\n|[\w\W]*?[^\\]\n)`):
    // the fact then holds for that alternative, and a try it rules out
    // can still match through the other, which a probe tells.
    if (j + 1 == seq->size() && min > 0 && n.kind == Node::kGroup && n.once() && !n.atomic &&
        n.alternatives.size() == 2 && !n.alternatives[0].empty() && n.alternatives[1].size() > 1) {
      const Node& body = n.alternatives[1][0];
      std::size_t lo = 0, hi = 0;
      bool bounded = true;
      for (const Node& m : n.alternatives[0]) bounded = bounded && walk::Length(m, lo, hi);
      if (bounded && anything(body) == 2 && body.max == kMany && body.greed != Node::kPossessive) {
        const std::string opener(pattern_.substr((*seq)[0].begin, n.begin - (*seq)[0].begin));
        const Node& other = n.alternatives[0][0];
        f_.openerMin_ = min, f_.openerMax_ = max;
        f_.bodyAll_ = true;
        f_.openerProbe_ = std::make_shared<const ClassProbe>(
            "\\G" + walk::FlagGroup((*seq)[0].flags) + "(?:" + opener + ")");
        // The other alternative ends where the body's begins, at its "|".
        f_.otherProbe_ = std::make_shared<const ClassProbe>(
            "\\G" + walk::FlagGroup((*seq)[0].flags) + "(?:" + opener + ")" +
            walk::FlagGroup(other.flags) +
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
          "\\G" + walk::FlagGroup((*seq)[0].flags) +
          "(?:" + std::string(pattern_.substr((*seq)[0].begin, n.begin - (*seq)[0].begin)) + ")");
      return;
    }
    std::size_t lo = 0, hi = 0;
    if (!walk::Length(n, lo, hi)) return;
    min += lo, max += hi;
  }
}

// The body closed by what its opener took (Facts::KeyedBody).
void FactsReader::keyedBody() {
  if (!t_.refersBack || f_.FailsAlongRun() || f_.openerProbe_ || !f_.escapes_.empty() ||
      t_.alternatives.size() != 1 || t_.branchReset)
    return;
  bool captures = false;
  const Sequence* seq = &walk::Whole(t_.alternatives[0], &captures);
  if (captures) return;  // it would number the opener's groups from 2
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
      "\\G" + walk::FlagGroup((*seq)[0].flags) + "(?:" +
      std::string(pattern_.substr((*seq)[0].begin, (*seq)[j].begin - (*seq)[0].begin)) + ")");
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
void FactsReader::escapeString() {
  if (t_.refersBack || f_.openerProbe_) return;
  bool hasOthers = false;
  if (stringIn(t_.alternatives, hasOthers, 0) != kFound || (f_.hasRun_ && !unrolled_) ||
      f_.escapes_.size() > 8)
    return f_.escapes_.clear();
  // A string whose quote another alternative may begin with is of no use.
  std::erase_if(f_.escapes_, [](const Facts::EscapeForm& e) {
    return e.hasOthers &&
           (e.opener.empty() || e.others.test(e.opener.back()) || e.others.test(e.opener[0]));
  });
}

// An opener of one length, then a body of one class repeated without
// bound (Facts::ClassBody).
void FactsReader::classBody() {
  if (t_.refersBack || f_.LearnsFromFailure() || t_.alternatives.size() != 1) return;
  walk::Cursor at(t_.alternatives[0]);
  std::size_t length = 0;
  std::string opener;
  for (const Node* n = at.next(true); n; at.skip(), n = at.next(true)) {
    if (n->kind == Node::kChar && n->max == kMany) {
      if (length == 0 || n->greed == Node::kPossessive || n->item.empty()) return;
      f_.classOpener_ = length;
      f_.classProbe_ = std::make_shared<const ClassProbe>(
          "\\G" + opener + walk::FlagGroup(n->flags) + "(?:" + std::string(n->item) + ")*+");
      return;
    }
    std::size_t lo = 0, hi = 0;
    if (!walk::Length(*n, lo, hi) || lo != hi) return;
    length += lo;
    opener += walk::FlagGroup(n->flags) +
              "(?:" + std::string(pattern_.substr(n->begin, n->quantifiedEnd - n->begin)) + ")";
  }
}

// Whole lines, none of them the closing one, then that line to the end of
// the pattern: `(^(?!X).*$\n)*^X`. From a line start the first closing
// line met closes the match, so one from a later line start means one
// from an earlier (the lines between are no closing ones, or one is).
bool FactsReader::linesBody(const Sequence& seq, std::size_t j) const {
  const Node& n = seq[j];
  if (n.kind != Node::kGroup || n.atomic || n.max != kMany || n.greed == Node::kPossessive ||
      n.alternatives.size() != 1 || n.alternatives[0].size() != 5 || j + 2 > seq.size())
    return false;
  const Sequence& line = n.alternatives[0];
  const Node& look = line[1];
  const bool shape =
      line[0].kind == Node::kAnchor && line[0].anchor == '^' && look.kind == Node::kLook &&
      look.negative && !look.behind && look.alternatives.size() == 1 && anything(line[2]) == 1 &&
      line[2].min == 0 && line[2].max == kMany && line[2].greed != Node::kPossessive &&
      line[3].kind == Node::kAnchor && line[3].anchor == '$' && line[4].isLiteral &&
      line[4].literal == U'\n' && line[4].once() && seq[j + 1].kind == Node::kAnchor &&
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
bool FactsReader::sameNode(const Node& a, const Node& b) const {
  const auto flags = [](const Flags& f) { return std::array{f.caseless, f.dotAll, f.multiline}; };
  if (a.kind != b.kind || a.greed != b.greed || a.min != b.min || a.max != b.max ||
      flags(a.flags) != flags(b.flags) || a.item != b.item || a.isLiteral != b.isLiteral ||
      a.literal != b.literal || a.anchor != b.anchor || a.capturing != b.capturing ||
      a.atomic != b.atomic || a.behind != b.behind || a.negative != b.negative ||
      a.alternatives.size() != b.alternatives.size())
    return false;
  if (a.kind == Node::kOpaque) {
    return !a.item.empty() && a.item == b.item;  // the same escape
  }
  for (std::size_t i = 0; i < a.alternatives.size(); ++i) {
    if (a.alternatives[i].size() != b.alternatives[i].size()) return false;
    for (std::size_t k = 0; k < a.alternatives[i].size(); ++k)
      if (!sameNode(a.alternatives[i][k], b.alternatives[i][k])) return false;
  }
  return true;
}

// Whether a part of the rest depends on nothing but the text and the
// first `groups` groups: its only opaque parts are references to them,
// and it holds no \G.
bool FactsReader::refersOnlyTo(const Node& n, uint32_t groups) const {
  if (n.kind == Node::kAnchor) return n.anchor != 'G';
  if (n.kind == Node::kOpaque) return n.reference != 0 && n.reference <= groups;
  for (const Sequence& alt : n.alternatives)
    for (const Node& m : alt)
      if (!refersOnlyTo(m, groups)) return false;
  return true;
}

// The first alternative that is a string of escapes, or that begins with
// a group one of whose alternatives is, and the later ones that are
// strings too; for each, every other alternative must need a character
// to begin with, which is added to the string's `others`.
FactsReader::Found FactsReader::stringIn(const Alternatives& alts, bool& hasOthers, int depth) {
  for (std::size_t i = 0; i < alts.size(); ++i) {
    const Sequence& seq = alts[i];
    const std::size_t before = f_.escapes_.size();
    Found found = kNone;
    if (!seq.empty() && seq[0].kind == Node::kGroup && seq[0].once() && !seq[0].atomic && depth < 8)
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
bool FactsReader::stringForm(const Sequence& seq) {
  std::size_t j = 0;
  std::vector<const std::bitset<128>*> prefix;
  while (j < seq.size() && seq[j].kind == Node::kChar && seq[j].min == 0 && seq[j].max == 1 &&
         seq[j].Members())
    prefix.push_back(seq[j++].Members());
  // The opener's literal text, through groups that hold nothing else (`(")`).
  // It is found before it is made: a sequence of nothing else, as each word
  // of a word list is, is no string.
  auto literal = [](const Node& n) {
    return n.kind == Node::kChar && n.isLiteral && n.once() && n.literal < 128 &&
           !(n.flags.caseless && std::isalpha(static_cast<int>(n.literal)));
  };
  const std::size_t openerFrom = j;
  std::size_t openerLength = 0;
  for (; j < seq.size(); ++j) {
    if (literal(seq[j])) {
      ++openerLength;
    } else if (seq[j].transparent() && !seq[j].alternatives[0].empty() &&
               std::all_of(seq[j].alternatives[0].begin(), seq[j].alternatives[0].end(), literal)) {
      openerLength += seq[j].alternatives[0].size();
    } else {
      break;
    }
  }
  if (j >= seq.size() || (!prefix.empty() && openerLength != 1)) return false;
  std::u32string opener;
  opener.reserve(openerLength);
  for (std::size_t k = openerFrom; k < j; ++k) {
    if (seq[k].isLiteral) {
      opener += seq[k].literal;
    } else {
      for (const Node& n : seq[k].alternatives[0]) opener += n.literal;
    }
  }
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
             std::string(pattern_.substr(loop[0].begin, loop.back().begin - loop[0].begin)) + ")";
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
    const bool single =
        std::all_of(b.alternatives.begin(), b.alternatives.end(), [](const Sequence& alt) {
          return alt.size() == 1 && alt[0].kind == Node::kChar && alt[0].once();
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
  const std::string start = "\\G" + walk::FlagGroup(seq[0].flags) +
                            std::string(pattern_.substr(seq[0].begin, b.begin - seq[0].begin));
  Facts::EscapeForm& form = f_.escapes_.emplace_back();
  form.probe = std::make_shared<const ClassProbe>(start + "(?:" + pieces + ")*+");
  if (!atEnds)
    form.piece = std::make_shared<const ClassProbe>("\\G" + walk::FlagGroup(b.flags) + pieces);
  form.opener = opener;
  form.prefix = prefix.size();
  form.starts = starts;
  return true;
}

}  // namespace platform::regex
