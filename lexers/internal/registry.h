#pragma once
// The lexer registry: every catalogue lexer in registration order, found by
// name or alias, file name, MIME type or content.
#include <map>
#include <memory>
#include <string>
#include <string_view>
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
  const Lexer* best(std::vector<const Lexer*> candidates) const;
  const Lexer* matchPatterns(std::string_view base, bool aliases) const;

  std::vector<std::unique_ptr<Lexer>> owned_;
  std::vector<const Lexer*> lexers_;
  std::map<std::string, const Lexer*, std::less<>> byName_;
  std::map<std::string, const Lexer*, std::less<>> byAlias_;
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
