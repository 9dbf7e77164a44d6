#pragma once
// Token iterators: a stream yields one token per call and EOFToken once
// exhausted (and on every call after that).
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "tintel/types.h"

namespace tintel {

// A move-only, type-erased token source with one consumer at a time.
class Iterator {
 public:
  Iterator() = default;
  template <typename F>
    requires std::is_invocable_r_v<Token, F&>
  Iterator(F&& f) : fn_(std::forward<F>(f)) {}  // NOLINT: implicit by design

  Token operator()() { return fn_ ? fn_() : Token{}; }
  explicit operator bool() const { return static_cast<bool>(fn_); }

  // Drains the stream: the tokens before the first EOF.
  std::vector<Token> Tokens();

 private:
  std::move_only_function<Token()> fn_;
};

// An iterator over its own copy of the tokens, then EOF.
Iterator Literator(std::vector<Token> tokens);

// The tokens of each iterator in turn; each one is dropped at its first EOF.
Iterator Concaterator(std::vector<Iterator> iterators);

using LineList = std::vector<std::vector<Token>>;

// Cuts tokens after every newline; the text of all lines is the text of all
// tokens. A line of one empty token at the end is dropped.
LineList SplitTokensIntoLines(const std::vector<Token>& tokens);

}  // namespace tintel
