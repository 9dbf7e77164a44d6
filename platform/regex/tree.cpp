#include "platform/regex/tree.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <memory>
#include <new>

#include "platform/utf8.h"

namespace platform::regex {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
// Read without the C library's calls: a class of thousands of \u escapes
// asks them of every character, each time a lexer's pattern is parsed.
bool isHex(char c) {
  const char lower = static_cast<char>(c | 0x20);
  return isDigit(c) || (lower >= 'a' && lower <= 'f');
}
bool isAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiAlnum(unsigned char c) {
  return isDigit(static_cast<char>(c)) || isAsciiAlpha(static_cast<char>(c));
}

// The value of hex digits (at most eight, all checked).
char32_t hexValue(std::string_view digits) {
  char32_t v = 0;
  for (const char c : digits) {
    const char d = static_cast<char>(c | 0x20);
    v = v * 16 + static_cast<char32_t>(isDigit(c) ? c - '0' : d - 'a' + 10);
  }
  return v;
}

// The group a back-reference (\1, \g2, \g{2}) names by its number;
// Node::kUnnumbered for one by name or relative.
uint32_t referenceNumber(std::string_view e) {
  std::string_view digits = e.substr(1);
  if (!digits.empty() && digits[0] == 'g') {
    digits.remove_prefix(1);
    if (digits.size() >= 2 && digits.front() == '{' && digits.back() == '}')
      digits = digits.substr(1, digits.size() - 2);
  }
  if (digits.empty() || digits.size() > 6) return Node::kUnnumbered;
  uint32_t v = 0;
  for (const char c : digits) {
    if (!isDigit(c)) return Node::kUnnumbered;
    v = v * 10 + static_cast<uint32_t>(c - '0');
  }
  return v == 0 ? Node::kUnnumbered : v;
}

// Index past a group name that ends at `close` from p[i] on, or npos.
std::size_t pastName(std::string_view p, std::size_t i, char close) {
  const std::size_t end = p.find(close, i);
  return end == std::string_view::npos ? end : end + 1;
}

}  // namespace

EscapeItem ReadEscape(std::string_view p, std::size_t i) {
  EscapeItem out;
  if (i + 1 >= p.size()) return out;
  const char e = p[i + 1];
  out.length = 2;
  auto literal = [&](char32_t c, std::size_t length) {
    out.kind = EscapeItem::kLiteral;
    out.literal = c;
    out.length = length;
    return out;
  };
  switch (e) {
    case 'n': return literal(U'\n', 2);
    case 't': return literal(U'\t', 2);
    case 'r': return literal(U'\r', 2);
    case 'f': return literal(U'\f', 2);
    case 'a': return literal(U'\a', 2);
    case 'e': return literal(U'\x1b', 2);
    case 'v': return literal(U'\v', 2);  // the system's \v is one character
    case 'd': case 'D': case 's': case 'S': case 'w': case 'W': case 'h': case 'H': case 'V':
      out.kind = EscapeItem::kClass;
      return out;
    case 'b': case 'B': case 'A': case 'z': case 'Z': case 'G':
      out.kind = EscapeItem::kAssertion;
      return out;
    case 'K': out.kind = EscapeItem::kKeep; return out;
    case 'Q': out.kind = EscapeItem::kQuote; return out;
    case 'p': case 'P':
      if (i + 2 < p.size() && p[i + 2] == '{') {
        const std::size_t close = p.find('}', i + 3);
        if (close == std::string_view::npos) return out;
        out.length = close + 1 - i;
      } else if (i + 2 < p.size()) {
        out.length = 3;
      } else {
        return out;
      }
      out.kind = EscapeItem::kClass;
      return out;
    case 'x': {
      std::size_t k = i + 2;
      if (k < p.size() && p[k] == '{') {
        const std::size_t close = p.find('}', k);
        if (close == std::string_view::npos || close == k + 1 || close > k + 9) return out;
        for (std::size_t j = k + 1; j < close; ++j)
          if (!isHex(p[j])) return out;
        return literal(hexValue(p.substr(k + 1, close - k - 1)), close + 1 - i);
      }
      while (k < p.size() && k < i + 4 && isHex(p[k])) ++k;
      return literal(hexValue(p.substr(i + 2, k - i - 2)), k - i);
    }
    case 'u':
      if (i + 6 > p.size()) return out;
      for (std::size_t j = i + 2; j < i + 6; ++j)
        if (!isHex(p[j])) return out;
      return literal(hexValue(p.substr(i + 2, 4)), 6);
    case 'c':
      if (i + 2 >= p.size() || static_cast<unsigned char>(p[i + 2]) >= 128) return out;
      return literal(static_cast<char32_t>(std::toupper(static_cast<unsigned char>(p[i + 2])) ^ 0x40),
                     3);
    case '0': {
      std::size_t k = i + 2;
      char32_t value = 0;
      for (; k < p.size() && k < i + 4 && p[k] >= '0' && p[k] <= '7'; ++k)
        value = value * 8 + static_cast<char32_t>(p[k] - '0');
      return literal(value, k - i);
    }
    case 'g': case 'k': {
      out.kind = EscapeItem::kReference;
      std::size_t k = i + 2;
      if (k < p.size() && (p[k] == '{' || p[k] == '<' || p[k] == '\'')) {
        const char close = p[k] == '{' ? '}' : p[k] == '<' ? '>' : '\'';
        const std::size_t end = pastName(p, k + 1, close);
        if (end == std::string_view::npos) return EscapeItem{};
        out.length = end - i;
        return out;
      }
      if (e == 'k') return EscapeItem{};
      if (k < p.size() && (p[k] == '-' || p[k] == '+')) ++k;
      while (k < p.size() && isDigit(p[k])) ++k;
      out.length = k - i;
      return out;
    }
    default:
      break;
  }
  if (isDigit(e)) {
    out.kind = EscapeItem::kReference;
    std::size_t k = i + 1;
    while (k < p.size() && isDigit(p[k])) ++k;
    out.length = k - i;
    return out;
  }
  const auto u = static_cast<unsigned char>(e);
  if (u >= 0x80) {
    std::size_t len = 0;
    const char32_t c = utf8::Decode(p.substr(i + 1), 0, len);
    return literal(c, 1 + len);
  }
  if (!isAsciiAlnum(u)) return literal(static_cast<char32_t>(u), 2);
  return out;  // a letter PCRE2 gives no meaning to, or one not read here
}

namespace {

// The length of an escape that is a member of a bracket class.
std::size_t escapeMemberLength(std::string_view p, std::size_t i, const EscapeItem& e) {
  if (e.kind == EscapeItem::kQuote) {
    const std::size_t end = p.find("\\E", i + 2);
    return end == std::string_view::npos ? p.size() - i : end + 2 - i;
  }
  return std::max<std::size_t>(e.length, 2);
}

}  // namespace

std::size_t ClassItemLength(std::string_view p, std::size_t i) {
  if (p[i] == '\\') {
    if (i + 1 >= p.size()) return 1;
    return escapeMemberLength(p, i, ReadEscape(p, i));
  }
  // As the engine reads it, "[:" begins a POSIX class only where ":]"
  // comes before any "]" or further "[:"; otherwise "[" is a member.
  if (p[i] == '[' && i + 1 < p.size() && p[i + 1] == ':') {
    for (std::size_t k = i + 2; k < p.size(); ++k) {
      if (p[k] == '\\' && k + 1 < p.size() && (p[k + 1] == ']' || p[k + 1] == '\\')) {
        ++k;
      } else if (p[k] == ']' || (p[k] == '[' && k + 1 < p.size() && p[k + 1] == ':')) {
        break;
      } else if (p[k] == ':' && k + 1 < p.size() && p[k + 1] == ']') {
        return k + 2 - i;
      }
    }
  }
  return 1;
}

std::size_t ClassLength(std::string_view p, std::size_t i, BracketClass* read) {
  BracketClass c;
  std::size_t k = i + 1;
  if (k < p.size() && p[k] == '^') ++k, c.negated = true;
  const std::size_t first = k;
  if (k < p.size() && p[k] == ']') ++k, c.adapted = true;  // a "]" first is a member
  c.adapted = c.adapted || (c.negated && k < p.size() && p[k] == '^');
  while (k < p.size() && p[k] != ']') {
    const auto b = static_cast<unsigned char>(p[k]);
    if (b != '\\' && b != '[') {
      c.wide = c.wide || b >= 0x80;
      ++k;
      continue;
    }
    if (b == '[') {
      c.bracket = true;
      c.other = c.other || (k + 1 < p.size() && p[k + 1] == ':');
      k += ClassItemLength(p, k);
      continue;
    }
    if (k + 1 >= p.size()) {
      c.other = true;
      ++k;
      continue;
    }
    // The most frequent escapes, ASCII punctuation, \n \t \r \f \v and
    // \xHH, stand for one character each, as ReadEscape reads them.
    if (const auto d = static_cast<unsigned char>(p[k + 1]);
        d < 0x80 &&
        (d == 'n' || d == 't' || d == 'r' || d == 'f' || d == 'v' || !isAsciiAlnum(d))) {
      c.adapted = c.adapted || d == 'v';
      k += 2;
      continue;
    }
    if (p[k + 1] == 'x' && k + 3 < p.size() && isHex(p[k + 2]) && isHex(p[k + 3])) {
      c.wide = c.wide || hexValue(p.substr(k + 2, 2)) >= 128;
      k += 4;
      continue;
    }
    // \x{H..} and \uHHHH, as ReadEscape reads them: the members of the
    // lexers' classes of letters outside ASCII, thousands in one class.
    if (p[k + 1] == 'x' && k + 2 < p.size() && p[k + 2] == '{') {
      std::size_t j = k + 3;
      while (j < p.size() && j < k + 11 && isHex(p[j])) ++j;
      if (j > k + 3 && j < p.size() && p[j] == '}') {
        c.wide = c.wide || hexValue(p.substr(k + 3, j - k - 3)) >= 128;
        k = j + 1;
        continue;
      }
    }
    if (p[k + 1] == 'u' && k + 5 < p.size() && isHex(p[k + 2]) && isHex(p[k + 3]) &&
        isHex(p[k + 4]) && isHex(p[k + 5])) {
      c.wide = c.wide || hexValue(p.substr(k + 2, 4)) >= 128;
      c.adapted = true;  // the adapter spells \u otherwise
      k += 6;
      continue;
    }
    const EscapeItem e = ReadEscape(p, k);
    if (e.kind == EscapeItem::kClass && e.length == 2) {
      const char letter = p[k + 1];
      c.escapes |= static_cast<uint16_t>(1u << BracketClass::kEscapeLetters.find(letter));
      c.adapted = c.adapted || letter == 'w' || letter == 'W';
    } else if (e.kind == EscapeItem::kLiteral) {
      c.wide = c.wide || e.literal >= 128;
      c.adapted = c.adapted || p[k + 1] == 'v' || p[k + 1] == 'u';
    } else {
      c.other = true;
    }
    k += escapeMemberLength(p, k, e);
  }
  if (k >= p.size()) return 0;
  // Two members, a class escape and its opposite: `[\s\S]`.
  if (!c.negated && k == first + 4 && p[first] == '\\' && p[first + 2] == '\\') {
    const char a = p[first + 1], z = p[first + 3];
    c.any = a != z && (a | 0x20) == (z | 0x20) &&
            std::string_view("dsw").find(static_cast<char>(a | 0x20)) != std::string_view::npos;
  }
  if (read) *read = c;
  return k + 1 - i;
}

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

namespace {
std::size_t atomLength(std::string_view text, std::size_t k) { return text[k] == '\\' ? 2 : 1; }
}  // namespace

std::string_view TextWord::escapedAtom(std::size_t k) const {
  std::size_t at = 0;
  for (; k > 0; --k) at += atomLength(text, at);
  return text.substr(at, atomLength(text, at));
}

std::vector<TextWord> TextWords(std::string_view item) {
  std::vector<TextWord> words;
  TextWord w;
  std::size_t from = 0;
  for (std::size_t k = 0;;) {
    const bool boundary = k + 1 < item.size() && item[k] == '\\' && item[k + 1] == 'b';
    if (k < item.size() && item[k] != '|' && !boundary) {
      w.escaped = w.escaped || item[k] == '\\';
      ++w.literals;
      k += atomLength(item, k);
      continue;
    }
    w.text = item.substr(from, k - from);
    w.boundary = boundary;
    words.push_back(w);
    w = TextWord();
    k += boundary ? 3 : 1;  // past the "|" too
    from = k;
    if (k > item.size()) return words;
  }
}

namespace {

// The nodes of the alternative being read, before they go to the tree's
// arena at its end.
using Building = std::vector<Node>;

class Parser {
 public:
  Parser(std::string_view p, Tree& tree, const ItemProbe& probe, Reading reading)
      : p_(p), tree_(tree), probe_(probe), reading_(reading), scratch_(scratch()) {}

  bool read() {
    // A node keeps its offsets in 32 bits.
    if (p_.size() >= UINT32_MAX) return false;
    Flags flags;
    return alternatives(flags, tree_.alternatives, 0) && i_ == p_.size();
  }
  // Where reading stopped.
  std::size_t at() const { return i_; }

 private:
  // The alternatives of a group up to its ")" (or the pattern's end). Flags
  // set inside hold for the rest of the group, its later alternatives too.
  bool alternatives(Flags flags, Alternatives& out, int depth) {
    if (depth > kMaxDepth) return false;
    // Each is built in the level's scratch and moved into a vector of its
    // own size once it is read: a word list of thousands of words would
    // otherwise grow each word's vector several times.
    Building& seq = scratch_.sequences[depth];
    std::vector<Sequence>& alts = scratch_.alternatives[depth];
    seq.clear();
    alts.clear();
    auto close = [&] {
      Node* nodes = seq.empty() ? nullptr : tree_.arena.Take<Node>(seq.size());
      std::uninitialized_copy(seq.begin(), seq.end(), nodes);
      alts.emplace_back(nodes, seq.size());
      seq.clear();
    };
    bool read = false;  // the last alternative went to alts as it was read
    for (;;) {
      blanks(flags);
      if (seq.empty() && literalAlternative(flags, alts)) {
        read = i_ >= p_.size() || p_[i_] == ')';
        if (read) break;
        ++i_;  // "|"
        continue;
      }
      if (i_ >= p_.size() || p_[i_] == ')') break;
      if (p_[i_] == '|') {
        ++i_;
        close();
        continue;
      }
      const std::size_t before = seq.size();
      const std::size_t begin = i_;
      if (!item(flags, seq, depth)) return false;
      for (std::size_t k = before; k < seq.size(); ++k) seq[k].begin = begin, seq[k].end = i_;
      blanks(flags);
      if (!quantifier(seq, before)) return false;
      for (std::size_t k = before; k < seq.size(); ++k) seq[k].quantifiedEnd = i_;
    }
    if (!read) close();
    out = Alternatives(alts, tree_.arena);
    return true;
  }

  // An alternative of ASCII characters that stand for themselves, each
  // once, up to its "|" or ")" (a word of a word list), some of them
  // escaped punctuation ("\-", "\?"), as word lists are written: its nodes
  // are made in place, as the general reading below would make them.
  bool literalAlternative(const Flags& flags, std::vector<Sequence>& alts) {
    if (flags.extended) return false;
    std::size_t count = 0;
    const std::size_t k = literalsEnd(i_, count);
    if (k == i_ || (k < p_.size() && p_[k] != '|' && p_[k] != ')')) return false;
    Node* nodes = tree_.arena.Take<Node>(count);
    alts.emplace_back(nodes, count);
    tree_.nodes += count;
    while (i_ < k) {
      const std::size_t length = p_[i_] == '\\' ? 2 : 1;
      Node& n = *new (nodes++) Node();
      n.probe = &probe_;
      n.flags = flags;
      n.item = p_.substr(i_, length);
      n.isLiteral = true;
      n.literal = static_cast<unsigned char>(p_[i_ + length - 1]);
      n.begin = i_, n.end = n.quantifiedEnd = i_ + length;
      n.needs = true;
      i_ += length;
    }
    return true;
  }

  // Where the ASCII characters from k on that stand for themselves end
  // (outside extended mode), some of them escaped punctuation; adds their
  // count to `count`.
  std::size_t literalsEnd(std::size_t k, std::size_t& count) const {
    static constexpr auto kPlain = [] {
      std::array<bool, 256> plain{};
      for (int c = 0x20; c < 0x7f; ++c) plain[c] = true;
      for (const char c : std::string_view("\\()[]{}|.*+?^$"))
        plain[static_cast<unsigned char>(c)] = false;
      return plain;
    }();
    for (; k < p_.size(); ++count) {
      if (kPlain[static_cast<unsigned char>(p_[k])]) {
        ++k;
      } else if (p_[k] == '\\' && k + 1 < p_.size() &&
                 static_cast<unsigned char>(p_[k + 1]) < 0x80 &&
                 !isAsciiAlnum(static_cast<unsigned char>(p_[k + 1]))) {
        // A backslash before ASCII that is no letter or digit makes that
        // character a literal (ReadEscape).
        k += 2;
      } else {
        break;
      }
    }
    return k;
  }

  // For writing only: a group of words, each of literals and perhaps a
  // \b, up to its ")" at i_, kept as its text (Node::textWords).
  bool textWords(const Flags& inner, Node& n) {
    if (inner.extended) return false;
    std::size_t k = i_, words = 0, literals = 0;
    for (;; ++words) {
      const std::size_t word = k;
      k = literalsEnd(k, literals);
      if (k == word) return false;
      if (p_.substr(k, 2) == "\\b") k += 2;
      if (k >= p_.size() || p_[k] != '|') break;
      ++k;
    }
    if (++words < kFewestTextWords || k >= p_.size() || p_[k] != ')') return false;
    n.textWords = tree_.textWords = true;
    n.item = p_.substr(i_, k - i_);
    i_ = k;
    return true;
  }
  // Fewer words are read as nodes, as they cost little.
  static constexpr std::size_t kFewestTextWords = 4;

  // Blanks and comments, skipped in extended mode.
  void blanks(const Flags& flags) {
    while (flags.extended && i_ < p_.size()) {
      const char c = p_[i_];
      if (c == ' ' || (c >= '\t' && c <= '\r')) {
        ++i_;
      } else if (c == '#') {
        const std::size_t end = p_.find('\n', i_);
        i_ = end == std::string_view::npos ? p_.size() : end + 1;
      } else {
        break;
      }
    }
  }

  Node& add(Building& seq, Node::Kind kind, const Flags& flags) {
    Node& n = seq.emplace_back();
    ++tree_.nodes;
    n.probe = &probe_;
    n.kind = kind;
    n.flags = flags;
    return n;
  }

  void addLiteral(Building& seq, const Flags& flags, std::string_view item, char32_t c) {
    Node& n = add(seq, Node::kChar, flags);
    n.item = item;
    n.isLiteral = true;
    n.literal = c;
  }

  // One item at i_; adds its nodes (none for flags or a comment, several
  // for quoted text) to seq.
  bool item(Flags& flags, Building& seq, int depth) {
    const char c = p_[i_];
    if (c == '(') return group(flags, seq, depth);
    if (c == '^' || c == '$') {
      add(seq, Node::kAnchor, flags).anchor = c;
      ++i_;
      return true;
    }
    if (c == '[') {
      Node& node = add(seq, Node::kChar, flags);
      const std::size_t n = ClassLength(p_, i_, &node.bracket);
      if (n == 0) return false;
      node.item = p_.substr(i_, n);
      node.isClass = true;
      i_ += n;
      return true;
    }
    if (c == '.') {
      add(seq, Node::kChar, flags).item = ".";
      ++i_;
      return true;
    }
    if (c == '\\') return escape(flags, seq);
    if (c == '*' || c == '+' || c == '?' || (c == '{' && bounds(i_))) return false;
    std::size_t len = 1;
    char32_t cp = static_cast<unsigned char>(c);
    if (cp >= 0x80) {
      cp = utf8::Decode(p_, i_, len);
      if (cp == 0xFFFD && len <= 1) return false;
    }
    addLiteral(seq, flags, p_.substr(i_, len), cp);
    i_ += len;
    return true;
  }

  bool escape(const Flags& flags, Building& seq) {
    const EscapeItem e = ReadEscape(p_, i_);
    switch (e.kind) {
      case EscapeItem::kLiteral:
        addLiteral(seq, flags, p_.substr(i_, e.length), e.literal);
        break;
      case EscapeItem::kClass:
        add(seq, Node::kChar, flags).item = p_.substr(i_, e.length);
        break;
      case EscapeItem::kAssertion:
        add(seq, Node::kAnchor, flags).anchor = p_[i_ + 1];
        if (p_[i_ + 1] == 'G') tree_.refersBack = true;
        break;
      case EscapeItem::kReference:
      case EscapeItem::kKeep: {
        // The escape is kept as the node's item, so a back-reference is
        // known for one.
        Node& n = add(seq, Node::kOpaque, flags);
        n.item = p_.substr(i_, e.length);
        if (e.kind == EscapeItem::kReference) n.reference = referenceNumber(n.item);
        tree_.refersBack = true;
        break;
      }
      case EscapeItem::kQuote: {
        // Literal text: each character a node of its own.
        const std::size_t end = p_.find("\\E", i_ + 2);
        const std::size_t stop = end == std::string_view::npos ? p_.size() : end;
        for (std::size_t k = i_ + 2, len = 0; k < stop; k += len) {
          addLiteral(seq, flags, {}, utf8::Decode(p_, k, len));
        }
        i_ = end == std::string_view::npos ? p_.size() : end + 2;
        return true;
      }
      case EscapeItem::kUnknown:
        return false;
    }
    i_ += e.length;
    return true;
  }

  // A group at "(", or inline flags (which change `flags` and add nothing).
  bool group(Flags& flags, Building& seq, int depth) {
    const std::string_view at = p_.substr(i_);
    Flags inner = flags;
    std::size_t body = 1;
    Node::Kind kind = Node::kGroup;
    bool capturing = false, atomic = false, behind = false, negative = false;
    // Told apart by their second, third and fourth characters.
    const char second = at.size() > 1 ? at[1] : 0, third = at.size() > 2 ? at[2] : 0;
    const char fourth = at.size() > 3 ? at[3] : 0;
    if (second != '?' && second != '*') {  // the common cases first
      capturing = true;
    } else if (second == '?' && third == ':') {
      body = 3;
    } else if (second == '?' && third == '#') {
      const std::size_t end = p_.find(')', i_);
      if (end == std::string_view::npos) return false;
      i_ = end + 1;
      return true;
    } else if (second == '*') {
      // A verb; an assertion or an atomic group written with a name
      // ("(*pla:", "(*atomic:") holds a pattern of its own, not read here.
      if (third >= 'a' && third <= 'z') return false;
      tree_.verb = true;
      return opaque(flags, seq);
    } else if (third == '(') {
      return false;  // a condition's branches are patterns of their own, not read here
    } else if (third == '=' || third == '!') {
      kind = Node::kLook, body = 3, negative = third == '!';
    } else if (third == '<' && (fourth == '=' || fourth == '!')) {
      kind = Node::kLook, body = 4, negative = fourth == '!', behind = true;
    } else if (third == '|') {
      body = 3;
      tree_.branchReset = true;
    } else if (third == '>') {
      body = 3, atomic = true;
    } else if ((third == 'P' && fourth == '<') || third == '<' || third == '\'') {
      const std::size_t open = at[2] == 'P' ? 3 : 2;
      const std::size_t end = pastName(at, open + 1, at[open] == '\'' ? '\'' : '>');
      if (end == std::string_view::npos) return false;
      body = end, capturing = true;
    } else {
      // Flags, "(?i)" or "(?i-s:", or a reference, recursion, condition
      // or callout, which are read as opaque.
      std::size_t k = 2;
      bool on = true;
      for (; k < at.size() && (isAsciiAlpha(at[k]) || at[k] == '-'); ++k) {
        const char f = at[k];
        if (f == '-') {
          on = false;
          continue;
        }
        if (f == 'i') inner.caseless = on;
        else if (f == 's') inner.dotAll = on;
        else if (f == 'm') inner.multiline = on;
        else if (f == 'x') inner.extended = on;
        else if (f == 'n' || f == 'J') continue;
        else break;
      }
      if (k == 2 || k >= at.size() || (at[k] != ')' && at[k] != ':')) return opaque(flags, seq);
      if (at[k] == ')') {
        flags = inner;
        i_ += k + 1;
        return true;
      }
      body = k + 1;
    }
    i_ += body;
    // Made in place: the nested levels read into scratch of their own.
    Node& n = add(seq, kind, flags);
    n.capturing = capturing, n.atomic = atomic, n.behind = behind, n.negative = negative;
    if (reading_ == Reading::kForWriting && kind == Node::kGroup && textWords(inner, n)) {
      ++i_;  // ")"
      return true;
    }
    if (!alternatives(inner, n.alternatives, depth + 1) || i_ >= p_.size()) return false;
    ++i_;  // ")"
    return true;
  }

  // A group the reader does not look into, up to its ")".
  bool opaque(const Flags& flags, Building& seq) {
    int level = 0;
    for (std::size_t k = i_; k < p_.size(); ++k) {
      const char c = p_[k];
      if (c == '\\') {
        ++k;
      } else if (c == '[') {
        const std::size_t n = ClassLength(p_, k);
        if (n == 0) return false;
        k += n - 1;
      } else if (c == '(') {
        ++level;
      } else if (c == ')' && --level == 0) {
        i_ = k + 1;
        add(seq, Node::kOpaque, flags);
        tree_.refersBack = true;
        return true;
      }
    }
    return false;
  }

  // Whether p_[i] ("{") begins bounds: digits, a comma and digits or none, "}".
  bool bounds(std::size_t i) const {
    std::size_t k = i + 1;
    const std::size_t digits = k;
    while (k < p_.size() && isDigit(p_[k])) ++k;
    if (k == digits) return false;
    if (k < p_.size() && p_[k] == ',') {
      ++k;
      while (k < p_.size() && isDigit(p_[k])) ++k;
    }
    return k < p_.size() && p_[k] == '}';
  }

  // A quantifier after the item that added the nodes from `before` on; it
  // repeats the last of them.
  bool quantifier(Building& seq, std::size_t before) {
    const char q = i_ < p_.size() ? p_[i_] : 0;
    uint32_t min = 1, max = 1;
    if (q == '*' || q == '+' || q == '?') {
      min = q == '+' ? 1 : 0;
      max = q == '?' ? 1 : kMany;
      ++i_;
    } else if (q == '{' && bounds(i_)) {
      const std::size_t close = p_.find('}', i_);
      const std::string_view b = p_.substr(i_ + 1, close - i_ - 1);
      const std::size_t comma = b.find(',');
      auto number = [](std::string_view d, uint32_t& v) {
        if (d.size() > 6) return false;
        v = 0;
        for (const char c : d) v = v * 10 + static_cast<uint32_t>(c - '0');
        return true;
      };
      if (!number(b.substr(0, comma), min)) return false;
      if (comma == std::string_view::npos)
        max = min;
      else if (comma + 1 == b.size())
        max = kMany;
      else if (!number(b.substr(comma + 1), max) || max < min)
        return false;
      i_ = close + 1;
    } else {
      finish(seq, before);
      return true;
    }
    if (seq.size() == before) return false;  // nothing to repeat
    Node& n = seq.back();
    n.min = min, n.max = max;
    tree_.unboundedGroup = tree_.unboundedGroup || (n.kind == Node::kGroup && max == kMany);
    if (i_ < p_.size() && p_[i_] == '?') {
      n.greed = Node::kLazy;
      tree_.lazyUnbounded = tree_.lazyUnbounded || max == kMany;
      ++i_;
    } else if (i_ < p_.size() && p_[i_] == '+') {
      n.greed = Node::kPossessive;
      ++i_;
    }
    finish(seq, before);
    return true;
  }

  static void finish(Building& seq, std::size_t from) {
    for (std::size_t k = from; k < seq.size(); ++k) {
      Node& n = seq[k];
      // Emptiness is of what a node takes; a look-ahead's content may need
      // a character all the same.
      bool takesNothing = false, needsNothing = false;
      for (const Sequence& alt : n.alternatives) {
        bool all = true, none = true;
        for (const Node& m : alt) {
          all = all && m.empty;
          none = none && !m.needs;
        }
        takesNothing = takesNothing || all;
        needsNothing = needsNothing || none;
      }
      if (n.kind == Node::kGroup) {
        n.innerEmpty = takesNothing;
        n.needs = n.min > 0 && !needsNothing;
      } else {
        n.innerEmpty = n.kind != Node::kChar;
        n.needs = n.min > 0 && (n.kind == Node::kChar ||
                                (n.kind == Node::kLook && !n.behind && !n.negative && !needsNothing));
      }
      n.empty = n.innerEmpty || n.min == 0;
    }
  }

  static constexpr int kMaxDepth = 100;
  // What each level of groups reads, kept from one group to the next, and
  // from one pattern to the next: a lexer parses hundreds as it compiles.
  struct Scratch {
    std::vector<Building> sequences = std::vector<Building>(kMaxDepth + 1);
    std::vector<std::vector<Sequence>> alternatives =
        std::vector<std::vector<Sequence>>(kMaxDepth + 1);
  };
  static Scratch& scratch() {
    thread_local Scratch s;
    return s;
  }
  std::string_view p_;
  std::size_t i_ = 0;
  Tree& tree_;
  const ItemProbe& probe_;
  Reading reading_;
  Scratch& scratch_;
};

}  // namespace

std::optional<Tree> Parse(std::string_view pattern, const ItemProbe& probe, Reading reading) {
  Tree tree;
  tree.arena.Expect(pattern.size());
  if (!Parser(pattern, tree, probe, reading).read()) return std::nullopt;
  return tree;
}

ParsedPattern::ParsedPattern(std::string text, const ItemProbe& probe, Reading reading)
    : body_(std::make_unique<Body>()) {
  body_->text = std::move(text);
  body_->probe = &probe;
  Tree tree;
  tree.arena.Expect(body_->text.size());
  Parser parser(body_->text, tree, probe, reading);
  if (parser.read()) {
    body_->tree = std::move(tree);
  } else {
    body_->unreadAt = parser.at();
  }
}

}  // namespace platform::regex
