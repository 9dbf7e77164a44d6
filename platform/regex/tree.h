#pragma once
// The one reader of the pattern syntax, and the first step of the engine:
// a pattern (the system's syntax, as the lexers write it) is parsed into a
// small tree, which the rewrites (rewrite.h) reshape, from which the facts
// (facts.h) and the work bound (scan.h) are read and the engine's own form
// is written (adapt.h), and which is then compiled (pattern.h). No step
// includes a later one; what an early one needs of the engine is handed in
// (ItemProbe).
//
// A tree is a list of alternatives, each a sequence of nodes. A node is one
// character (a literal, ".", an escape for a class or a bracket class), a
// group with its own alternatives, a look-around, an anchor, or something
// read as opaque (a back-reference, a recursion, a verb; a condition, whose
// branches are patterns of their own, is not read: a pattern that holds
// one is refused). Each
// node carries its repetition bounds and greed and the flags in force where
// it stands, so no walk has to read flags again; extended mode is applied
// while parsing, so a walk never sees its blanks and comments. The ASCII
// characters a character node matches are read from the item where it is
// plain, and otherwise asked of the engine (ItemProbe), only when a walk
// needs them: most walks stop after a node or two.
//
// The escapes of the syntax are listed once, in ReadEscape, and the members
// of a bracket class read by ClassItemLength; the adapter (adapt.cpp)
// writes the engine's form of a pattern from its tree and reads a class's
// members with these.
#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::regex {

inline constexpr uint32_t kMany = UINT32_MAX;

// What an escape (a backslash and what follows) stands for.
struct EscapeItem {
  enum Kind : uint8_t {
    kLiteral,    // one character: \n, \x41, \u00e9, \., \cA ...
    kClass,      // a class of characters: \d \s \w \h \v's opposites, \p{..}
    kAssertion,  // \b \B \A \z \Z \G
    kReference,  // \1, \g{..}, \k<..>: what an earlier group took
    kKeep,       // \K: the match's start moves
    kQuote,      // \Q: literal text up to \E
    kUnknown,    // anything else (\R, \X, \N, errors): not read
  } kind = kUnknown;
  std::size_t length = 0;  // in bytes, the backslash included
  char32_t literal = 0;    // kLiteral
};
// The escape at p[i] (a backslash).
EscapeItem ReadEscape(std::string_view p, std::size_t i);
// The length of the bracket class at p[i] ("["), or zero when it is unclosed.
std::size_t ClassLength(std::string_view p, std::size_t i);
// The length of the member at p[i] inside a bracket class: an escape (as
// ReadEscape reads it, \Q..\E quoting through its \E), a POSIX class
// ("[:alpha:]", where the engine reads one), or one byte of anything else.
std::size_t ClassItemLength(std::string_view p, std::size_t i);
struct Flags {
  bool caseless = false, dotAll = false, multiline = false, extended = false;
};

// What only the engine can tell of one item of the syntax (a character, an
// escape, a bracket class, "."), for the items whose members the tree does
// not read itself (\p{..}, POSIX names, caseless members outside ASCII).
// The engine is compiled from trees, so the tree cannot ask it: whoever
// parses hands in the engine's answers (pattern.h, EngineProbe), and each
// character node keeps them for its walks.
class ItemProbe {
 public:
  virtual ~ItemProbe() = default;
  // The ASCII characters the item matches with the given flags, as the
  // engine matches them; nullopt when the engine refuses the item.
  virtual std::optional<std::bitset<128>> AsciiMembers(std::string_view item, bool caseless,
                                                       bool dotAll) const = 0;
  // Whether the item matches c, which may lie outside ASCII.
  virtual bool Matches(std::string_view item, bool caseless, bool dotAll, char32_t c) const = 0;
};

struct Node {
  enum Kind : uint8_t { kChar, kGroup, kLook, kAnchor, kOpaque } kind = kChar;
  enum Greed : uint8_t { kGreedy, kLazy, kPossessive } greed = kGreedy;
  uint32_t min = 1, max = 1;  // repetitions, kMany for no bound
  Flags flags;                // in force at the node
  // kGroup and kLook: the alternatives (a look-around's are not walked by
  // any fact yet, but kept so that one could).
  std::vector<std::vector<Node>> alternatives;
  bool capturing = false, atomic = false;  // kGroup
  bool behind = false, negative = false;   // kLook
  char anchor = 0;                         // kAnchor: '^', '$', or the escape's letter
  // kChar: the item as written (for the probe; a view into the pattern
  // parsed, which must outlive the walks), and the one character it stands
  // for when it is a literal (quoted text has no item of its own). An
  // opaque node made of an escape (a back-reference, \K) has it as item.
  std::string_view item;
  bool isLiteral = false;
  char32_t literal = 0;
  // kChar: the engine's answers, as the parse was handed them.
  const ItemProbe* probe = nullptr;
  // Where the item that made the node begins and ends (before its
  // quantifier) in the pattern parsed, and where it ends with its
  // quantifier (and any blanks before that).
  std::size_t begin = 0, end = 0, quantifiedEnd = 0;
  // Whether one repetition can match the empty text, and whether the node
  // with its repetitions can; set by the parser.
  bool innerEmpty = false, empty = false;
  // Whether the node with its repetitions needs a character where it
  // starts, one of First(): what takes one, and a look-ahead whose content
  // does (which takes none).
  bool needs = false;

  // Every member has its initialiser; a constructor of its own spares the
  // zeroing of the whole node that value-initialisation would do first.
  Node() {}

  bool once() const { return min == 1 && max == 1; }
  // A node that takes no character: an anchor or a look-around.
  bool nothing() const { return kind == kLook || kind == kAnchor; }
  // A plain group passed through exactly once, whose content is read as if
  // it stood in the enclosing sequence.
  bool transparent() const {
    return kind == kGroup && !atomic && alternatives.size() == 1 && once();
  }
  // kChar: its ASCII members exactly, or null when they are not known.
  const std::bitset<128>* Members() const;
  // kChar: whether it matches c, which may lie outside ASCII; true when
  // that is not known.
  bool Matches(char32_t c) const;
  // What one repetition can begin with (over ASCII; an opaque node can
  // begin with anything), and the same for the node with its repetitions.
  const std::bitset<128>& InnerFirst() const;
  const std::bitset<128>& First() const;

 private:
  mutable bool known_ = false;  // innerFirst_ is learnt
  mutable bool exact_ = false;  // kChar: innerFirst_ is its exact members
  mutable std::bitset<128> innerFirst_;
};

using Sequence = std::vector<Node>;

// Adds to `first` what the nodes of seq from `from` on can begin with, as
// far as the first that needs a character (Node::needs); true when none
// does, so that a match may end there.
bool FirstOf(const Sequence& seq, std::size_t from, std::bitset<128>& first);

struct Tree {
  std::vector<Sequence> alternatives;
  // Something lets a match depend on where it began or on what an earlier
  // part of it took: a back-reference, a recursion, a condition, \G, \K,
  // a verb, a callout.
  bool refersBack = false;
  // Among those, a verb ("(*...)"): (*ACCEPT) can end a match before the
  // rest of the pattern, so that not even its literals are required.
  bool verb = false;
};

// Parses a pattern; nullopt for what the reader does not know, which the
// engine is then not given (its compile fails with where reading stopped).
std::optional<Tree> Parse(std::string_view pattern, const ItemProbe& probe);

// A pattern's text with its tree, parsed once and handed on (the rewrites,
// the adapter, the facts), so that no one parses it again. Moving it keeps
// the tree's views into the text valid.
class ParsedPattern {
 public:
  ParsedPattern(std::string text, const ItemProbe& probe);
  std::string_view Text() const { return body_->text; }
  // Null when the reader does not know the pattern; then UnreadAt is the
  // offset at which it stopped.
  const Tree* tree() const { return body_->tree ? &*body_->tree : nullptr; }
  std::size_t UnreadAt() const { return body_->unreadAt; }
  const ItemProbe& Probe() const { return *body_->probe; }

 private:
  struct Body {
    std::string text;
    std::optional<Tree> tree;
    std::size_t unreadAt = 0;
    const ItemProbe* probe = nullptr;
  };
  std::unique_ptr<Body> body_;
};

}  // namespace platform::regex
