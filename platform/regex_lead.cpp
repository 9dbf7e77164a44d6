// Leading runs: a pattern P that begins with an unbounded repetition of one
// character class C, as in `\s*x`, `(.*?)(=)` or `^[ \t]+#`, followed by a
// rest Q whose success at a position depends on that position alone.
//
// If P matches at p + 1 with C taking k characters and Q matching at
// p + 1 + k, then where C holds the character at p, C can take k + 1
// characters from p and Q matches at the same place: P matches at p. So a
// failure at p, found by trying every way (no work bound hit), is a failure
// at p + 1 too, and so on along the run of C. A pattern that begins with
// one character of a class A and then the run, `[a-z]\w*`, is read the
// same way from p + 1 on, when A holds the character at p: a match at
// p + m means one at p when C holds every character of (p, p + m]. This holds for greedy, lazy
// and possessive repetitions alike (a possessive one ends where the run
// ends, from p as from p + 1). It does not hold when Q can see where the
// match began or what C took: back-references, recursion, conditions, \G,
// \K, backtracking verbs, callouts; nor when the repetition is bounded or
// sits in an alternative or an optional group. For a pattern that begins
// with "^", only a failure where "^" holds tells anything.
//
// Two more facts come from the same reading. When no character that the
// rest Q can start with is one of C's, a match takes the whole run and Q
// starts right after it, so the character there must be one of them (the
// run's follow set). And a pattern that begins with one character of a
// class A and then a rest that needs a character has a second character in
// the set that rest can start with.
//
// Second characters by first character: a pattern read as characters,
// groups and repetitions, with its assertions standing for nothing (which
// can only let it match more), tells for each ASCII character c what the
// second character of a match that begins with c can be. A keyword list
// `\b(and|as|assert|...)` can then be passed over at "a" unless "n" or "s"
// follows, without trying its alternatives one by one.
#include <array>
#include <cctype>
#include <cstdint>
#include <vector>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/regex.h"

namespace platform::regex {
namespace {

// Length of the class atom at p[i]: ".", an escape for one character or a
// class of them, or a bracket class; zero for anything else.
std::size_t atomLength(std::string_view p, std::size_t i) {
  if (i >= p.size()) return 0;
  const char c = p[i];
  if (c == '.') return 1;
  if (c == '[') {
    std::size_t k = i + 1;
    if (k < p.size() && p[k] == '^') ++k;
    if (k < p.size() && p[k] == ']') ++k;
    while (k < p.size() && p[k] != ']') {
      if (p[k] == '\\')
        ++k;
      else if (p[k] == '[' && k + 1 < p.size() && p[k + 1] == ':') {
        const std::size_t close = p.find(":]", k + 2);
        if (close == std::string_view::npos) return 0;
        k = close + 1;
      }
      ++k;
    }
    return k < p.size() ? k + 1 - i : 0;
  }
  if (std::string_view("^$|()?*+{}").find(c) == std::string_view::npos && c != '\\' &&
      static_cast<unsigned char>(c) < 128)
    return 1;  // a literal character
  if (c != '\\' || i + 1 >= p.size()) return 0;
  const char e = p[i + 1];
  if (std::string_view("sSwWdDhHntrfae").find(e) != std::string_view::npos) return 2;
  if (e == 'p' || e == 'P') {
    if (i + 2 < p.size() && p[i + 2] == '{') {
      const std::size_t close = p.find('}', i + 3);
      return close == std::string_view::npos ? 0 : close + 1 - i;
    }
    return i + 2 < p.size() ? 3 : 0;
  }
  if (std::ispunct(static_cast<unsigned char>(e))) return 2;
  return 0;
}

// Index past the group that opens at `open` ("("), or npos; sets `alt`
// when "|" appears at the group's own level.
std::size_t groupEnd(std::string_view p, std::size_t open, bool& alt) {
  int depth = 0;
  for (std::size_t i = open; i < p.size(); ++i) {
    const char c = p[i];
    if (c == '\\') {
      ++i;
    } else if (c == '[') {
      const std::size_t n = atomLength(p, i);
      if (n == 0) return std::string_view::npos;  // an unclosed class
      i += n - 1;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (--depth == 0) return i + 1;
    } else if (c == '|' && depth == 1) {
      alt = true;
    }
  }
  return std::string_view::npos;
}

// Whether anything in the pattern lets the rest of a match depend on where
// it began or on what an earlier part took.
bool refersBack(std::string_view p) {
  for (std::size_t i = 0; i + 1 < p.size(); ++i) {
    if (p[i] == '\\') {
      const char e = p[i + 1];
      if ((e >= '1' && e <= '9') || e == 'g' || e == 'k' || e == 'G' || e == 'K' || e == 'Q')
        return true;
      ++i;
    } else if (p[i] == '(' && (p[i + 1] == '*' || p[i + 1] == '?')) {
      if (p[i + 1] == '*') return true;  // verbs
      const std::string_view rest = p.substr(i + 2);
      if (rest.empty()) return true;
      const char k = rest[0];
      if (k == 'C' || k == 'R' || k == '(' || k == '&' || k == '#' || k == '+' || k == '-' ||
          k == '>' || k == '|' || std::isdigit(static_cast<unsigned char>(k)) ||
          rest.starts_with("P=") || rest.starts_with("P>"))
        return true;
      // Extended mode changes what a pattern's text means.
      for (std::size_t j = 0; j < rest.size() && std::isalpha(static_cast<unsigned char>(rest[j]));
           ++j)
        if (rest[j] == 'x') return true;
    }
  }
  return false;
}

// The ASCII characters the atom (with the flags in force) matches.
std::bitset<128> asciiMembers(const std::string& flagged) {
  static std::mutex mu;
  static std::map<std::string, std::bitset<128>> cache;
  std::lock_guard lock(mu);
  if (auto it = cache.find(flagged); it != cache.end()) return it->second;
  std::bitset<128> members;
  auto p = Pattern::Compile("\\A" + flagged + "\\z");
  if (p) {
    Matcher m((*p)->CaptureCount());
    for (char32_t c = 0; c < 128; ++c)
      if (m.Match(**p, std::u32string(1, c), 0)) members.set(c);
  }
  cache.emplace(flagged, members);
  return members;
}

// The ASCII characters of a class escape (\d, \s, \w or their opposites);
// false for any other atom.
bool classEscape(std::string_view atom, std::bitset<128>& m) {
  if (atom.size() != 2 || atom[0] != '\\') return false;
  const char e = atom[1];
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(e)));
  if (lower != 'd' && lower != 's' && lower != 'w') return false;
  for (int c = 0; c < 128; ++c) {
    const bool in = lower == 'd'   ? std::isdigit(c) != 0
                    : lower == 's' ? (c == ' ' || (c >= '\t' && c <= '\r'))
                                   : (std::isalnum(c) != 0 || c == '_');
    m.set(static_cast<std::size_t>(c), in == (e == lower));
  }
  return true;
}

// The ASCII characters an atom matches; one character, an escaped
// punctuation mark, a class escape, or a bracket of letters, digits and
// ranges of them, is read at once.
std::bitset<128> charMembers(const std::string& flags, std::string_view atom) {
  std::bitset<128> m;
  const bool escaped = atom.size() == 2 && atom[0] == '\\' &&
                       std::ispunct(static_cast<unsigned char>(atom[1]));
  if (escaped) return m.set(static_cast<unsigned char>(atom[1]));
  if (classEscape(atom, m)) return m;
  std::string_view chars = atom;  // what stands for itself
  if (atom.size() > 2 && atom.front() == '[' && atom.back() == ']' && atom[1] != '^') {
    chars = atom.substr(1, atom.size() - 2);
    for (std::size_t k = 0; k < chars.size(); ++k) {
      const auto c = static_cast<unsigned char>(chars[k]);
      const bool range = k + 2 < chars.size() && chars[k + 1] == '-' &&
                         std::isalnum(static_cast<unsigned char>(chars[k + 2])) &&
                         c <= static_cast<unsigned char>(chars[k + 2]);
      if (!std::isalnum(c) || c >= 128) return asciiMembers(flags + "(?:" + std::string(atom) + ")");
      if (range) {
        for (unsigned char r = c; r <= static_cast<unsigned char>(chars[k + 2]); ++r) m.set(r);
        k += 2;
      } else {
        m.set(c);
      }
    }
  } else {
    const auto c = static_cast<unsigned char>(atom[0]);
    if (atom.size() != 1 || c >= 128 || c == '.')
      return asciiMembers(flags + "(?:" + std::string(atom) + ")");
    m.set(c);
  }
  // Outside ASCII, "k" and "s" have case partners too, which are not
  // members here.
  if (flags.find('i') != std::string::npos)
    for (int c = 'a'; c <= 'z'; ++c)
      if (m.test(static_cast<std::size_t>(c)) || m.test(static_cast<std::size_t>(c - 32)))
        m.set(static_cast<std::size_t>(c)).set(static_cast<std::size_t>(c - 32));
  return m;
}

// The part of a pattern from `from` on, as a pattern of its own: the groups
// opened before `from` close in it, and those closings change nothing when
// the groups have no quantifier, no alternative and nothing refers back.
std::optional<std::string> restOf(std::string_view p, std::size_t from) {
  std::string rest;
  int depth = 0;
  for (std::size_t k = from; k < p.size(); ++k) {
    const char c = p[k];
    if (c == '\\' || c == '[') {
      const std::size_t n = c == '[' ? atomLength(p, k) : 2;
      if (n == 0) return std::nullopt;
      rest += p.substr(k, n);
      k += n - 1;
      continue;
    }
    if (c == '(') ++depth;
    if (c == ')' && depth-- == 0) {
      depth = 0;
      continue;
    }
    rest += c;
  }
  return rest;
}

}  // namespace

bool StartsAtLineStart(std::string_view pattern) {
  if (pattern.empty() || pattern[0] != '^') return false;
  const std::string wrapped = "(" + std::string(pattern) + ")";
  bool alt = false;
  return groupEnd(wrapped, 0, alt) == wrapped.size() && !alt;
}

void Pattern::LearnLeadingRun(std::string_view unanchored) {
  // Wrapped, an alternative at the top level is refused as one in a group.
  const std::string wrapped = "(?:" + std::string(unanchored) + ")";
  const std::string_view p = wrapped;
  if (refersBack(p)) return;
  std::string flags;
  bool lineStart = false;
  std::size_t i = 0;
  for (;;) {
    const bool named =
        p.substr(i, 3) == "(?P" || p.substr(i, 3) == "(?'" ||
        (p.substr(i, 3) == "(?<" && p.substr(i, 4) != "(?<=" && p.substr(i, 4) != "(?<!");
    if (!named && p.substr(i, 2) == "(?" && i + 2 < p.size() &&
        (std::isalpha(static_cast<unsigned char>(p[i + 2])) || p[i + 2] == '-')) {
      // Inline flags, for the rest of the enclosing group: "(?i)" or "(?i:".
      std::size_t k = i + 2;
      while (k < p.size() && (std::isalpha(static_cast<unsigned char>(p[k])) || p[k] == '-')) ++k;
      if (k >= p.size()) return;
      if (p[k] == ')') {
        flags += std::string(p.substr(i, k + 1 - i));
        i = k + 1;
        continue;
      }
      if (p[k] != ':') return;
      bool alt = false;
      const std::size_t end = groupEnd(p, i, alt);
      if (end == std::string_view::npos || alt ||
          (end < p.size() && std::string_view("*+?{").find(p[end]) != std::string_view::npos))
        return;
      flags += "(?" + std::string(p.substr(i + 2, k - i - 2)) + ")";
      i = k + 1;
      continue;
    }
    if (i < p.size() && p[i] == '(') {
      std::size_t body = i + 1;
      if (p.substr(i, 3) == "(?:") {
        body = i + 3;
      } else if (named) {
        const std::size_t close = p.find_first_of(">'", i + 3);
        if (close == std::string_view::npos) return;
        body = close + 1;
      } else if (p.substr(i, 2) == "(?") {
        return;  // look-arounds, atomic groups and the rest
      }
      bool alt = false;
      const std::size_t end = groupEnd(p, i, alt);
      if (end == std::string_view::npos || alt ||
          (end < p.size() && std::string_view("*+?{").find(p[end]) != std::string_view::npos))
        return;
      i = body;
      continue;
    }
    if (i < p.size() && p[i] == '^' && !lineStart) {
      lineStart = true;
      ++i;
      continue;
    }
    break;
  }
  // The rest may lie outside the groups whose flags were gathered: flags
  // set there only widen what it can start with (refersBack refuses "(?-",
  // which could turn one off).
  std::size_t len = atomLength(p, i);
  if (len == 0 || i + len >= p.size()) return;
  // One character of a class, then the run: `[a-z]\w*`.
  std::string first;
  if (std::string_view("*+?{").find(p[i + len]) == std::string_view::npos) {
    first = std::string(p.substr(i, len));
    // What a match's second character can be: what the rest can start with.
    std::bitset<128> second;
    if (auto rest = restOf(p, i + len); rest && StartChars(flags + "(?:" + *rest + ")", second)) {
      second_ = second;
      hasSecond_ = true;
    }
    i += len;
    len = atomLength(p, i);
    if (len == 0 || i + len >= p.size()) return;
  }
  const std::size_t q = i + len;
  bool unbounded = p[q] == '*' || p[q] == '+';
  if (p[q] == '{') {
    const std::size_t close = p.find('}', q);
    if (close == std::string_view::npos) return;
    const std::string_view bounds = p.substr(q + 1, close - q - 1);
    unbounded = !bounds.empty() && bounds.back() == ',' &&
                bounds.find_first_not_of("0123456789,") == std::string_view::npos &&
                bounds.find(',') == bounds.size() - 1 && bounds.size() > 1;
  }
  if (!unbounded) return;
  run_ = charMembers(flags, p.substr(i, len));
  hasRun_ = run_.any();
  hasRunFirst_ = !first.empty();
  if (hasRunFirst_) runFirst_ = charMembers(flags, first);
  runAtLineStart_ = lineStart;
  if (!hasRun_) return;
  // What may follow the run is what the rest of the pattern can start with.
  std::size_t r = q + 1;
  if (p[q] == '{') r = p.find('}', q) + 1;
  if (r < p.size() && (p[r] == '?' || p[r] == '+')) ++r;  // lazy or possessive
  const auto rest = restOf(p, r);
  if (!rest) return;
  std::bitset<128> follow;
  if (StartChars(flags + "(?:" + *rest + ")", follow) && (follow & run_).none()) {
    follow_ = follow;
    hasFollow_ = true;
  }
}

namespace {

constexpr uint32_t kMany = UINT32_MAX;

// A pattern as far as its first two characters need it read.
struct Node {
  enum Kind : uint8_t { kChar, kGroup, kNothing } kind = kNothing;
  std::vector<std::vector<Node>> alternatives;  // kGroup
  uint32_t min = 1, max = 1;                    // repetitions, kMany for no bound
  // What one repetition can begin with (for kChar, its ASCII members) and
  // whether it can be empty, and the same for the node with its
  // repetitions.
  std::bitset<128> innerFirst, first;
  bool innerEmpty = false, empty = false;
};

// Adds to `first` what the nodes of seq from `from` on can begin with, as
// far as the first that cannot be empty; true when all of them can be.
bool firstOf(const std::vector<Node>& seq, std::size_t from, std::bitset<128>& first) {
  for (std::size_t j = from; j < seq.size(); ++j) {
    first |= seq[j].first;
    if (!seq[j].empty) return false;
  }
  return true;
}

// First characters and emptiness of a node whose alternatives have theirs.
void learnFirst(Node& n) {
  if (n.kind == Node::kGroup) {
    for (const auto& alt : n.alternatives)
      if (firstOf(alt, 0, n.innerFirst)) n.innerEmpty = true;
  } else if (n.kind == Node::kNothing) {
    n.innerEmpty = true;
  }
  n.first = n.max == 0 ? std::bitset<128>() : n.innerFirst;
  n.empty = n.innerEmpty || n.min == 0;
}

// The length of the UTF-8 sequence that begins at p[i], or zero.
std::size_t utf8Length(std::string_view p, std::size_t i) {
  const auto b = static_cast<unsigned char>(p[i]);
  const std::size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
  return i + n <= p.size() ? n : 0;
}

// Reads the pattern (system syntax) into nodes; false for what it does not
// read, which leaves the pattern without these second characters.
class SecondReader {
 public:
  explicit SecondReader(std::string_view p) : p_(p) {}

  bool read(std::vector<std::vector<Node>>& out) {
    return alternatives("", out, 0) && i_ == p_.size();
  }

 private:
  bool alternatives(const std::string& outer, std::vector<std::vector<Node>>& out, int depth) {
    std::string flags = outer;  // with those set inside the group
    if (depth > 50) return false;
    // An alternative is read as far as two nodes, mostly.
    out.emplace_back().reserve(2);
    solid_.push_back(0);
    struct Pop {
      std::vector<int>& v;
      ~Pop() { v.pop_back(); }
    } pop{solid_};
    while (i_ < p_.size() && p_[i_] != ')') {
      const char c = p_[i_];
      if (c == '|') {
        out.emplace_back().reserve(2);
        solid_.back() = 0;
        ++i_;
        continue;
      }
      Node node;
      if (c == '(') {
        if (!group(flags, node, depth)) return false;
        if (node.kind == Node::kNothing && node.min == 0) continue;  // flags alone
      } else if (c == '^' || c == '$') {
        ++i_;
      } else if (c == '\\' && i_ + 1 < p_.size() &&
                 std::string_view("bBAzZ").find(p_[i_ + 1]) != std::string_view::npos) {
        i_ += 2;
      } else {
        std::size_t len = atomLength(p_, i_);
        if (len == 0 && static_cast<unsigned char>(c) >= 0x80) len = utf8Length(p_, i_);
        if (len == 0) return false;
        node.kind = Node::kChar;
        node.innerFirst = charMembers(flags, p_.substr(i_, len));
        i_ += len;
      }
      if (!repetition(node)) return false;
      learnFirst(node);
      const bool solid = !node.empty;
      out.back().push_back(std::move(node));
      // Past a second node that cannot be empty, nothing in the alternative
      // bears on the first two characters of a match.
      if (solid && ++solid_.back() == 2 && !skipAlternative()) return false;
    }
    return true;
  }

  // Past the rest of an alternative: to the next "|" or ")" of its group.
  bool skipAlternative() {
    int depth = 0;
    while (i_ < p_.size()) {
      const char c = p_[i_];
      if (c == '\\') {
        i_ += 2;
        continue;
      }
      if (c == '[') {
        const std::size_t n = atomLength(p_, i_);
        if (n == 0) return false;
        i_ += n;
        continue;
      }
      if ((c == ')' || c == '|') && depth == 0) return true;
      // Flags set here hold in the alternatives that follow too.
      if (c == '(' && depth == 0 && p_.substr(i_, 2) == "(?" && i_ + 2 < p_.size() &&
          std::isalpha(static_cast<unsigned char>(p_[i_ + 2]))) {
        std::size_t k = i_ + 2;
        while (k < p_.size() && std::isalpha(static_cast<unsigned char>(p_[k]))) ++k;
        if (k < p_.size() && p_[k] == ')') return false;
      }
      if (c == '(') ++depth;
      if (c == ')') --depth;
      ++i_;
    }
    i_ = p_.size();
    return true;
  }

  // A group at "(", or inline flags, which go into `flags` for the rest of
  // the enclosing group (node.min is then zero, as for nothing).
  bool group(std::string& flags, Node& node, int depth) {
    const std::string_view at = p_.substr(i_);
    std::string inner = flags;
    std::size_t body = 1;
    bool assertion = false;
    if (at.starts_with("(?=") || at.starts_with("(?!")) {
      body = 3, assertion = true;
    } else if (at.starts_with("(?<=") || at.starts_with("(?<!")) {
      body = 4, assertion = true;
    } else if (at.starts_with("(?:")) {
      body = 3;
    } else if (at.starts_with("(?P<") || at.starts_with("(?<") || at.starts_with("(?'")) {
      body = at.find_first_of(">'", 3);
      if (body == std::string_view::npos) return false;
      ++body;
    } else if (at.starts_with("(?")) {
      std::size_t k = 2;
      while (k < at.size() && std::isalpha(static_cast<unsigned char>(at[k]))) ++k;
      if (k == 2 || k >= at.size() || (at[k] != ')' && at[k] != ':')) return false;
      const std::string set = "(?" + std::string(at.substr(2, k - 2)) + ")";
      if (at[k] == ')') {
        flags += set;
        i_ += k + 1;
        node.min = node.max = 0;
        return true;
      }
      inner += set;
      body = k + 1;
    }
    i_ += body;
    node.kind = assertion ? Node::kNothing : Node::kGroup;
    if (!alternatives(inner, node.alternatives, depth + 1) || i_ >= p_.size()) return false;
    ++i_;  // ")"
    if (assertion) node.alternatives.clear();
    return true;
  }

  bool repetition(Node& node) {
    if (i_ >= p_.size()) return true;
    const char q = p_[i_];
    if (q == '*' || q == '+' || q == '?') {
      node.min = q == '+' ? 1 : 0;
      node.max = q == '?' ? 1 : kMany;
      ++i_;
    } else if (q == '{') {
      const std::size_t close = p_.find('}', i_);
      if (close == std::string_view::npos) return false;
      const std::string_view b = p_.substr(i_ + 1, close - i_ - 1);
      const std::size_t comma = b.find(',');
      auto number = [](std::string_view d, uint32_t& v) {
        if (d.empty() || d.size() > 6 || d.find_first_not_of("0123456789") != d.npos) return false;
        v = static_cast<uint32_t>(std::stoul(std::string(d)));
        return true;
      };
      if (!number(b.substr(0, comma), node.min)) return false;
      if (comma == std::string_view::npos)
        node.max = node.min;
      else if (comma + 1 == b.size())
        node.max = kMany;
      else if (!number(b.substr(comma + 1), node.max) || node.max < node.min)
        return false;
      i_ = close + 1;
    } else {
      return true;
    }
    if (i_ < p_.size() && (p_[i_] == '?' || p_[i_] == '+')) ++i_;  // lazy or possessive
    return true;
  }

  std::string_view p_;
  std::size_t i_ = 0;
  std::vector<int> solid_;  // per open group: nodes that cannot be empty so far
};

// What follows a point of a match: the rest of a sequence, or further
// repetitions of a node, then the next.
struct Cont {
  const std::vector<Node>* seq = nullptr;
  std::size_t at = 0;
  const Node* again = nullptr;
  bool must = false, may = false;  // another repetition is needed, allowed
  const Cont* next = nullptr;
};

// The second characters of matches by their first character, all learnt
// in one walk over the ways a match can begin.
class Seconds {
 public:
  void after(const Cont* k) {
    for (; k && !gaveUp(); k = k->next) {
      if (k->seq) {
        for (std::size_t j = k->at; j < k->seq->size(); ++j) {
          const Node& n = (*k->seq)[j];
          const Cont rest{k->seq, j + 1, nullptr, false, false, k->next};
          node(n, &rest);
          if (!n.empty) return;
        }
      } else if (k->may) {
        // One more repetition that begins here; reached again without a
        // character taken, it adds nothing the outer path does not.
        for (const Node* a : active_)
          if (a == k->again) return;
        const Cont more{nullptr, 0, k->again, false, true, k->next};
        inner(*k->again, &more);
        if (k->must && !k->again->innerEmpty) return;
      }
    }
  }

  bool gaveUp() const { return steps_ > kSteps; }
  // After c: what the second character can be, unless a match may end
  // after c.
  const std::bitset<128>& after(char32_t c) const { return chars_[c]; }
  bool mayEndAfter(char32_t c) const { return endsAfter_.test(c); }

 private:
  static constexpr std::size_t kSteps = 200'000;

  void node(const Node& n, const Cont* rest) {
    if (n.max == 0 || n.kind == Node::kNothing) return;
    const Cont more{nullptr, 0, &n, n.min > 1, n.max > 1, rest};
    inner(n, &more);
  }

  void inner(const Node& n, const Cont* k) {
    ++steps_;
    if (n.kind == Node::kChar) {
      bool end = false;
      const std::bitset<128> next = first(k, end);
      if (end) endsAfter_ |= n.innerFirst;
      for (std::size_t c = n.innerFirst._Find_first(); c < 128; c = n.innerFirst._Find_next(c))
        chars_[c] |= next;
    } else if (n.kind == Node::kGroup && active_.size() < 64) {
      active_.push_back(&n);
      for (const auto& alt : n.alternatives) {
        const Cont a{&alt, 0, nullptr, false, false, k};
        after(&a);
      }
      active_.pop_back();
    } else if (n.kind == Node::kGroup) {
      steps_ = kSteps + 1;
    }
  }

  // What can come first from k on; `end`: the end of the pattern can be
  // reached first.
  std::bitset<128> first(const Cont* k, bool& end) {
    std::bitset<128> out;
    for (; k; k = k->next) {
      ++steps_;
      if (k->seq) {
        if (!firstOf(*k->seq, k->at, out)) return out;
      } else if (k->may) {
        out |= k->again->innerFirst;
        if (k->must && !k->again->innerEmpty) return out;
      }
    }
    end = true;
    return out;
  }

  std::array<std::bitset<128>, 128> chars_;
  std::bitset<128> endsAfter_;
  std::size_t steps_ = 0;
  std::vector<const Node*> active_;
};

}  // namespace

void Pattern::LearnSecondChars(std::string_view unanchored) {
  after_.clear();
  afterIndex_.fill(kNoSet);
  auto keep = [&](std::size_t at, const std::bitset<128>& set) {
    for (std::size_t k = 0; k < after_.size(); ++k)
      if (after_[k] == set) return void(afterIndex_[at] = static_cast<uint8_t>(k));
    afterIndex_[at] = static_cast<uint8_t>(after_.size());
    after_.push_back(set);
  };
  // Outside ASCII, and where the pattern is not read, what a one-character
  // start tells.
  // Without alternatives, the second characters of a one-character start
  // are nearly always all there is to know.
  std::vector<std::vector<Node>> alternatives;
  const bool read = unanchored.find('|') != std::string_view::npos && !refersBack(unanchored) &&
                    SecondReader(unanchored).read(alternatives);
  bool emptyMatch = false;
  std::bitset<128> first;
  for (const auto& alt : alternatives)
    if (firstOf(alt, 0, first)) emptyMatch = true;
  Seconds seconds;
  if (read && !emptyMatch) {
    for (const auto& alt : alternatives) {
      const Cont k{&alt, 0, nullptr, false, false, nullptr};
      seconds.after(&k);
    }
  }
  for (char32_t c = 0; c < 129; ++c) {
    std::bitset<128> set;
    bool known = false;
    if (read && !emptyMatch && c < 128 && !seconds.gaveUp() && !seconds.mayEndAfter(c)) {
      set = seconds.after(c);
      known = true;
    }
    if (hasSecond_) {
      set = known ? set & second_ : second_;
      known = true;
    }
    if (known) keep(c, set);
  }
}

// Whether p[i], a "{", begins a repetition: digits, a comma and digits or
// none, "}"; otherwise it is a literal "{".
bool repetition(std::string_view p, std::size_t i) {
  std::size_t k = i + 1;
  const std::size_t digits = k;
  while (k < p.size() && std::isdigit(static_cast<unsigned char>(p[k]))) ++k;
  if (k == digits) return false;
  if (k < p.size() && p[k] == ',') {
    ++k;
    while (k < p.size() && std::isdigit(static_cast<unsigned char>(p[k]))) ++k;
  }
  return k < p.size() && p[k] == '}';
}

// The closing text of a construct, such as "*/" or "\"\"\"": the last run of
// two or more literal characters that every match holds at or after its
// start. The run stands at the top level of the pattern, or in groups there
// that hold no alternatives and take no quantifier (so `(\{php\})(.*?)(\{/php\})`
// has "{/php}"); look-arounds and other groups are passed over whole. A flag
// group that turns on case-insensitivity leaves letters out of the runs after
// it, and one with other flags than i, m and s ends the reading.
std::u32string RequiredText(std::string_view p, bool caseless) {
  // Each group's closing parenthesis, and whether it holds an alternative
  // of its own; escapes and classes are stepped over as they are below.
  std::vector<std::size_t> close(p.size(), std::string_view::npos);
  std::vector<bool> alternatives(p.size(), false);
  {
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < p.size(); ++i) {
      const char c = p[i];
      if (c == '\\') {
        ++i;
      } else if (c == '[') {
        const std::size_t n = atomLength(p, i);
        if (n == 0) return {};
        i += n - 1;
      } else if (c == '(') {
        open.push_back(i);
      } else if (c == ')') {
        if (open.empty()) return {};
        close[open.back()] = i;
        open.pop_back();
      } else if (c == '|' && !open.empty()) {
        alternatives[open.back()] = true;
      }
    }
    if (!open.empty()) return {};
  }
  const auto quantified = [&](std::size_t i) {  // whether p[i] repeats what ends before it
    if (i >= p.size()) return false;
    return p[i] == '*' || p[i] == '+' || p[i] == '?' || (p[i] == '{' && repetition(p, i));
  };
  std::u32string run, last;
  int depth = 0;                 // of the groups passed over whole
  std::vector<bool> opaque;      // per open group
  const auto endRun = [&] {
    if (run.size() >= 2) last = run;
    run.clear();
  };
  for (std::size_t i = 0; i < p.size();) {
    const char c = p[i];
    char32_t literal = 0;
    std::size_t len = 1;
    if (c == '\\') {
      if (i + 1 >= p.size()) return {};
      const char e = p[i + 1];
      len = 2;
      if (e == 'Q') return {};
      if (e == 'n') literal = U'\n';
      else if (e == 't') literal = U'\t';
      else if (static_cast<unsigned char>(e) < 128 && std::ispunct(static_cast<unsigned char>(e)))
        literal = static_cast<char32_t>(e);
      else if (std::isdigit(static_cast<unsigned char>(e)) ||
               (std::isalpha(static_cast<unsigned char>(e)) &&
                std::string_view("sSwWdDhHvVbBAzZGrfe").find(e) == std::string_view::npos))
        return {};  // references and items of more than two characters, not read here
    } else if (c == '[') {
      len = atomLength(p, i);
    } else if (c == '(') {
      const bool special = i + 1 < p.size() && p[i + 1] == '?';
      const bool nonCapturing = special && i + 2 < p.size() && p[i + 2] == ':';
      if (special && !nonCapturing) {
        // A flag group of its own: `(?s)`, `(?i)`.
        std::size_t k = i + 2;
        bool on = true;
        for (; k < p.size() && std::string_view("imsx-").find(p[k]) != std::string_view::npos; ++k) {
          if (p[k] == '-') on = false;
          if (p[k] == 'x') return {};
          if (p[k] == 'i' && on) caseless = true;
        }
        if (k > i + 2 && k < p.size() && p[k] == ')') {
          i = k + 1;
          continue;
        }
        if (k < p.size() && p[k] == ':') return {};  // flags for a group alone
        // A look-around or another kind of group: passed over whole.
        endRun();
        opaque.push_back(true);
        ++depth;
        i += 2;
        continue;
      }
      const bool whole = alternatives[i] || quantified(close[i] + 1) || depth > 0;
      if (whole) endRun();
      opaque.push_back(whole);
      depth += whole;
      len = nonCapturing ? 3 : 1;
    } else if (c == ')') {
      if (opaque.empty()) return {};
      depth -= opaque.back();
      if (opaque.back()) endRun();
      opaque.pop_back();
    } else if (c == '|') {
      if (depth == 0) return {};  // an alternative at the top
    } else if (quantified(i)) {
      // The item before is optional or repeated: it is no part of a run.
      if (!run.empty()) run.pop_back();
      endRun();
      if (c == '{') len = p.find('}', i) + 1 - i;
      i += len;
      continue;
    } else if (static_cast<unsigned char>(c) < 128 && c != '.' && c != '^' && c != '$') {
      literal = static_cast<char32_t>(c);
    }
    if (literal && depth == 0 && !(caseless && std::isalpha(static_cast<int>(literal)))) {
      run.push_back(literal);
    } else {
      endRun();
    }
    i += len;
  }
  endRun();
  return last;
}

}  // namespace platform::regex
