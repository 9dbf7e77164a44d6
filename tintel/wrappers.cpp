/*
 * Builds lexers around other lexers by changing the token stream that comes out of them.
 * Coalescing and remapping work lazily: each call of the returned iterator pulls from the inner
 * one until a token is ready. Delegation instead collects the language's tokens, runs the root
 * lexer over the joined Other text and merges both lists by their offsets in the original text.
 * Type remapping is a remapping whose mapper looks words up in tables shared by its copies. Errors
 * from a wrapped lexer's Tokenise call are passed on unchanged.
 */
#include "tintel/wrappers.h"

#include <map>
#include <mutex>
#include <unordered_map>

namespace tintel {
namespace {

class Coalescer : public Lexer {
 public:
  explicit Coalescer(LexerRef lexer) : lexer_(std::move(lexer)) {}
  const tintel::Config& Config() const override { return lexer_->Config(); }
  const Lexer* wrapped() const { return lexer_.get(); }

  std::expected<Iterator, Err> Tokenise(const TokeniseOptions* options,
                                        std::string_view text) const override {
    auto inner = lexer_->Tokenise(options, text);
    if (!inner) return inner;
    // held is the token still being grown, and an EOF value means there is none. A token can leave
    // only once its successor is seen, or at the end, where the exchange hands out the last one
    // and leaves EOF behind.
    return Iterator([it = std::move(*inner), held = Token{}]() mutable -> Token {
      for (;;) {
        Token t = it();
        if (t.IsEOF()) return std::exchange(held, Token{});
        if (t.Value.empty()) continue;
        if (held.IsEOF()) {
          held = std::move(t);
        } else if (t.Type == held.Type && held.Value.size() < kCoalesceLimit) {
          // The limit is tested before the append, so a result can exceed it: 8191 held bytes plus
          // a 5000-byte token give 13191.
          held.Value += t.Value;
        } else {
          return std::exchange(held, std::move(t));
        }
      }
    });
  }

 private:
  LexerRef lexer_;
};

// A run of neighbouring language tokens, with the byte range [start, end) it covers in the
// original text.
struct Insertion {
  std::size_t start = 0, end = 0;
  std::vector<Token> tokens;
};

// Cuts a token after n bytes; EOF stands for an empty side.
std::pair<Token, Token> splitToken(const Token& t, std::size_t n) {
  if (t.IsEOF()) return {EOFToken, EOFToken};
  if (n == 0) return {EOFToken, t};
  if (n == t.Value.size()) return {t, EOFToken};
  return {Token{t.Type, t.Value.substr(0, n)}, Token{t.Type, t.Value.substr(n)}};
}

class Delegating : public Lexer {
 public:
  Delegating(LexerRef root, LexerRef language)
      : root_(std::move(root)), language_(std::move(language)) {}
  const tintel::Config& Config() const override { return language_->Config(); }
  std::vector<const Lexer*> wrapped() const { return {root_.get(), language_.get()}; }

  std::expected<Iterator, Err> Tokenise(const TokeniseOptions* options,
                                        std::string_view text) const override {
    // Coalescing merges neighbouring Other tokens and drops empty ones. The temporary wrapper gets
    // a bare pointer, so language_ keeps its owner.
    auto tokens = tintel::Tokenise(*Coalesce(language_.get()), options, text);
    if (!tokens) return std::unexpected(tokens.error());

    std::vector<Insertion> insertions;
    std::string others;
    std::size_t offset = 0;
    // True while the last insertion still lacks its end, which is set at the next Other token or,
    // for a run that reaches the end of the text, after the loop.
    bool open = false;
    const Token* prev = nullptr;
    for (const Token& t : *tokens) {
      if (t.Type == Other) {
        if (prev && prev->Type != Other && open) {
          insertions.back().end = offset;
          open = false;
        }
        others += t.Value;
      } else {
        if (!prev || prev->Type == Other) {
          insertions.push_back(Insertion{offset, 0, {}});
          open = true;
        }
        insertions.back().tokens.push_back(t);
      }
      offset += t.Value.size();
      prev = &t;
    }
    if (open) insertions.back().end = offset;
    // With no language tokens there is nothing to merge, so the root lexer's own iterator is
    // returned directly.
    if (insertions.empty()) return root_->Tokenise(options, text);

    auto rootTokens = tintel::Tokenise(*Coalesce(root_.get()), options, others);
    if (!rootTokens) return std::unexpected(rootTokens.error());

    std::vector<Token> out;
    // pos counts bytes of the original text, islands included, although the root tokens come from
    // the text without them. For "ab{x}cd" the root sees "abcd" and the insertion is [2, 5): 2 < 0
    // + 4, so the token is cut into "ab" and "cd", and pos goes 0, 2, 5, 7.
    std::size_t pos = 0, nextRoot = 0, ins = 0;
    auto takeRoot = [&]() -> Token {
      return nextRoot < rootTokens->size() ? (*rootTokens)[nextRoot++] : EOFToken;
    };
    Token current = takeRoot();
    while (!current.IsEOF() || ins < insertions.size()) {
      // The comparison is strict, so a root token that ends exactly where an insertion starts goes
      // out whole first. Once the root tokens run out, the remaining insertions follow in order.
      if (current.IsEOF() ||
          (ins < insertions.size() && insertions[ins].start < pos + current.Value.size())) {
        const Insertion& i = insertions[ins];
        auto [left, right] = splitToken(current, i.start - pos);
        if (!left.IsEOF()) {
          pos += left.Value.size();
          out.push_back(std::move(left));
        }
        out.insert(out.end(), i.tokens.begin(), i.tokens.end());
        pos += i.end - i.start;
        // The right half stays current because a later insertion may cut it again.
        current = right.IsEOF() ? takeRoot() : std::move(right);
        ++ins;
      } else {
        pos += current.Value.size();
        out.push_back(std::move(current));
        current = takeRoot();
      }
    }
    return Literator(std::move(out));
  }

 private:
  LexerRef root_, language_;
};

class Remapping : public Lexer {
 public:
  Remapping(LexerRef lexer, TokenMapper mapper)
      : lexer_(std::move(lexer)), mapper_(std::move(mapper)) {}
  const tintel::Config& Config() const override { return lexer_->Config(); }
  const Lexer* wrapped() const { return lexer_.get(); }

  std::expected<Iterator, Err> Tokenise(const TokeniseOptions* options,
                                        std::string_view text) const override {
    auto inner = lexer_->Tokenise(options, text);
    if (!inner) return inner;
    // The iterator reaches the mapper through a pointer into this lexer, so the lexer must outlive
    // it.
    return Iterator([it = std::move(*inner), mapper = &mapper_, buffer = std::vector<Token>{},
                     next = std::size_t{0}]() mutable -> Token {
      // This is a loop because the mapper may return no tokens, which drops the input token. EOF
      // bypasses the mapper.
      while (next >= buffer.size()) {
        Token t = it();
        if (t.IsEOF()) return t;
        buffer = (*mapper)(t);
        next = 0;
      }
      return std::move(buffer[next++]);
    });
  }

 private:
  LexerRef lexer_;
  TokenMapper mapper_;
};

}  // namespace

std::unique_ptr<Lexer> Coalesce(LexerRef lexer) {
  return std::make_unique<Coalescer>(std::move(lexer));
}

std::unique_ptr<Lexer> DelegatingLexer(LexerRef root, LexerRef language) {
  return std::make_unique<Delegating>(std::move(root), std::move(language));
}

std::unique_ptr<Lexer> RemappingLexer(LexerRef lexer, TokenMapper mapper) {
  return std::make_unique<Remapping>(std::move(lexer), std::move(mapper));
}

std::vector<const Lexer*> WrappedLexers(const Lexer& lexer) {
  // Looks one level down only; a caller that wants the whole tree must call again on each result.
  // Type-remapping lexers are found as Remapping.
  if (const auto* c = dynamic_cast<const Coalescer*>(&lexer)) return {c->wrapped()};
  if (const auto* d = dynamic_cast<const Delegating*>(&lexer)) return d->wrapped();
  if (const auto* r = dynamic_cast<const Remapping*>(&lexer)) return {r->wrapped()};
  return {};
}

std::unique_ptr<Lexer> TypeRemappingLexer(LexerRef lexer, TypeMapping mapping) {
  using Table = std::unordered_map<std::string, TokenType>;
  // The word tables are filled when the lexer is first used: registering a
  // catalogue should not pay for thousands of words it may never look up.
  struct Lookup {
    TypeMapping mapping;
    std::once_flag once;
    std::map<TokenType, Table> byType;
    const std::map<TokenType, Table>& get() {
      std::call_once(once, [this] {
        // Entries are applied in order, so a later entry overrides an earlier one for the same
        // type and word. The empty key stands for any text.
        for (const TypeMappingEntry& e : mapping) {
          Table& table = byType[e.From];
          if (e.Words.empty()) {
            table[""] = e.To;
          } else {
            for (const std::string& w : e.Words) table[w] = e.To;
          }
        }
        mapping.clear();
      });
      return byType;
    }
  };
  // Shared because std::function needs a copyable callable and a once_flag cannot be copied; all
  // copies of the mapper use the same tables.
  auto lookup = std::make_shared<Lookup>();
  lookup->mapping = std::move(mapping);
  return RemappingLexer(std::move(lexer), [lookup](const Token& t) -> std::vector<Token> {
    const auto& byType = lookup->get();
    auto found = byType.find(t.Type);
    if (found == byType.end()) return {t};
    const Table& table = found->second;
    // An exact word wins over the any-text entry whatever their order in the mapping. A type with
    // neither match passes through unchanged.
    if (auto w = table.find(t.Value); w != table.end()) return {Token{w->second, t.Value}};
    if (auto any = table.find(""); any != table.end()) return {Token{any->second, t.Value}};
    return {t};
  });
}

}  // namespace tintel
