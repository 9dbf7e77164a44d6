#pragma once
// The lexer registry: every catalogue lexer in registration order, found by
// name or alias, file name, MIME type or content.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tintel/lexer.h"
#include "tintel/regexlexer.h"

namespace tintel::lexers::internal {

class Registry {
 public:
  // Files a lexer under its name and aliases (each also lower-cased) and
  // keeps it for the life of the registry.
  const Lexer* Register(std::unique_ptr<Lexer> lexer);

  // By name or alias (exact, then lower-cased), then as a file extension,
  // then as a file name; highest priority wins, the first found on ties.
  const Lexer* Get(std::string_view name) const;
  // By the base name's file patterns, then its alias file patterns.
  const Lexer* Match(std::string_view filename) const;
  const Lexer* MatchMimeType(std::string_view mimeType) const;
  // The lexer whose scorer rates the text highest above 0, the first on ties.
  const Lexer* Analyse(std::string_view text) const;

  // In registration order.
  const std::vector<const Lexer*>& Lexers() const { return lexers_; }

 private:
  // Hashes a key and compares keys without making a string of a view.
  template <class Char>
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::basic_string_view<Char> s) const {
      return std::hash<std::basic_string_view<Char>>{}(s);
    }
  };
  template <class Char, class Value>
  using Table = std::unordered_map<std::basic_string<Char>, Value, KeyHash<Char>, std::equal_to<>>;
  // The file-name patterns of one kind (Filenames or AliasFilenames), decoded
  // once and filed by form, since a fenced block of a text looks its name up
  // as a file name: a literal name and "*" before a literal ending (nearly
  // every pattern) are found by hashing; the rest are matched one by one.
  // Each list holds lexer indexes in registration order.
  struct Patterns {
    Table<char32_t, std::vector<uint32_t>> exact;
    Table<char32_t, std::vector<uint32_t>> endings;
    std::vector<std::size_t> endingSizes;  // each size of an ending once, ascending
    std::vector<std::pair<uint32_t, std::u32string>> others;

    void add(uint32_t lexer, std::string_view pattern);
    // The winning lexer index among the patterns that match, or -1.
    int64_t match(const Registry& r, std::u32string_view base) const;
  };
  // The better of the lexers at indexes a and b (either may be -1): the
  // higher priority, else the one found first, here the earlier registered.
  int64_t better(int64_t a, int64_t b) const;

  std::vector<std::unique_ptr<Lexer>> owned_;
  std::vector<const Lexer*> lexers_;
  std::vector<float> priorities_;  // per lexer, 0 read as 1
  Table<char, const Lexer*> byName_;
  Table<char, const Lexer*> byAlias_;
  Patterns filenames_;
  Patterns aliasFilenames_;
};

// The registry the catalogues file their lexers into.
Registry& GlobalRegistry();

// Lookups in the global registry, for rules that find a lexer while
// tokenising (UsingByGroup(internal::Get, ...), a body by its MIME type).
const Lexer* Get(std::string_view name);
const Lexer* MatchMimeType(std::string_view mimeType);

// Plain text: any run of characters up to a newline, and a newline, as Text.
const Rules& PlaintextRules();

// The unregistered lexer "fallback" (plain text), used when no lookup finds one.
const Lexer* Fallback();

// Shell-style file-name pattern over code points: * ? [set] [!set] [^set] \x.
bool MatchFilePattern(std::string_view pattern, std::string_view name);

}  // namespace tintel::lexers::internal
