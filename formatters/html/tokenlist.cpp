/*
 * Stores a token stream as packed bytes in growing blocks, with the values themselves left in the
 * text or copied to a side string. Writing and reading depend on two running offsets, one into
 * each string, which move by each value's length, so token order alone locates a value and no
 * position is stored. The header's inline paths handle the short tokens and fall through to the
 * long forms here. Joined tokens wait in the held fields and reach a block only when the next one
 * starts.
 */
#include "formatters/html/tokenlist.h"

#include <algorithm>
#include <cstring>

#include "platform/utf8.h"

namespace tintel::html {

namespace {

// Blocks grow from small, for the many short texts, to a size whose unused
// end costs little beside a large text.
constexpr std::size_t kFirstBlock = 4 * 1024, kLargestBlock = 1024 * 1024;

}  // namespace

TokenList::TokenList(std::string text) : text_(std::move(text)), index_(kIndexed) {}

std::string TokenList::TakeText() {
  std::string text = std::move(text_);
  *this = TokenList();
  return text;
}

// Slots 0 to 126 are given out in order of first meeting. Further types get 127, which write turns
// into kEscape; they are never entered in index_, so they come back here each time. Types outside
// the indexed range are searched for one by one.
std::uint8_t TokenList::slot(TokenType type) {
  const std::uint64_t at = indexOf(type);
  const bool indexed = at < kIndexed;
  if (indexed && index_[at]) return index_[at] - 1;
  if (!indexed)
    for (std::size_t i = 0; i < types_.size(); ++i)
      if (types_[i] == type) return static_cast<std::uint8_t>(i);
  if (kLong + types_.size() == kEscape) return kEscape - kLong;
  types_.push_back(type);
  if (indexed) index_[at] = static_cast<std::uint8_t>(types_.size());
  return static_cast<std::uint8_t>(types_.size() - 1);
}

void TokenList::addBlock() {
  // The finished block's length must be saved before put_ moves on, since a reader stops there.
  if (!blocks_.empty())
    blocks_.back().used = static_cast<std::size_t>(put_ - blocks_.back().bytes.get());
  const std::size_t size =
      blocks_.empty() ? kFirstBlock : std::min(2 * blocks_.back().size, kLargestBlock);
  blocks_.push_back({std::make_unique_for_overwrite<std::uint8_t[]>(size), size, 0});
  blockBytes_ += size;
  put_ = blocks_.back().bytes.get();
  end_ = put_ + size - kMostBytes;
}

// Also reached for the first token, when put_ and end_ are both null and a block must be made.
void TokenList::appendLong(TokenType type, std::string_view value) {
  if (!(put_ < end_)) addBlock();
  const bool found = inTurn(value);
  if (found) {
    matched_ += value.size();
  } else {
    apart_.append(value);
  }
  write(slot(type), type, value.size(), found);
}

// A value of 5 bytes in turn with slot 2 is the single byte 37. One of 200 bytes kept apart has
// 401 as its length field, written as 0x91, 0x03, lowest group first.
void TokenList::write(std::uint8_t s, TokenType type, std::size_t size, bool found) {
  if (found && s < kShortSlots && size < kShortLength) {
    *put_++ = static_cast<std::uint8_t>(s * kShortLength + size);
    return;
  }
  *put_++ = static_cast<std::uint8_t>(kLong + s);
  if (kLong + s == kEscape) {
    std::memcpy(put_, &type.value, 8);
    put_ += 8;
  }
  for (std::size_t n = size * 2 + (found ? 0 : 1);; n >>= 7) {
    if (n < 0x80) {
      *put_++ = static_cast<std::uint8_t>(n);
      break;
    }
    *put_++ = static_cast<std::uint8_t>(n | 0x80);
  }
}

void TokenList::AppendAll(Iterator& it) {
  for (Token t = it(); !t.IsEOF(); t = it()) Append(t.Type, t.Value);
}

// The held value was already counted in matched_ or copied to apart_, so only its token bytes are
// written.
void TokenList::writeHeldLong() {
  if (!(put_ < end_)) addBlock();
  write(slot(heldType_), heldType_, heldSize_, !heldApart_);
}

void TokenList::joinApart(std::string_view value) {
  if (!heldApart_) {
    // The joined value is then not the text in turn either: it is kept
    // apart whole, as it would be had it come as one token.
    matched_ -= heldSize_;
    apart_.append(text_, matched_, heldSize_);
    heldApart_ = true;
  }
  apart_.append(value);
  heldSize_ += value.size();
}

std::size_t TokenList::joinMade(TokenType type, std::u32string_view value) {
  std::string utf8;
  platform::utf8::AppendUTF8(utf8, value);
  Join(type, utf8);
  return utf8.size();
}

void TokenList::JoinAll(Iterator& it) {
  for (Token t = it(); !t.IsEOF(); t = it()) Join(t.Type, t.Value);
}

void TokenList::Fit() {
  text_.shrink_to_fit();
  apart_.shrink_to_fit();
  if (blocks_.empty()) return;
  Block& last = blocks_.back();
  last.used = static_cast<std::size_t>(put_ - last.bytes.get());
  // The spare kMostBytes keep end_ at its usual distance from the block's end.
  auto fitted = std::make_unique_for_overwrite<std::uint8_t[]>(last.used + kMostBytes);
  std::memcpy(fitted.get(), last.bytes.get(), last.used);
  last.bytes = std::move(fitted);
  blockBytes_ = blockBytes_ - last.size + (last.used + kMostBytes);
  last.size = last.used + kMostBytes;
  put_ = last.bytes.get() + last.used;
  end_ = put_;  // the next token takes a block of its own
}

std::size_t TokenList::RoomFor(std::size_t n) { return n + std::min(n, kLargestBlock); }

bool TokenList::Reader::nextLong(TokenType& type, std::string_view& value) {
  const std::vector<Block>& blocks = list_->blocks_;
  while (p_ == end_) {
    if (block_ == blocks.size()) {
      if (!list_->held_ || heldTaken_) return false;
      heldTaken_ = true;
      type = list_->heldType_;
      const std::string& from = list_->heldApart_ ? list_->apart_ : list_->text_;
      value = std::string_view(from).substr(list_->heldApart_ ? apart_ : text_, list_->heldSize_);
      return true;
    }
    const Block& b = blocks[block_++];
    p_ = b.bytes.get();
    // The last block's used is not kept current while tokens are added, so put_ marks its end.
    end_ = block_ == blocks.size() ? list_->put_ : p_ + b.used;
  }
  const std::uint8_t first = *p_++;
  std::size_t n = 0;
  bool apart = false;
  if (first < kLong) {
    type = list_->types_[first / kShortLength];
    n = first % kShortLength;
  } else {
    if (first == kEscape) {
      std::memcpy(&type.value, p_, 8);
      p_ += 8;
    } else {
      type = list_->types_[first - kLong];
    }
    for (int shift = 0;; shift += 7) {
      const std::uint8_t b = *p_++;
      n |= static_cast<std::size_t>(b & 0x7f) << shift;
      if (b < 0x80) break;
    }
    apart = n & 1;
    n >>= 1;
  }
  if (apart) {
    value = std::string_view(list_->apart_).substr(apart_, n);
    apart_ += n;
  } else {
    value = std::string_view(list_->text_).substr(text_, n);
    text_ += n;
  }
  return true;
}

}  // namespace tintel::html
