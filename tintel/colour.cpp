/*
 * Converts colours between text and a stored number that is the RGB value plus one, and computes
 * shades and distances from the components. Parsing reads "#" forms made of hex digits directly,
 * then tries the name table, then takes the rest as a hex number. Printing undoes the plus one
 * through stored() and hex06().
 */
#include "tintel/colour.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace tintel {
namespace {

// The "%06x" form of a signed number: a minus sign counts toward the width.
std::string hex06(int32_t v) {
  if (v >= 0) return fmt::format("{:06x}", v);
  // Five digits after the sign keep six columns, so -1 becomes "-00001". Widening to 64 bits first
  // lets the lowest int32_t be negated without overflow.
  return fmt::format("-{:05x}", -static_cast<int64_t>(v));
}

// Subtracts as unsigned, where wrapping is defined: unset 0 becomes 0xffffffff, which reads back
// as -1.
int32_t stored(Colour c) { return static_cast<int32_t>(static_cast<uint32_t>(c.value) - 1u); }

}  // namespace

const std::map<std::string, std::string, std::less<>>& ANSI2RGB() {
  static const auto table = [] {
    static constexpr std::pair<const char*, const char*> rows[] = {
        {"black", "000000"}, {"darkred", "7f0000"},   {"darkgreen", "007f00"},
        {"brown", "7f7fe0"}, {"darkblue", "00007f"},  {"purple", "7f007f"},
        {"teal", "007f7f"},  {"lightgray", "e5e5e5"}, {"darkgray", "555555"},
        {"red", "ff0000"},   {"green", "00ff00"},     {"yellow", "ffff00"},
        {"blue", "0000ff"},  {"fuchsia", "ff00ff"},   {"turquoise", "00ffff"},
        {"white", "ffffff"},
    };
    std::map<std::string, std::string, std::less<>> m;
    for (auto [name, hex] : rows) {
      m.emplace(std::string("#ansi") + name, hex);
      m.emplace(std::string("#") + name, hex);
    }
    return m;
  }();
  return table;
}

Colour ParseColour(std::string_view text) {
  // "#rrggbb" and "#rgb", the forms of every built-in style, are read
  // without a lookup or a copy: no colour name is made of hex digits alone.
  if ((text.size() == 7 || text.size() == 4) && text[0] == '#' &&
      text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string_view::npos) {
    uint32_t n = 0;
    for (const char c : text.substr(1)) {
      const uint32_t d = c <= '9' ? uint32_t(c - '0') : uint32_t((c | 0x20) - 'a' + 10);
      // Three-digit forms double each digit on the way in: "#f80" goes through 0xff and 0xff88 to
      // 0xff8800.
      n = text.size() == 7 ? n << 4 | d : n << 8 | d << 4 | d;
    }
    return Colour(static_cast<int32_t>(n + 1u));
  }
  std::string digits;
  if (auto it = ANSI2RGB().find(text); it != ANSI2RGB().end()) {
    digits = it->second;
  } else if (text.starts_with('#')) {
    if (text.size() == 4) {
      for (char c : text.substr(1)) digits.append(2, c);
    } else {
      digits = text.substr(1);
    }
  } else {
    digits = text;
  }
  if (digits.empty()) return Colour();
  uint32_t n = 0;
  const char* end = digits.data() + digits.size();
  auto [ptr, ec] = std::from_chars(digits.data(), end, n, 16);
  // An unsigned from_chars takes no sign and no "0x", and the end check refuses trailing text.
  // Length is not checked, so "#12345" is 0x012345; a number over 32 bits sets ec.
  if (ec != std::errc() || ptr != end) return Colour();
  return Colour(static_cast<int32_t>(n + 1u));
}

std::string Colour::String() const { return "#" + hex06(stored(*this)); }

std::string Colour::GoString() const { return "Colour(0x" + hex06(stored(*this)) + ")"; }

double Colour::Brightness() const {
  return ((static_cast<double>(Red()) + static_cast<double>(Green()) +
           static_cast<double>(Blue())) /
          255.0) /
         3.0;
}

Colour Colour::Brighten(double factor) const {
  auto move = [factor](uint8_t component) {
    double x = component;
    // Covers the given share of the way to 0 or 255, and the cast below truncates: 39 at 0.1 gives
    // 60.6, stored as 60.
    x = factor < 0 ? x * (1 + factor) : x + (255 - x) * factor;
    return static_cast<uint8_t>(static_cast<int>(x));
  };
  return NewColour(move(Red()), move(Green()), move(Blue()));
}

Colour Colour::BrightenOrDarken(double factor) const {
  return Brighten(Brightness() < 0.5 ? factor : -factor);
}

double Colour::Distance(Colour other) const {
  int64_t r1 = Red(), g1 = Green(), b1 = Blue();
  int64_t r2 = other.Red(), g2 = other.Green(), b2 = other.Blue();
  int64_t meanRed = (r1 + r2) / 2;
  int64_t dr = r1 - r2, dg = g1 - g2, db = b1 - b2;
  // Each division drops its fraction before the sum. Black to white has meanRed 127, so the terms
  // are 162308 + 260100 + 162562 = 584970.
  int64_t sum = ((512 + meanRed) * dr * dr) / 256 + 4 * dg * dg + ((767 - meanRed) * db * db) / 256;
  return std::sqrt(static_cast<double>(sum));
}

}  // namespace tintel
