#pragma once
// Tokens kept for formatting once lexing has ended. The lexer's working copy
// of a text takes four bytes per character; a list takes the text once and a
// few bytes per token (its type's slot and its length), so that a whole
// text can be lexed, and its errors known, before any output is made.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tintel/iterator.h"
#include "tintel/types.h"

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

  void Append(TokenType type, std::string_view value);
  // Appends every token of the stream; a fault of the lexer passes through.
  void AppendAll(Iterator& it);

  // Gives back the room beyond what the list holds (the text's buffer may
  // have been reserved for more, the last block is seldom full): for a list
  // that is complete and kept while it is written out.
  void Fit();

  // The memory the list holds.
  std::size_t Bytes() const;

  // The tokens in order, as views into the list.
  class Reader {
   public:
    // The next token; false after the last.
    bool Next(TokenType& type, std::string_view& value);

   private:
    friend class TokenList;
    explicit Reader(const TokenList& list) : list_(&list) {}
    const TokenList* list_;
    std::size_t block_ = 0, at_ = 0, text_ = 0, extra_ = 0;
  };
  // The list must stay in place while it is read.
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
  static constexpr std::int64_t kLowest = -16, kIndexed = 9000 - kLowest;

  struct Block {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size = 0, used = 0;
  };

  std::uint8_t slot(TokenType type);
  void addBlock();

  std::string text_;
  std::size_t matched_ = 0;  // the part of text_ that values have covered
  std::string apart_;        // values not found in turn in text_
  std::vector<TokenType> types_;
  std::vector<std::uint8_t> index_;  // 1 + slot, by type; 0 when none yet
  std::vector<Block> blocks_;        // the tokens
};

}  // namespace tintel::html
