#include "lexers/internal/registry.h"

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
bool matchClass(const std::u32string& p, std::size_t& i, char32_t c, bool& ok) {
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
bool matchOne(const std::u32string& p, std::size_t pi, char32_t c, std::size_t& next) {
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
bool matchFrom(const std::u32string& p, const std::u32string& s) {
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

const Lexer* find(const std::map<std::string, const Lexer*, std::less<>>& m, std::string_view k) {
  auto it = m.find(k);
  return it == m.end() ? nullptr : it->second;
}


bool isLiteral(std::string_view s) { return s.find_first_of("*?[\\") == std::string_view::npos; }

// Most patterns are a literal name, "*" and a literal tail, or a literal head
// and "*": those compare only their own length against the name, so a lookup
// of a long name (it can come from a request or a document) decodes it once
// and does not walk it once per pattern.
bool matchDecoded(std::string_view pattern, const std::u32string& name) {
  if (isLiteral(pattern)) return codePoints(pattern) == name;
  if (pattern.size() > 1 && pattern.front() == '*' && isLiteral(pattern.substr(1))) {
    const std::u32string tail = codePoints(pattern.substr(1));
    return name.size() >= tail.size() &&
           std::u32string_view(name).substr(name.size() - tail.size()) == tail;
  }
  if (pattern.size() > 1 && pattern.back() == '*' &&
      isLiteral(pattern.substr(0, pattern.size() - 1))) {
    const std::u32string head = codePoints(pattern.substr(0, pattern.size() - 1));
    return std::u32string_view(name).starts_with(head);
  }
  return matchFrom(codePoints(pattern), name);
}

}  // namespace

bool MatchFilePattern(std::string_view pattern, std::string_view name) {
  return matchDecoded(pattern, codePoints(name));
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
  owned_.push_back(std::move(lexer));
  lexers_.push_back(l);
  return l;
}

const Lexer* Registry::best(std::vector<const Lexer*> candidates) const {
  if (candidates.empty()) return nullptr;
  SortPrioritisedLexers(candidates);
  return candidates.front();
}

const Lexer* Registry::Get(std::string_view name) const {
  std::vector<const Lexer*> candidates;
  auto add = [&](const Lexer* l) {
    if (l) candidates.push_back(l);
  };
  const std::string lower = platform::utf8::ToLower(name);
  add(find(byName_, name));
  add(find(byAlias_, name));
  add(find(byName_, lower));
  add(find(byAlias_, lower));
  add(Match("filename." + std::string(name)));
  add(Match(name));
  return best(std::move(candidates));
}

const Lexer* Registry::matchPatterns(std::string_view base, bool aliases) const {
  std::vector<const Lexer*> candidates;
  const std::u32string name = codePoints(base);
  for (const Lexer* l : lexers_) {
    const tintel::Config& c = l->Config();
    for (const std::string& pattern : aliases ? c.AliasFilenames : c.Filenames)
      if (matchDecoded(pattern, name)) candidates.push_back(l);
  }
  return best(std::move(candidates));
}

const Lexer* Registry::Match(std::string_view filename) const {
  const std::string_view base = baseName(filename);
  if (const Lexer* l = matchPatterns(base, false)) return l;
  return matchPatterns(base, true);
}

const Lexer* Registry::MatchMimeType(std::string_view mimeType) const {
  std::vector<const Lexer*> candidates;
  for (const Lexer* l : lexers_)
    for (const std::string& m : l->Config().MimeTypes)
      if (m == mimeType) candidates.push_back(l);
  return best(std::move(candidates));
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
