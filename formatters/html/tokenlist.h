#pragma once
// Tokens kept for formatting once lexing has ended. The lexer's working copy
// of a text takes four bytes per character; a list takes the text once and a
// few bytes per token (its type's slot and its length), so that a whole
// text can be lexed, and its errors known, before any output is made.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tintel/iterator.h"
#include "tintel/lexer.h"
#include "tintel/types.h"
#include "tintel/wrappers.h"

namespace tintel::html {

class TokenList {
 public:
  // A list for tokens that are expected to follow one another through
  // `text`, the text the lexer is given: a value found there in turn is not
  // copied. Any other value (a newline the lexer adds, say) is kept apart.
  explicit TokenList(std::string text = {});

  // The text, for the lexer.
  std::string_view Text() const { return text_; }
  // Gives the text back, for lexing it once more; the list is then empty.
  std::string TakeText();

  // Every token asks: a short one found in turn, of one of the first types
  // met, takes one byte and no call.
  void Append(TokenType type, std::string_view value) {
    if (held_) writeHeld();
    const std::size_t n = value.size();
    if (n < kShortLength && put_ < end_ && inTurn(value)) {
      const std::uint64_t at = indexOf(type);
      const std::uint8_t s = at < kIndexed ? index_[at] : 0;
      if (s != 0 && s <= kShortSlots) {
        *put_++ = static_cast<std::uint8_t>((s - 1) * kShortLength + n);
        matched_ += n;
        return;
      }
    }
    appendLong(type, value);
  }
  // Appends every token of the stream; a fault of the lexer passes through.
  void AppendAll(Iterator& it);

  // Appends the tokens as Coalesce hands them on: a token of the type of
  // the one before joins it while that holds fewer than kCoalesceLimit
  // bytes, and an empty one is dropped. The last token is held, not
  // written, until another comes (a reader takes it as it is), so a run
  // found in turn costs a comparison and a sum per value.
  void Join(TokenType type, std::string_view value) {
    const std::size_t n = value.size();
    if (n == 0) return;
    if (held_ && type == heldType_ && heldSize_ < kCoalesceLimit) {
      if (heldApart_ || !inTurn(value)) return joinApart(value);
      matched_ += n;
      heldSize_ += n;
      return;
    }
    hold(type, value);
  }
  void JoinAll(Iterator& it);
  // Join of the UTF-8 of the code points, which is found in turn in the text
  // without being made when they are ASCII, as most tokens are. Gives the
  // value's bytes.
  std::size_t JoinCodePoints(TokenType type, std::u32string_view value) {
    const std::size_t n = value.size();
    if (n == 0) return 0;
    if (asciiInTurn(value)) {
      if (!held_ || type != heldType_ || heldSize_ >= kCoalesceLimit) {
        holdInTurn(type, n);
        return n;
      }
      if (!heldApart_) {
        matched_ += n;
        heldSize_ += n;
        return n;
      }
    }
    return joinMade(type, value);
  }

  // Joins what a lexer hands it (TokeniseInto), and counts the bytes.
  class Joiner : public TokenSink {
   public:
    explicit Joiner(TokenList& list) : list_(list) {}
    void Take(TokenType type, std::string_view value) override {
      list_.Join(type, value);
      taken(value.size());
    }
    void TakeCodePoints(TokenType type, std::u32string_view value) override {
      taken(list_.JoinCodePoints(type, value));
    }

   protected:
    // After each token, with its value's bytes.
    virtual void taken(std::size_t) {}
    TokenList& list_;
  };

  // Gives back the room beyond what the list holds (the text's buffer may
  // have been reserved for more, the last block is seldom full): for a list
  // that is complete and kept while it is written out.
  void Fit();

  // The memory the list holds; cheap enough to ask after every token.
  std::size_t Bytes() const {
    return text_.capacity() + apart_.capacity() + index_.capacity() +
           types_.capacity() * sizeof(TokenType) + blocks_.capacity() * sizeof(Block) +
           blockBytes_;
  }
  // What a list may hold beside a text of n bytes whose tokens take a byte
  // of it each, as in dense text: blocks grow by doubling, so that up to the
  // largest block as much again may be unused.
  static std::size_t RoomFor(std::size_t n);

  // The tokens in order, as views into the list, which must not change
  // while it is read.
  class Reader {
   public:
    // The next token; false after the last.
    bool Next(TokenType& type, std::string_view& value) {
      // (The token Join holds comes after the last block's.)
      if (p_ != end_ && *p_ < kLong) {
        const std::uint8_t first = *p_++;
        type = list_->types_[first / kShortLength];
        value = std::string_view(list_->text_.data() + text_, first % kShortLength);
        text_ += value.size();
        return true;
      }
      return nextLong(type, value);
    }

   private:
    friend class TokenList;
    explicit Reader(const TokenList& list) : list_(&list) {}
    bool nextLong(TokenType& type, std::string_view& value);
    const TokenList* list_;
    std::size_t block_ = 0;  // the one after p_'s
    const std::uint8_t *p_ = nullptr, *end_ = nullptr;
    std::size_t text_ = 0, apart_ = 0;
    bool heldTaken_ = false;
  };
  Reader Read() const { return Reader(*this); }

 private:
  // A token's first byte. Below kLong it is the whole token, for a value
  // found in turn of fewer than 16 bytes and a type of the first eight
  // slots: the slot times 16 plus the length. From kLong up it holds the
  // slot (kEscape: the type written out after it), and what follows is the
  // length times two, plus one when the value is kept apart, in seven-bit
  // groups.
  static constexpr std::uint8_t kLong = 0x80, kEscape = 0xff;
  static constexpr std::size_t kShortSlots = 8, kShortLength = 16;
  // The most bytes one token takes.
  static constexpr std::size_t kMostBytes = 1 + 8 + 10;
  // Types in the usual range find their slot by index.
  static constexpr std::int64_t kLowest = -16;
  static constexpr std::uint64_t kIndexed = 9000 - kLowest;

  // A type's place in index_, kIndexed or more outside its range (counted
  // without sign, so that no type overflows).
  static std::uint64_t indexOf(TokenType type) {
    return static_cast<std::uint64_t>(type.value) - static_cast<std::uint64_t>(kLowest);
  }

  struct Block {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size = 0, used = 0;  // used: of every block but the last
  };

  // Whether the value is the text where the last one ended; a short one
  // compared here, without a call.
  bool inTurn(std::string_view value) const {
    if (value.size() > text_.size() - matched_) return false;
    const char* at = text_.data() + matched_;
    if (value.size() >= kShortLength) return std::memcmp(at, value.data(), value.size()) == 0;
    for (const char c : value)
      if (*at++ != c) return false;
    return true;
  }
  void appendLong(TokenType type, std::string_view value);
  // Writes a token's bytes at put_.
  void write(std::uint8_t slot, TokenType type, std::size_t n, bool found);
  void hold(TokenType type, std::string_view value) {
    if (held_) writeHeld();
    held_ = true;
    heldType_ = type;
    heldSize_ = value.size();
    heldApart_ = !inTurn(value);
    if (heldApart_)
      apart_.append(value);
    else
      matched_ += value.size();
  }
  void joinApart(std::string_view value);
  // Whether the code points are ASCII and the text where the last value
  // ended, as inTurn for their UTF-8.
  bool asciiInTurn(std::u32string_view value) const {
    const std::size_t n = value.size();
    if (n > text_.size() - matched_) return false;
    const auto* at = reinterpret_cast<const unsigned char*>(text_.data() + matched_);
    const char32_t* c = value.data();
    // Eight at a time, which the compiler does in vector registers: a code
    // point differs from its byte, or is not ASCII, where any bit is left.
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      char32_t off = 0;
      for (std::size_t k = 0; k < 8; ++k) off |= (c[i + k] ^ at[i + k]) | (c[i + k] & ~char32_t{0x7f});
      if (off) return false;
    }
    for (; i < n; ++i)
      if (c[i] >= 0x80 || at[i] != c[i]) return false;
    return true;
  }
  void holdInTurn(TokenType type, std::size_t n) {
    if (held_) writeHeld();
    held_ = true;
    heldType_ = type;
    heldSize_ = n;
    heldApart_ = false;
    matched_ += n;
  }
  std::size_t joinMade(TokenType type, std::u32string_view value);
  // Most tokens are short, found in turn, and of a type met already: one
  // byte.
  void writeHeld() {
    held_ = false;
    if (put_ < end_ && !heldApart_ && heldSize_ < kShortLength) {
      const std::uint64_t at = indexOf(heldType_);
      const std::uint8_t s = at < kIndexed ? index_[at] : 0;
      if (s != 0 && s <= kShortSlots) {
        *put_++ = static_cast<std::uint8_t>((s - 1) * kShortLength + heldSize_);
        return;
      }
    }
    writeHeldLong();
  }
  void writeHeldLong();
  std::uint8_t slot(TokenType type);
  void addBlock();

  std::string text_;
  std::size_t matched_ = 0;  // the part of text_ that values have covered
  std::string apart_;        // values not found in turn in text_
  std::vector<TokenType> types_;
  std::vector<std::uint8_t> index_;  // 1 + slot, by type; 0 when none yet
  std::vector<Block> blocks_;        // the tokens
  std::size_t blockBytes_ = 0;       // their sizes' sum, which Bytes asks for every token
  // Where the next token goes in the last block, and where that block may
  // take no more short ones (kMostBytes before its end, so that a long one
  // always fits before it).
  std::uint8_t *put_ = nullptr, *end_ = nullptr;
  // The token Join holds, its value taken from the text or kept apart
  // already: its type, its length, and where its value is.
  bool held_ = false;
  bool heldApart_ = false;
  TokenType heldType_;
  std::size_t heldSize_ = 0;
};

}  // namespace tintel::html
