#include "formatters/html/tokenlist.h"

#include <algorithm>
#include <cstring>

namespace tintel::html {

namespace {

// Blocks grow from small, for the many short texts, to a size whose unused
// end costs little beside a large text.
constexpr std::size_t kFirstBlock = 4 * 1024, kLargestBlock = 1024 * 1024;

}  // namespace

TokenList::TokenList(std::string text) : text_(std::move(text)), index_(kIndexed) {}

std::uint8_t TokenList::slot(TokenType type) {
  const bool indexed = type.value >= kLowest && type.value < kLowest + kIndexed;
  if (indexed && index_[type.value - kLowest]) return index_[type.value - kLowest] - 1;
  if (!indexed)
    for (std::size_t i = 0; i < types_.size(); ++i)
      if (types_[i] == type) return static_cast<std::uint8_t>(i);
  if (kLong + types_.size() == kEscape) return kEscape - kLong;
  types_.push_back(type);
  if (indexed) index_[type.value - kLowest] = static_cast<std::uint8_t>(types_.size());
  return static_cast<std::uint8_t>(types_.size() - 1);
}

void TokenList::addBlock() {
  const std::size_t size =
      blocks_.empty() ? kFirstBlock : std::min(2 * blocks_.back().size, kLargestBlock);
  blocks_.push_back({std::make_unique_for_overwrite<std::uint8_t[]>(size), size, 0});
}

void TokenList::Append(TokenType type, std::string_view value) {
  if (blocks_.empty() || blocks_.back().size - blocks_.back().used < kMostBytes) addBlock();
  Block& b = blocks_.back();
  std::uint8_t* p = b.bytes.get() + b.used;
  const bool inTurn = value.size() <= text_.size() - matched_ &&
                      std::memcmp(text_.data() + matched_, value.data(), value.size()) == 0;
  if (inTurn) {
    matched_ += value.size();
  } else {
    apart_.append(value);
  }
  const std::uint8_t s = slot(type);
  if (inTurn && s < kShortSlots && value.size() < kShortLength) {
    *p++ = static_cast<std::uint8_t>(s * kShortLength + value.size());
  } else {
    *p++ = static_cast<std::uint8_t>(kLong + s);
    if (kLong + s == kEscape) {
      std::memcpy(p, &type.value, 8);
      p += 8;
    }
    for (std::size_t n = value.size() * 2 + (inTurn ? 0 : 1);; n >>= 7) {
      if (n < 0x80) {
        *p++ = static_cast<std::uint8_t>(n);
        break;
      }
      *p++ = static_cast<std::uint8_t>(n | 0x80);
    }
  }
  b.used = static_cast<std::size_t>(p - b.bytes.get());
}

std::string TokenList::TakeText() {
  std::string text = std::move(text_);
  *this = TokenList();
  return text;
}

void TokenList::AppendAll(Iterator& it) {
  for (Token t = it(); !t.IsEOF(); t = it()) Append(t.Type, t.Value);
}

void TokenList::Fit() {
  text_.shrink_to_fit();
  apart_.shrink_to_fit();
  if (blocks_.empty()) return;
  Block& last = blocks_.back();
  auto fitted = std::make_unique_for_overwrite<std::uint8_t[]>(last.used);
  std::memcpy(fitted.get(), last.bytes.get(), last.used);
  last.bytes = std::move(fitted);
  last.size = last.used;
}

std::size_t TokenList::Bytes() const {
  std::size_t n = text_.capacity() + apart_.capacity() + index_.capacity() +
                  types_.capacity() * sizeof(TokenType) + blocks_.capacity() * sizeof(Block);
  for (const Block& b : blocks_) n += b.size;
  return n;
}

bool TokenList::Reader::Next(TokenType& type, std::string_view& value) {
  const std::vector<Block>& blocks = list_->blocks_;
  while (block_ < blocks.size() && at_ == blocks[block_].used) {
    ++block_;
    at_ = 0;
  }
  if (block_ == blocks.size()) return false;
  const std::uint8_t* p = blocks[block_].bytes.get() + at_;
  const std::uint8_t first = *p++;
  std::size_t n = 0;
  bool apart = false;
  if (first < kLong) {
    type = list_->types_[first / kShortLength];
    n = first % kShortLength;
  } else {
    if (first == kEscape) {
      std::memcpy(&type.value, p, 8);
      p += 8;
    } else {
      type = list_->types_[first - kLong];
    }
    for (int shift = 0;; shift += 7) {
      const std::uint8_t b = *p++;
      n |= static_cast<std::size_t>(b & 0x7f) << shift;
      if (b < 0x80) break;
    }
    apart = n & 1;
    n >>= 1;
  }
  at_ = static_cast<std::size_t>(p - blocks[block_].bytes.get());
  if (apart) {
    value = std::string_view(list_->apart_).substr(extra_, n);
    extra_ += n;
  } else {
    value = std::string_view(list_->text_).substr(text_, n);
    text_ += n;
  }
  return true;
}

}  // namespace tintel::html
