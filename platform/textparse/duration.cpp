/*
 * Converts between duration text and a 64-bit count of nanoseconds. ParseDuration strips one
 * leading sign, then consumes number and unit pairs from the front, adding each to a running total
 * that gets its sign at the end. FormatDuration works on the magnitude and picks the largest
 * fitting form, from bare nanoseconds up to hours, minutes and seconds.
 */
#include "platform/textparse/duration.h"

#include <cstdint>
#include <limits>

#include "platform/quote.h"

namespace platform::textparse {
namespace {

std::unexpected<std::string> invalid(std::string_view s) {
  return std::unexpected("invalid duration " + Quote(s));
}

// Nanoseconds per unit; 0 for an unknown unit.
uint64_t unitScale(std::string_view u) {
  if (u == "ns") return 1;
  if (u == "us" || u == "\xC2\xB5s" || u == "\xCE\xBCs") return 1'000;
  if (u == "ms") return 1'000'000;
  if (u == "s") return 1'000'000'000;
  if (u == "m") return 60'000'000'000;
  if (u == "h") return 3'600'000'000'000;
  return 0;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::expected<Duration, std::string> ParseDuration(std::string_view s) {
  const std::string_view orig = s;
  bool neg = false;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
    neg = s[0] == '-';
    s.remove_prefix(1);
  }
  // Tested after the sign is removed, so "+0" and "-0" pass too.
  if (s == "0") return Duration{0};
  if (s.empty()) return invalid(orig);
  // Accumulate in long double so fractions of large units stay exact enough;
  // the total is range-checked against int64 nanoseconds.
  long double total = 0;
  while (!s.empty()) {
    if (!isDigit(s[0]) && s[0] != '.') return invalid(orig);
    std::size_t i = 0;
    uint64_t whole = 0;
    bool any = false, overflow = false;
    while (i < s.size() && isDigit(s[i])) {
      // Checked before multiplying: up to this limit, whole * 10 + 9 still fits in 64 bits. The
      // flag stays set, so a later digit cannot hide a wrapped value.
      if (whole > (std::numeric_limits<uint64_t>::max() - 9) / 10) overflow = true;
      whole = whole * 10 + static_cast<uint64_t>(s[i] - '0');
      ++i;
      any = true;
    }
    long double frac = 0, scale = 1;
    if (i < s.size() && s[i] == '.') {
      ++i;
      while (i < s.size() && isDigit(s[i])) {
        // Each digit weighs a tenth of the one before: ".25" adds 0.2, then 0.05.
        scale /= 10;
        frac += scale * (s[i] - '0');
        ++i;
        any = true;
      }
    }
    // A number needs a digit on at least one side of the dot: "1." and ".5" pass, "." does not.
    if (!any || overflow) return invalid(orig);
    // The unit runs up to the next digit or dot, which starts the next pair: in "1h30m" it is "h",
    // then "m".
    std::size_t u = i;
    while (u < s.size() && s[u] != '.' && !isDigit(s[u])) ++u;
    const std::string_view unit = s.substr(i, u - i);
    if (unit.empty()) return std::unexpected("missing unit in duration " + Quote(orig));
    const uint64_t mult = unitScale(unit);
    if (mult == 0) {
      return std::unexpected("unknown unit " + Quote(unit) + " in duration " + Quote(orig));
    }
    total += (static_cast<long double>(whole) + frac) * static_cast<long double>(mult);
    // The negative range reaches one nanosecond further than the positive one. Terms are never
    // negative, so checking after each pair is enough to keep the final cast in range.
    if (total > static_cast<long double>(std::numeric_limits<int64_t>::max()) + (neg ? 1 : 0)) {
      return invalid(orig);
    }
    s.remove_prefix(u);
  }
  // The cast drops what is left below a nanosecond: "1.5ns" becomes 1.
  const auto n = static_cast<int64_t>(neg ? -total : total);
  return Duration{n};
}

std::string FormatDuration(Duration d) {
  int64_t n = d.count();
  if (n == 0) return "0s";
  std::string sign = n < 0 ? "-" : "";
  // The smallest int64 has no positive counterpart, so 1 is added before negating and again once
  // the value is unsigned.
  uint64_t u = n < 0 ? static_cast<uint64_t>(-(n + 1)) + 1 : static_cast<uint64_t>(n);
  // Pads v to the given number of digits, then drops trailing zeros: 50 with 3 digits becomes
  // "050" and then ".05". Zero gives no fraction at all.
  auto fraction = [](uint64_t v, int digits) {
    std::string f = std::to_string(v);
    f.insert(0, static_cast<std::size_t>(digits) - f.size(), '0');
    while (!f.empty() && f.back() == '0') f.pop_back();
    return f.empty() ? std::string() : "." + f;
  };
  if (u < 1'000) return sign + std::to_string(u) + "ns";
  if (u < 1'000'000) return sign + std::to_string(u / 1'000) + fraction(u % 1'000, 3) + "us";
  if (u < 1'000'000'000) {
    return sign + std::to_string(u / 1'000'000) + fraction(u % 1'000'000, 6) + "ms";
  }
  const uint64_t secs = u / 1'000'000'000, nanos = u % 1'000'000'000;
  std::string out = sign;
  if (secs >= 3600) out += std::to_string(secs / 3600) + "h";
  // Tests the total seconds, not the minutes left over, so 3605 seconds print as "1h0m5s".
  if (secs >= 60) out += std::to_string(secs / 60 % 60) + "m";
  out += std::to_string(secs % 60) + fraction(nanos, 9) + "s";
  return out;
}

}  // namespace platform::textparse
