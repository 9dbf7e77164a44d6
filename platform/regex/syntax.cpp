// The escapes and bracket classes of the syntax, read once: what an escape
// stands for (ReadEscape), and how far a class and each of its members
// reach (ClassLength, ClassItemLength), for the parser and every reader
// that steps over an item (tree.h).
#include <cstdint>
#include <string_view>

#include "platform/regex/syntax.h"
#include "platform/regex/tree.h"
#include "platform/utf8.h"

namespace platform::regex {

using syntax::hexValue;
using syntax::isAsciiAlnum;
using syntax::isDigit;
using syntax::isHex;
using syntax::pastName;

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

}  // namespace platform::regex
