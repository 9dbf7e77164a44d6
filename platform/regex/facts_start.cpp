// Where a match can begin: only where "^" holds, only at one of the first
// characters, and, outside ASCII, only where the first items' probe matches.
// Each is read from the tree: an opaque node can begin with anything, an
// anchor or a look-around takes nothing (a look-ahead that needs a
// character narrows the first to its content's too).
#include <algorithm>
#include <bitset>
#include <set>
#include <string>

#include "platform/regex/facts_reader.h"
#include "platform/regex/walk.h"

namespace platform::regex {
namespace {

// How a walk for the first items of a sequence ends: at a node that
// needs a character, at the sequence's end, or at what it cannot read.
enum FirstWalk { kNeeds, kEnds, kUnread };
constexpr std::size_t kMaxFirstItems = 256;
FirstWalk firstItems(const Sequence& seq, std::set<std::string>& items) {
  for (const Node& n : seq) {
    // What takes nothing tells nothing, except a look-ahead that needs a
    // character: the match's first is one of its content's too.
    if (n.max == 0 || n.kind == Node::kAnchor) continue;
    if (n.kind == Node::kLook && !n.needs) continue;
    if (n.kind == Node::kOpaque) return kUnread;
    if (n.kind == Node::kChar) {
      items.insert(walk::ItemPattern(n));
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

}  // namespace

// Every alternative begins with "^", through the groups it passes once.
void FactsReader::lineStart() {
  if (t_.alternatives.size() != 1) return;
  walk::Cursor at(t_.alternatives[0]);
  const Node* n = at.next(true);
  f_.lineStart_ = n && n->kind == Node::kAnchor && n->anchor == '^' && n->once();
}

// The character nodes a match can begin with, as one probe: every
// alternative's nodes up to the first that needs a character, through
// groups and the look-aheads that need one. Only where every match
// needs a character and each of those nodes is one.
void FactsReader::firstOutsideAscii() {
  if (t_.refersBack) return;
  std::set<std::string> items;
  for (const Sequence& alt : t_.alternatives)
    if (firstItems(alt, items) != kNeeds) return;
  std::string p = "\\G(?:";
  for (const std::string& item : items) p += (p.back() == ':' ? "(?:" : "|(?:") + item + ")";
  f_.firstProbe_ = std::make_shared<const ClassProbe>(p + ")");
}

// An opaque node (a back-reference, a recursion, a condition, a verb) may
// take anything or nothing, so what the pattern refers back to leaves the
// first characters sound: they are those of the nodes up to the first that
// needs a character, an opaque one counting as any.
void FactsReader::firstChars() {
  std::bitset<128> first;
  bool empty = false;
  for (const Sequence& alt : t_.alternatives) empty = FirstOf(alt, 0, first) || empty;
  if (empty || first.all()) return;
  f_.hasFirst_ = true;
  f_.first_ = first;
  walk::WideSet wide;
  for (const Sequence& alt : t_.alternatives) walk::WideFirstOf(alt, wide);
  // One slot for every character from U+00FF on, as MayStartWith reads it.
  for (std::size_t c = wide._Find_first(); c < wide.size(); c = wide._Find_next(c))
    f_.firstWide_.set(std::min<std::size_t>(c, 127));
}

}  // namespace platform::regex
