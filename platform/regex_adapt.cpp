// Pattern adapter: the system's regex syntax is Perl-like and PCRE2 reads
// almost all of it the same way. The exceptions, rewritten here once per
// pattern before it is compiled (after the rewrites that keep its meaning
// and save backtracking, regex_rewrite.h):
//   \v        only U+000B (PCRE2: all vertical white space)     -> \x0b
//   \uXXXX    one code point (PCRE2: an error)                   -> \x{XXXX}
//   \w \W     letters, non-spacing marks, decimal digits, connector
//             punctuation and U+200C/U+200D (PCRE2 with UCP: letters, all
//             numbers and "_")                                    -> classes
//   \b \B     word boundaries by that same \w                     -> look-arounds
// The output is written from the pattern's parsed tree (regex_tree.h): the
// text between the nodes that change (groups' brackets, quantifiers, inline
// flags, comments and the blanks of extended mode) is copied as written, so
// what only looks like one of these (in a comment, quoted, after a
// backslash) is left alone because the tree never made a node of it.
#include <algorithm>
#include <cctype>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/regex.h"
#include "platform/regex_rewrite.h"
#include "platform/regex_tree.h"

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

bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// An ASCII character of the system's \w: a letter, a digit or "_". Under
// case-insensitivity its partners (U+212A for "k") are letters too.
bool isWordAscii(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// The tail of a study class: "]" closing the ASCII items, then any non-ASCII
// character. A negated class is cheap for PCRE2 under (?i), where a range up
// to U+10FFFF would make it fold a million code points.
constexpr const char* kAnyNonAscii = R"(]|[^\x00-\x7f]))";

void appendHexByte(std::string& to, std::size_t c) {
  static constexpr char kDigits[] = "0123456789abcdef";
  to += "\\x";
  to += kDigits[c >> 4];
  to += kDigits[c & 15];
}

// A study class of some ASCII items and any non-ASCII character. Without
// items (\p{Han}), "[" and kAnyNonAscii would read as one class of ASCII
// punctuation, and a start with 中 would look impossible.
std::string studyClass(std::string_view items) {
  if (items.empty()) return R"([^\x00-\x7f])";
  return "(?:[" + std::string(items) + kAnyNonAscii;
}

// The ASCII members of a class escape (\d, \w, \p{L}, ...) in the system's
// meaning, as class items: one range per run of members, since the engine
// parses a class of \S's 122 single items, in every study of a pattern that
// holds one, several times slower than its four ranges.
std::string asciiItems(std::string_view escape) {
  const std::optional<std::bitset<128>> members = AsciiMembers(escape);
  if (!members) return "\\x00-\\x7f";  // unknown: let every ASCII character through
  std::string items;
  for (std::size_t c = members->_Find_first(); c < 128;) {
    std::size_t last = c;
    while (last + 1 < 128 && (*members)[last + 1]) ++last;
    appendHexByte(items, c);
    if (last > c) {
      if (last > c + 1) items += '-';
      appendHexByte(items, last);
    }
    c = members->_Find_next(last);
  }
  return items;
}

// One literal character of a pattern: itself, or a backslash and the
// punctuation character it stands for; a view into the pattern.
using Atoms = std::vector<std::string_view>;

char atomChar(std::string_view atom) { return atom.back(); }

char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

void appendPlain(std::string& out, const std::vector<const Atoms*>& alts, std::size_t depth) {
  for (std::size_t i = 0; i < alts.size(); ++i) {
    if (i) out += '|';
    for (std::size_t k = depth; k < alts[i]->size(); ++k) out += (*alts[i])[k];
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
void appendGuarded(std::string& out, const std::vector<const Atoms*>& alts, std::size_t depth) {
  std::string letters;
  for (const Atoms* a : alts) {
    const std::string_view atom = (*a)[depth];
    if (atom.size() != 1 || !std::isalpha(static_cast<unsigned char>(atom[0]))) {
      appendPlain(out, alts, depth);
      return;
    }
    if (letters.find(atom[0]) == std::string::npos) letters += atom[0];
  }
  out += "(?=[" + letters + "])(?:";
  appendPlain(out, alts, depth);
  out += ')';
}

void appendTrie(std::string& out, const std::vector<const Atoms*>& alts, std::size_t depth,
                bool guard) {
  bool firstPart = true;
  auto part = [&] {
    if (!firstPart) out += '|';
    firstPart = false;
  };
  std::vector<std::pair<char, std::vector<const Atoms*>>> groups;
  auto flush = [&] {
    for (auto& [key, members] : groups) {
      const std::string_view first = (*members[0])[depth];
      bool same = true;
      for (const Atoms* a : members) same &= (*a)[depth] == first;
      part();
      if (members.size() > 1 && same) {
        out += first;
        out += "(?:";
        appendTrie(out, members, depth + 1, guard);
        out += ')';
      } else if (guard && members.size() > 1) {
        appendGuarded(out, members, depth);
      } else {
        appendPlain(out, members, depth);
      }
    }
    groups.clear();
  };
  for (const Atoms* a : alts) {
    if (a->size() == depth) {
      flush();
      part();  // the empty alternative
      continue;
    }
    const char key = fold(atomChar((*a)[depth]));
    auto it =
        std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == key; });
    if (it == groups.end()) {
      groups.push_back({key, {a}});
    } else {
      it->second.push_back(a);
    }
  }
  flush();
}

// The alternatives of a group body made only of ASCII literals and "|"
// (a word list), or false for anything else.
bool literalAlternatives(std::string_view body, std::vector<Atoms>& alts) {
  alts.assign(1, {});
  for (std::size_t j = 0; j < body.size(); ++j) {
    const auto c = static_cast<unsigned char>(body[j]);
    if (c == '|') {
      alts.emplace_back();
    } else if (c == '\\') {
      if (j + 1 >= body.size()) return false;
      const auto d = static_cast<unsigned char>(body[j + 1]);
      if (d >= 0x80 || std::isalnum(d) || std::isspace(d)) return false;
      alts.back().push_back(body.substr(j, 2));
      ++j;
    } else if (c >= 0x80 || c < 0x21 ||
               std::string_view(".+*?()[]{}^$#").find(static_cast<char>(c)) !=
                   std::string_view::npos) {
      return false;
    } else {
      alts.back().push_back(body.substr(j, 1));
    }
  }
  return true;
}

// The study form's own reading of the syntax, which goes with the study
// fallback (StudyStart) that it serves.
class StudyAdapter {
 public:
  // A study version keeps the exact ASCII meaning of every class escape but
  // lets any non-ASCII character through and drops word boundaries and the
  // anchors of a start (which keep PCRE2 from studying a pattern at all);
  // PCRE2 can then work out which ASCII characters may start a match, which
  // it cannot for Unicode properties. Used only to learn first characters.
  StudyAdapter(std::string_view p, bool study) : p_(p), study_(study) {}

  std::string Run() {
    while (i_ < p_.size()) {
      const char c = p_[i_];
      if (c == '\\') {
        escapeOutside();
      } else if (c == '[') {
        charClass();
      } else if (c == '(' && p_.substr(i_, 3) == "(?#") {
        copyThrough(')');
      } else if (c == '(' && p_.substr(i_, 2) == "(?") {
        flagGroup();
      } else if (c == '(' && !extended_ && wordList()) {
        continue;  // written as a trie; wordList tells how it ends
      } else if (c == '#' && extended_) {
        copyThrough('\n');
      } else if (c == '^' && study_) {
        ++i_;  // an anchor only narrows where a match starts
      } else {
        out_.push_back(c);
        ++i_;
        wordEnd_ = !extended_ && isWordAscii(c) && !quantified(i_);
        continue;
      }
      wordEnd_ = false;
    }
    return std::move(out_);
  }

 private:
  // Copies up to and including the next `end` (or to the end of the pattern).
  void copyThrough(char end) {
    const auto stop = p_.find(end, i_);
    const auto n = stop == std::string_view::npos ? p_.size() - i_ : stop - i_ + 1;
    out_.append(p_.substr(i_, n));
    i_ += n;
  }

  // "(?flags)" or "(?flags:" switch extended mode on when x is among the
  // flags that are set. Its scope is not tracked: once on, a "#" anywhere
  // outside a class is read as a comment, which errs only for patterns that
  // switch x off again (none do).
  void flagGroup() {
    std::size_t j = i_ + 2;
    bool off = false;
    while (j < p_.size() && (std::isalpha(static_cast<unsigned char>(p_[j])) || p_[j] == '-')) {
      if (p_[j] == '-') off = true;
      if (p_[j] == 'x' && !off) extended_ = true;
      ++j;
    }
    out_.append(p_.substr(i_, 2));
    i_ += 2;
  }

  // A capturing group that is a plain list of words, rewritten as a trie
  // (in the study form too: PCRE2 studies a trie several times faster).
  bool wordList() {
    const auto close = p_.find(')', i_ + 1);
    if (close == std::string_view::npos) return false;
    std::vector<Atoms> alts;
    if (!literalAlternatives(p_.substr(i_ + 1, close - i_ - 1), alts) || alts.size() < 4)
      return false;
    std::vector<const Atoms*> ptrs;
    for (const Atoms& a : alts) ptrs.push_back(&a);
    out_ += '(';
    // The study form stays as it was: PCRE2 learns less through a look-ahead.
    appendTrie(out_, ptrs, 0, !study_);
    out_ += ')';
    i_ = close + 1;
    wordEnd_ = !quantified(i_) && std::all_of(alts.begin(), alts.end(), [](const Atoms& a) {
      return !a.empty() && a.back().size() == 1 && isWordAscii(a.back()[0]);
    });
    return true;
  }

  // Whether a quantifier follows at j, which could repeat the item before
  // it no times or end it on another character.
  bool quantified(std::size_t j) const {
    return j < p_.size() && (p_[j] == '?' || p_[j] == '*' || p_[j] == '+' || p_[j] == '{');
  }

  // Whether what follows "\b" at j is a character of \w that a match
  // takes right there: a plain ASCII word character, or a word list of
  // such words, not repeated.
  bool wordStartsAt(std::size_t j) const {
    if (extended_ || j >= p_.size()) return false;
    if (isWordAscii(p_[j])) return !quantified(j + 1);
    if (p_[j] != '(' || p_.substr(j, 2) == "(?") return false;
    const auto close = p_.find(')', j + 1);
    if (close == std::string_view::npos || quantified(close + 1)) return false;
    std::vector<Atoms> alts;
    if (!literalAlternatives(p_.substr(j + 1, close - j - 1), alts) || alts.size() < 4) return false;
    return std::all_of(alts.begin(), alts.end(), [](const Atoms& a) {
      return !a.empty() && a.front().size() == 1 && isWordAscii(a.front()[0]);
    });
  }

  // An escape outside a class.
  void escapeOutside() {
    if (i_ + 1 >= p_.size()) {
      out_.push_back('\\');
      ++i_;
      return;
    }
    const char d = p_[i_ + 1];
    if (study_) {
      if (d == 'b' || d == 'B' || d == 'A' || d == 'G') {
        i_ += 2;
        return;
      }
      if (const std::size_t n = classEscapeLength(); n != 0) {
        out_ += studyClass(asciiItems(p_.substr(i_, n)));
        i_ += n;
        return;
      }
    }
    switch (d) {
      case 'w':
        out_ += wordClass();
        i_ += 2;
        return;
      case 'W':
        out_ += nonWordClass();
        i_ += 2;
        return;
      case 'b':
        // Next to a character known to be one of \w, a boundary is one
        // look at the other side.
        if (wordEnd_) {
          out_ += "(?!" + wordClass() + ")";
        } else if (wordStartsAt(i_ + 2)) {
          out_ += "(?<!" + wordClass() + ")";
        } else {
          out_ += boundary(false);
        }
        i_ += 2;
        return;
      case 'B':
        out_ += boundary(true);
        i_ += 2;
        return;
      case 'Q':
        quoted();
        return;
      default:
        commonEscape(out_);
        return;
    }
  }

  // Escapes that read the same inside and outside a class.
  void commonEscape(std::string& to) {
    const char d = p_[i_ + 1];
    if (d == 'v') {
      to += "\\x0b";
      i_ += 2;
    } else if (d == 'u' && i_ + 6 <= p_.size() && isHex(p_[i_ + 2]) && isHex(p_[i_ + 3]) &&
               isHex(p_[i_ + 4]) && isHex(p_[i_ + 5])) {
      to += "\\x{" + std::string(p_.substr(i_ + 2, 4)) + "}";
      i_ += 6;
    } else if (d == 'c' && i_ + 2 < p_.size()) {
      to.append(p_.substr(i_, 3));  // \cX: X is taken as is, even "[" or "\"
      i_ += 3;
    } else {
      to.append(p_.substr(i_, 2));
      i_ += 2;
    }
  }

  // The length of a class escape at i_ (\d \D \s \S \w \W \h \H \V and
  // \p/\P with their name), or 0.
  std::size_t classEscapeLength() const {
    const EscapeItem e = ReadEscape(p_, i_);
    return e.kind == EscapeItem::kClass ? e.length : 0;
  }

  void quoted() {
    const auto stop = p_.find("\\E", i_ + 2);
    const auto n = stop == std::string_view::npos ? p_.size() - i_ : stop - i_ + 2;
    out_.append(p_.substr(i_, n));
    i_ += n;
  }

  // A bracket class. \w adds its items; \W cannot be written as items of a
  // class, so a class that holds it becomes an alternation (or a look-ahead
  // for a negated class).
  void charClass() {
    ++i_;  // "["
    bool negated = false;
    if (i_ < p_.size() && p_[i_] == '^') {
      negated = true;
      ++i_;
    }
    std::string body;
    bool nonWord = false;
    bool anyNonAscii = false;
    if (i_ < p_.size() && p_[i_] == ']') {  // a "]" first is a member
      body += "\\]";
      ++i_;
    }
    while (i_ < p_.size() && p_[i_] != ']') {
      const char c = p_[i_];
      if (c == '\\' && i_ + 1 < p_.size()) {
        const char d = p_[i_ + 1];
        if (const std::size_t n = study_ ? classEscapeLength() : 0; n != 0) {
          // Non-ASCII goes in as an alternative after the class (see
          // kAnyNonAscii); in a negated class leaving it out lets all of it
          // through, while a range in the class would be negated away and,
          // under (?i), take its ASCII case partners (U+212A and "k") along.
          body += asciiItems(p_.substr(i_, n));
          anyNonAscii |= !negated;
          i_ += n;
        } else if (d == 'w') {
          body += kWordItems;
          i_ += 2;
        } else if (d == 'W') {
          nonWord = true;
          i_ += 2;
        } else {
          commonEscape(body);
        }
      } else if (c == '[' && i_ + 1 < p_.size() && p_[i_ + 1] == ':') {
        const auto stop = p_.find(":]", i_ + 2);
        const auto n = stop == std::string_view::npos ? 1 : stop - i_ + 2;
        body.append(p_.substr(i_, n));
        i_ += n;
      } else {
        body.push_back(c);
        ++i_;
      }
    }
    if (i_ < p_.size())
      ++i_;  // "]"; an unclosed class is left for PCRE2 to refuse
    else {
      out_ += (negated ? "[^" : "[") + body;
      return;
    }
    if (!body.empty() && body[0] == '^') body = "\\" + body;
    const std::string items(kWordItems);
    if (anyNonAscii) {
      out_ += studyClass(body);
    } else if (!nonWord) {
      out_ += (negated ? "[^" : "[") + body + "]";
    } else if (body.empty()) {
      out_ += negated ? "[" + items + "]" : "[^" + items + "]";
    } else if (!negated) {
      out_ += "(?:[" + body + "]|[^" + items + "])";
    } else {
      out_ += "(?:(?![" + body + "])[" + items + "])";
    }
  }

  std::string_view p_;
  std::size_t i_ = 0;
  std::string out_;
  bool extended_ = false;
  bool study_;
  // What was written last is a character of \w that every match through
  // it takes last: a plain ASCII word character, or a word list of words
  // that end in one.
  bool wordEnd_ = false;
};

// The ASCII characters a word list may hold as they are, and the
// punctuation it may hold escaped: what reads the same in a trie.
bool wordListAtom(std::string_view item) {
  if (item.size() == 1) {
    const auto c = static_cast<unsigned char>(item[0]);
    return c >= 0x21 && c < 0x80 &&
           std::string_view(".+*?()[]{}^$#\\").find(static_cast<char>(c)) == std::string_view::npos;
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

// Writes the PCRE2 form of a parsed pattern.
class Writer {
 public:
  explicit Writer(std::string_view p) : p_(p) { out_.reserve(p.size() + p.size() / 4); }

  std::string Run(const Tree& tree) {
    alternatives(tree.alternatives);
    out_.append(p_.substr(at_));
    return std::move(out_);
  }

 private:
  void alternatives(const std::vector<Sequence>& alts) {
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
    switch (n.kind) {
      case Node::kChar:
        if (n.item.size() >= 2 && n.item[0] == '\\') {
          escape(n);
        } else if (n.item.size() >= 2 && n.item[0] == '[') {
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
          std::vector<Atoms> words;
          words.reserve(n.alternatives.size());
          for (const Sequence& alt : n.alternatives) {
            Atoms& atoms = words.emplace_back();
            atoms.reserve(alt.size());
            for (const Node& c : alt) atoms.push_back(c.item);
          }
          std::vector<const Atoms*> ptrs;
          ptrs.reserve(words.size());
          for (const Atoms& a : words) ptrs.push_back(&a);
          std::string trie = "(";
          appendTrie(trie, ptrs, 0, true);
          trie += ')';
          replace(n.begin, n.end, trie);
          return;
        }
        alternatives(n.alternatives);
        return;
      case Node::kLook:
        alternatives(n.alternatives);
        return;
      case Node::kOpaque:
        return;  // a back-reference, a recursion, a verb: nothing to change
    }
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
  bool wordList(const Node& n) const {
    if (n.kind != Node::kGroup || !n.capturing || n.alternatives.size() < 4 ||
        p_[n.begin + 1] == '?')
      return false;
    std::size_t length = n.alternatives.size() - 1;  // the "|"s
    for (const Sequence& alt : n.alternatives) {
      for (const Node& c : alt) {
        if (c.kind != Node::kChar || !c.isLiteral || !c.once() || !wordListAtom(c.item)) return false;
        length += c.item.size();
      }
    }
    return length + 2 == n.end - n.begin;
  }

  // Whether every match through the node takes a character of \w last: a
  // literal of \w, or a word list of words that end in one.
  bool endsInWord(const Node& n) const {
    if (wordLiteral(n)) return true;
    return n.once() && wordList(n) &&
           std::all_of(n.alternatives.begin(), n.alternatives.end(), [](const Sequence& alt) {
             return !alt.empty() && wordChar(alt.back().literal);
           });
  }

  // The same for its first character.
  bool beginsWithWord(const Node& n) const {
    if (wordLiteral(n)) return true;
    return n.once() && wordList(n) &&
           std::all_of(n.alternatives.begin(), n.alternatives.end(), [](const Sequence& alt) {
             return !alt.empty() && wordChar(alt.front().literal);
           });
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
  std::string out_;
  std::size_t at_ = 0;  // the pattern is written up to here
};

// The PCRE2 form of a parsed pattern, or why there is none: the engine's own
// message for what it refuses as written, else where the reader stopped.
std::expected<std::string, std::string> written(const ParsedPattern& parsed) {
  if (const Tree* tree = parsed.tree()) return Writer(parsed.Text()).Run(*tree);
  if (auto p = Pattern::CompileAdapted(std::string(parsed.Text()), false); !p)
    return std::unexpected(p.error());
  return std::unexpected("syntax not supported at offset " + std::to_string(parsed.UnreadAt()));
}

}  // namespace

std::expected<std::string, std::string> Adapt(std::string_view pattern) {
  return written(Rewritten(pattern));
}
std::expected<std::string, std::string> Adapt(const ParsedPattern& parsed) {
  return written(parsed);
}
std::expected<std::string, std::string> AdaptAsWritten(std::string_view pattern) {
  return written(ParsedPattern(std::string(pattern)));
}
std::string AdaptForStudy(std::string_view pattern) { return StudyAdapter(pattern, true).Run(); }

}  // namespace platform::regex
