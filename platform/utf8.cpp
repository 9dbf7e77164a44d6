#include "platform/utf8.h"

#include <locale.h>

#include <cstring>
#include <cwctype>

namespace platform::utf8 {

char32_t Decode(std::string_view s, std::size_t i, std::size_t& len) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  len = 1;
  if (b0 < 0x80) return b0;
  std::size_t need;
  char32_t c;
  char32_t min;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1, c = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2, c = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3, c = b0 & 0x07, min = 0x10000;
  } else {
    return kReplacement;
  }
  if (i + need >= s.size()) return kReplacement;
  for (std::size_t k = 1; k <= need; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return kReplacement;
    c = (c << 6) | (b & 0x3F);
  }
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kReplacement;
  len = need + 1;
  return c;
}

char* Encode(char* p, char32_t c) {
  if (c < 0x80) {
    *p++ = static_cast<char>(c);
  } else if (c < 0x800) {
    *p++ = static_cast<char>(0xC0 | (c >> 6));
    *p++ = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *p++ = static_cast<char>(0xE0 | (c >> 12));
    *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *p++ = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *p++ = static_cast<char>(0xF0 | (c >> 18));
    *p++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *p++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return p;
}

void Append(std::string& out, char32_t c) {
  char buf[4];
  out.append(buf, Encode(buf, c));
}

namespace {
constexpr uint64_t kHighBits = 0x8080808080808080ull;
}  // namespace

// Source text is mostly ASCII, and the bulk converters run over every text
// and token: decoding takes eight ASCII bytes at a time.
char32_t* WriteCodePoints(char32_t* p, std::string_view s) {
  const char* src = s.data();
  const std::size_t n = s.size();
  std::size_t i = 0;
  while (i < n) {
    uint64_t w;
    if (i + 8 <= n && (std::memcpy(&w, src + i, 8), (w & kHighBits) == 0)) {
      for (int k = 0; k < 8; ++k) p[k] = static_cast<unsigned char>(src[i + k]);
      p += 8, i += 8;
      continue;
    }
    std::size_t len;
    *p++ = Decode(s, i, len);
    i += len;
  }
  return p;
}

void AppendCodePoints(std::u32string& out, std::string_view s) {
  const std::size_t old = out.size();
  out.resize_and_overwrite(old + s.size(), [&](char32_t* d, std::size_t) {
    return static_cast<std::size_t>(WriteCodePoints(d + old, s) - d);
  });
}

namespace {

// Copies the eight code points at s to p as bytes where all eight are
// ASCII, in loops the compiler vectorises; false, copying nothing, where not.
inline bool copyEightAscii(const char32_t* s, char* p) {
  char32_t any = 0;
  for (int k = 0; k < 8; ++k) any |= s[k];
  if (any >= 0x80) return false;
  for (int k = 0; k < 8; ++k) p[k] = static_cast<char>(s[k]);
  return true;
}

// The UTF-8 form of code points that hold at least one beyond ASCII. Both
// loops are mostly ASCII work: the count is branch-free and the copy takes
// eight ASCII code points at a time.
void appendMixed(std::string& out, std::u32string_view cps) {
  const char32_t* s = cps.data();
  const std::size_t n = cps.size();
  std::size_t bytes = n;
  for (std::size_t i = 0; i < n; ++i) bytes += (s[i] >= 0x80) + (s[i] >= 0x800) + (s[i] >= 0x10000);
  const std::size_t old = out.size();
  out.resize_and_overwrite(old + bytes, [&](char* d, std::size_t) {
    char* p = d + old;
    std::size_t i = 0;
    while (i < n) {
      if (i + 8 <= n && copyEightAscii(s + i, p)) {
        p += 8, i += 8;
        continue;
      }
      p = Encode(p, s[i++]);
    }
    return static_cast<std::size_t>(p - d);
  });
}

}  // namespace

// The size handed to resize_and_overwrite's callback is never used:
// libstdc++ 12 may pass the grown capacity instead of the size asked for.
void AppendUTF8(std::string& out, std::u32string_view cps) {
  // Most tokens are short and ASCII: one plain pass for them; from the first
  // code point beyond ASCII the rest goes the general way.
  std::size_t ascii = 0;
  const std::size_t old = out.size();
  out.resize_and_overwrite(old + cps.size(), [&](char* d, std::size_t) {
    char* p = d + old;
    const char32_t* s = cps.data();
    const std::size_t n = cps.size();
    for (; ascii + 8 <= n && copyEightAscii(s + ascii, p); ascii += 8) p += 8;
    while (ascii < n && s[ascii] < 0x80) *p++ = static_cast<char>(s[ascii++]);
    return static_cast<std::size_t>(p - d);
  });
  if (ascii < cps.size()) appendMixed(out, cps.substr(ascii));
}

bool Valid(std::string_view s) {
  for (std::size_t i = 0, len; i < s.size(); i += len) {
    if (Decode(s, i, len) == kReplacement && len == 1 && static_cast<unsigned char>(s[i]) >= 0x80)
      return false;
  }
  return true;
}

std::string Repair(std::string_view s) {
  if (Valid(s)) return std::string(s);
  std::string out;
  out.reserve(s.size() + 16);
  for (std::size_t i = 0, len; i < s.size(); i += len) {
    Decode(s, i, len);
    if (len == 1 && static_cast<unsigned char>(s[i]) >= 0x80) {
      Append(out, kReplacement);
    } else {
      out.append(s.substr(i, len));
    }
  }
  return out;
}

std::size_t Count(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0, len; i < s.size(); i += len, ++n) Decode(s, i, len);
  return n;
}

namespace {
// The C locale maps only ASCII; case mapping needs a Unicode locale, which
// glibc always has built in as C.UTF-8.
locale_t unicodeLocale() {
  static const locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  return loc;
}
}  // namespace

std::string ToLower(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0, len; i < s.size(); i += len) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      len = 1;
      out.push_back(static_cast<char>(b >= 'A' && b <= 'Z' ? b + 32 : b));
      continue;
    }
    const char32_t c = Decode(s, i, len);
    const locale_t loc = unicodeLocale();
    Append(out, loc ? static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), loc)) : c);
  }
  return out;
}

}  // namespace platform::utf8
