// Two rewrites, each exact: the engine gives the rewritten pattern's match,
// with every group's capture and number, wherever it gives the original's.
//
// 1. A run alone in a repeat. `(?:--.*$|\s+)*` tries every way of cutting
//    a run of blanks into repetitions, 2^n of them for n blanks, before it
//    gives up; `(?:--.*$|\s)*` tries each length once. In a group repeated
//    without bound, an alternative that is one class taken one or more
//    times, greedily, can be the class once. Exact when:
//    - the repeated group is not capturing (it would capture the last
//      repetition, now one character), not atomic (an atomic repetition
//      never gives back part of a run), greedy or possessive (a lazy one
//      would try one character before the whole run), and taken at least
//      zero or one times (a greater least is not read here: a run counts
//      as one repetition in one form and as one per character in the
//      other);
//    - the run is greedy (a possessive one never gives back), not inside a
//      capturing or atomic group of its own;
//    - every other alternative needs a character, and none can begin with
//      one of the run's class.
//    Then, inside a run of the class, only that alternative can go on, and
//    the orders in which the two forms try the ends of the repetitions are
//    the same once the ends tried before are left out: the run to its end,
//    and what the repetitions after it do there, then each shorter length,
//    longest first. The groups the other alternatives capture go with
//    those ends. A back-reference anywhere to a group inside, and the
//    group standing in a look-around, change nothing of this.
//
// 2. A back-reference to a group of a few literal texts. `<\s*(script|
//    style).*?>.*?</\1>` gives the engine no closing text to look for, so
//    every opener without a closer reads the rest of the text at each of
//    its ends. The sequence that holds the group and the references is
//    written once per text, in a branch reset that keeps the group's
//    number: `(?|<\s*(script).*?>.*?</script>|<\s*(style).*?>.*?</style>)`,
//    each alternative with a closing text of its own. It is made where the
//    references close a body of any characters, newlines too, repeated
//    without bound, whose failing try reads the rest of the text: where it
//    stays on a line, or there is no such body, a try costs little and the
//    facts of the alternatives would cost more than they save (a rule that
//    begins a line would be read as alternatives that each do). Exact when:
//    - the group is taken once, not atomic, and its alternatives are
//      characters and classes of a few ASCII characters, each once or
//      optional (not possessive), under the group's own flags: those give
//      the texts it can take, in the order the engine tries them;
//    - it stands in that sequence through groups taken once that have one
//      alternative (capturing or not), and the references are after it.
//      The sequence is the outermost where a reference follows the group,
//      or further out through groups that capture, so that a rule's whole
//      pattern becomes alternatives; every back-reference of the pattern
//      is to the group (one left keeps the engine from the facts anyway);
//    - what comes before the group there matches in one way at most that a
//      text can follow: each part of it that repeats a class a varying
//      number of times (`\s*`) is followed only by characters outside the
//      class, so it must take its whole run; a group of a few texts there
//      (`(java|javascript)\s`) is followed by none of the characters that
//      make one of its texts longer than another; and nothing else before
//      the group chooses. So `P(a|b)S` tries a and b after the same P, as
//      `(?|PaS|PbS)` does, and a text followed by S is `(a)` followed by
//      S with the reference as the text;
//    - a reference to a group taken caselessly is caseless itself, unless
//      the texts have no letters (it matches what the group took, in the
//      case it took it);
//    - the pattern numbers its groups plainly: no branch reset of its own,
//      no named group in the sequence (its name would be defined twice), no
//      condition, recursion or verb that may hide a group or a reference,
//      and no inline flag between the sequence's parts, which would reach
//      past the sequence's end and into later alternatives of its group.
#include "platform/regex/rewrite.h"

#include <algorithm>
#include <bitset>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "platform/regex/tree.h"

namespace platform::regex {
namespace {

// An ASCII letter with a case partner outside ASCII (U+212A, U+017F).
bool hasWidePartner(char32_t c) { return c == 'k' || c == 'K' || c == 's' || c == 'S'; }

// Whether a node of one character matches ASCII characters only: a literal,
// or a bracket class of literal ASCII items (with UCP, \d \s \w and POSIX
// classes take characters outside ASCII).
bool asciiOnly(const Node& n) {
  if (n.kind != Node::kChar) return false;
  if (n.isLiteral) return n.literal < 128 && !(n.flags.caseless && hasWidePartner(n.literal));
  if (!n.isClass || !n.bracket.AsciiLiterals() || n.bracket.bracket) return false;
  const std::bitset<128>* m = n.Members();
  return m && !(n.flags.caseless && ((*m)['k'] || (*m)['s']));
}

// What a match of some nodes can begin with: its ASCII characters, and the
// nodes that may take one outside ASCII (`unknown` for what is not read).
struct Start {
  std::bitset<128> ascii;
  std::vector<const Node*> wide;
  bool unknown = false;

  bool Wide() const { return unknown || !wide.empty(); }
  // Whether it may be the character c, which is outside ASCII.
  bool MayBe(char32_t c) const {
    if (unknown) return true;
    for (const Node* n : wide)
      if (n->Matches(c)) return true;
    return false;
  }

};

// Adds what a match of the node can begin with; true when it may take
// nothing.
bool firstOfNode(const Node& n, Start& start) {
  if (n.max == 0) return true;
  switch (n.kind) {
    case Node::kChar:
      start.ascii |= n.InnerFirst();
      if (!asciiOnly(n)) start.wide.push_back(&n);
      return n.min == 0;
    case Node::kGroup: {
      bool empty = false;
      for (const Sequence& alt : n.alternatives) {
        bool altEmpty = true;
        for (const Node& m : alt)
          if (!(altEmpty = firstOfNode(m, start))) break;
        empty = empty || altEmpty;
      }
      return empty || n.min == 0;
    }
    case Node::kOpaque:
      start.ascii.set();
      start.unknown = true;
      return true;
    default:
      return true;  // a look-around or an anchor takes nothing
  }
}

// The same for the nodes of seq from `from` to `to`.
bool firstOf(const Sequence& seq, std::size_t from, std::size_t to, Start& start) {
  for (std::size_t j = from; j < to; ++j)
    if (!firstOfNode(seq[j], start)) return false;
  return true;
}

// Whether a match of a class node can never be one of `start`.
bool outside(const Node& cls, const Start& start) {
  const std::bitset<128>* members = cls.Members();
  return members && (start.ascii & *members).none() && (!start.Wide() || asciiOnly(cls));
}

// --- 1. a run alone in a repeat -------------------------------------------

using Cut = std::pair<std::size_t, std::size_t>;  // [from, to) of the pattern, dropped

// The class node an alternative is, through non-capturing groups taken
// once, when it is a class taken one or more times, greedily.
const Node* loneRun(const Sequence& alt) {
  const Sequence* seq = &alt;
  while (seq->size() == 1 && (*seq)[0].kind == Node::kGroup && !(*seq)[0].capturing &&
         !(*seq)[0].atomic && (*seq)[0].once() && (*seq)[0].alternatives.size() == 1)
    seq = &(*seq)[0].alternatives[0];
  if (seq->size() != 1) return nullptr;
  const Node& n = (*seq)[0];
  if (n.kind != Node::kChar || n.min != 1 || n.max != kMany || n.greed != Node::kGreedy ||
      !n.Members())
    return nullptr;
  return &n;
}

// Whether every alternative of the group but the one at `run` needs a
// character, none of the run's class.
bool othersBeginOutside(const Node& group, std::size_t run, const Node& cls) {
  for (std::size_t i = 0; i < group.alternatives.size(); ++i) {
    if (i == run) continue;
    const Sequence& alt = group.alternatives[i];
    Start first;
    if (firstOf(alt, 0, alt.size(), first) || !outside(cls, first)) return false;
  }
  return true;
}

void collapseRuns(const Sequence& seq, std::vector<Cut>& cuts) {
  for (const Node& n : seq) {
    if (n.kind == Node::kGroup && !n.capturing && !n.atomic && n.max == kMany && n.min <= 1 &&
        n.greed != Node::kLazy) {
      for (std::size_t i = 0; i < n.alternatives.size(); ++i) {
        const Node* run = loneRun(n.alternatives[i]);
        if (run && othersBeginOutside(n, i, *run)) cuts.emplace_back(run->end, run->quantifiedEnd);
      }
    }
    for (const Sequence& alt : n.alternatives) collapseRuns(alt, cuts);
  }
}

// --- 2. a back-reference to a few literal texts ---------------------------

constexpr std::size_t kMaxTexts = 8;
constexpr std::size_t kMaxSpan = 4096;  // bytes of the sequence written once per text

bool operator==(const Flags& a, const Flags& b) {
  return a.caseless == b.caseless && a.dotAll == b.dotAll && a.multiline == b.multiline &&
         a.extended == b.extended;
}

// The texts a group can take, in the order the engine tries them, each
// once; nullopt when it is not of a few literal texts.
std::optional<std::vector<std::u32string>> textsOf(const Node& group) {
  std::vector<std::u32string> texts;
  for (const Sequence& alt : group.alternatives) {
    std::vector<std::u32string> ways{U""};
    for (const Node& n : alt) {
      if (n.kind != Node::kChar || n.max != 1 || n.greed == Node::kPossessive ||
          !(n.flags == group.flags))
        return std::nullopt;
      std::u32string chars;
      if (n.isLiteral) {
        chars = n.literal;
      } else {
        if (!asciiOnly(n)) return std::nullopt;
        const std::bitset<128>& m = *n.Members();
        for (std::size_t c = m._Find_first(); c < 128; c = m._Find_next(c))
          chars += static_cast<char32_t>(c);
      }
      if (chars.empty() || chars.size() > kMaxTexts) return std::nullopt;
      // A class takes one character, so its members never compete; an
      // optional part is tried taken first when greedy, left first when lazy.
      std::vector<std::u32string> next;
      for (const std::u32string& w : ways) {
        const bool optional = n.min == 0;
        if (optional && n.greed == Node::kLazy) next.push_back(w);
        for (char32_t c : chars) next.push_back(w + c);
        if (optional && n.greed == Node::kGreedy) next.push_back(w);
      }
      ways = std::move(next);
      if (ways.size() > kMaxTexts) return std::nullopt;
    }
    // A text tried again after it failed fails again.
    for (std::u32string& w : ways)
      if (std::find(texts.begin(), texts.end(), w) == texts.end()) texts.push_back(std::move(w));
    if (texts.size() > kMaxTexts) return std::nullopt;
  }
  return texts;
}

std::string written(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 128 && (std::isalnum(static_cast<int>(c)) || c == '_')) {
      out += static_cast<char>(c);
    } else {
      char buf[16];
      std::snprintf(buf, sizeof buf, "\\x{%x}", static_cast<unsigned>(c));
      out += buf;
    }
  }
  return out;
}

struct Step {
  const Sequence* seq;
  std::size_t index;
  const Node& node() const { return (*seq)[index]; }
};

struct Reference {
  const Node* node;
  uint32_t group;
};

class Expander {
 public:
  explicit Expander(std::string_view p) : p_(p) {}

  // The pattern with the first group that can be expanded expanded, or
  // nullopt.
  std::optional<std::string> Run(const Tree& tree) {
    if (tree.branchReset) return std::nullopt;
    std::vector<Step> path;
    if (!read(tree.alternatives, path)) return std::nullopt;
    for (const Candidate& c : candidates_)
      if (std::optional<std::string> out = expand(c)) return out;
    return std::nullopt;
  }

 private:
  struct Candidate {
    std::vector<Step> path;  // from the top to the group
    uint32_t group;
  };

  // Numbers the groups in the order of their "(", and reads the references;
  // false where something may hold a group or refer to one unread.
  bool read(const std::vector<Sequence>& alts, std::vector<Step>& path) {
    for (const Sequence& seq : alts) {
      for (std::size_t j = 0; j < seq.size(); ++j) {
        const Node& n = seq[j];
        path.push_back({&seq, j});
        if (n.kind == Node::kOpaque) {
          const std::optional<uint32_t> target = referenced(n);
          if (!target) return false;
          references_.push_back({&n, *target});
        } else if (n.capturing) {
          ++groups_;
          if (n.once() && !n.atomic) candidates_.push_back({path, groups_});
        }
        if (!read(n.alternatives, path)) return false;
        path.pop_back();
      }
    }
    return true;
  }

  // The group an opaque node refers back to: \N and \gN or \g{N}.
  static std::optional<uint32_t> referenced(const Node& n) {
    if (n.reference == 0 || n.reference > 9) return std::nullopt;  // \10 may be octal
    return n.reference;
  }

  bool inside(const Node& n, std::size_t from, std::size_t to) const {
    return n.begin >= from && n.end <= to;
  }

  std::optional<std::string> expand(const Candidate& c) {
    const std::vector<Step>& path = c.path;
    const Node& group = path.back().node();
    const std::optional<std::vector<std::u32string>> texts = textsOf(group);
    if (!texts || texts->empty()) return std::nullopt;
    // The levels through which the group stands in once: the steps from
    // `top` on are in groups of one alternative taken once.
    std::size_t top = path.size() - 1;
    while (top > 0) {
      const Node& parent = path[top - 1].node();
      if (parent.kind != Node::kGroup || parent.atomic || !parent.once() ||
          parent.alternatives.size() != 1)
        break;
      --top;
    }
    // The outermost of them with a reference after the group, and from
    // there out through the groups that capture (so that a rule's whole
    // sequence becomes alternatives whose facts the engine reads): the
    // sequence written once per text.
    std::size_t level = path.size();
    for (std::size_t k = top; k < path.size() && level == path.size(); ++k) {
      const Sequence& seq = *path[k].seq;
      for (const Reference& r : references_)
        if (inside(*r.node, path[k].node().quantifiedEnd, seq.back().quantifiedEnd)) level = k;
    }
    if (level == path.size()) return std::nullopt;
    while (level > top && path[level - 1].node().capturing) --level;
    const Sequence& lifted = *path[level].seq;
    const std::size_t from = lifted.front().begin, to = lifted.back().quantifiedEnd;
    if (to - from > kMaxSpan || !plainFlags(lifted) || !unnamed(lifted)) return std::nullopt;
    if (!onlyWay(path, level, *texts)) return std::nullopt;
    // Every reference of the pattern is to the group and after it in the
    // sequence (one before it would be in what comes before, refused): one
    // left would keep the engine from the facts the texts give.
    std::vector<const Node*> after;
    for (const Reference& r : references_) {
      if (r.group != c.group || !inside(*r.node, group.quantifiedEnd, to)) return std::nullopt;
      if (group.flags.caseless && !r.node->flags.caseless && cased(*texts)) return std::nullopt;
      after.push_back(r.node);
    }
    std::sort(after.begin(), after.end(),
              [](const Node* a, const Node* b) { return a->begin < b->begin; });
    if (after.empty() || !closesAnything(lifted, group.quantifiedEnd, after.back()->begin))
      return std::nullopt;
    std::string out(p_.substr(0, from));
    out += "(?|";
    for (std::size_t i = 0; i < texts->size(); ++i) {
      if (i) out += '|';
      out += "(?:";
      out += p_.substr(from, group.begin - from);
      out += "(" + written((*texts)[i]) + ")";
      std::size_t at = group.quantifiedEnd;
      for (const Node* r : after) {
        out += p_.substr(at, r->begin - at);
        out += "(?:" + written((*texts)[i]) + ")";
        at = r->end;
      }
      out += p_.substr(at, to - at);
      out += ")";
    }
    out += ")";
    out += p_.substr(to);
    return out;
  }

  // Whether between the group and the last reference there is a body of
  // any characters, newlines too, repeated without bound (`.*?` under
  // DotAll, `[\s\S]*`, `(?:.|\n)*`), which the texts then close.
  static bool closesAnything(const Sequence& seq, std::size_t from, std::size_t to) {
    for (const Node& n : seq) {
      if (n.quantifiedEnd <= from || n.begin >= to) continue;
      if (n.begin >= from && n.quantifiedEnd <= to && n.max == kMany && anything(n)) return true;
      for (const Sequence& alt : n.alternatives)
        if (closesAnything(alt, from, to)) return true;
    }
    return false;
  }
  // A node of one character, or a group of such alternatives taken once,
  // that takes every character.
  static bool anything(const Node& n) {
    if (n.kind == Node::kChar) return n.Members() && n.Members()->all() && !asciiOnly(n);
    if (n.kind != Node::kGroup || n.atomic) return false;
    std::bitset<128> all;
    bool wide = false;
    for (const Sequence& alt : n.alternatives) {
      if (alt.size() != 1 || alt[0].kind != Node::kChar || !alt[0].once() || !alt[0].Members())
        return false;
      all |= *alt[0].Members();
      wide = wide || !asciiOnly(alt[0]);
    }
    return all.all() && wide;
  }

  static bool cased(const std::vector<std::u32string>& texts) {
    for (const std::u32string& t : texts)
      for (char32_t c : t)
        if (c >= 128 || std::isalpha(static_cast<int>(c))) return true;
    return false;
  }

  // No inline flag stands between two parts of the sequence.
  bool plainFlags(const Sequence& seq) const {
    for (std::size_t k = 1; k < seq.size(); ++k) {
      const std::string_view gap =
          p_.substr(seq[k - 1].quantifiedEnd, seq[k].begin - seq[k - 1].quantifiedEnd);
      for (std::size_t i = gap.find("(?"); i != std::string_view::npos; i = gap.find("(?", i + 2))
        if (gap.substr(i, 3) != "(?#") return false;
    }
    return true;
  }

  // No group of the sequence has a name.
  bool unnamed(const Sequence& seq) const {
    for (const Node& n : seq) {
      if (n.capturing && p_.substr(n.begin, 2) == "(?") return false;
      for (const Sequence& alt : n.alternatives)
        if (!unnamed(alt)) return false;
    }
    return true;
  }

  // Whether what comes before the group, from the lifted level on, can
  // match in one way at most that one of the texts follows.
  bool onlyWay(const std::vector<Step>& path, std::size_t level,
               const std::vector<std::u32string>& texts) const {
    std::vector<const Node*> before;
    for (std::size_t k = level; k < path.size(); ++k)
      if (!flatten(*path[k].seq, 0, path[k].index, before)) return false;
    // What may follow the nodes before the group once they are done: the
    // texts' first characters, and after an empty text what follows the
    // group in the sequence.
    Start afterAll;
    for (const std::u32string& t : texts) {
      if (t.empty()) {
        bool empty = true;
        for (std::size_t k = path.size(); k-- > level && empty;) {
          const Sequence& seq = *path[k].seq;
          empty = firstOf(seq, path[k].index + 1, seq.size(), afterAll);
        }
        if (empty) return false;  // what follows the sequence is not known here
      } else if (!addChar(t[0], path.back().node().flags.caseless, afterAll)) {
        return false;
      }
    }
    for (std::size_t j = 0; j < before.size(); ++j) {
      const Node& n = *before[j];
      if (n.kind == Node::kChar ? n.min == n.max : n.kind != Node::kGroup) continue;
      Start follow;
      bool empty = true;
      for (std::size_t k = j + 1; k < before.size() && empty; ++k)
        empty = firstOfNode(*before[k], follow);
      if (empty) {
        follow.ascii |= afterAll.ascii;
        follow.wide.insert(follow.wide.end(), afterAll.wide.begin(), afterAll.wide.end());
        follow.unknown = follow.unknown || afterAll.unknown;
      }
      if (n.kind == Node::kChar ? !outside(n, follow) : !oneText(n, follow)) return false;
    }
    return true;
  }

  // Adds a character a text begins with to `start`; false for one outside
  // ASCII under case-insensitivity, whose partners are not read here.
  static bool addChar(char32_t c, bool caseless, Start& start) {
    if (c >= 128) return !caseless && (start.unknown = true);
    start.ascii.set(c);
    if (caseless && std::isalpha(static_cast<int>(c))) {
      start.ascii.set(std::tolower(static_cast<int>(c))).set(std::toupper(static_cast<int>(c)));
      if (hasWidePartner(c)) start.unknown = true;
    }
    return true;
  }

  // Whether of the texts of a group (textsOf) one at most can be followed
  // by `follow`: two can match in one place only where one begins the
  // other, and the shorter is followed there by the longer's next character.
  static bool oneText(const Node& group, const Start& follow) {
    const std::optional<std::vector<std::u32string>> texts = textsOf(group);
    if (!texts) return false;
    const bool caseless = group.flags.caseless;
    auto fold = [caseless](char32_t c) {
      return caseless && c < 128 ? static_cast<char32_t>(std::tolower(static_cast<int>(c))) : c;
    };
    for (const std::u32string& a : *texts) {
      for (const std::u32string& b : *texts) {
        if (b.size() <= a.size()) continue;
        bool begins = true;
        for (std::size_t i = 0; i < a.size() && begins; ++i) {
          if (caseless && (a[i] >= 128 || b[i] >= 128)) return false;
          begins = fold(a[i]) == fold(b[i]);
        }
        if (!begins) continue;
        const char32_t c = b[a.size()];
        if (c >= 128 ? caseless || follow.MayBe(c) : follow.ascii[c]) return false;
        if (caseless && std::isalpha(static_cast<int>(c))) {
          if (follow.ascii[std::tolower(static_cast<int>(c))] ||
              follow.ascii[std::toupper(static_cast<int>(c))])
            return false;
          if (c == 'k' || c == 'K' ? follow.MayBe(U'\u212A')
                                   : (c == 's' || c == 'S') && follow.MayBe(U'\u017F'))
            return false;
        }
      }
    }
    return true;
  }

  // The nodes of seq in [from, to), through groups of one alternative taken
  // once; a group of a few literal texts is one node. False for a part
  // that chooses otherwise (any other group of several alternatives, or
  // repeated) or refers back.
  static bool flatten(const Sequence& seq, std::size_t from, std::size_t to,
                      std::vector<const Node*>& out) {
    for (std::size_t k = from; k < to; ++k) {
      const Node& n = seq[k];
      if (n.kind == Node::kGroup && !n.atomic && n.once() && n.alternatives.size() == 1) {
        if (!flatten(n.alternatives[0], 0, n.alternatives[0].size(), out)) return false;
      } else if (n.kind == Node::kGroup && !n.atomic && n.once() && textsOf(n)) {
        out.push_back(&n);
      } else if (n.kind == Node::kGroup || n.kind == Node::kOpaque) {
        return false;
      } else {
        out.push_back(&n);
      }
    }
    return true;
  }

  std::string_view p_;
  uint32_t groups_ = 0;
  std::vector<Reference> references_;
  std::vector<Candidate> candidates_;
};

}  // namespace

ParsedPattern Rewritten(std::string_view pattern, const ItemProbe& probe) {
  ParsedPattern parsed{std::string(pattern), probe};
  // Only a group repeated without bound makes a run alone in a repeat, and
  // only a back-reference makes an expansion.
  if (!parsed.tree() || (!parsed.tree()->unboundedGroup && !parsed.tree()->refersBack))
    return parsed;
  std::vector<Cut> cuts;
  for (const Sequence& alt : parsed.tree()->alternatives) collapseRuns(alt, cuts);
  if (!cuts.empty()) {
    std::sort(cuts.begin(), cuts.end());
    const std::string_view p = parsed.Text();
    std::string out;
    std::size_t at = 0;
    for (const auto& [from, to] : cuts) {
      out.append(p, at, from - at);
      at = to;
    }
    out.append(p, at);
    ParsedPattern cut(std::move(out), probe);
    if (!cut.tree()) return parsed;
    parsed = std::move(cut);
  }
  // Only a back-reference makes an expansion, and a tree without one has none.
  if (!parsed.tree()->refersBack) return parsed;
  if (std::optional<std::string> expanded = Expander(parsed.Text()).Run(*parsed.tree())) {
    ParsedPattern e(std::move(*expanded), probe);
    if (e.tree()) parsed = std::move(e);
  }
  return parsed;
}

std::string Rewrite(std::string_view pattern, const ItemProbe& probe) {
  return std::string(Rewritten(pattern, probe).Text());
}

}  // namespace platform::regex
