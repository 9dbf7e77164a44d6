// What every match holds, and so rules out every position from where it no
// longer follows: a character (an ASCII literal, in either case under
// case-insensitivity, or either of a closing pair), a class after costly
// repetitions, and a closing text such as "*/".
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <limits>
#include <string>

#include "platform/regex/facts_reader.h"
#include "platform/regex/walk.h"

namespace platform::regex {
namespace {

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
    if (!walk::AsciiClass(n)) return 0;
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
char32_t lastRequired(const Alternatives& alternatives, bool& after, bool& maybe) {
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
  for (std::size_t k = 0; k + 1 < j; ++k)
    before = std::min<std::size_t>(before + walk::LeastLength(seq[k]), 255);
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
uint8_t requiredOffset(const Alternatives& alternatives, const Ends& ends, uint8_t least) {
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
    return m && m->count() == 2 && walk::AsciiClass(n) ? m : nullptr;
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

const std::bitset<128>* closingPair(const Alternatives& alternatives) {
  const std::bitset<128>* pair = nullptr;
  for (const Sequence& seq : alternatives) {
    const std::bitset<128>* p = closingPairIn(seq);
    if (!p || (pair && *p != *pair)) return nullptr;
    pair = p;
  }
  return pair;
}

}  // namespace

// Where the pattern refers back, the literals of its top sequence are still
// taken by every match, but a verb such as (*ACCEPT) can end a match before
// them.
void FactsReader::requiredChar() {
  if (t_.verb) return;
  // A required character that may be the match's first is the first
  // characters' to tell, not a required one.
  bool after = false, maybe = false;
  const char32_t req = lastRequired(t_.alternatives, after, maybe);
  char32_t c = maybe ? req : 0, other = 0;
  uint8_t from = c && after ? 1 : 0;
  if (c) {
    const auto ends = [c](const Node& n) { return requirable(n) == c; };
    from = requiredOffset(t_.alternatives, ends, from);
    other = c >= U'a' && c <= U'z' ? c - 32 : c >= U'A' && c <= U'Z' ? c + 32 : c;
  } else if (const std::bitset<128>* pair = closingPair(t_.alternatives)) {
    // A closing class of two ASCII characters (`["\n]`) serves as well as
    // one character in both its cases.
    const auto ends = [pair](const Node& n) {
      return walk::AsciiClass(n) && n.Members() && *n.Members() == *pair;
    };
    c = static_cast<char32_t>(pair->_Find_first());
    other = static_cast<char32_t>(pair->_Find_next(c));
    from = requiredOffset(t_.alternatives, ends, 0);
  }
  if (!c) return;
  f_.required_[0] = c;
  f_.required_[1] = other;
  f_.requiredFrom_ = from;
}

// The last class of the top sequence, read through transparent groups,
// that every match takes a character of (Facts::RequiredClass), kept
// only after two repetitions without bound, where one failing try may
// read the rest of the text many times over.
void FactsReader::requiredClass() {
  if (t_.refersBack || t_.alternatives.size() != 1) return;
  std::vector<const Node*> flat;
  walk::Cursor at(t_.alternatives[0]);
  for (const Node* n; (n = at.next(true)); at.skip()) flat.push_back(n);
  std::size_t j = flat.size();
  while (j > 0 && !(flat[j - 1]->kind == Node::kChar && flat[j - 1]->min > 0 &&
                    flat[j - 1]->Members() && !flat[j - 1]->Members()->all()))
    --j;
  if (j == 0) return;
  std::size_t unbounded = 0, before = 0;
  for (std::size_t k = 0; k + 1 < j; ++k) {
    unbounded += walk::UnboundedIn(*flat[k]);
    before = std::min<std::size_t>(before + walk::LeastLength(*flat[k]), 255);
  }
  const Node& n = *flat[j - 1];
  // A literal is the required character's to tell.
  if (unbounded < 2 || n.isLiteral) return;
  f_.requiredClass_.ascii = *n.Members();
  walk::AddWideFirst(n, f_.requiredClass_.wide);
  f_.requiredClassFrom_ = before;
  f_.hasRequiredClass_ = true;
}

// The last run of two or more literal characters of the top sequence,
// read through transparent groups; anything else ends a run. A
// back-reference leaves the runs around it required, but a verb such as
// (*ACCEPT) can end a match before them.
void FactsReader::requiredText() {
  if (t_.verb || t_.alternatives.size() != 1) return;
  std::u32string run, last;
  walk::Cursor at(t_.alternatives[0]);
  for (const Node* n = at.next(true);; at.skip(), n = at.next(true)) {
    if (n && n->kind == Node::kChar && n->isLiteral && n->once() &&
        !(n->flags.caseless && (n->literal >= 128 || std::isalpha(static_cast<int>(n->literal))))) {
      run.push_back(n->literal);
      continue;
    }
    if (run.size() >= 2) last = run;
    run.clear();
    if (!n) break;
  }
  f_.requiredText_ = last;
}

}  // namespace platform::regex
