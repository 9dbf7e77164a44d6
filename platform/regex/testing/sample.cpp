#include "platform/regex/testing/sample.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <utility>

#include "platform/regex/pattern.h"
#include "platform/utf8.h"

namespace platform::regex {
namespace {

// Outside ASCII, what the probe offers every class: letters with and
// without case in several scripts, the case partners of ASCII letters
// (U+212A KELVIN SIGN and "k", U+017F and "s", U+0130 and "i"), digits and
// blanks that \d and \s take in their Unicode meaning, the line and
// paragraph separators, punctuation, and characters past the first plane.
constexpr char32_t kWide[] = {
    0x0085, 0x00A0, 0x00B5, 0x00C0, 0x00DF, 0x00E1, 0x00E9,  0x00F7,  0x00FF,  0x0100,
    0x0130, 0x0131, 0x017F, 0x0391, 0x03B1, 0x0414, 0x0434,  0x05D0,  0x0627,  0x0663,
    0x0915, 0x0967, 0x0E01, 0x1680, 0x2000, 0x2009, 0x200B,  0x200C,  0x2013,  0x2019,
    0x201C, 0x2028, 0x2029, 0x203F, 0x20AC, 0x212A, 0x2160,  0x2192,  0x3000,  0x3042,
    0x30A2, 0x4E2D, 0xD55C, 0xFF10, 0xFF21, 0xFFFD, 0x10400, 0x1D400, 0x1F600,
};

// Repetitions written out at most; a pattern that asks for more (a fixed
// count of hundreds) gives no sample.
constexpr uint32_t kMaxRepeat = 300;
// A sample stops growing past this many code points (nested repetitions).
constexpr std::size_t kMaxLength = 4096;

bool isWord(char32_t c) {
  static const ClassMembers& w = MembersOf("\\w", false, false);
  const auto& list = c < 0x80 ? w.ascii : w.wide;
  return std::binary_search(list.begin(), list.end(), c);
}

// Tags of the choice points a node may hold.
enum : int { kAlternative, kRepeat, kMember };

// The characters outside ASCII an item names, and their neighbours (the
// ends of a range are seldom all there is of it).
void namedWide(std::string_view item, std::vector<char32_t>& out) {
  for (std::size_t i = 0, len = 1; i < item.size(); i += len) {
    len = 1;
    char32_t c = 0;
    if (item[i] == '\\') {
      const EscapeItem e = ReadEscape(item, i);
      len = std::max<std::size_t>(e.length, 1);
      if (e.kind == EscapeItem::kLiteral) c = e.literal;
    } else if (static_cast<unsigned char>(item[i]) >= 0x80) {
      c = utf8::Decode(item, i, len);
    }
    if (c < 0x80 || c > 0x10FFFF) continue;
    for (char32_t d : {char32_t(c - 1), c, char32_t(c + 1)})
      if (d >= 0x80 && d <= 0x10FFFF && (d < 0xD800 || d > 0xDFFF)) out.push_back(d);
  }
}

// The group number or name a back-reference names, from its text; a
// relative one is counted from `before`, the groups opened before it.
// Zero with an empty name for what is no back-reference (a recursion).
struct Reference {
  uint32_t number = 0;
  std::string name;
};
Reference readReference(std::string_view r, uint32_t before) {
  Reference out;
  auto digits = [&](std::string_view d) {
    bool minus = false, plus = false;
    if (!d.empty() && (d[0] == '-' || d[0] == '+'))
      minus = d[0] == '-', plus = d[0] == '+', d.remove_prefix(1);
    if (d.empty() || d.size() > 5 ||
        !std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return false;
    const auto v = static_cast<uint32_t>(std::stoul(std::string(d)));
    out.number = minus ? (v <= before ? before + 1 - v : 0) : plus ? before + v : v;
    return true;
  };
  auto named = [&](std::string_view body) {
    if (!digits(body)) out.name = std::string(body);
  };
  if (r.starts_with("(?P=") && r.ends_with(")")) {
    out.name = std::string(r.substr(4, r.size() - 5));
  } else if (r.size() >= 2 && r[0] == '\\' && r[1] >= '0' && r[1] <= '9') {
    digits(r.substr(1));
  } else if (r.size() >= 3 && r[0] == '\\' && (r[1] == 'g' || r[1] == 'k')) {
    const std::string_view rest = r.substr(2);
    if (rest.size() >= 2 && (rest[0] == '{' || rest[0] == '<' || rest[0] == '\''))
      named(rest.substr(1, rest.size() - 2));
    else if (r[1] == 'g')
      digits(rest);
  }
  return out;
}

}  // namespace

const ClassMembers& MembersOf(std::string_view item, bool caseless, bool dotAll) {
  static std::mutex mu;
  static std::map<std::string, std::unique_ptr<ClassMembers>, std::less<>> cache;
  const std::string flags = caseless ? (dotAll ? "(?is)" : "(?i)") : (dotAll ? "(?s)" : "");
  std::string key = flags + "(?:" + std::string(item) + ")";
  std::lock_guard lock(mu);
  if (auto it = cache.find(key); it != cache.end()) return *it->second;
  auto members = std::make_unique<ClassMembers>();
  // The interpreter: most probes run once, so machine code would not pay.
  if (auto p = Pattern::Compile("\\A" + key + "\\z", /*jit=*/false)) {
    std::vector<char32_t> wide(std::begin(kWide), std::end(kWide));
    namedWide(item, wide);
    std::sort(wide.begin(), wide.end());
    wide.erase(std::unique(wide.begin(), wide.end()), wide.end());
    Matcher m((*p)->CaptureCount());
    const auto holds = [&](char32_t c) { return m.Match(**p, std::u32string_view(&c, 1), 0); };
    for (char32_t c = 0; c < 128; ++c)
      if (holds(c)) {
        members->ascii.push_back(c);
        if (c >= 0x20 && c < 0x7F) members->printable.push_back(c);
      }
    for (char32_t c : wide)
      if (holds(c)) members->wide.push_back(c);
  }
  return *cache.emplace(std::move(key), std::move(members)).first->second;
}

// What one sample is made of while it is made: the text being written (the
// match, or a look-around's own text) and what the anchors and look-arounds
// ask of the context.
struct Sampler::Round {
  Sample sample;
  std::u32string* out = &sample.text;
  std::vector<std::optional<std::u32string>> captures;
  std::optional<std::u32string> ahead;  // a look-ahead's text, and where it stood
  std::size_t aheadAt = 0;
  std::size_t lineEndAt = ~std::size_t{0}, textEndAt = ~std::size_t{0};
  // Where \b or \B stood last, and whether a word character must follow.
  std::size_t boundaryAt = ~std::size_t{0};
  bool wantWord = false;
  bool leadingBoundary = false;  // \b where the match starts
  bool failed = false;
  bool inMatch() const { return out == &sample.text; }
};

std::unique_ptr<Sampler> Sampler::Make(std::string_view pattern, std::string_view flags,
                                       uint64_t seed) {
  std::string full = flags.empty() ? "" : "(?" + std::string(flags) + ")";
  full += "(?:" + std::string(pattern) + ")";
  std::unique_ptr<Sampler> s(new Sampler(std::move(full), seed));
  if (s->tree_.alternatives.empty()) return nullptr;
  return s;
}

Sampler::Sampler(std::string pattern, uint64_t seed)
    : pattern_(std::make_unique<const std::string>(std::move(pattern))),
      state_(seed ^ 0x9E3779B97F4A7C15ull) {
  auto tree = Parse(*pattern_, EngineProbe());
  if (!tree) return;
  tree_ = std::move(*tree);
  // Groups are numbered in the order of their opening parentheses, names
  // read where each opens; back-references are resolved once all are known.
  std::map<std::string, uint32_t> names;
  std::vector<std::pair<const Node*, Reference>> refs;
  uint32_t count = 0;
  const std::string_view p = *pattern_;
  auto visit = [&](auto& self, const Sequence& seq) -> void {
    for (const Node& n : seq) {
      if (n.kind == Node::kGroup && n.capturing) {
        groupNumbers_[&n] = ++count;
        const std::string_view at = p.substr(n.begin);
        const std::size_t open = at.starts_with("(?P<")                           ? 4
                                 : at.starts_with("(?<") || at.starts_with("(?'") ? 3
                                                                                  : 0;
        if (open) names[std::string(at.substr(open, at.find_first_of(">'", open) - open))] = count;
      }
      if (n.kind == Node::kOpaque)
        refs.emplace_back(&n, readReference(p.substr(n.begin, n.end - n.begin), count));
      for (const Sequence& alt : n.alternatives) self(self, alt);
    }
  };
  for (const Sequence& alt : tree_.alternatives) visit(visit, alt);
  for (auto& [node, ref] : refs) {
    if (!ref.name.empty()) ref.number = names.contains(ref.name) ? names[ref.name] : 0;
    if (ref.number > 0 && ref.number <= count) references_[node] = ref.number;
  }
}

uint64_t Sampler::random() {
  // splitmix64: the same texts from the same seed on every machine.
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint32_t Sampler::choose(const void* at, int tag, uint32_t options) {
  Point& p = points_[{at, tag}];
  if (p.options != options) p = Point{static_cast<uint32_t>(random() % options), 0, options};
  const uint32_t pick = p.next;
  // Each round of a point takes every option once, from a new start, so
  // that points with as many options do not keep in step.
  if (++p.visits % options == 0)
    p.next = static_cast<uint32_t>(random() % options);
  else
    p.next = (p.next + 1) % options;
  return pick;
}

bool Sampler::Covered() const {
  return std::all_of(points_.begin(), points_.end(),
                     [](const auto& p) { return p.second.visits >= p.second.options; });
}

std::optional<Sample> Sampler::Next() {
  if (tree_.alternatives.empty()) return std::nullopt;
  Round r;
  r.captures.resize(groupNumbers_.size() + 1);
  const uint32_t alt =
      tree_.alternatives.size() > 1 ? choose(&tree_, kAlternative, tree_.alternatives.size()) : 0;
  walk(r, tree_.alternatives[alt]);
  if (r.failed) return std::nullopt;
  Sample& s = r.sample;
  if (r.ahead && r.aheadAt == s.text.size()) s.after = std::move(*r.ahead);
  // A boundary at either end asks for a character of the other kind there.
  if (r.leadingBoundary && !s.text.empty() && isWord(s.text[0]) && s.before.empty())
    s.before = U" ";
  s.lineEnd = r.lineEndAt == s.text.size();
  s.textEnd = r.textEndAt == s.text.size();
  // A line end is no word character either.
  if (r.boundaryAt == s.text.size() && !s.text.empty() && s.after.empty() && !r.wantWord &&
      !s.lineEnd && !s.textEnd)
    s.after = U" ";
  return std::move(s);
}

void Sampler::walk(Round& r, const Sequence& seq) {
  for (const Node& n : seq) {
    if (r.failed) return;
    node(r, n);
  }
}

void Sampler::node(Round& r, const Node& n) {
  uint32_t count = n.min;
  if (n.max > n.min) {
    // None or the least, one more, and several, as far as the bounds allow.
    const uint32_t options = n.max > n.min + 1 ? 3 : 2;
    const uint32_t pick = choose(&n, kRepeat, options);
    if (pick == 1) count = n.min + 1;
    if (pick == 2) {
      const uint64_t several = n.min + 2 + random() % 3;
      count = static_cast<uint32_t>(std::min<uint64_t>(several, n.max));
    }
  }
  if (count > kMaxRepeat) {
    r.failed = true;
    return;
  }
  for (uint32_t i = 0; i < count && !r.failed && r.out->size() < kMaxLength; ++i) once(r, n);
}

void Sampler::once(Round& r, const Node& n) {
  switch (n.kind) {
    case Node::kChar: {
      const bool probe = !n.isLiteral || n.flags.caseless;
      if (!probe) {
        r.out->push_back(n.literal);
        break;
      }
      const ClassMembers*& known = members_[&n];
      if (!known) {
        std::string item(n.item);
        if (n.isLiteral) {
          char buf[16];
          std::snprintf(buf, sizeof buf, "\\x{%x}", static_cast<unsigned>(n.literal));
          item = buf;
        }
        known = &MembersOf(item, n.flags.caseless, n.flags.dotAll);
      }
      const ClassMembers& m = *known;
      const bool ascii = !m.ascii.empty(), wide = !m.wide.empty();
      if (!ascii && !wide) {
        r.failed = true;
        break;
      }
      const bool pickWide = ascii && wide ? choose(&n, kMember, 2) == 1 : wide;
      const std::vector<char32_t>& from = pickWide ? m.wide : m.ascii;
      // Control characters are members of many classes, but texts are
      // mostly printable: half the picks keep to what people write.
      const std::vector<char32_t>& pool =
          !pickWide && !m.printable.empty() && random() % 2 == 0 ? m.printable : from;
      char32_t c = pool[random() % pool.size()];
      // After \b or \B the character is of the kind it asks for, where the
      // item has one.
      if (r.boundaryAt == r.out->size() && r.inMatch() && isWord(c) != r.wantWord) {
        for (const auto* list : {&m.ascii, &m.wide}) {
          const auto fit = std::find_if(list->begin(), list->end(),
                                        [&](char32_t d) { return isWord(d) == r.wantWord; });
          if (fit != list->end()) {
            c = *fit;
            break;
          }
        }
      }
      r.out->push_back(c);
      break;
    }
    case Node::kGroup: {
      const std::size_t start = r.out->size();
      const uint32_t alt =
          n.alternatives.size() > 1 ? choose(&n, kAlternative, n.alternatives.size()) : 0;
      if (alt < n.alternatives.size()) walk(r, n.alternatives[alt]);
      if (auto g = groupNumbers_.find(&n); g != groupNumbers_.end())
        r.captures[g->second] = r.out->substr(std::min(start, r.out->size()));
      break;
    }
    case Node::kLook: {
      if (n.negative || n.alternatives.empty()) break;
      std::u32string own;
      std::u32string* outer = std::exchange(r.out, &own);
      const uint32_t alt =
          n.alternatives.size() > 1 ? choose(&n, kAlternative, n.alternatives.size()) : 0;
      walk(r, n.alternatives[alt]);
      r.out = outer;
      if (!r.inMatch()) break;
      if (n.behind) {
        if (r.sample.text.empty()) r.sample.before = std::move(own);
      } else {
        r.ahead = std::move(own);
        r.aheadAt = r.sample.text.size();
      }
      break;
    }
    case Node::kAnchor: {
      if (!r.inMatch()) break;
      const bool atStart = r.sample.text.empty();
      switch (n.anchor) {
        case '^':
          if (atStart) (n.flags.multiline ? r.sample.lineStart : r.sample.textStart) = true;
          break;
        case 'A':
          if (atStart) r.sample.textStart = true;
          break;
        case '$':
          (n.flags.multiline ? r.lineEndAt : r.textEndAt) = r.sample.text.size();
          break;
        case 'z':
        case 'Z':
          r.textEndAt = r.sample.text.size();
          break;
        case 'b':
        case 'B': {
          // At the start the context decides (a word character there wants a
          // blank before it); inside, the next character's kind.
          if (atStart) {
            r.leadingBoundary = n.anchor == 'b';
            break;
          }
          r.boundaryAt = r.sample.text.size();
          r.wantWord = (n.anchor == 'b') != isWord(r.sample.text.back());
          break;
        }
        default:
          break;  // \G: nothing to arrange
      }
      break;
    }
    case Node::kOpaque:
      if (auto ref = references_.find(&n); ref != references_.end())
        if (const auto& taken = r.captures[ref->second]) r.out->append(*taken);
      break;
  }
}

}  // namespace platform::regex
