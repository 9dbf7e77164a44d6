#include "platform/regex/memo.h"

#include <algorithm>
#include <bit>
#include <utility>
#include <vector>

#include "platform/budget.h"

namespace platform::regex {
namespace {

// Whether \G stands anywhere in the alternatives.
bool startsAt(const Alternatives& alts) {
  for (const Sequence& seq : alts)
    for (const Node& n : seq)
      if ((n.kind == Node::kAnchor && n.anchor == 'G') || startsAt(n.alternatives)) return true;
  return false;
}

// Taken at least zero or one times, and at most once or without bound: a
// state within it is reached alike whatever the count of repetitions.
bool countsAlike(const Node& n) { return n.min <= 1 && (n.max == 1 || n.max == kMany); }

// Reads what can follow the closers of a loop's bracket, from the bracket
// out: the bracket ends with its closer (the loop, the run to the closer,
// and the closer's three nodes), so what follows a closer is what follows
// the bracket: further repetitions of the groups around it and the rest of
// each sequence they stand in, out to the look-ahead, whose end holds. The
// blanks are those of the repeat that holds the bracket, its alternatives
// of one class taken once or more.
class FollowReader {
 public:
  explicit FollowReader(const MemoPoints::Loop& l) : l_(l) {}

  Follow read(const Tree& tree) {
    if (!l_.closerFirst || in(tree.alternatives) != kDone) return std::nullopt;
    if ((f_.blanks & f_.first).any()) {
      f_.first |= f_.blanks;
      f_.blanks.reset();
    }
    return f_;
  }

 private:
  // Not in these alternatives; found, with nothing yet that needs a
  // character; read; or not to be read.
  enum Step { kNotHere, kGoesOn, kDone, kNone };

  // On the way back out from the loop, each node around it adds what may
  // follow it.
  Step in(const Alternatives& alts) {
    for (const Sequence& seq : alts)
      for (std::size_t k = 0; k < seq.size(); ++k) {
        const Node& n = seq[k];
        if (l_.begin < n.begin || l_.begin >= n.end) continue;
        if (n.kind == Node::kGroup && n.begin == l_.begin) return endsBracket(seq, k) ? kGoesOn : kNone;
        const Step s = in(n.alternatives);
        // Out at the look-ahead with nothing that needs a character: it
        // may hold there.
        if (s != kGoesOn) return s;
        if (n.kind != Node::kGroup || !around(n)) return kNone;
        return FirstOf(seq, k + 1, f_.first) ? kGoesOn : kDone;
      }
    return kNotHere;
  }

  bool endsBracket(const Sequence& seq, std::size_t k) const {
    return seq.size() == k + 5 && seq[k + 2].isLiteral && seq[k + 2].literal == l_.closerFirst &&
           seq[k + 4].isLiteral && seq[k + 4].literal == l_.closerLast;
  }

  // What a group around the bracket may take again; false where one of the
  // repeat's alternatives may take nothing.
  bool around(const Node& n) {
    if (n.max <= 1) return true;
    if (std::exchange(repeat_, true)) {
      f_.first |= n.InnerFirst();
      return true;
    }
    for (const Sequence& alt : n.alternatives) {
      const Sequence* one = &alt;
      while (one->size() == 1 && (*one)[0].transparent()) one = &(*one)[0].alternatives[0];
      const Node* blank = one->size() == 1 ? &(*one)[0] : nullptr;
      const std::bitset<128>* members = blank && blank->kind == Node::kChar && blank->min == 1 &&
                                                (blank->max == 1 || blank->max == kMany)
                                            ? blank->Members()
                                            : nullptr;
      if (members) {
        f_.blanks |= *members;
      } else if (FirstOf(alt, 0, f_.first)) {
        return false;
      }
    }
    return true;
  }

  const MemoPoints::Loop& l_;
  ClosersFollow f_;
  bool repeat_ = false;  // the repeat that holds the bracket is read
};

}  // namespace

Follow ClosersFollowedBy(const Tree& tree, const MemoPoints::Loop& l) {
  return FollowReader(l).read(tree);
}

bool OnlyRefersWithin(const Alternatives& alts, const Sequence& alt) {
  const std::size_t from = alt.front().begin, to = alt.back().quantifiedEnd;
  for (const Sequence& seq : alts)
    for (const Node& n : seq) {
      if (n.kind == Node::kOpaque && (n.reference == 0 || n.reference > 9 || n.begin < from ||
                                      n.begin >= to))
        return false;
      if (!OnlyRefersWithin(n.alternatives, alt)) return false;
    }
  return true;
}

// The conditions of the argument in the header, in its order.
bool Remembers(std::span<const Node* const> path, const Sequence& bracket) {
  if (path.size() < 2) return false;
  const Node& look = *path.front();
  if (look.kind != Node::kLook || look.behind || look.negative || !look.once() ||
      !OnlyRefersWithin(look.alternatives, bracket) || startsAt(look.alternatives))
    return false;
  for (const Node* n : path.subspan(1))
    if (n->kind != Node::kGroup || n->atomic || n->greed == Node::kPossessive || !countsAlike(*n))
      return false;
  const Node& repeat = *path.back();
  return repeat.max == kMany && !repeat.innerEmpty;
}

// The states a subject taught one pattern: each (a memo point's number,
// where it stands, and the length of its level: Memo::State) with whether
// it failed or held. Open addressing on 64-bit words: the state's bits,
// with one for a word in use and one for "held" (a loop's number takes
// seven bits of its eight).
class StateSet {
 public:
  static constexpr uint64_t kUsed = uint64_t{1} << 63, kHeld = 1u << 7;

  // The state's word, or null when it is not known.
  uint64_t* find(uint64_t state) {
    if (slots_.empty()) return nullptr;
    for (std::size_t i = slot(state);; i = (i + 1) & mask()) {
      if (!(slots_[i] & kUsed)) return nullptr;
      if ((slots_[i] & ~(kUsed | kHeld)) == state) return &slots_[i];
    }
  }
  // Adds a state not known yet; false, with nothing added, when the set
  // may not grow.
  bool add(uint64_t state, bool held, Memo& memo) {
    if (2 * (used_ + 1) > slots_.size()) {
      const std::size_t size = slots_.empty() ? 1024 : 2 * slots_.size();
      if (!memo.take((size - slots_.size()) * sizeof(uint64_t))) return false;
      std::vector<uint64_t> old = std::exchange(slots_, std::vector<uint64_t>(size));
      shift_ = 64 - std::countr_zero(size);
      for (const uint64_t word : old)
        if (word & kUsed) place(word);
    }
    place(state | kUsed | (held ? kHeld : 0));
    ++used_;
    return true;
  }

 private:
  std::size_t mask() const { return slots_.size() - 1; }
  // Puts a word in the first free slot from its state's.
  void place(uint64_t word) {
    std::size_t i = slot(word & ~(kUsed | kHeld));
    while (slots_[i] & kUsed) i = (i + 1) & mask();
    slots_[i] = word;
  }
  std::size_t slot(uint64_t state) const {
    return static_cast<std::size_t>((state * 0x9E3779B97F4A7C15u) >> shift_);
  }
  std::vector<uint64_t> slots_;
  std::size_t used_ = 0;
  int shift_ = 64;
};

// The states of a body known by its closers are known by the closer's
// place in their index (Memo::closers), and kept in a byte per closer:
// a search through a run of them asks about each, in order.
namespace {
constexpr uint64_t kByCloser = uint64_t{1} << 63;
// Levels a state is known by: below it, a level takes 16 bits of the state.
constexpr std::size_t kMostLevel = std::size_t{1} << 16;
enum Known : uint8_t { kNotKnown, kFailed, kHeld };
}  // namespace

class Memo::Table {
 public:
  explicit Table(const void* p) : pattern(p) {}
  const void* pattern;
  StateSet known;
  std::vector<std::vector<uint8_t>> byCloser;  // by loop: Known, by closer
  std::vector<Closers*> closers;               // by loop, those its states are known by
};

// The closers of one kind that a loop's body may end at (what follows
// them may begin the rest), by level and then in order of place: those of
// level L are at[from[L]] to at[from[L + 1]]. `last`: where the last one
// asked about stands in them.
struct Memo::Closers {
  char32_t kind[3] = {};
  Follow follow;
  bool held = false;  // false where there was no room for them
  std::vector<uint32_t> at, from;
  std::size_t last = 0;
};

// Some two states a code point, in sets half full, and the closers.
Memo::Memo(std::u32string_view subject, memory::Lease* lease)
    : subject_(subject),
      lease_(lease),
      room_(std::max<std::size_t>(std::size_t{1} << 16, 32 * subject.size())) {}

Memo::~Memo() {
  if (lease_) lease_->Release(charged_);
}

bool Memo::take(std::size_t bytes) {
  if (bytes > room_) return false;
  if (lease_ && !lease_->Grow(bytes)) {
    room_ = 0;
    return false;
  }
  room_ -= bytes;
  charged_ += bytes;
  return true;
}

void Memo::giveBack(std::size_t bytes) {
  if (lease_) lease_->Release(bytes);
  room_ += bytes;
  charged_ -= bytes;
}

Memo::Table& Memo::Try(const void* pattern) {
  open_.clear();
  for (const auto& t : tables_)
    if (t->pattern == pattern) return *t;
  return *tables_.emplace_back(std::make_unique<Table>(pattern));
}

// Calls f(place, level) for each closer of a loop's body in the subject
// whose level a state can be known by, and that may end the body.
template <typename F>
void eachCloser(std::u32string_view s, const MemoPoints::Loop& l, const Follow& follow, F f) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != l.closerFirst) continue;
    std::size_t j = i + 1;
    while (j < s.size() && s[j] == l.closerLevel) ++j;
    if (j < s.size() && s[j] == l.closerLast && j - i - 1 < kMostLevel &&
        MayFollow(follow, s, j + 1))
      f(i, j - i - 1);
  }
}

// Where the closers of a loop's body begin in the subject; null where they
// cannot be held. Read once per subject: counted first, and charged for
// before they are kept (at most one begins at each character: "]]]" holds
// two).
Memo::Closers* Memo::closers(const MemoPoints::Loop& l, const Follow& follow) {
  const char32_t kind[3] = {l.closerFirst, l.closerLevel, l.closerLast};
  for (const auto& c : closersOf_)
    if (std::equal(kind, kind + 3, c->kind) && c->follow == follow) return c->held ? &*c : nullptr;
  Closers& c = *closersOf_.emplace_back(std::make_unique<Closers>());
  std::copy(kind, kind + 3, c.kind);
  c.follow = follow;
  const std::u32string_view s = subject_;
  if (s.size() >= UINT32_MAX) return nullptr;
  std::size_t n = 0, levels = 0;
  eachCloser(s, l, follow, [&](std::size_t, std::size_t level) {
    ++n;
    levels = std::max(levels, level + 1);
  });
  if (!take((n + levels + 1) * sizeof(uint32_t))) return nullptr;
  c.held = true;
  c.from.assign(levels + 1, 0);
  eachCloser(s, l, follow, [&](std::size_t, std::size_t level) { ++c.from[level + 1]; });
  for (std::size_t k = 1; k <= levels; ++k) c.from[k] += c.from[k - 1];
  c.at.resize(n);
  std::vector<uint32_t> next(c.from.begin(), c.from.end() - 1);
  eachCloser(s, l, follow, [&](std::size_t at, std::size_t level) {
    c.at[next[level]++] = static_cast<uint32_t>(at);
  });
  return &c;
}

MemoState Memo::State(Table& t, std::size_t loop, const MemoPoints::Loop& l, const Follow& follow,
                      std::size_t at, std::size_t level) {
  if (level >= kMostLevel) return {};
  if (l.closerFirst) {
    if (t.closers.size() <= loop) t.closers.resize(loop + 1);
    Closers* c = t.closers[loop] ? t.closers[loop] : (t.closers[loop] = closers(l, follow));
    if (!c) return {};
    if (level + 1 >= c->from.size()) return {MemoState::kNowhere};
    // The next closer of the level from `at` on: mostly the one asked about
    // last, or one beside it, as a search goes on or comes back.
    const std::size_t lo = c->from[level], hi = c->from[level + 1];
    const auto firstFrom = [&](std::size_t k) {
      return k >= lo && k < hi && c->at[k] >= at && (k == lo || c->at[k - 1] < at);
    };
    std::size_t i = c->last;
    if (!firstFrom(i) && !firstFrom(++i) && !firstFrom(i -= 2))
      i = std::lower_bound(c->at.begin() + lo, c->at.begin() + hi, at) - c->at.begin();
    if (i == hi) return {MemoState::kNowhere};
    c->last = i;
    return {MemoState::kKnown, kByCloser | uint64_t{i} << 24 | uint64_t{level} << 8 | loop};
  }
  if (at >= (std::size_t{1} << 39)) return {};
  return {MemoState::kKnown, uint64_t{at} << 24 | uint64_t{level} << 8 | loop};
}

uint8_t Memo::known(Table& t, uint64_t state) {
  if (state & kByCloser) {
    const std::size_t loop = state & 0x7f;
    if (loop >= t.byCloser.size() || t.byCloser[loop].empty()) return kNotKnown;
    return t.byCloser[loop][(state >> 24) & UINT32_MAX];
  }
  const uint64_t* word = t.known.find(state);
  return !word ? kNotKnown : (*word & StateSet::kHeld) ? kHeld : kFailed;
}

void Memo::learn(Table& t, uint64_t state, bool held) {
  if (state & kByCloser) {
    const std::size_t loop = state & 0x7f;
    if (t.byCloser.size() <= loop) t.byCloser.resize(loop + 1);
    std::vector<uint8_t>& marks = t.byCloser[loop];
    if (marks.empty()) {
      const std::size_t n = t.closers[loop]->at.size();
      if (!take(n)) return;
      marks.resize(n);
    }
    uint8_t& mark = marks[(state >> 24) & UINT32_MAX];
    if (held || mark == kNotKnown) mark = held ? kHeld : kFailed;
    return;
  }
  if (uint64_t* word = t.known.find(state)) {
    if (held) *word |= StateSet::kHeld;
  } else {
    t.known.add(state, held, *this);
  }
}

// The first line end from `at` on. Tries ask about places near the last,
// forwards as the lexer goes and backwards as a search backtracks: each
// reads only what lies outside the line known.
std::size_t Memo::lineEnd(std::size_t at) {
  if (at >= lineFrom_ && at <= lineEnd_) return lineEnd_;
  const std::u32string_view s = subject_;
  const bool below = lineFrom_ <= lineEnd_ && at < lineFrom_;
  const std::size_t stop = below ? lineFrom_ : s.size();
  std::size_t e = at;
  while (e < stop && s[e] != U'\n') ++e;
  if (!below || e < stop) lineEnd_ = e;
  lineFrom_ = at;
  return lineEnd_;
}

MemoState Memo::LineState(std::size_t point, std::size_t at) {
  const std::size_t end = lineEnd(at);
  if (end >= (std::size_t{1} << 39)) return {};
  return {MemoState::kKnown, uint64_t{end} << 24 | point};
}

// The guard is `(?!(?:B0.*C0|B1.*C1|…)$)` with the openers Bi and closers
// Ci of the first levels: "." takes any character but a line end, so each
// alternative holds where the opener stands here, and its closer ends the
// line and begins after the opener's end. (Where "$" does not hold at the
// line's end, not multiline, the line alternative fails there whatever its
// guard gives.) Only a guard read to fail where it holds changes a match:
// one read to hold where it fails lets the search try again a way it has
// tried.
bool LineFilled(std::u32string_view s, const MemoPoints::Line& l, std::size_t at,
                std::size_t end) {
  const auto runOf = [&](std::size_t from, std::size_t n) {
    return from + n <= s.size() &&
           std::all_of(s.begin() + from, s.begin() + from + n, [&](char32_t c) { return c == l.level; });
  };
  if (s.substr(at, l.before.size()) != l.before) return false;
  const std::size_t levelAt = at + l.before.size();
  for (std::size_t level = 0; level < l.levels; ++level) {
    if (!runOf(levelAt, level)) break;  // nor is a longer level's opener here
    const std::size_t opened = levelAt + level + l.after.size();
    if (s.substr(levelAt + level, l.after.size()) != l.after || end < level + 2 ||
        end - level - 2 < opened)
      continue;
    const std::size_t closer = end - level - 2;
    if (s[closer] == l.close0 && runOf(closer + 1, level) && s[end - 1] == l.close1) return true;
  }
  return false;
}

bool Memo::Enter(Table& t, uint64_t state) {
  if (known(t, state) != kNotKnown) return false;
  // A search through n closers has n states open at once: charged as they
  // grow, and past what is granted a state is tried as without the memo.
  if (open_.size() == open_.capacity()) {
    const std::size_t more = std::max<std::size_t>(64, open_.capacity());
    if (!take(more * sizeof(uint64_t))) return true;
    open_.reserve(open_.capacity() + more);
  }
  open_.push_back(state);
  return true;
}

bool Memo::Leave(Table& t, uint64_t state) {
  if (!open_.empty() && open_.back() == state) {
    open_.pop_back();
    // A state within it, before the same closer, may have failed first.
    learn(t, state, false);
    return false;
  }
  return Holds(t, state);
}

bool Memo::Holds(Table& t, uint64_t state) {
  if (known(t, state) != kHeld) return false;
  Held(t);
  return true;
}

// As no search leaves a state but by failing from it, and every try begins
// with none open (Try), a state open here is none that failed.
void Memo::Held(Table& t) {
  for (const uint64_t state : open_) learn(t, state, true);
  open_.clear();
}

}  // namespace platform::regex
