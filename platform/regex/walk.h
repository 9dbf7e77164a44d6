#pragma once
// The one walker over a parsed pattern (tree.h) that the fact
// families (facts.h) read it with: a place in a match and what may
// follow it there, and the few measures of a node every family asks for.
//
// A place is a continuation: the rest of a sequence from a node on, or
// further repetitions of a node, and then whatever follows that in turn.
// Chained, the continuations of a place are the whole rest of a match from
// it, so "what can the rest begin with" is asked in one way whether the
// place is a plain position (a Cursor stepping through transparent groups)
// or a point inside a repetition (the second characters' walk).
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/regex/facts.h"
#include "platform/regex/tree.h"

namespace platform::regex::walk {

// Characters outside ASCII by Facts::WideSlot.
using WideSet = std::bitset<Facts::kWideSlots>;

// What follows a point of a match: the rest of `seq` from `at` on, or
// further repetitions of `again` (`must`: another one is needed; `may`: one
// is allowed), then `next` (null at the end of the pattern).
struct Cont {
  const Sequence* seq = nullptr;
  std::size_t at = 0;
  const Node* again = nullptr;
  bool must = false, may = false;
  const Cont* next = nullptr;
};

// Adds what the rest from k on can begin with, over ASCII and, when `wide`
// is given, outside it; true when the rest can be empty, so that a match
// may end there.
// `steps`, when given, counts the continuations read.
bool FirstOfRest(const Cont* k, std::bitset<128>& first, WideSet* wide = nullptr,
                 std::size_t* steps = nullptr);

// What a node, or the nodes of a sequence from `from` on up to the first
// that needs a character, can begin with outside ASCII (true when none
// needs one). ASCII literals and bracket classes of ASCII members take
// nothing there but the caseless partners of "k" and "s" (U+212A and
// U+017F); every other item may take anything.
void AddWideFirst(const Node& n, WideSet& wide);
bool WideFirstOf(const Sequence& seq, WideSet& wide, std::size_t from = 0);

// A place in the top sequence, stepping into transparent groups and out of
// finished ones: the flat reading of the nodes a match passes through once.
class Cursor {
 public:
  explicit Cursor(const Sequence& top) { frames_.push_back({&top, 0}); }

  // The next node, out of finished groups and into transparent ones when
  // `enter`; null at the end of the pattern.
  const Node* next(bool enter);
  void skip() { ++frames_.back().at; }

  // Adds what the rest from here can begin with (see FirstOfRest).
  bool firstOfRest(std::bitset<128>& first, WideSet* wide = nullptr) const;

 private:
  struct Frame {
    const Sequence* seq;
    std::size_t at;
  };
  std::vector<Frame> frames_;
};

// The sequence a pattern is, through the plain groups passed once that hold
// all of it; `captures` tells whether one of them captures.
const Sequence& Whole(const Sequence& top, bool* captures = nullptr);

// A bracket class of ASCII members only (characters, ranges and escapes of
// ASCII characters), which takes nothing outside ASCII but the caseless
// partners of its letters.
bool AsciiClass(const Node& n);

// The fewest characters a node takes (0 for what the tree does not read),
// at most 255.
std::size_t LeastLength(const Node& n);
// The shortest and longest text a node takes; false when unbounded.
bool Length(const Node& n, std::size_t& lo, std::size_t& hi);
// How many repetitions without bound a node is or holds (a look-around's
// count too: it reads as far).
std::size_t UnboundedIn(const Node& n);

// The flags a node stands under, as an inline group that sets them all.
std::string FlagGroup(const Flags& f);
// A character node's item under its own flags, as a pattern.
std::string ItemPattern(const Node& n);

}  // namespace platform::regex::walk
