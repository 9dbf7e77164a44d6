#include "platform/htmlescape.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace platform {
namespace {

// Entities padded to eight bytes, so that each is copied with one fixed-size
// store; the lengths tell how much of it counts (0: the byte stays as is).
struct Entities {
  std::array<std::array<char, 8>, 256> text{};
  std::array<uint8_t, 256> length{};
};

constexpr Entities kEntities = [] {
  Entities e;
  auto set = [&](unsigned char c, std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) e.text[c][i] = s[i];
    e.length[c] = static_cast<uint8_t>(s.size());
  };
  for (int c = 0; c < 256; ++c)
    set(static_cast<unsigned char>(c), HTMLEntity(static_cast<unsigned char>(c)));
  return e;
}();

constexpr std::size_t kLongestEntity = 5;

// Whether any byte of the word is one of & ' < > ": a byte x is b exactly
// when x ^ b is zero, and a word has a zero byte exactly when
// (v - 0x01..01) & ~v & 0x80..80 is not zero.
constexpr bool anySpecial(uint64_t w) {
  constexpr uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
  auto zeroByte = [](uint64_t v) { return ((v - ones) & ~v & highs) != 0; };
  return zeroByte(w ^ (ones * '&')) || zeroByte(w ^ (ones * '\'')) || zeroByte(w ^ (ones * '<')) ||
         zeroByte(w ^ (ones * '>')) || zeroByte(w ^ (ones * '"'));
}

}  // namespace

void AppendHTMLEscaped(std::string& out, std::string_view before, std::string_view s,
                       std::string_view after) {
  const std::size_t old = out.size();
  // Room for the worst case, plus the slack of one padded entity.
  const std::size_t most = before.size() + kLongestEntity * s.size() + after.size() + 8;
  // The size handed to the callback is not used: libstdc++ 12 may pass the
  // grown capacity instead of the size asked for.
  out.resize_and_overwrite(old + most, [&](char* d, std::size_t) {
    char* p = PutBytes(d + old, before);
    // Runs of eight bytes without any of the five are copied whole: most text
    // has none.
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
      uint64_t w;
      std::memcpy(&w, s.data() + i, 8);
      if (anySpecial(w)) break;
      std::memcpy(p, &w, 8);
      p += 8;
    }
    for (const char c : s.substr(i)) {
      const auto u = static_cast<unsigned char>(c);
      if (const uint8_t n = kEntities.length[u]; n == 0) {
        *p++ = c;
      } else {
        std::memcpy(p, kEntities.text[u].data(), 8);
        p += n;
      }
    }
    p = PutBytes(p, after);
    return static_cast<std::size_t>(p - d);
  });
}

}  // namespace platform
