#pragma once
// The lexer interface and its configuration record.
#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tintel/err.h"
#include "tintel/iterator.h"

namespace tintel {

struct Config {
  std::string Name;
  std::vector<std::string> Aliases;
  std::vector<std::string> Filenames;       // shell patterns on the base name
  std::vector<std::string> AliasFilenames;  // tried only when no Filenames match
  std::vector<std::string> MimeTypes;
  bool CaseInsensitive = false;
  bool DotAll = false;
  bool NotMultiline = false;
  bool EnsureNL = false;  // append a final newline unless nested
  float Priority = 0;     // 0 counts as 1
};

struct TokeniseOptions {
  std::string State = "root";
  bool Nested = false;
};

// State "root", not nested; used whenever a caller passes no options.
const TokeniseOptions& DefaultOptions();

class Lexer {
 public:
  virtual ~Lexer() = default;
  virtual const tintel::Config& Config() const = 0;
  // Null options mean DefaultOptions(). The text may be discarded once the
  // call returns; the iterator keeps what it needs.
  virtual std::expected<Iterator, Err> Tokenise(const TokeniseOptions* options,
                                                std::string_view text) const = 0;
};

// Takes a tokenising call's tokens as they are made, for a consumer that
// keeps the text itself (the HTML formatter's token list): a token that is
// a run of the call's code points comes as that run, and its UTF-8 is made
// only where the consumer cannot find it in its own copy of the text.
class TokenSink {
 public:
  virtual ~TokenSink() = default;
  virtual void Take(TokenType type, std::string_view value) = 0;
  virtual void TakeCodePoints(TokenType type, std::u32string_view value) = 0;
};

// A lexer that scores how well a text fits its language (0: no fit).
class Analyser {
 public:
  virtual ~Analyser() = default;
  virtual float AnalyseText(std::string_view text) const = 0;
};

// Runs a lexer to a list of tokens (EOF not included).
std::expected<std::vector<Token>, Err> Tokenise(const Lexer& lexer,
                                                const TokeniseOptions* options,
                                                std::string_view text);
// Runs a lexer with every token handed to the sink in order: a regular-
// expression lexer hands its plain tokens as code points
// (RegexLexer::TokeniseInto), any other lexer each token as its value.
std::expected<void, Err> TokeniseInto(const Lexer& lexer, const TokeniseOptions* options,
                                      std::string_view text, TokenSink& sink);

// A lexer that a wrapper or emitter uses: either borrowed (registry lexers
// live as long as the process) or owned by the holder.
class LexerRef {
 public:
  LexerRef(const Lexer* lexer) : ptr_(lexer) {}  // NOLINT: borrowing is the common case
  template <typename T>
  LexerRef(std::unique_ptr<T> lexer)  // NOLINT
      : owned_(std::move(lexer)), ptr_(owned_.get()) {}
  const Lexer* get() const { return ptr_; }
  const Lexer* operator->() const { return ptr_; }
  const Lexer& operator*() const { return *ptr_; }

 private:
  std::shared_ptr<const Lexer> owned_;
  const Lexer* ptr_;
};

// Priority with 0 read as 1.
inline float EffectivePriority(const Lexer& l) {
  return l.Config().Priority == 0 ? 1.0f : l.Config().Priority;
}

// Orders by name in byte order.
void SortLexers(std::vector<const Lexer*>& lexers);
// Stable: higher priority first, equal priorities keep their order.
void SortPrioritisedLexers(std::vector<const Lexer*>& lexers);

}  // namespace tintel
