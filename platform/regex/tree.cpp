#include "platform/regex/tree.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <memory>
#include <new>

#include "platform/regex/syntax.h"
#include "platform/utf8.h"

namespace platform::regex {

using syntax::isAsciiAlnum;
using syntax::isAsciiAlpha;
using syntax::isDigit;
using syntax::pastName;

namespace {

// The group a back-reference (\1, \g2, \g{2}) names by its number;
// Node::kUnnumbered for one by name or relative.
uint32_t referenceNumber(std::string_view e) {
  std::string_view digits = e.substr(1);
  if (!digits.empty() && digits[0] == 'g') {
    digits.remove_prefix(1);
    if (digits.size() >= 2 && digits.front() == '{' && digits.back() == '}')
      digits = digits.substr(1, digits.size() - 2);
  }
  if (digits.empty() || digits.size() > 6) return Node::kUnnumbered;
  uint32_t v = 0;
  for (const char c : digits) {
    if (!isDigit(c)) return Node::kUnnumbered;
    v = v * 10 + static_cast<uint32_t>(c - '0');
  }
  return v == 0 ? Node::kUnnumbered : v;
}
}  // namespace

namespace {
std::size_t atomLength(std::string_view text, std::size_t k) { return text[k] == '\\' ? 2 : 1; }
}  // namespace

std::string_view TextWord::escapedAtom(std::size_t k) const {
  std::size_t at = 0;
  for (; k > 0; --k) at += atomLength(text, at);
  return text.substr(at, atomLength(text, at));
}

std::vector<TextWord> TextWords(std::string_view item) {
  std::vector<TextWord> words;
  TextWord w;
  std::size_t from = 0;
  for (std::size_t k = 0;;) {
    const bool boundary = k + 1 < item.size() && item[k] == '\\' && item[k + 1] == 'b';
    if (k < item.size() && item[k] != '|' && !boundary) {
      w.escaped = w.escaped || item[k] == '\\';
      ++w.literals;
      k += atomLength(item, k);
      continue;
    }
    w.text = item.substr(from, k - from);
    w.boundary = boundary;
    words.push_back(w);
    w = TextWord();
    k += boundary ? 3 : 1;  // past the "|" too
    from = k;
    if (k > item.size()) return words;
  }
}

namespace {

// The nodes of the alternative being read, before they go to the tree's
// arena at its end.
using Building = std::vector<Node>;

class Parser {
 public:
  Parser(std::string_view p, Tree& tree, const ItemProbe& probe, Reading reading)
      : p_(p), tree_(tree), probe_(probe), reading_(reading), scratch_(scratch()) {}

  bool read() {
    // A node keeps its offsets in 32 bits.
    if (p_.size() >= UINT32_MAX) return false;
    Flags flags;
    return alternatives(flags, tree_.alternatives, 0) && i_ == p_.size();
  }
  // Where reading stopped.
  std::size_t at() const { return i_; }

 private:
  // The alternatives of a group up to its ")" (or the pattern's end). Flags
  // set inside hold for the rest of the group, its later alternatives too.
  bool alternatives(Flags flags, Alternatives& out, int depth) {
    if (depth > kMaxDepth) return false;
    // Each is built in the level's scratch and moved into a vector of its
    // own size once it is read: a word list of thousands of words would
    // otherwise grow each word's vector several times.
    Building& seq = scratch_.sequences[depth];
    std::vector<Sequence>& alts = scratch_.alternatives[depth];
    seq.clear();
    alts.clear();
    auto close = [&] {
      Node* nodes = seq.empty() ? nullptr : tree_.arena.Take<Node>(seq.size());
      std::uninitialized_copy(seq.begin(), seq.end(), nodes);
      alts.emplace_back(nodes, seq.size());
      seq.clear();
    };
    bool read = false;  // the last alternative went to alts as it was read
    for (;;) {
      blanks(flags);
      if (seq.empty() && literalAlternative(flags, alts)) {
        read = i_ >= p_.size() || p_[i_] == ')';
        if (read) break;
        ++i_;  // "|"
        continue;
      }
      if (i_ >= p_.size() || p_[i_] == ')') break;
      if (p_[i_] == '|') {
        ++i_;
        close();
        continue;
      }
      const std::size_t before = seq.size();
      const std::size_t begin = i_;
      if (!item(flags, seq, depth)) return false;
      for (std::size_t k = before; k < seq.size(); ++k) seq[k].begin = begin, seq[k].end = i_;
      blanks(flags);
      if (!quantifier(seq, before)) return false;
      for (std::size_t k = before; k < seq.size(); ++k) seq[k].quantifiedEnd = i_;
    }
    if (!read) close();
    out = Alternatives(alts, tree_.arena);
    return true;
  }

  // An alternative of ASCII characters that stand for themselves, each
  // once, up to its "|" or ")" (a word of a word list), some of them
  // escaped punctuation ("\-", "\?"), as word lists are written: its nodes
  // are made in place, as the general reading below would make them.
  bool literalAlternative(const Flags& flags, std::vector<Sequence>& alts) {
    if (flags.extended) return false;
    std::size_t count = 0;
    const std::size_t k = literalsEnd(i_, count);
    if (k == i_ || (k < p_.size() && p_[k] != '|' && p_[k] != ')')) return false;
    Node* nodes = tree_.arena.Take<Node>(count);
    alts.emplace_back(nodes, count);
    tree_.nodes += count;
    while (i_ < k) {
      const std::size_t length = p_[i_] == '\\' ? 2 : 1;
      Node& n = *new (nodes++) Node();
      n.probe = &probe_;
      n.flags = flags;
      n.item = p_.substr(i_, length);
      n.isLiteral = true;
      n.literal = static_cast<unsigned char>(p_[i_ + length - 1]);
      n.begin = i_, n.end = n.quantifiedEnd = i_ + length;
      n.needs = true;
      i_ += length;
    }
    return true;
  }

  // Where the ASCII characters from k on that stand for themselves end
  // (outside extended mode), some of them escaped punctuation; adds their
  // count to `count`.
  std::size_t literalsEnd(std::size_t k, std::size_t& count) const {
    static constexpr auto kPlain = [] {
      std::array<bool, 256> plain{};
      for (int c = 0x20; c < 0x7f; ++c) plain[c] = true;
      for (const char c : std::string_view("\\()[]{}|.*+?^$"))
        plain[static_cast<unsigned char>(c)] = false;
      return plain;
    }();
    for (; k < p_.size(); ++count) {
      if (kPlain[static_cast<unsigned char>(p_[k])]) {
        ++k;
      } else if (p_[k] == '\\' && k + 1 < p_.size() &&
                 static_cast<unsigned char>(p_[k + 1]) < 0x80 &&
                 !isAsciiAlnum(static_cast<unsigned char>(p_[k + 1]))) {
        // A backslash before ASCII that is no letter or digit makes that
        // character a literal (ReadEscape).
        k += 2;
      } else {
        break;
      }
    }
    return k;
  }

  // For writing only: a group of words, each of literals and perhaps a
  // \b, up to its ")" at i_, kept as its text (Node::textWords).
  bool textWords(const Flags& inner, Node& n) {
    if (inner.extended) return false;
    std::size_t k = i_, words = 0, literals = 0;
    for (;; ++words) {
      const std::size_t word = k;
      k = literalsEnd(k, literals);
      if (k == word) return false;
      if (p_.substr(k, 2) == "\\b") k += 2;
      if (k >= p_.size() || p_[k] != '|') break;
      ++k;
    }
    if (++words < kFewestTextWords || k >= p_.size() || p_[k] != ')') return false;
    n.textWords = tree_.textWords = true;
    n.item = p_.substr(i_, k - i_);
    i_ = k;
    return true;
  }
  // Fewer words are read as nodes, as they cost little.
  static constexpr std::size_t kFewestTextWords = 4;

  // Blanks and comments, skipped in extended mode.
  void blanks(const Flags& flags) {
    while (flags.extended && i_ < p_.size()) {
      const char c = p_[i_];
      if (c == ' ' || (c >= '\t' && c <= '\r')) {
        ++i_;
      } else if (c == '#') {
        const std::size_t end = p_.find('\n', i_);
        i_ = end == std::string_view::npos ? p_.size() : end + 1;
      } else {
        break;
      }
    }
  }

  Node& add(Building& seq, Node::Kind kind, const Flags& flags) {
    Node& n = seq.emplace_back();
    ++tree_.nodes;
    n.probe = &probe_;
    n.kind = kind;
    n.flags = flags;
    return n;
  }

  void addLiteral(Building& seq, const Flags& flags, std::string_view item, char32_t c) {
    Node& n = add(seq, Node::kChar, flags);
    n.item = item;
    n.isLiteral = true;
    n.literal = c;
  }

  // One item at i_; adds its nodes (none for flags or a comment, several
  // for quoted text) to seq.
  bool item(Flags& flags, Building& seq, int depth) {
    const char c = p_[i_];
    if (c == '(') return group(flags, seq, depth);
    if (c == '^' || c == '$') {
      add(seq, Node::kAnchor, flags).anchor = c;
      ++i_;
      return true;
    }
    if (c == '[') {
      Node& node = add(seq, Node::kChar, flags);
      const std::size_t n = ClassLength(p_, i_, &node.bracket);
      if (n == 0) return false;
      node.item = p_.substr(i_, n);
      node.isClass = true;
      i_ += n;
      return true;
    }
    if (c == '.') {
      add(seq, Node::kChar, flags).item = ".";
      ++i_;
      return true;
    }
    if (c == '\\') return escape(flags, seq);
    if (c == '*' || c == '+' || c == '?' || (c == '{' && bounds(i_))) return false;
    std::size_t len = 1;
    char32_t cp = static_cast<unsigned char>(c);
    if (cp >= 0x80) {
      cp = utf8::Decode(p_, i_, len);
      if (cp == 0xFFFD && len <= 1) return false;
    }
    addLiteral(seq, flags, p_.substr(i_, len), cp);
    i_ += len;
    return true;
  }

  bool escape(const Flags& flags, Building& seq) {
    const EscapeItem e = ReadEscape(p_, i_);
    switch (e.kind) {
      case EscapeItem::kLiteral:
        addLiteral(seq, flags, p_.substr(i_, e.length), e.literal);
        break;
      case EscapeItem::kClass:
        add(seq, Node::kChar, flags).item = p_.substr(i_, e.length);
        break;
      case EscapeItem::kAssertion:
        add(seq, Node::kAnchor, flags).anchor = p_[i_ + 1];
        if (p_[i_ + 1] == 'G') tree_.refersBack = true;
        break;
      case EscapeItem::kReference:
      case EscapeItem::kKeep: {
        // The escape is kept as the node's item, so a back-reference is
        // known for one.
        Node& n = add(seq, Node::kOpaque, flags);
        n.item = p_.substr(i_, e.length);
        if (e.kind == EscapeItem::kReference) n.reference = referenceNumber(n.item);
        tree_.refersBack = true;
        break;
      }
      case EscapeItem::kQuote: {
        // Literal text: each character a node of its own.
        const std::size_t end = p_.find("\\E", i_ + 2);
        const std::size_t stop = end == std::string_view::npos ? p_.size() : end;
        for (std::size_t k = i_ + 2, len = 0; k < stop; k += len) {
          addLiteral(seq, flags, {}, utf8::Decode(p_, k, len));
        }
        i_ = end == std::string_view::npos ? p_.size() : end + 2;
        return true;
      }
      case EscapeItem::kUnknown:
        return false;
    }
    i_ += e.length;
    return true;
  }

  // A group at "(", or inline flags (which change `flags` and add nothing).
  bool group(Flags& flags, Building& seq, int depth) {
    const std::string_view at = p_.substr(i_);
    Flags inner = flags;
    std::size_t body = 1;
    Node::Kind kind = Node::kGroup;
    bool capturing = false, atomic = false, behind = false, negative = false;
    // Told apart by their second, third and fourth characters.
    const char second = at.size() > 1 ? at[1] : 0, third = at.size() > 2 ? at[2] : 0;
    const char fourth = at.size() > 3 ? at[3] : 0;
    if (second != '?' && second != '*') {  // the common cases first
      capturing = true;
    } else if (second == '?' && third == ':') {
      body = 3;
    } else if (second == '?' && third == '#') {
      const std::size_t end = p_.find(')', i_);
      if (end == std::string_view::npos) return false;
      i_ = end + 1;
      return true;
    } else if (second == '*') {
      // A verb; an assertion or an atomic group written with a name
      // ("(*pla:", "(*atomic:") holds a pattern of its own, not read here.
      if (third >= 'a' && third <= 'z') return false;
      tree_.verb = true;
      return opaque(flags, seq);
    } else if (third == '(') {
      return false;  // a condition's branches are patterns of their own, not read here
    } else if (third == '=' || third == '!') {
      kind = Node::kLook, body = 3, negative = third == '!';
    } else if (third == '<' && (fourth == '=' || fourth == '!')) {
      kind = Node::kLook, body = 4, negative = fourth == '!', behind = true;
    } else if (third == '|') {
      body = 3;
      tree_.branchReset = true;
    } else if (third == '>') {
      body = 3, atomic = true;
    } else if ((third == 'P' && fourth == '<') || third == '<' || third == '\'') {
      const std::size_t open = at[2] == 'P' ? 3 : 2;
      const std::size_t end = pastName(at, open + 1, at[open] == '\'' ? '\'' : '>');
      if (end == std::string_view::npos) return false;
      body = end, capturing = true;
    } else {
      // Flags, "(?i)" or "(?i-s:", or a reference, recursion, condition
      // or callout, which are read as opaque.
      std::size_t k = 2;
      bool on = true;
      for (; k < at.size() && (isAsciiAlpha(at[k]) || at[k] == '-'); ++k) {
        const char f = at[k];
        if (f == '-') {
          on = false;
          continue;
        }
        if (f == 'i') inner.caseless = on;
        else if (f == 's') inner.dotAll = on;
        else if (f == 'm') inner.multiline = on;
        else if (f == 'x') inner.extended = on;
        else if (f == 'n' || f == 'J') continue;
        else break;
      }
      if (k == 2 || k >= at.size() || (at[k] != ')' && at[k] != ':')) return opaque(flags, seq);
      if (at[k] == ')') {
        flags = inner;
        i_ += k + 1;
        return true;
      }
      body = k + 1;
    }
    i_ += body;
    // Made in place: the nested levels read into scratch of their own.
    Node& n = add(seq, kind, flags);
    n.capturing = capturing, n.atomic = atomic, n.behind = behind, n.negative = negative;
    if (reading_ == Reading::kForWriting && kind == Node::kGroup && textWords(inner, n)) {
      ++i_;  // ")"
      return true;
    }
    if (!alternatives(inner, n.alternatives, depth + 1) || i_ >= p_.size()) return false;
    ++i_;  // ")"
    return true;
  }

  // A group the reader does not look into, up to its ")".
  bool opaque(const Flags& flags, Building& seq) {
    int level = 0;
    for (std::size_t k = i_; k < p_.size(); ++k) {
      const char c = p_[k];
      if (c == '\\') {
        ++k;
      } else if (c == '[') {
        const std::size_t n = ClassLength(p_, k);
        if (n == 0) return false;
        k += n - 1;
      } else if (c == '(') {
        ++level;
      } else if (c == ')' && --level == 0) {
        i_ = k + 1;
        add(seq, Node::kOpaque, flags);
        tree_.refersBack = true;
        return true;
      }
    }
    return false;
  }

  // Whether p_[i] ("{") begins bounds: digits, a comma and digits or none, "}".
  bool bounds(std::size_t i) const {
    std::size_t k = i + 1;
    const std::size_t digits = k;
    while (k < p_.size() && isDigit(p_[k])) ++k;
    if (k == digits) return false;
    if (k < p_.size() && p_[k] == ',') {
      ++k;
      while (k < p_.size() && isDigit(p_[k])) ++k;
    }
    return k < p_.size() && p_[k] == '}';
  }

  // A quantifier after the item that added the nodes from `before` on; it
  // repeats the last of them.
  bool quantifier(Building& seq, std::size_t before) {
    const char q = i_ < p_.size() ? p_[i_] : 0;
    uint32_t min = 1, max = 1;
    if (q == '*' || q == '+' || q == '?') {
      min = q == '+' ? 1 : 0;
      max = q == '?' ? 1 : kMany;
      ++i_;
    } else if (q == '{' && bounds(i_)) {
      const std::size_t close = p_.find('}', i_);
      const std::string_view b = p_.substr(i_ + 1, close - i_ - 1);
      const std::size_t comma = b.find(',');
      auto number = [](std::string_view d, uint32_t& v) {
        if (d.size() > 6) return false;
        v = 0;
        for (const char c : d) v = v * 10 + static_cast<uint32_t>(c - '0');
        return true;
      };
      if (!number(b.substr(0, comma), min)) return false;
      if (comma == std::string_view::npos)
        max = min;
      else if (comma + 1 == b.size())
        max = kMany;
      else if (!number(b.substr(comma + 1), max) || max < min)
        return false;
      i_ = close + 1;
    } else {
      finish(seq, before);
      return true;
    }
    if (seq.size() == before) return false;  // nothing to repeat
    Node& n = seq.back();
    n.min = min, n.max = max;
    tree_.unboundedGroup = tree_.unboundedGroup || (n.kind == Node::kGroup && max == kMany);
    if (i_ < p_.size() && p_[i_] == '?') {
      n.greed = Node::kLazy;
      tree_.lazyUnbounded = tree_.lazyUnbounded || max == kMany;
      ++i_;
    } else if (i_ < p_.size() && p_[i_] == '+') {
      n.greed = Node::kPossessive;
      ++i_;
    }
    finish(seq, before);
    return true;
  }

  static void finish(Building& seq, std::size_t from) {
    for (std::size_t k = from; k < seq.size(); ++k) {
      Node& n = seq[k];
      // Emptiness is of what a node takes; a look-ahead's content may need
      // a character all the same.
      bool takesNothing = false, needsNothing = false;
      for (const Sequence& alt : n.alternatives) {
        bool all = true, none = true;
        for (const Node& m : alt) {
          all = all && m.empty;
          none = none && !m.needs;
        }
        takesNothing = takesNothing || all;
        needsNothing = needsNothing || none;
      }
      if (n.kind == Node::kGroup) {
        n.innerEmpty = takesNothing;
        n.needs = n.min > 0 && !needsNothing;
      } else {
        n.innerEmpty = n.kind != Node::kChar;
        n.needs = n.min > 0 && (n.kind == Node::kChar ||
                                (n.kind == Node::kLook && !n.behind && !n.negative && !needsNothing));
      }
      n.empty = n.innerEmpty || n.min == 0;
    }
  }

  static constexpr int kMaxDepth = 100;
  // What each level of groups reads, kept from one group to the next, and
  // from one pattern to the next: a lexer parses hundreds as it compiles.
  struct Scratch {
    std::vector<Building> sequences = std::vector<Building>(kMaxDepth + 1);
    std::vector<std::vector<Sequence>> alternatives =
        std::vector<std::vector<Sequence>>(kMaxDepth + 1);
  };
  static Scratch& scratch() {
    thread_local Scratch s;
    return s;
  }
  std::string_view p_;
  std::size_t i_ = 0;
  Tree& tree_;
  const ItemProbe& probe_;
  Reading reading_;
  Scratch& scratch_;
};

}  // namespace

std::optional<Tree> Parse(std::string_view pattern, const ItemProbe& probe, Reading reading) {
  Tree tree;
  tree.arena.Expect(pattern.size());
  if (!Parser(pattern, tree, probe, reading).read()) return std::nullopt;
  return tree;
}

ParsedPattern::ParsedPattern(std::string text, const ItemProbe& probe, Reading reading)
    : body_(std::make_unique<Body>()) {
  body_->text = std::move(text);
  body_->probe = &probe;
  Tree tree;
  tree.arena.Expect(body_->text.size());
  Parser parser(body_->text, tree, probe, reading);
  if (parser.read()) {
    body_->tree = std::move(tree);
  } else {
    body_->unreadAt = parser.at();
  }
}

}  // namespace platform::regex
