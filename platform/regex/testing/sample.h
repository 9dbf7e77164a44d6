#pragma once
// Texts a pattern matches, made from its parsed tree (tree.h): for the
// checks that compare the engine's shortcuts with trying every rule, which
// need texts that reach every part of every rule, not only the texts people
// happen to write.
//
// Each choice the tree offers is a point that takes its options in turn,
// one sample after another: an alternative of a group, a repetition count
// (none, one and several, as far as the bounds allow), and for a character
// whether it is one inside ASCII or one outside it. So a few samples take
// every alternative, leave out and take every optional part, and hold a
// member of every class on both sides of ASCII; the seed decides where each
// point starts and which member of a class comes. Members are asked of the
// engine (a probe over ASCII and a list of characters outside it), never
// read from the class's syntax.
//
// Look-arounds and anchors become context: a look-behind at the start of
// the match is text before it, a look-ahead at its end text after it, "^"
// and "$" ask for line ends around it; a back-reference repeats what its
// group took. Negative look-arounds, \b, and what the tree reads as opaque
// (a recursion, a condition, a verb) add nothing: a sample may then not
// match, which the texts made of samples do not need.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/regex/tree.h"

namespace platform::regex {

struct Sample {
  std::u32string before;   // what a look-behind at the start wants before the match
  std::u32string text;     // the match
  std::u32string after;    // what a look-ahead at the end wants after it
  bool lineStart = false;  // a line must begin where the match does
  bool lineEnd = false;    // a line must end where it ends
  bool textStart = false;  // the match must begin the text (\A, "^" without multiline)
  bool textEnd = false;    // ... or end it (\z, \Z, "$" without multiline)
};

// The characters an item of the syntax (a character, an escape, a bracket
// class, ".") matches with the given flags, of those the probe offers: all
// of ASCII, a fixed list outside it (accented and other-script letters,
// digits and spaces of other scripts, case partners of ASCII letters such
// as U+212A, emoji) and the characters outside ASCII the item names. Empty
// when the engine refuses the item. Cached for the process.
struct ClassMembers {
  std::vector<char32_t> ascii, wide;
  std::vector<char32_t> printable;  // the ASCII members from " " to "~"
};
const ClassMembers& MembersOf(std::string_view item, bool caseless, bool dotAll);

class Sampler {
 public:
  // A rule's pattern with the flag text the lexer compiles it with ("mi"
  // and the like); null when the tree reader does not know the pattern.
  static std::unique_ptr<Sampler> Make(std::string_view pattern, std::string_view flags,
                                       uint64_t seed);
  Sampler(const Sampler&) = delete;
  Sampler& operator=(const Sampler&) = delete;

  // The next sample; nullopt when this round met a repetition too large to
  // write out or a class none of whose probed characters it holds.
  std::optional<Sample> Next();
  // Whether every choice point met so far has taken each of its options.
  bool Covered() const;

 private:
  Sampler(std::string pattern, uint64_t seed);
  struct Point {
    uint32_t next = 0, visits = 0, options = 0;
  };
  struct Round;
  uint32_t choose(const void* at, int tag, uint32_t options);
  uint64_t random();
  void walk(Round& r, const Sequence& seq);
  void node(Round& r, const Node& n);
  void once(Round& r, const Node& n);

  // The tree's items are views into the pattern, which stays where it is.
  std::unique_ptr<const std::string> pattern_;
  Tree tree_;
  std::map<const Node*, uint32_t> groupNumbers_;  // capturing groups, from 1
  std::map<const Node*, uint32_t> references_;    // back-references, to a group number
  struct PointHash {
    std::size_t operator()(const std::pair<const void*, int>& k) const {
      return std::hash<const void*>()(k.first) * 3 + static_cast<std::size_t>(k.second);
    }
  };
  std::unordered_map<std::pair<const void*, int>, Point, PointHash> points_;
  // Each character node's members, asked of the probe once per sampler.
  std::unordered_map<const Node*, const ClassMembers*> members_;
  uint64_t state_;
};

}  // namespace platform::regex
