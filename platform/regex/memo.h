#pragma once
// A look-ahead that remembers, for one subject, the states of its search.
//
// Lua's look-ahead for a "." after a function's name,
// `(?=(?:--\[(=*)\[[\w\W]*?\](\1)\]|--.*$|\s+)*[.:])`, reads to the last
// closer of its comment's level, even once the rewrite has guarded its body
// (rewrite.cpp, 3.); and so does the try after the next name, and every
// later one: a comment after every name costs the square of the text. The
// engine remembers instead, per subject, the states of that search from
// which every way on failed, and those from which one held; a search that
// comes back to one fails, or holds, at once.
//
// Why that is exact. A state is the start of a repetition of the guarded
// body of a bracket alternative, in a repeat inside a look-ahead. What the
// search does from there is to take more of the body, end it at a closer of
// the level, go on with the repeat, leave the repeat and match the rest of
// the look-ahead. That depends on:
// - where it stands, and the text from there on;
// - the length of the bracket's level, which the closer refers to;
// - and nothing else, where:
//   - nothing in the look-ahead refers to a group but the bracket's closer
//     to its level, and nothing is a recursion, a verb, a condition or \G,
//     which could read what came before or where the match began;
//   - the repeat, and every group between it and the look-ahead, is taken
//     at least zero or one times and at most once or without bound. A
//     greater least (`{2,}`), or a counted group around the repeat (`{2}`,
//     `{1,2}`), makes the way on depend on how many repetitions were made
//     before the state was reached: the same place, reached in the first
//     repetition and in the second, can fail in one and hold in the other.
//     With a least of one, every state is reached after the first
//     repetition has begun, so all such counts are alike;
//   - every alternative of the repeat takes a character (the engine ends
//     a repeat whose repetition took nothing by a rule not read here).
// Failed, a state fails wherever it is reached again, and the first success
// is the one the search without the memo finds, with the same groups: the
// memo only cuts ways that fail.
// Held: a state that is still open when the look-ahead succeeds is one the
// success came through, as no search leaves a state but by failing from it,
// when no atomic or possessive group stands between the look-ahead and the
// repeat (a search that leaves one does not come back into it), and when
// the run began with none open: a run that stops at its bounds (a first
// small step limit, the machine-code stack) leaves open states it neither
// failed nor held from, and the run of the same try after it must not take
// them for its own (Try). A search that reaches a held state may then hold
// at once; its groups differ, so only where the caller reads no group, and
// nothing outside the look-ahead refers to one.
// A body of any character can end at the closers of its level from the next
// one on, and at no others (the guard keeps it from running past one that
// blanks and an opener follow, which is a closer too); and an end at a
// closer after which the rest of the look-ahead cannot begin fails there,
// on the first character past the blanks that only the repeat takes
// (ClosersFollowedBy). So its state is known by where the next closer of
// its level begins after which the rest can begin, rather than by its own
// place: the tries after names whose comments are never closed, or closed
// only near the end, share their states too, and a run of closers that no
// end can hold at is one state. The guard's closer is always one of those,
// as the repeat can take the opener after the blanks.
// An alternative beside the bracket that takes the rest of a line (`--.*$`)
// has a state where its `.*` begins, known by where the line ends: `.` takes
// any character but a line end and "$" holds nowhere before it, so the
// search from there goes on from that end alone. The rewrite's guard before
// it (a bracket of the first levels fills the rest of the line) is read
// from the opener where it stands and the closer before the line's end,
// not run: on one long line every name's try ran both to its end.
//
// The rewrite asks Remembers where a guarded body may be a memo point; the
// adapter writes each as `(?:(?Center)(?:…)|(?Cleave)(*F))*?`, and a line's
// rest as `(?:(?Center).*$|(?Cleave)(*F))`, whose last alternative the
// engine tries once every way on from the state has failed (adapt.h); a
// body known by its closers enters its states where each repetition ends,
// and goes past the closers that no end can hold at in one run
// (adapt.cpp, closersLoop). The matcher's callouts ask a Memo (pattern.cpp).
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/regex/tree.h"

namespace platform::memory {
class Lease;
}

namespace platform::regex {

// Whether a search may remember the states of a bracket's body, by the
// path that leads to it: the look-ahead first, the groups within it, and
// the repeat that holds `bracket` (one of its alternatives) last.
bool Remembers(std::span<const Node* const> path, const Sequence& bracket);
// What can follow a closer of a loop's bracket where the rest of its
// look-ahead may still hold: a run of `blanks`, ASCII characters that the
// repeat takes one at a time and with which nothing else there begins (so
// the rest takes them all), and then one of `first`, over ASCII: every code
// point beyond it is taken as one that may. None where the rest may hold
// with no character more, or the loop does not stand in `tree` as the
// rewrite writes it: then every closer may end the body.
struct ClosersFollow {
  std::bitset<128> blanks, first;
  bool operator==(const ClosersFollow&) const = default;
};
using Follow = std::optional<ClosersFollow>;
Follow ClosersFollowedBy(const Tree& tree, const MemoPoints::Loop& l);
// Whether what stands from `at` on can begin that rest (the end of the
// subject cannot, as a character is needed).
inline bool MayFollow(const Follow& f, std::u32string_view s, std::size_t at) {
  if (!f) return true;
  while (at < s.size() && s[at] < 128 && f->blanks[s[at]]) ++at;
  return at < s.size() && (s[at] >= 128 || f->first[s[at]]);
}

// Whether nothing in the alternatives outside `alt` refers to a group, and
// nothing (a recursion, a verb, a condition) makes a match depend on more
// than what groups took.
bool OnlyRefersWithin(const Alternatives& alts, const Sequence& alt);

// Where the line from `at` ends: the first line end from there on, or the
// subject's end.
inline std::size_t LineEnd(std::u32string_view s, std::size_t at) {
  const std::size_t end = s.find(U'\n', at);
  return end == std::u32string_view::npos ? s.size() : end;
}
// What a line's guard gives at `at`, on the line that ends at `end`:
// whether a bracket of one of its levels fills the rest of the line (and
// so the guard fails), from the opener there and the closer before the
// end.
bool LineFilled(std::u32string_view s, const MemoPoints::Line& l, std::size_t at,
                std::size_t end);

// A state of a memo point: where it stands (for a body known by its
// closers, where the next one of its level that may end it begins) and the
// length of its level.
struct MemoState {
  enum What : uint8_t {
    kUnknown,  // not told apart in 64 bits, or no room: nothing is learnt
    kKnown,
    kNowhere,  // no closer of its level that may end the body is left in the text
  } what = kUnknown;
  uint64_t bits = 0;
};

// What the look-aheads of remembering patterns learnt of one subject. Its
// memory is charged to the lease handed in (null for none), which may
// refuse it; past that, or past 32 bytes a code point, a search runs as it
// would without the memo. All of it goes back when the memo ends.
class Memo {
 public:
  Memo(std::u32string_view subject, memory::Lease* lease);
  ~Memo();
  Memo(const Memo&) = delete;
  Memo& operator=(const Memo&) = delete;

  // Whether it was made for this subject, in this place.
  bool Of(std::u32string_view subject) const {
    return subject.data() == subject_.data() && subject.size() == subject_.size();
  }
  std::size_t Charged() const { return charged_; }

  class Table;
  // A try of a pattern begins (again, after its bounds stopped it, or in the
  // interpreter): no state is open. Its table, which holds while the memo
  // does.
  Table& Try(const void* pattern);

  // The state of loop `loop` (of MemoPoints::loops) of the table's pattern
  // at `at`, whose level took `level` characters; `follow`, what can follow
  // its closers.
  MemoState State(Table& t, std::size_t loop, const MemoPoints::Loop& l, const Follow& follow,
                  std::size_t at, std::size_t level);
  // The state of the rest of a line from `at` on, for point `point` (a
  // line's number after the loops'): where the line ends, as `.*$` can end
  // nowhere else.
  MemoState LineState(std::size_t point, std::size_t at);
  // LineFilled, the line's end found near the last one asked about.
  bool LineFilled(const MemoPoints::Line& l, std::size_t at) {
    return regex::LineFilled(subject_, l, at, lineEnd(at));
  }

  // A state entered: false when it is known, and its repetition is not to
  // be tried.
  bool Enter(Table& t, uint64_t state);
  // Every way on from a state tried: true when it is known to hold.
  bool Leave(Table& t, uint64_t state);
  // A state found known as it was entered: true when it held.
  bool Holds(Table& t, uint64_t state);
  // The look-ahead held: the states still open are those it came through.
  void Held(Table& t);

 private:
  struct Closers;
  bool take(std::size_t bytes);
  void giveBack(std::size_t bytes);
  Closers* closers(const MemoPoints::Loop& l, const Follow& follow);
  std::size_t lineEnd(std::size_t at);
  // What is known of a state (failed, held, or nothing), and learning it.
  uint8_t known(Table& t, uint64_t state);
  void learn(Table& t, uint64_t state, bool held);

  std::u32string_view subject_;
  memory::Lease* lease_;
  std::size_t room_, charged_ = 0;
  std::vector<std::unique_ptr<Table>> tables_;  // a lexer has few remembering patterns
  std::vector<std::unique_ptr<Closers>> closersOf_;
  std::vector<uint64_t> open_;  // of the try now running, innermost last
  // No line ends in [lineFrom_, lineEnd_), and one does at lineEnd_ (or the
  // subject does): the last line asked about, read once however often.
  std::size_t lineFrom_ = 1, lineEnd_ = 0;
  friend class StateSet;
};

}  // namespace platform::regex
