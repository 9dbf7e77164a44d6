// What a parsed node matches and may begin with (Node::Members, First,
// FirstOf), read from its item where that is plain and asked of the engine
// otherwise, and the arena a tree's nodes live in.
#include <algorithm>
#include <array>
#include <bitset>
#include <cctype>
#include <cstdio>
#include <new>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "platform/regex/syntax.h"
#include "platform/regex/tree.h"
#include "platform/utf8.h"

namespace platform::regex {

using syntax::hexValue;
using syntax::isAsciiAlnum;
using syntax::isHex;

namespace {

// The ASCII members of \d \s \w and their opposites (e one of "dDsSwW"),
// made once.
const std::bitset<128>& escapeMembers(char e) {
  static const auto sets = [] {
    std::array<std::bitset<128>, 6> s;
    for (int c = 0; c < 128; ++c) {
      s[0][c] = std::isdigit(c) != 0;
      s[2][c] = c == ' ' || (c >= '\t' && c <= '\r');
      s[4][c] = std::isalnum(c) != 0 || c == '_';
    }
    for (std::size_t k = 0; k < 6; k += 2) s[k + 1] = ~s[k];
    return s;
  }();
  return sets[std::string_view("dDsSwW").find(e)];
}

// The ASCII members of "." and of a bracket class of characters, ranges,
// escaped punctuation, \n \t \r \f \v \a \e, code points as \x or \u
// escapes, and \d \s \w with their opposites, read without compiling a
// probe: most classes of the lexers are of this kind, and a probe costs a
// compile, machine code and 128 matches (a class of thousands of letters
// outside ASCII, many more). Anything else (other escapes, POSIX names, a
// range to or from a class) is left to the probe. Under case-insensitivity
// the only characters outside ASCII with partners in it are U+017F ("s")
// and U+212A ("k"), as the engine's tests check.
std::optional<std::bitset<128>> plainClassMembers(std::string_view item, bool caseless,
                                                  bool dotAll) {
  std::bitset<128> m;
  if (item == ".") {
    m.set();
    if (!dotAll) m.reset('\n');
    return m;
  }
  if (item.size() < 3 || item.front() != '[' || item.back() != ']') return std::nullopt;
  std::size_t i = 1;
  const std::size_t end = item.size() - 1;
  const bool negated = item[i] == '^';
  if (negated) ++i;
  // One member at i: its character, or -1 for a class escape (added to m);
  // -2 for what is not read here.
  auto member = [&](std::size_t& k) -> int {
    const auto c = static_cast<unsigned char>(item[k]);
    if (c == '[') return -2;
    if (c >= 128) {
      // A character outside ASCII, which adds no member here unless a
      // range from ASCII reaches it.
      std::size_t len = 0;
      const char32_t cp = utf8::Decode(item, k, len);
      if (cp == 0xFFFD && len <= 1) return -2;
      k += len;
      return static_cast<int>(cp);
    }
    if (c != '\\') return ++k, c;
    if (k + 1 >= end) return -2;
    const auto e = static_cast<unsigned char>(item[k + 1]);
    k += 2;
    switch (e) {
      case 'n': return '\n';
      case 't': return '\t';
      case 'r': return '\r';
      case 'f': return '\f';
      case 'v': return '\v';  // the system's \v is one character
      case 'a': return '\a';
      case 'e': return 0x1b;
      case 'x': case 'u': {
        // \xHH, \x{H...} or \uHHHH: a code point, which may lie past ASCII.
        const bool braced = e == 'x' && k < end && item[k] == '{';
        const std::size_t from = k + (braced ? 1 : 0);
        std::size_t to = from;
        while (to < end && isHex(item[to]) && to - from < 6) ++to;
        if (braced ? (to == from || to >= end || item[to] != '}') : to - from != (e == 'x' ? 2u : 4u))
          return -2;
        const auto cp = static_cast<int>(hexValue(item.substr(from, to - from)));
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -2;  // refused
        k = to + (braced ? 1 : 0);
        return cp;
      }
      case 'd': case 'D': case 's': case 'S': case 'w': case 'W':
        m |= escapeMembers(static_cast<char>(e));
        return -1;
      default:
        return e >= 128 || isAsciiAlnum(e) ? -2 : e;
    }
  };
  bool first = true, longS = false, kelvin = false;
  auto partners = [&](int lo, int hi) {
    longS = longS || (lo <= 0x17F && 0x17F <= hi);
    kelvin = kelvin || (lo <= 0x212A && 0x212A <= hi);
  };
  while (i < end) {
    if (first && item[i] == ']') {  // a "]" first is a member
      m.set(']');
      ++i;
      first = false;
      continue;
    }
    first = false;
    const int lo = member(i);
    if (lo == -2) return std::nullopt;
    if (lo == -1) continue;
    if (i + 1 < end && item[i] == '-') {  // a range; a "-" last is a member
      ++i;
      const int hi = member(i);
      if (hi < 0 || hi < lo) return std::nullopt;
      partners(lo, hi);
      for (int ch = lo; ch <= hi && ch < 128; ++ch) m.set(static_cast<std::size_t>(ch));
      continue;
    }
    partners(lo, lo);
    if (lo < 128) m.set(static_cast<std::size_t>(lo));
  }
  if (i != end) return std::nullopt;
  if (caseless) {
    if (longS) m.set('s');
    if (kelvin) m.set('k');
    for (int ch = 'a'; ch <= 'z'; ++ch) {
      const auto lower = static_cast<std::size_t>(ch), upper = lower - 32;
      if (m[lower] || m[upper]) m.set(lower).set(upper);
    }
  }
  if (negated) m.flip();
  return m;
}

}  // namespace

namespace {

// The members of the few items whose ASCII meaning is plain, read without
// the probe: a character, \d \s \w and their opposites.
bool plainMembers(const Node& n, std::bitset<128>& m) {
  if (n.isLiteral) {
    if (n.literal >= 128) {  // only U+017F and U+212A have ASCII partners
      if (n.flags.caseless && (n.literal == 0x17F || n.literal == 0x212A))
        m.set(n.literal == 0x17F ? 's' : 'k').set(n.literal == 0x17F ? 'S' : 'K');
      return true;
    }
    m.set(n.literal);
    if (n.flags.caseless && std::isalpha(static_cast<int>(n.literal)))
      m.set(std::tolower(static_cast<int>(n.literal))).set(std::toupper(static_cast<int>(n.literal)));
    return true;
  }
  const std::string_view a = n.item;
  if (a.size() != 2 || a[0] != '\\') return false;
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(a[1])));
  if (lower != 'd' && lower != 's' && lower != 'w') return false;
  m = escapeMembers(a[1]);
  return true;
}

// The item a character node is asked of the engine as: its text, or its
// code point for a character of quoted text, which has none of its own.
struct ProbeItem {
  explicit ProbeItem(const Node& n) : text(n.item) {
    if (n.isLiteral && text.empty()) {
      std::snprintf(buf, sizeof buf, "\\x{%x}", static_cast<unsigned>(n.literal));
      text = buf;
    }
  }
  ProbeItem(const ProbeItem&) = delete;
  std::string_view view() const { return text; }
  char buf[16];
  std::string_view text;
};

}  // namespace

struct Arena::Chunk {
  Chunk* next;
  std::size_t bytes;
};

namespace {
// The largest block of the trees gone on this thread, which the next tree
// takes first: a lexer's compile parses its patterns one after another,
// and each would take a block from the heap and give it back. Kept once
// the thread's own keeper is gone (at its exit) no more.
thread_local void* spareBlock = nullptr;
thread_local bool sparesGone = false;
struct SpareKeeper {
  bool kept = false;
  ~SpareKeeper() {
    sparesGone = true;
    ::operator delete(std::exchange(spareBlock, nullptr));
  }
};
thread_local SpareKeeper spareKeeper;
}  // namespace

Arena::~Arena() {
  for (Chunk* c = chunks_; c;) {
    Chunk* next = c->next;
    auto* spare = static_cast<Chunk*>(spareBlock);
    if (!sparesGone && c->bytes <= kMaxChunk && (!spare || spare->bytes < c->bytes)) {
      spareKeeper.kept = true;
      spareBlock = c;
      c = spare;
    }
    ::operator delete(c);
    c = next;
  }
}

void Arena::Expect(std::size_t length) {
  // Some 60 bytes of nodes a byte of pattern: a word list's.
  if (!chunks_) next_ = std::clamp<std::size_t>(length * 64, 1024, kMaxChunk);
}

void* Arena::grow(std::size_t bytes) {
  // Blocks of up to 64 KiB, each twice the last, from what the pattern's
  // length suggests: a block the heap keeps among its own rather than
  // mapping it apart.
  std::size_t size = std::max(bytes, std::max<std::size_t>(next_, 1024));
  constexpr std::size_t header = (sizeof(Chunk) + kAlign - 1) & ~(kAlign - 1);
  Chunk* chunk = static_cast<Chunk*>(spareBlock);
  if (chunk && chunk->bytes >= bytes && !sparesGone) {
    spareBlock = nullptr;
    size = chunk->bytes;
  } else {
    chunk = static_cast<Chunk*>(::operator new(header + size));
    chunk->bytes = size;
  }
  next_ = std::min(size * 2, kMaxChunk);
  chunk->next = chunks_;
  chunks_ = chunk;
  char* p = reinterpret_cast<char*>(chunk) + header;
  at_ = p + bytes;
  end_ = p + size;
  return p;
}

Alternatives::Alternatives(std::span<const Sequence> list, Arena& arena) {
  if (list.empty()) return;
  block_ =
      reinterpret_cast<Block*>(arena.Take<char>(sizeof(Block) + list.size() * sizeof(Sequence)));
  block_->size = list.size();
  std::copy(list.begin(), list.end(), block_->items());
}

const std::bitset<128>* Node::Members() const {
  if (kind != kChar) return nullptr;
  InnerFirst();
  return exact_ ? &innerFirst_ : nullptr;
}

const std::bitset<128>& Node::InnerFirst() const {
  if (known_) return innerFirst_;
  known_ = true;
  if (kind == kChar) {
    std::optional<std::bitset<128>> m;
    if (plainMembers(*this, innerFirst_)) {
      exact_ = true;
    } else if (auto plain = plainClassMembers(item, flags.caseless, flags.dotAll)) {
      m = plain;
    } else if (probe) {
      m = probe->AsciiMembers(ProbeItem(*this).view(), flags.caseless, flags.dotAll);
    }
    if (m) innerFirst_ = *m, exact_ = true;
    if (!exact_) innerFirst_.set();  // unknown: may begin with anything
  } else if (kind == kGroup || (kind == kLook && needs)) {
    for (const Sequence& alt : alternatives) FirstOf(alt, 0, innerFirst_);
  } else if (kind == kOpaque) {
    innerFirst_.set();
  }
  return innerFirst_;
}

bool Node::Matches(char32_t c) const {
  return !probe || probe->Matches(ProbeItem(*this).view(), flags.caseless, flags.dotAll, c);
}

const std::bitset<128>& Node::First() const {
  static const std::bitset<128> none;
  return max == 0 ? none : InnerFirst();
}

bool FirstOf(const Sequence& seq, std::size_t from, std::bitset<128>& first) {
  for (std::size_t j = from; j < seq.size(); ++j) {
    const Node& n = seq[j];
    first |= n.First();
    if (n.needs) return false;
  }
  return true;
}

}  // namespace platform::regex
