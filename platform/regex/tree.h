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
// read as opaque (a back-reference, a recursion, a verb). A condition is
// not read, nor a named assertion: Parse refuses a pattern that holds one,
// and so does the adapter, with the offset at which reading stopped. Each
// node carries its repetition bounds and greed and the flags in force where
// it stands, so no walk has to read flags again; extended mode is applied
// while parsing, so a walk never sees its blanks and comments. The ASCII
// characters a character node matches are read from the item where it is
// plain, and otherwise asked of the engine (ItemProbe), only when a walk
// needs them: most walks stop after a node or two.
//
// The escapes of the syntax are listed once, in ReadEscape, and the members
// of a bracket class read by ClassItemLength. The parser reads a class's
// members once and records on its node what the walks ask of them
// (BracketClass), and a back-reference's number, so that no walk reads the
// text of either again.
#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform::regex {

inline constexpr uint32_t kMany = UINT32_MAX;

// What the parser read of a bracket class's members; its marks are a bit
// each, as every node holds one.
struct BracketClass {
  // The class escapes of two characters among the members, a bit each in
  // the order of kEscapeLetters.
  static constexpr std::string_view kEscapeLetters = "dDsSwWhHV";
  uint16_t escapes = 0;
  bool negated : 1 = false;
  // A member outside ASCII: a character, or an escape for one.
  bool wide : 1 = false;
  // A member that is neither a character nor one of those escapes: a POSIX
  // class, \p{..}, quoted text, an escape not read.
  bool other : 1 = false;
  bool bracket : 1 = false;  // "[" among the members
  // Two members, a class escape and its opposite (`[\s\S]`): it takes any
  // character, newlines too.
  bool any : 1 = false;
  // The adapter writes it otherwise than as it stands: it holds \w, \W,
  // \v or \uXXXX, or a "]" first, or a "^" after the negation, which it
  // writes escaped.
  bool adapted : 1 = false;

  // Only characters of ASCII and escapes for them, not negated.
  bool AsciiLiterals() const { return !negated && escapes == 0 && !wide && !other; }
};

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
// The length of the bracket class at p[i] ("["), or zero when it is unclosed;
// with `read`, what its members are.
std::size_t ClassLength(std::string_view p, std::size_t i, BracketClass* read = nullptr);
// The length of the member at p[i] inside a bracket class: an escape (as
// ReadEscape reads it, \Q..\E quoting through its \E), a POSIX class
// ("[:alpha:]", where the engine reads one), or one byte of anything else.
std::size_t ClassItemLength(std::string_view p, std::size_t i);
struct Flags {
  // A bit each: a node holds them, and a word list is a node per character.
  bool caseless : 1 = false, dotAll : 1 = false, multiline : 1 = false, extended : 1 = false;
};

// What only the engine can tell of one item of the syntax (a character, an
// escape, a bracket class, "."), for the items whose members the tree does
// not read itself (\p{..}, POSIX names). The engine is compiled from trees,
// so the tree cannot ask it: whoever parses hands in the engine's answers
// (pattern.h, EngineProbe), and each character node keeps them for its
// walks.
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

struct Node;

// Where a tree's nodes, sequences and alternatives live: blocks taken from
// the heap a few at a time and given back together when the tree goes. A
// word list is a node per character, and a lexer parses hundreds of
// patterns as it compiles: made one vector per word, they cost a heap call
// each to make and another to free, and kept, they spread over more pages.
class Arena {
 public:
  Arena() = default;
  Arena(Arena&& other) noexcept
      : chunks_(std::exchange(other.chunks_, nullptr)),
        at_(std::exchange(other.at_, nullptr)),
        end_(std::exchange(other.end_, nullptr)),
        next_(other.next_) {}
  Arena& operator=(Arena&& other) noexcept {
    std::swap(chunks_, other.chunks_);
    std::swap(at_, other.at_);
    std::swap(end_, other.end_);
    std::swap(next_, other.next_);
    return *this;
  }
  ~Arena();
  // Room for `count` objects of T, uninitialised.
  template <typename T>
  T* Take(std::size_t count) {
    static_assert(alignof(T) <= kAlign);
    return static_cast<T*>(take(count * sizeof(T)));
  }
  // The size of its first block, for a pattern of `length` bytes.
  void Expect(std::size_t length);

 private:
  static constexpr std::size_t kAlign = 16;
  static constexpr std::size_t kMaxChunk = 64 * 1024;
  void* take(std::size_t bytes) {
    bytes = (bytes + kAlign - 1) & ~(kAlign - 1);
    if (static_cast<std::size_t>(end_ - at_) < bytes) return grow(bytes);
    void* p = at_;
    at_ += bytes;
    return p;
  }
  void* grow(std::size_t bytes);
  struct Chunk;
  Chunk* chunks_ = nullptr;
  char* at_ = nullptr;
  char* end_ = nullptr;
  std::size_t next_ = 0;  // the size of the next block
};

// The nodes of one alternative, in order, as the parser made them in its
// tree's arena; read only.
class Sequence {
 public:
  Sequence() = default;
  Sequence(const Node* nodes, std::size_t size) : nodes_(nodes), size_(size) {}
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const Node* begin() const { return nodes_; }
  const Node* end() const;
  const Node& operator[](std::size_t i) const;
  const Node& front() const { return *nodes_; }
  const Node& back() const { return (*this)[size_ - 1]; }

 private:
  const Node* nodes_ = nullptr;
  std::size_t size_ = 0;
};

// The alternatives of a group, of a look-around or of a whole pattern, as
// the parser made them, in one block of its tree's arena behind one
// pointer. Most nodes are characters, which have none, and a word list is
// a node per character: a pointer in place of a vector is two words less
// on each.
class Alternatives {
 public:
  Alternatives() = default;
  // Copies the sequences into a block of the arena.
  Alternatives(std::span<const Sequence> list, Arena& arena);

  std::size_t size() const { return block_ ? block_->size : 0; }
  bool empty() const { return size() == 0; }
  const Sequence* begin() const { return block_ ? block_->items() : nullptr; }
  const Sequence* end() const { return begin() + size(); }
  const Sequence& operator[](std::size_t i) const { return begin()[i]; }
  const Sequence& front() const { return begin()[0]; }
  const Sequence& back() const { return begin()[size() - 1]; }

 private:
  // The count, then the sequences.
  struct Block {
    std::size_t size;
    Sequence* items() { return reinterpret_cast<Sequence*>(this + 1); }
  };
  static_assert(sizeof(Block) % alignof(Sequence) == 0);
  Block* block_ = nullptr;
};

struct Node {
  // The members are ordered so that a node packs into 96 bytes, the small
  // ones first: a word list of thousands of words is a node per character,
  // and its pages are most of a large lexer's first use.
  enum Kind : uint8_t { kChar, kGroup, kLook, kAnchor, kOpaque } kind = kChar;
  enum Greed : uint8_t { kGreedy, kLazy, kPossessive } greed = kGreedy;
  bool capturing = false, atomic = false;  // kGroup
  bool behind = false, negative = false;   // kLook
  char anchor = 0;                         // kAnchor: '^', '$', or the escape's letter
  bool isLiteral = false;                  // kChar: one character, `literal`
  Flags flags;                             // in force at the node
  bool isClass = false;                    // kChar: a bracket class, read into `bracket`
  // Whether one repetition can match the empty text, and whether the node
  // with its repetitions can; set by the parser.
  bool innerEmpty = false, empty = false;
  // Whether the node with its repetitions needs a character where it
  // starts, one of First(): what takes one, and a look-ahead whose content
  // does (which takes none).
  bool needs = false;
  // kGroup, in a tree read for writing only (Reading::kForWriting): its
  // alternatives are words of literals, each perhaps followed by \b, and
  // stand in `item` as the text between its parentheses (TextWords reads
  // them) rather than as nodes; `alternatives` is empty.
  bool textWords = false;

 private:
  // Here, not beside the set they describe, to fill what would be padding.
  mutable bool known_ = false;  // innerFirst_ is learnt
  mutable bool exact_ = false;  // kChar: innerFirst_ is its exact members

 public:
  BracketClass bracket;
  uint32_t min = 1, max = 1;  // repetitions, kMany for no bound
  char32_t literal = 0;
  // kOpaque: the group a back-reference names (\1, \g{2}), kUnnumbered
  // for one by name or relative; 0 for anything else.
  static constexpr uint32_t kUnnumbered = UINT32_MAX;
  uint32_t reference = 0;
  // Where the item that made the node begins and ends (before its
  // quantifier) in the pattern parsed, and where it ends with its
  // quantifier (and any blanks before that).
  uint32_t begin = 0, end = 0, quantifiedEnd = 0;
  // kGroup and kLook: the alternatives (a look-around's are not walked by
  // any fact yet, but kept so that one could).
  Alternatives alternatives;
  // kChar: the engine's answers, as the parse was handed them.
  const ItemProbe* probe = nullptr;
  // kChar: the item as written (for the probe; a view into the pattern
  // parsed, which must outlive the walks), and the one character it stands
  // for when it is a literal (quoted text has no item of its own). An
  // opaque node made of an escape (a back-reference, \K) has it as item.
  std::string_view item;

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
  mutable std::bitset<128> innerFirst_;
};

// What the order of the members is for (on the 64-bit targets built for).
static_assert(sizeof(void*) != 8 || sizeof(Node) <= 96, "a node outgrew its 96 bytes");
// A tree goes with its arena, without a walk over its nodes.
static_assert(std::is_trivially_destructible_v<Node> && std::is_trivially_copyable_v<Node>);

// A word of a group read as text (Node::textWords): its literals, each a
// character or a backslash and the punctuation it stands for, and whether
// a \b follows them.
struct TextWord {
  std::string_view text;
  uint32_t literals = 0;
  bool boundary = false;
  bool escaped = false;  // a backslash among its literals
  std::size_t size() const { return literals; }
  // Its k-th literal as written; a trie asks for each at every level.
  std::string_view atom(std::size_t k) const {
    return escaped ? escapedAtom(k) : std::string_view(text.data() + k, 1);
  }

 private:
  std::string_view escapedAtom(std::size_t k) const;
};
// The words of such a group, in order.
std::vector<TextWord> TextWords(std::string_view item);

inline const Node* Sequence::end() const { return nodes_ + size_; }
inline const Node& Sequence::operator[](std::size_t i) const { return nodes_[i]; }

// Adds to `first` what the nodes of seq from `from` on can begin with, as
// far as the first that needs a character (Node::needs); true when none
// does, so that a match may end there.
bool FirstOf(const Sequence& seq, std::size_t from, std::bitset<128>& first);

// A parsed pattern's nodes; it owns their memory, so it moves but is not
// copied.
struct Tree {
  Alternatives alternatives;
  // Something lets a match depend on where it began or on what an earlier
  // part of it took: a back-reference, a recursion, a condition, \G, \K,
  // a verb, a callout.
  bool refersBack = false;
  // Among those, a verb ("(*...)"): (*ACCEPT) can end a match before the
  // rest of the pattern, so that not even its literals are required.
  bool verb = false;
  // A branch reset ("(?|"): its alternatives number their groups alike.
  bool branchReset = false;
  // A group repeated without bound, and anything repeated lazily without
  // bound.
  bool unboundedGroup = false, lazyUnbounded = false;
  std::size_t nodes = 0;  // made by the parser, at every depth
  // Read for writing only, with groups of words as text (Node::textWords):
  // only the adapter may read it, as no walk looks into such a group.
  bool textWords = false;
  Arena arena;
};

// How much of a pattern is read into nodes. Compiling a rule needs no more
// than the adapter reads; the facts are learnt later, from a tree read
// whole, when the rule's state is first entered, and most states of a
// lexer never are. A word list of thousands of words is a node per
// character, hundreds of kilobytes that a compile made and dropped at once.
enum class Reading : uint8_t { kWhole, kForWriting };

// Parses a pattern; nullopt for what the reader does not know, which the
// engine is then never given (Adapt refuses it).
std::optional<Tree> Parse(std::string_view pattern, const ItemProbe& probe,
                          Reading reading = Reading::kWhole);

// Where the search of a look-ahead may remember, for the text it runs on,
// the states it has failed from and those it has held from (rewrite.cpp
// tells when that is exact; pattern.h, Matcher, how it is used): groups
// repeated without bound, by where each begins, with the group whose
// length a state takes besides its place (0 for none), and the
// look-aheads they stand in.
// The callouts of their states are numbered below 255 (adapt.h).
inline constexpr std::size_t kMaxMemoPoints = 84;
struct MemoPoints {
  struct Loop {
    uint32_t begin = 0;
    uint32_t level = 0;
    // For a body of any character, its closer's first character, its
    // level's, and its last (0 for another body): then a state is known by
    // where the next closer of its level begins, as the closers the body
    // can end at are those from there on.
    char32_t closerFirst = 0, closerLevel = 0, closerLast = 0;
  };
  std::vector<Loop> loops;
  // The alternatives beside a loop's bracket that take the rest of a line
  // after the opener's first literals (`--.*$`), with the guard the
  // rewrite put after those (a bracket of one of the first `levels` levels
  // fills the rest of the line: `(?!\[\[.*\]\]$|…)`): a state is known by
  // where the line ends, and the guard is read from the opener where it
  // stands and the closer before that end (memo.h, LineFilled).
  struct Line {
    uint32_t guard = 0, end = 0;  // where the guard begins, and the "$" after it ends
    std::u32string before, after;  // the opener's literals around its level, after the first
    char32_t level = 0, close0 = 0, close1 = 0;
    uint32_t levels = 0;
  };
  std::vector<Line> lines;  // with the loops, at most kMaxMemoPoints
  std::vector<uint32_t> looks;
  // No part of the pattern outside those look-aheads refers to a group
  // inside them: a search that reaches a state known to hold may stop
  // there as holding, when the caller reads no group of the match.
  bool mayStopAtHold = false;
  bool empty() const { return loops.empty(); }
};

// A pattern's text with its tree, parsed once and handed on (the rewrites,
// the adapter, the facts), so that no one parses it again. Moving it keeps
// the tree's views into the text valid.
class ParsedPattern {
 public:
  ParsedPattern(std::string text, const ItemProbe& probe, Reading reading = Reading::kWhole);
  std::string_view Text() const { return body_->text; }
  // Null when the reader does not know the pattern; then UnreadAt is the
  // offset at which it stopped.
  const Tree* tree() const { return body_->tree ? &*body_->tree : nullptr; }
  std::size_t UnreadAt() const { return body_->unreadAt; }
  const ItemProbe& Probe() const { return *body_->probe; }
  const MemoPoints& Memo() const {
    static const MemoPoints none;
    return body_->memo ? *body_->memo : none;
  }
  void SetMemo(MemoPoints memo) {
    body_->memo = memo.empty() ? nullptr : std::make_unique<MemoPoints>(std::move(memo));
  }

 private:
  struct Body {
    std::string text;
    std::optional<Tree> tree;
    std::size_t unreadAt = 0;
    const ItemProbe* probe = nullptr;
    std::unique_ptr<MemoPoints> memo;  // few patterns have any
  };
  std::unique_ptr<Body> body_;
};

}  // namespace platform::regex
