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
#include <cctype>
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
  run_ = asciiMembers(flags + "(?:" + std::string(p.substr(i, len)) + ")");
  hasRun_ = run_.any();
  hasRunFirst_ = !first.empty();
  if (hasRunFirst_) runFirst_ = asciiMembers(flags + "(?:" + first + ")");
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

}  // namespace platform::regex
