#include "platform/jsonescape.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/htmlescape.h"
#include "platform/utf8.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::json {
namespace {

// What a byte of text becomes, its HTML entity first and the JSON escape then,
// padded to sixteen bytes so that each is copied with one fixed-size store;
// the lengths tell how much counts. Bytes from 0x80 up are found apart.
struct Pieces {
  std::array<std::array<char, 16>, 128> text{};
  std::array<std::uint8_t, 128> length{};
};

constexpr Pieces kHTMLPieces = [] {
  Pieces t;
  for (std::size_t c = 0; c < 128; ++c) {
    std::string_view entity = HTMLEntity(static_cast<unsigned char>(c));
    const char self[] = {static_cast<char>(c)};
    if (entity.empty()) entity = std::string_view(self, 1);
    std::size_t n = 0;
    for (const char e : entity) {
      const auto u = static_cast<unsigned char>(e);
      if (kWidth[u] == 1) {
        t.text[c][n++] = e;
      } else {
        char buf[8] = {};
        const std::size_t k = static_cast<std::size_t>(WriteEscape(buf, u) - buf);
        for (std::size_t i = 0; i < k; ++i) t.text[c][n++] = buf[i];
      }
    }
    t.length[c] = static_cast<std::uint8_t>(n);
  }
  return t;
}();

static_assert(
    [] {
      std::size_t most = 0;
      for (const std::uint8_t n : kHTMLPieces.length) most = std::max<std::size_t>(most, n);
      return most;
    }() == kHTMLEscapedMost,
    "kHTMLEscapedMost is the longest piece");

#if defined(__SSE2__)
using Block = __m128i;
Block equal(Block v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); }
// Bytes below 0x20 or from 0x80 up (the signed compare takes those as negative).
Block lowOrHigh(Block v) { return _mm_cmplt_epi8(v, _mm_set1_epi8(0x20)); }
#endif

// What the byte or sequence at s[i] from 0x80 up is written as, and the
// bytes of s it takes.
struct High {
  std::string_view out;
  std::size_t len;
};

High high(std::string_view s, std::size_t i) {
  std::size_t len = 0;
  const char32_t cp = utf8::Decode(s, i, len);
  if (cp == 0x2028) return {"\\u2028", len};
  if (cp == 0x2029) return {"\\u2029", len};
  if (cp == utf8::kReplacement && len == 1) return {"\xEF\xBF\xBD", len};
  return {s.substr(i, len), len};
}

// The bytes of s that end a run of those copied as they are, one bit each
// of sixteen from s[i].
#if defined(__SSE2__)
int stops(std::string_view s, std::size_t i, bool htmlToo) {
  const Block v = _mm_loadu_si128(reinterpret_cast<const Block*>(s.data() + i));
  Block stop = _mm_or_si128(_mm_or_si128(equal(v, '<'), equal(v, '>')),
                            _mm_or_si128(equal(v, '&'), equal(v, '"')));
  stop = _mm_or_si128(stop, _mm_or_si128(equal(v, '\\'), lowOrHigh(v)));
  if (htmlToo) stop = _mm_or_si128(stop, equal(v, '\''));
  return _mm_movemask_epi8(stop);
}
#endif

// Writes s escaped by `pieces` from p: sixteen bytes at a time while none
// needs more than copying, as in most source text.
char* escape(char* p, std::string_view s, const Pieces& pieces, bool htmlToo) {
  std::size_t i = 0;
  while (i < s.size()) {
#if defined(__SSE2__)
    for (; i + 16 <= s.size(); i += 16) {
      std::memcpy(p, s.data() + i, 16);
      if (const int m = stops(s, i, htmlToo)) {
        const int run = std::countr_zero(static_cast<unsigned>(m));
        p += run;
        i += run;
        break;
      }
      p += 16;
    }
    if (i == s.size()) break;
#endif
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      const High h = high(s, i);
      p = PutBytes(p, h.out);
      i += h.len;
    } else {
      std::memcpy(p, pieces.text[c].data(), 16);
      p += pieces.length[c];
      ++i;
    }
  }
  return p;
}

// The bytes escape writes for s, found the same way.
std::size_t escapedSize(std::string_view s, const Pieces& pieces, bool htmlToo) {
  std::size_t i = 0, n = 0;
  while (i < s.size()) {
#if defined(__SSE2__)
    for (; i + 16 <= s.size(); i += 16) {
      if (const int m = stops(s, i, htmlToo)) {
        const int run = std::countr_zero(static_cast<unsigned>(m));
        n += run;
        i += run;
        break;
      }
      n += 16;
    }
    if (i == s.size()) break;
#endif
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      const High h = high(s, i);
      n += h.out.size();
      i += h.len;
    } else {
      n += pieces.length[c];
      ++i;
    }
  }
  return n;
}

constexpr Pieces kJSONPieces = [] {
  Pieces t;
  for (std::size_t c = 0; c < 128; ++c) {
    char buf[8] = {static_cast<char>(c)};
    const std::size_t n =
        kWidth[c] == 1
            ? 1
            : static_cast<std::size_t>(WriteEscape(buf, static_cast<unsigned char>(c)) - buf);
    for (std::size_t i = 0; i < n; ++i) t.text[c][i] = buf[i];
    t.length[c] = static_cast<std::uint8_t>(n);
  }
  return t;
}();

}  // namespace

void AppendEscaped(std::string& out, std::string_view s) {
  const std::size_t old = out.size();
  // Six bytes at most for each byte, and the slack of one padded store.
  out.resize_and_overwrite(old + 6 * s.size() + 16, [&](char* d, std::size_t) {
    return static_cast<std::size_t>(escape(d + old, s, kJSONPieces, false) - d);
  });
}

void AppendHTMLEscaped(std::string& out, std::string_view before, std::string_view s,
                       std::string_view after) {
  const std::size_t old = out.size();
  const std::size_t most = before.size() + kHTMLEscapedMost * s.size() + after.size() + 16;
  // The size handed to the callback is not used: libstdc++ 12 may pass the
  // grown capacity instead of the size asked for.
  out.resize_and_overwrite(old + most, [&](char* d, std::size_t) {
    char* p = PutBytes(d + old, before);
    p = escape(p, s, kHTMLPieces, true);
    p = PutBytes(p, after);
    return static_cast<std::size_t>(p - d);
  });
}

std::size_t HTMLEscapedSize(std::string_view s) { return escapedSize(s, kHTMLPieces, true); }

}  // namespace platform::json
