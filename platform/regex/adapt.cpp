// Pattern adapter: the system's regex syntax is Perl-like and PCRE2 reads
// almost all of it the same way. The exceptions, rewritten here once per
// pattern before it is compiled (after the rewrites that keep its meaning
// and save backtracking, rewrite.h):
//   \v        only U+000B (PCRE2: all vertical white space)     -> \x0b
//   \uXXXX    one code point (PCRE2: an error)                   -> \x{XXXX}
//   \w \W     letters, non-spacing marks, decimal digits, connector
//             punctuation and U+200C/U+200D (PCRE2 with UCP: letters, all
//             numbers and "_")                                    -> classes
//   \b \B     word boundaries by that same \w                     -> look-arounds
// The output is written from the pattern's parsed tree (tree.h): the
// text between the nodes that change (groups' brackets, quantifiers, inline
// flags, comments and the blanks of extended mode) is copied as written, so
// what only looks like one of these (in a comment, quoted, after a
// backslash) is left alone because the tree never made a node of it.
#include "platform/regex/adapt.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/regex/memo.h"
#include "platform/regex/tree.h"

namespace platform::regex {
namespace {

constexpr std::string_view kWordItems = R"(\p{L}\p{Mn}\p{Nd}\p{Pc}\x{200C}\x{200D})";

std::string wordClass() { return "[" + std::string(kWordItems) + "]"; }
std::string nonWordClass() { return "[^" + std::string(kWordItems) + "]"; }

std::string boundary(bool negated) {
  const std::string w = wordClass();
  if (!negated) return "(?:(?<=" + w + ")(?!" + w + ")|(?<!" + w + ")(?=" + w + "))";
  return "(?:(?<=" + w + ")(?=" + w + ")|(?<!" + w + ")(?!" + w + "))";
}

// An ASCII character of the system's \w: a letter, a digit or "_". Under
// case-insensitivity its partners (U+212A for "k") are letters too.
bool isWordAscii(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// A word of a word list, its nodes (literals, each with its item: itself,
// or a backslash and the punctuation character it stands for) or its text.
std::string_view atom(const Sequence& w, std::size_t k) { return w[k].item; }
std::string_view atom(const TextWord& w, std::size_t k) { return w.atom(k); }
// The characters its first and last literals stand for; 0 for none.
char32_t firstOf(const Sequence& w) { return w.empty() ? 0 : w.front().literal; }
char32_t lastOf(const Sequence& w) { return w.empty() ? 0 : w.back().literal; }
char32_t firstOf(const TextWord& w) { return static_cast<unsigned char>(w.atom(0).back()); }
char32_t lastOf(const TextWord& w) { return static_cast<unsigned char>(w.text.back()); }

char atomChar(std::string_view atom) { return atom.back(); }

char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Words of a word list, as a trie's level reads them: a part of one list,
// reordered in place as its groups are made.
template <typename Word>
using Words = std::span<const Word*>;

template <typename Word>
void appendPlain(std::string& out, Words<Word> alts, std::size_t depth) {
  for (std::size_t i = 0; i < alts.size(); ++i) {
    if (i) out += '|';
    for (std::size_t k = depth; k < alts[i]->size(); ++k) out += atom(*alts[i], k);
  }
}

// An alternation of literals, as a trie of non-capturing groups, so that the
// engine does not try every word in turn. It must choose exactly what the
// flat alternation chooses, in the same order of preference: alternatives
// that begin with different characters (case-folded, for (?i)) can never
// both match, so they may be regrouped; an alternative that has ended (the
// empty remainder) can match alongside any other, so none is moved across it.
// Alternatives whose next characters differ only in case (`Ab|ab|Ac`)
// stay a flat list, tried in turn; under a look-ahead for those characters
// a position that begins none of them fails once, not once per word. Only
// for letters, which are read the same in a class as outside it.
template <typename Word>
void appendGuarded(std::string& out, Words<Word> alts, std::size_t depth) {
  std::array<bool, 256> seen{};
  std::array<char, 256> letters;
  std::size_t count = 0;
  for (const Word* a : alts) {
    const std::string_view next = atom(*a, depth);
    if (next.size() != 1 || !std::isalpha(static_cast<unsigned char>(next[0]))) {
      appendPlain(out, alts, depth);
      return;
    }
    if (!std::exchange(seen[static_cast<unsigned char>(next[0])], true)) letters[count++] = next[0];
  }
  out += "(?=[";
  out.append(letters.data(), count);
  out += "])(?:";
  appendPlain(out, alts, depth);
  out += ')';
}

// What the levels of one trie share: the words of a group being moved, and
// where the groups of each level still being written end. A list of
// thousands of words makes its groups without a heap call for each, and
// without a table on the stack for each level.
template <typename Word>
struct TrieScratch {
  std::vector<const Word*> spare;
  std::vector<uint32_t> ends;
};

// Puts the words of alts (none of which ends at depth) that go on with the
// same character, case-folded, next to each other, the groups in the order
// in which their characters first come and each group's words in theirs;
// adds where each group ends to scratch.ends.
template <typename Word>
void groupByNext(Words<Word> alts, std::size_t depth, TrieScratch<Word>& scratch) {
  std::array<uint16_t, 256> rank;
  rank.fill(0);  // 0: not seen; else one more than the group's place
  std::array<uint32_t, 256> at;
  std::size_t groups = 0;
  for (const Word* a : alts) {
    const auto key = static_cast<unsigned char>(fold(atomChar(atom(*a, depth))));
    if (!rank[key]) at[groups] = 0, rank[key] = static_cast<uint16_t>(++groups);
    ++at[rank[key] - 1];
  }
  for (std::size_t g = 0, start = 0; g < groups; ++g) {
    const uint32_t count = at[g];
    at[g] = static_cast<uint32_t>(start);
    start += count;
  }
  scratch.spare.resize(alts.size());
  for (const Word* a : alts) {
    const auto key = static_cast<unsigned char>(fold(atomChar(atom(*a, depth))));
    scratch.spare[at[rank[key] - 1]++] = a;
  }
  std::copy(scratch.spare.begin(), scratch.spare.end(), alts.begin());
  scratch.ends.insert(scratch.ends.end(), at.begin(), at.begin() + groups);
}

template <typename Word>
void appendTrie(std::string& out, Words<Word> alts, std::size_t depth, bool guard,
                TrieScratch<Word>& scratch) {
  bool firstPart = true;
  auto part = [&] {
    if (!firstPart) out += '|';
    firstPart = false;
  };
  for (std::size_t i = 0; i < alts.size();) {
    if (alts[i]->size() == depth) {
      part();  // the empty alternative
      ++i;
      continue;
    }
    std::size_t to = i;
    while (to < alts.size() && alts[to]->size() != depth) ++to;
    const std::size_t level = scratch.ends.size();
    groupByNext(alts.subspan(i, to - i), depth, scratch);
    for (std::size_t g = level, from = i; g < scratch.ends.size(); ++g) {
      const std::size_t end = i + scratch.ends[g];
      const Words<Word> members = alts.subspan(from, end - from);
      from = end;
      const std::string_view first = atom(*members[0], depth);
      bool same = true;
      for (const Word* a : members) same &= atom(*a, depth) == first;
      part();
      if (members.size() > 1 && same) {
        out += first;
        out += "(?:";
        appendTrie(out, members, depth + 1, guard, scratch);
        out += ')';
      } else if (guard && members.size() > 1) {
        appendGuarded(out, members, depth);
      } else {
        appendPlain(out, members, depth);
      }
    }
    scratch.ends.resize(level);
    i = to;
  }
}

// The characters a word list may hold as they are, in a table, as every
// character of every word is asked.
constexpr auto kPlainAtom = [] {
  std::array<bool, 128> plain{};
  for (int c = 0x21; c < 0x80; ++c) plain[c] = true;
  for (const char c : std::string_view(".+*?()[]{}^$#\\"))
    plain[static_cast<unsigned char>(c)] = false;
  return plain;
}();

// The ASCII characters a word list may hold as they are, and the
// punctuation it may hold escaped: what reads the same in a trie.
bool wordListAtom(std::string_view item) {
  if (item.size() == 1) {
    const auto c = static_cast<unsigned char>(item[0]);
    return c < 0x80 && kPlainAtom[c];
  }
  if (item.size() != 2 || item[0] != '\\') return false;
  const auto d = static_cast<unsigned char>(item[1]);
  return d < 0x80 && !std::isalnum(d) && !std::isspace(d);
}

bool wordChar(char32_t c) { return c < 128 && isWordAscii(static_cast<char>(c)); }

// A literal of \w that a match takes once where it stands.
bool wordLiteral(const Node& n) {
  return n.kind == Node::kChar && n.isLiteral && n.once() && wordChar(n.literal);
}

// A run to a closer's first character, `[^]]*+`.
bool run(const Node& n) {
  return n.kind == Node::kChar && n.isClass && n.greed == Node::kPossessive && n.max == kMany;
}

// Whether the loop at seq[k] is a body of any character as the rewrite
// writes it, `(?:R(?!G)])*?R`, which the writer writes in its own way
// (closersLoop).
bool closersShape(const Sequence& seq, std::size_t k, const MemoPoints::Loop& l) {
  const Node& n = seq[k];
  return l.closerFirst && n.alternatives.size() == 1 && run(n.alternatives[0].front()) &&
         k + 1 < seq.size() && run(seq[k + 1]);
}

// The sequence and place of the group that begins at `begin`.
bool placeOf(const Alternatives& alts, uint32_t begin, const Sequence*& seq, std::size_t& k) {
  for (const Sequence& s : alts)
    for (std::size_t i = 0; i < s.size(); ++i) {
      const Node& n = s[i];
      if (begin < n.begin || begin >= n.end) continue;
      if (n.kind != Node::kGroup || n.begin != begin) return placeOf(n.alternatives, begin, seq, k);
      seq = &s;
      k = i;
      return true;
    }
  return false;
}

// The looks at the deadline that a body of any character goes without: its
// state's callout (closersLoop), which looks too, stands before what a
// repetition passes once, the runs, the closer's reference and the guard's
// nodes up to its first that repeats (its blanks), a bounded number of
// scans between two looks. A later node of the guard may be tried again as
// those give back, and keeps its look.
std::vector<const Node*> withoutUnneeded(const Tree& tree, const MemoPoints& memo,
                                         const std::vector<const Node*>& looks) {
  std::vector<std::pair<uint32_t, uint32_t>> spans;
  for (const MemoPoints::Loop& l : memo.loops) {
    const Sequence* seq = nullptr;
    std::size_t k = 0;
    if (!placeOf(tree.alternatives, l.begin, seq, k) || !closersShape(*seq, k, l)) continue;
    const Sequence& body = (*seq)[k].alternatives[0];
    const Node& after = (*seq)[k + 1];
    spans.emplace_back(body.front().begin, body.front().quantifiedEnd);
    spans.emplace_back(after.begin,
                       k + 4 < seq->size() ? (*seq)[k + 4].begin : after.quantifiedEnd);
    if (body.size() > 1 && body[1].kind == Node::kLook) {
      const Sequence& guard = body[1].alternatives[0];
      std::size_t once = 0;
      while (once < guard.size() && guard[once].min == guard[once].max) ++once;
      spans.emplace_back(guard.front().begin, once < guard.size() ? guard[once].quantifiedEnd
                                                                  : guard.back().quantifiedEnd);
    }
  }
  std::vector<const Node*> kept;
  for (const Node* n : looks)
    if (std::none_of(spans.begin(), spans.end(),
                     [&](const auto& r) { return n->begin >= r.first && n->begin < r.second; }))
      kept.push_back(n);
  return kept;
}

// Writes the PCRE2 form of a parsed pattern.
class Writer {
 public:
  // With `looks`, a callout is written before each of those nodes.
  explicit Writer(std::string_view p, const std::vector<const Node*>* looks = nullptr,
                  const MemoPoints* memo = nullptr, Remember remember = Remember::kNo)
      : p_(p),
        looks_(looks),
        memo_(remember != Remember::kNo && memo && !memo->empty() ? memo : nullptr),
        holds_(remember == Remember::kFailuresAndHolds && memo_ && memo_->mayStopAtHold) {
    out_.reserve(p.size() + p.size() / 4);
  }

  std::string Run(const Tree& tree) {
    tree_ = &tree;
    alternatives(tree.alternatives);
    out_.append(p_.substr(at_));
    return std::move(out_);
  }

 private:
  void alternatives(const Alternatives& alts) {
    for (const Sequence& seq : alts)
      for (std::size_t k = 0; k < seq.size(); ++k) node(seq, k);
  }

  // Puts `with` in place of the pattern's text from `from` to `to`.
  void replace(std::size_t from, std::size_t to, std::string_view with) {
    out_.append(p_.substr(at_, from - at_));
    out_ += with;
    at_ = to;
  }

  void node(const Sequence& seq, std::size_t k) {
    const Node& n = seq[k];
    if (looks_ && std::find(looks_->begin(), looks_->end(), &n) != looks_->end())
      replace(n.begin, n.begin, "(?C)");
    switch (n.kind) {
      case Node::kChar:
        if (n.item.size() >= 2 && n.item[0] == '\\') {
          escape(n);
        } else if (n.isClass && n.bracket.adapted) {
          replace(n.begin, n.end, charClass(n.item));
        }
        return;
      case Node::kAnchor:
        if (n.anchor == 'B') {
          replace(n.begin, n.end, boundary(true));
        } else if (n.anchor == 'b') {
          // Next to a character known to be one of \w, a boundary is one
          // look at the other side; in extended mode it is kept whole, as
          // blanks and comments may stand between it and its neighbours.
          if (n.flags.extended) {
            replace(n.begin, n.end, boundary(false));
          } else if (k > 0 && endsInWord(seq[k - 1])) {
            replace(n.begin, n.end, "(?!" + wordClass() + ")");
          } else if (k + 1 < seq.size() && beginsWithWord(seq[k + 1])) {
            replace(n.begin, n.end, "(?<!" + wordClass() + ")");
          } else {
            replace(n.begin, n.end, boundary(false));
          }
        }
        return;
      case Node::kGroup:
        if (wordList(n)) {
          if (n.textWords) return replace(n.begin, n.end, trie<TextWord>(textWords(n)));
          return replace(n.begin, n.end, trie<Sequence>(n.alternatives));
        }
        if (n.textWords) return boundaries(n);
        if (memo_) {
          for (std::size_t i = 0; i < memo_->loops.size(); ++i)
            if (memo_->loops[i].begin == n.begin) return rememberingLoop(seq, k, i);
          if (!memo_->lines.empty()) return withLines(n);
        }
        alternatives(n.alternatives);
        return;
      case Node::kLook:
        if (holds_ &&
            std::find(memo_->looks.begin(), memo_->looks.end(), n.begin) != memo_->looks.end()) {
          // Held, the search passes a callout that tells the states it
          // came through.
          replace(n.begin + 3, n.begin + 3, "(?:");
          alternatives(n.alternatives);
          replace(n.end - 1, n.end - 1, ")(?C" + std::to_string(kHeldCallout) + ")");
          return;
        }
        alternatives(n.alternatives);
        return;
      case Node::kOpaque:
        return;  // a back-reference, a recursion, a verb: nothing to change
    }
  }

  static std::string callout(std::size_t point, uint32_t which) {
    return "(?C" + std::to_string(MemoCallout(point, which)) + ")";
  }
  std::string leave(std::size_t point, uint32_t which = kLeaveCallout) const {
    return "|" + callout(point, which) + (holds_ ? "(*ACCEPT)" : "(*F)");
  }

  // A memo point: `(?:A|B)*` becomes `(?:(?Center)(?:A|B)|(?Cleave)(*F))*`
  // (`(?:A)*` becomes `(?:(?Center)A|(?Cleave)(*F))*`),
  // whose last alternative is tried once every way on through the others
  // has failed; it holds where the state is known to, with (*ACCEPT).
  [[gnu::noinline]] void rememberingLoop(const Sequence& seq, std::size_t k, std::size_t i) {
    const Node& n = seq[k];
    if (closersShape(seq, k, memo_->loops[i])) return closersLoop(seq, k, i);
    // A body of one alternative needs no group of its own.
    const bool group = n.alternatives.size() > 1;
    replace(n.begin + 3, n.begin + 3, callout(i, kEnterCallout) + (group ? "(?:" : ""));
    alternatives(n.alternatives);
    replace(n.end - 1, n.end - 1, (group ? ")" : "") + leave(i));
  }

  // A body of any character, `(?:R(?!G)])*?R` with R its run to a closer
  // (`[^]]*+`) and G the guard, is written `E R(?:(?!G)]S E|(?Cleave)
  // (*F))*?R`, with a state where each repetition ends, which is where the
  // lazy loop tries what follows it first (the first is entered before the
  // first run, so that a try that comes to it known goes no further). E
  // enters the state: `(?Center)` where nothing is held, or `(?>(?Center)|
  // (?Cknown)(*ACCEPT))`, whose second callout, asked when the state is
  // known, holds where it held. S is R, or where the rest can begin after
  // only some of the closers (memo.h), the run past the closers of any level
  // after which it cannot: the ends it leaves out fail at their first
  // character, and the guard's closer is never among them, so the search
  // finds the same first match, by the same ends, with the same groups. R
  // after the loop then takes nothing.
  void closersLoop(const Sequence& seq, std::size_t k, std::size_t i) {
    const Node& n = seq[k];
    const Sequence& body = n.alternatives[0];
    std::string skip = pastClosers(memo_->loops[i], ClosersFollowedBy(*tree_, memo_->loops[i]));
    if (skip.empty())
      skip = p_.substr(body.front().begin, body.front().quantifiedEnd - body.front().begin);
    const std::string enter = holds_
                                  ? "(?>" + callout(i, kEnterCallout) + leave(i, kOnCallout) + ")"
                                  : callout(i, kEnterCallout);
    replace(n.begin, body.front().begin, enter);
    replace(body.front().quantifiedEnd, body.front().quantifiedEnd, "(?:");
    for (std::size_t j = 1; j < body.size(); ++j) node(body, j);
    replace(n.end - 1, n.end - 1, skip + enter + leave(i));
  }

  // What takes a body to the next closer (of any level) that what may
  // begin the rest follows: `(?:[^]]++|](?!=*+][B]*+[^A]))*+` for Lua's,
  // with the blanks B and the ASCII characters A that cannot come after
  // them. Empty where every closer may be followed so.
  static std::string pastClosers(const MemoPoints::Loop& l, const Follow& follow) {
    if (!follow || follow->first.all()) return "";
    // Written into a buffer longer than its longest: at most 64 ranges in
    // each of two classes, each of two escapes, and four characters of the
    // closer, each of ten at most.
    char out[2048];
    char* o = out;
    const auto put = [&](std::string_view text) { o = std::copy(text.begin(), text.end(), o); };
    // A character as itself where that reads the same in a class or out of
    // one (and with blanks ignored), else escaped.
    const auto item = [&](char32_t c, bool inClass) {
      if (c < 128 && std::isalnum(static_cast<int>(c))) {
        *o++ = static_cast<char>(c);
      } else if (c > 32 && c < 127 && (!inClass || std::strchr("\\]^-[", static_cast<int>(c)))) {
        *o++ = '\\';
        *o++ = static_cast<char>(c);
      } else if (c > 32 && c < 127) {
        *o++ = static_cast<char>(c);
      } else {
        char digits[8];
        char* d = digits;
        do {
          *d++ = "0123456789abcdef"[c & 15];
          c >>= 4;
        } while (c);
        put("\\x{");
        o = std::reverse_copy(digits, d, o);
        *o++ = '}';
      }
    };
    const auto members = [&](const std::bitset<128>& m) {
      for (std::size_t c = 0; c < 128; ++c) {
        if (!m[c]) continue;
        std::size_t to = c;
        while (to + 1 < 128 && m[to + 1]) ++to;
        item(static_cast<char32_t>(c), true);
        if (to > c) {
          *o++ = '-';
          item(static_cast<char32_t>(to), true);
        }
        c = to;
      }
    };
    put("(?:[^");
    item(l.closerFirst, true);
    put("]++|");
    item(l.closerFirst, false);
    put("(?!");
    item(l.closerLevel, false);
    put("*+");
    item(l.closerLast, false);
    if (follow->blanks.any()) {
      *o++ = '[';
      members(follow->blanks);
      put("]*+");
    }
    put("[^");
    members(~follow->first);
    put("]))*+");
    return std::string(out, o);
  }

  // A line's guard `(?!G)` before `.*$` becomes a callout that reads what
  // it gives, and the rest of the line a state: `(?Con)(?:(?Center).*$|
  // (?Cleave)(*F))`. The guard runs to the line's end, and on one long line
  // every try did. Written for the group whose alternatives hold them.
  [[gnu::noinline]] void withLines(const Node& group) {
    for (const Sequence& seq : group.alternatives)
      for (std::size_t k = 0; k < seq.size(); ++k) {
        const Node& n = seq[k];
        std::size_t j = 0;
        while (j < memo_->lines.size() && memo_->lines[j].guard != n.begin &&
               memo_->lines[j].end != n.quantifiedEnd)
          ++j;
        const std::size_t point = memo_->loops.size() + j;
        if (j < memo_->lines.size() && n.kind == Node::kLook) {
          replace(n.begin, n.quantifiedEnd,
                  callout(point, kOnCallout) + "(?:" + callout(point, kEnterCallout));
          continue;
        }
        node(seq, k);
        if (j < memo_->lines.size() && n.kind == Node::kAnchor)
          replace(n.quantifiedEnd, n.quantifiedEnd, leave(point) + ")");
      }
  }

  template <typename Word, typename List>
  static std::string trie(const List& list) {
    std::vector<const Word*> words;
    words.reserve(list.size());
    for (const Word& w : list) words.push_back(&w);
    std::string out = "(";
    TrieScratch<Word> scratch;
    appendTrie<Word>(out, words, 0, true, scratch);
    out += ')';
    return out;
  }

  // A group of words read as text, not a word list: of its words only a
  // \b after one is written otherwise, as `boundary` below writes it after
  // its last literal.
  void boundaries(const Node& n) {
    for (const TextWord& w : textWords(n)) {
      if (!w.boundary) continue;
      const std::size_t at = static_cast<std::size_t>(w.text.data() + w.text.size() - p_.data());
      replace(at, at + 2, wordChar(lastOf(w)) ? "(?!" + wordClass() + ")" : boundary(false));
    }
  }

  // The words of a group read as text, read once for all who ask.
  const std::vector<TextWord>& textWords(const Node& n) const {
    if (&n != wordsRead_) {
      wordsRead_ = &n;
      words_ = TextWords(n.item);
    }
    return words_;
  }

  void escape(const Node& n) {
    const std::string_view e = n.item;
    if (e == "\\w") {
      replace(n.begin, n.end, wordClass());
    } else if (e == "\\W") {
      replace(n.begin, n.end, nonWordClass());
    } else if (e == "\\v") {
      replace(n.begin, n.end, "\\x0b");
    } else if (e[1] == 'u') {
      replace(n.begin, n.end, "\\x{" + std::string(e.substr(2)) + "}");
    }
  }

  // A plain group of four or more literal words, with nothing between
  // them but "|" (no blank or comment of extended mode, no inline flag):
  // it is written as a trie.
  // Asked of a group and again of the same one by a \b beside it: the last
  // answer is kept, as a list is read whole for it.
  bool wordList(const Node& n) const {
    if (&n != listAsked_) {
      listAsked_ = &n;
      isList_ = readWordList(n);
    }
    return isList_;
  }

  bool readWordList(const Node& n) const {
    if (n.kind != Node::kGroup || !n.capturing || p_[n.begin + 1] == '?') return false;
    if (n.textWords) {
      const std::vector<TextWord>& words = textWords(n);
      if (words.size() < 4) return false;
      for (const TextWord& w : words) {
        if (w.boundary) return false;
        for (std::size_t k = 0; k < w.size(); ++k)
          if (!wordListAtom(w.atom(k))) return false;
      }
      return true;
    }
    if (n.alternatives.size() < 4) return false;
    std::size_t length = n.alternatives.size() - 1;  // the "|"s
    for (const Sequence& alt : n.alternatives) {
      for (const Node& c : alt) {
        if (c.kind != Node::kChar || !c.isLiteral || !c.once() || !wordListAtom(c.item))
          return false;
        length += c.item.size();
      }
    }
    return length + 2 == n.end - n.begin;
  }

  // Whether every match through the node takes a character of \w last: a
  // literal of \w, or a word list of words that end in one.
  bool endsInWord(const Node& n) const {
    return wordLiteral(n) || (n.once() && wordList(n) &&
                              everyWord(n, [](const auto& w) { return wordChar(lastOf(w)); }));
  }

  // The same for its first character.
  bool beginsWithWord(const Node& n) const {
    return wordLiteral(n) || (n.once() && wordList(n) &&
                              everyWord(n, [](const auto& w) { return wordChar(firstOf(w)); }));
  }

  // Whether every word of a word list, as nodes or as text, is such.
  template <typename Test>
  bool everyWord(const Node& n, Test test) const {
    if (n.textWords) return std::all_of(textWords(n).begin(), textWords(n).end(), test);
    return std::all_of(n.alternatives.begin(), n.alternatives.end(), test);
  }

  // A bracket class. \w adds its items; \W cannot be written as items of a
  // class, so a class that holds it becomes an alternation (or a look-ahead
  // for a negated class).
  static std::string charClass(std::string_view item) {
    std::size_t i = 1;
    const std::size_t end = item.size() - 1;  // its "]"
    const bool negated = item[i] == '^';
    if (negated) ++i;
    std::string body;
    bool nonWord = false;
    if (item[i] == ']' && i < end) {  // a "]" first is a member
      body += "\\]";
      ++i;
    }
    while (i < end) {
      const std::size_t n = ClassItemLength(item, i);
      const std::string_view member = item.substr(i, n);
      i += n;
      if (member == "\\w") {
        body += kWordItems;
      } else if (member == "\\W") {
        nonWord = true;
      } else if (member == "\\v") {
        body += "\\x0b";
      } else if (member.size() == 6 && member.starts_with("\\u") &&
                 ReadEscape(member, 0).kind == EscapeItem::kLiteral) {
        body += "\\x{" + std::string(member.substr(2)) + "}";
      } else {
        body += member;
      }
    }
    if (!body.empty() && body[0] == '^') body = "\\" + body;
    const std::string items(kWordItems);
    if (!nonWord) return (negated ? "[^" : "[") + body + "]";
    if (body.empty()) return negated ? "[" + items + "]" : "[^" + items + "]";
    if (!negated) return "(?:[" + body + "]|[^" + items + "])";
    return "(?:(?![" + body + "])[" + items + "])";
  }

  std::string_view p_;
  const std::vector<const Node*>* looks_;
  const MemoPoints* memo_;
  bool holds_;
  const Tree* tree_ = nullptr;
  std::string out_;
  std::size_t at_ = 0;  // the pattern is written up to here
  mutable const Node* listAsked_ = nullptr;
  mutable bool isList_ = false;
  mutable const Node* wordsRead_ = nullptr;
  mutable std::vector<TextWord> words_;
};

}  // namespace

std::expected<std::string, std::string> Adapt(const ParsedPattern& parsed, Remember remember) {
  if (const Tree* tree = parsed.tree())
    return Writer(parsed.Text(), nullptr, &parsed.Memo(), remember).Run(*tree);
  return std::unexpected("syntax not supported at offset " + std::to_string(parsed.UnreadAt()));
}
std::string AdaptWithLooks(const ParsedPattern& parsed, const std::vector<const Node*>& looks,
                           const MemoPoints& memo, Remember remember) {
  if (remember == Remember::kNo || memo.empty())
    return Writer(parsed.Text(), &looks, &memo, remember).Run(*parsed.tree());
  const std::vector<const Node*> kept = withoutUnneeded(*parsed.tree(), memo, looks);
  return Writer(parsed.Text(), &kept, &memo, remember).Run(*parsed.tree());
}

}  // namespace platform::regex
