#include "lexers/internal/registry.h"

#include <algorithm>

#include "platform/utf8.h"

namespace tintel::lexers::internal {
namespace {

std::u32string codePoints(std::string_view s) {
  std::u32string out;
  for (std::size_t i = 0, len; i < s.size(); i += len) out.push_back(platform::utf8::Decode(s, i, len));
  return out;
}

// Matches a bracket expression at p[i] (just after "[") against c; sets i
// past the closing "]". Returns false with ok=false when the class is not
// closed, so that the "[" is read as a literal.
bool matchClass(std::u32string_view p, std::size_t& i, char32_t c, bool& ok) {
  std::size_t j = i;
  bool negated = false;
  if (j < p.size() && (p[j] == U'!' || p[j] == U'^')) negated = true, ++j;
  bool hit = false;
  bool first = true;
  while (j < p.size() && (p[j] != U']' || first)) {
    first = false;
    char32_t lo = p[j];
    if (lo == U'\\' && j + 1 < p.size()) lo = p[++j];
    ++j;
    char32_t hi = lo;
    if (j + 1 < p.size() && p[j] == U'-' && p[j + 1] != U']') {
      hi = p[j + 1];
      j += 2;
      if (hi == U'\\' && j < p.size()) hi = p[j++];
    }
    if (lo <= c && c <= hi) hit = true;
  }
  if (j >= p.size()) {
    ok = false;
    return false;
  }
  ok = true;
  i = j + 1;
  return hit != negated;
}

// Matches one pattern element (not "*") at p[pi] against c; sets next to
// the index after the element.
bool matchOne(std::u32string_view p, std::size_t pi, char32_t c, std::size_t& next) {
  const char32_t e = p[pi];
  if (e == U'?') {
    next = pi + 1;
    return true;
  }
  if (e == U'[') {
    std::size_t i = pi + 1;
    bool ok = true;
    const bool hit = matchClass(p, i, c, ok);
    if (ok) {
      next = i;
      return hit;
    }
    // an unclosed "[" is itself
  }
  char32_t lit = e;
  next = pi + 1;
  if (e == U'\\' && pi + 1 < p.size()) lit = p[pi + 1], next = pi + 2;
  return c == lit;
}

// Every element but "*" takes exactly one character, so resuming after the
// last "*" is enough: O(pattern x name), whatever the name (it can come from
// a request).
bool matchFrom(std::u32string_view p, std::u32string_view s) {
  // Most patterns end in literal text ("*.py"): a name without that ending
  // is refused at once, however long it is.
  const std::size_t star = p.rfind(U'*');
  if (star != std::u32string::npos) {
    const std::u32string_view tail = p.substr(star + 1);
    if (tail.find_first_of(U"?[\\") == std::u32string_view::npos &&
        !s.ends_with(tail))
      return false;
  }
  std::size_t pi = 0, si = 0;
  std::size_t starP = std::u32string::npos, starS = 0;
  while (si < s.size()) {
    std::size_t next = 0;
    if (pi < p.size() && p[pi] == U'*') {
      starP = ++pi;
      starS = si;
    } else if (pi < p.size() && matchOne(p, pi, s[si], next)) {
      pi = next;
      ++si;
    } else if (starP != std::u32string::npos) {
      pi = starP;
      si = ++starS;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == U'*') ++pi;
  return pi == p.size();
}

std::string_view baseName(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  if (path.empty()) return ".";
  if (path == "/") return "/";
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// A pattern of literal characters, or "*" and then literal characters: the
// forms that a lookup by hashing serves.
bool isLiteral(std::u32string_view p) { return p.find_first_of(U"*?[\\") == p.npos; }

}  // namespace

bool MatchFilePattern(std::string_view pattern, std::string_view name) {
  return matchFrom(codePoints(pattern), codePoints(name));
}

void Registry::Patterns::add(uint32_t lexer, std::string_view pattern) {
  std::u32string p = codePoints(pattern);
  if (isLiteral(p)) {
    exact[std::move(p)].push_back(lexer);
  } else if (p.front() == U'*' && isLiteral(std::u32string_view(p).substr(1))) {
    const std::size_t size = p.size() - 1;
    if (auto at = std::lower_bound(endingSizes.begin(), endingSizes.end(), size);
        at == endingSizes.end() || *at != size)
      endingSizes.insert(at, size);
    endings[p.substr(1)].push_back(lexer);
  } else {
    others.emplace_back(lexer, std::move(p));
  }
}

int64_t Registry::Patterns::match(const Registry& r, std::u32string_view base) const {
  int64_t winner = -1;
  const auto take = [&](const auto& table, std::u32string_view key) {
    if (auto it = table.find(key); it != table.end())
      for (const uint32_t l : it->second) winner = r.better(winner, l);
  };
  take(exact, base);
  // Only the endings of the patterns' sizes are looked up, so a long name
  // (it may come from a request) costs no more than a short one.
  for (const std::size_t n : endingSizes) {
    if (n > base.size()) break;
    take(endings, base.substr(base.size() - n));
  }
  for (const auto& [l, pattern] : others)
    if (matchFrom(pattern, base)) winner = r.better(winner, l);
  return winner;
}

int64_t Registry::better(int64_t a, int64_t b) const {
  if (a < 0 || b < 0) return std::max(a, b);
  const float pa = priorities_[static_cast<std::size_t>(a)];
  const float pb = priorities_[static_cast<std::size_t>(b)];
  if (pa != pb) return pa > pb ? a : b;
  return std::min(a, b);
}

const Lexer* Registry::Register(std::unique_ptr<Lexer> lexer) {
  const Lexer* l = lexer.get();
  const tintel::Config& c = l->Config();
  byName_[c.Name] = l;
  byName_[platform::utf8::ToLower(c.Name)] = l;
  for (const std::string& alias : c.Aliases) {
    byAlias_[alias] = l;
    byAlias_[platform::utf8::ToLower(alias)] = l;
  }
  const auto index = static_cast<uint32_t>(lexers_.size());
  for (const std::string& pattern : c.Filenames) filenames_.add(index, pattern);
  for (const std::string& pattern : c.AliasFilenames) aliasFilenames_.add(index, pattern);
  owned_.push_back(std::move(lexer));
  lexers_.push_back(l);
  priorities_.push_back(EffectivePriority(*l));
  return l;
}

const Lexer* Registry::Get(std::string_view name) const {
  // The first candidate of the highest priority, in the order of the lookups.
  const Lexer* winner = nullptr;
  float top = 0;
  const auto add = [&](const Lexer* l) {
    if (!l) return;
    if (const float p = EffectivePriority(*l); !winner || p > top) winner = l, top = p;
  };
  const auto find = [](const Table<char, const Lexer*>& table, std::string_view key) {
    auto it = table.find(key);
    return it == table.end() ? nullptr : it->second;
  };
  const std::string lower = platform::utf8::ToLower(name);
  add(find(byName_, name));
  add(find(byAlias_, name));
  add(find(byName_, lower));
  add(find(byAlias_, lower));
  add(Match("filename." + std::string(name)));
  add(Match(name));
  return winner;
}

const Lexer* Registry::Match(std::string_view filename) const {
  // The name is decoded once: it may come from a request, and be long.
  const std::u32string base = codePoints(baseName(filename));
  int64_t l = filenames_.match(*this, base);
  if (l < 0) l = aliasFilenames_.match(*this, base);
  return l < 0 ? nullptr : lexers_[static_cast<std::size_t>(l)];
}

const Lexer* Registry::MatchMimeType(std::string_view mimeType) const {
  int64_t winner = -1;
  for (std::size_t l = 0; l < lexers_.size(); ++l)
    for (const std::string& m : lexers_[l]->Config().MimeTypes)
      if (m == mimeType) winner = better(winner, static_cast<int64_t>(l));
  return winner < 0 ? nullptr : lexers_[static_cast<std::size_t>(winner)];
}

const Lexer* Registry::Analyse(std::string_view text) const {
  float bestScore = 0;
  const Lexer* chosen = nullptr;
  for (const Lexer* l : lexers_) {
    const auto* a = dynamic_cast<const Analyser*>(l);
    if (!a) continue;
    if (const float score = a->AnalyseText(text); score > bestScore) {
      bestScore = score;
      chosen = l;
    }
  }
  return chosen;
}

Registry& GlobalRegistry() {
  // Never destroyed: the lexers serve until the process ends, and taking
  // apart thousands of compiled rules at exit cost a short-lived caller a
  // tenth of its start-up.
  static Registry& registry = *new Registry;
  return registry;
}

const Lexer* Get(std::string_view name) { return GlobalRegistry().Get(name); }
const Lexer* MatchMimeType(std::string_view mimeType) {
  return GlobalRegistry().MatchMimeType(mimeType);
}

const Rules& PlaintextRules() {
  static const Rules rules{{"root", {{R"(.+)", Text}, {R"(\n)", Text}}}};
  return rules;
}

const Lexer* Fallback() {
  static const std::unique_ptr<RegexLexer> fallback =
      MustNewLexer(Config{.Name = "fallback", .Filenames = {"*"}}, PlaintextRules());
  return fallback.get();
}

}  // namespace tintel::lexers::internal
