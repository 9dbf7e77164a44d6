/*
 * Reads times by a layout and writes them in one fixed form. ParseTime first rewrites the
 * shorthand directives, then walks the layout and the text side by side, with a Reader holding the
 * position in the text. The collected fields are checked as a calendar date, joined into
 * nanoseconds since 1970 and shifted to UTC. FormatTime takes such a value apart again.
 */
#include "platform/textparse/timefmt.h"

#include <fmt/format.h>

#include "platform/quote.h"

namespace platform::textparse {
namespace {

// A cursor over the text. A failed read leaves pos where it was, so a caller may try something
// else at the same place, as the zone directive does with "Z", "+" and "-".
struct Reader {
  std::string_view text;
  std::size_t pos = 0;

  // Takes exactly n digits, so "7" does not pass for a two-digit field. out is written only on
  // success.
  bool digits(int n, int& out) {
    if (pos + static_cast<std::size_t>(n) > text.size()) return false;
    int v = 0;
    for (int i = 0; i < n; ++i) {
      const char c = text[pos + static_cast<std::size_t>(i)];
      if (c < '0' || c > '9') return false;
      v = v * 10 + (c - '0');
    }
    pos += static_cast<std::size_t>(n);
    out = v;
    return true;
  }
  bool lit(char c) {
    if (pos < text.size() && text[pos] == c) {
      ++pos;
      return true;
    }
    return false;
  }
};

}  // namespace

std::expected<Time, std::string> ParseTime(std::string_view layout, std::string_view text) {
  if (layout.empty()) layout = kRFC3339;
  const std::string shown = layout == kRFC3339 ? std::string("RFC3339") : std::string(layout);
  auto fail = [&](std::string_view why) {
    return std::unexpected(
        fmt::format("parsing time {} as {}: {}", Quote(text), Quote(shown), why));
  };
  // Expanding %F and %T first leaves the reading loop with single-field directives only: "%F"
  // becomes "%Y-%m-%d".
  std::string expanded;
  for (std::size_t i = 0; i < layout.size(); ++i) {
    if (layout[i] == '%' && i + 1 < layout.size() && layout[i + 1] == 'F') {
      expanded += "%Y-%m-%d";
      ++i;
    } else if (layout[i] == '%' && i + 1 < layout.size() && layout[i + 1] == 'T') {
      expanded += "%H:%M:%S";
      ++i;
    } else {
      expanded += layout[i];
    }
  }
  Reader r{text};
  // Fields the layout does not name keep these values: "%H:%M" alone gives a time on 1970-01-01.
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  long long nanos = 0;
  int offsetMinutes = 0;
  for (std::size_t i = 0; i < expanded.size(); ++i) {
    const char c = expanded[i];
    // A lone "%" at the very end of the layout also lands here and must match a percent sign.
    if (c != '%' || i + 1 >= expanded.size()) {
      if (!r.lit(c)) return fail(fmt::format("expected {}", Quote(std::string(1, c))));
      continue;
    }
    const char d = expanded[++i];
    switch (d) {
      case 'Y':
        if (!r.digits(4, year)) return fail("cannot read the year");
        break;
      case 'm':
        if (!r.digits(2, month) || month < 1 || month > 12) return fail("month out of range");
        break;
      case 'd':
        // Only a first check, as the month and year may not have been read yet. The full date is
        // tested after the loop.
        if (!r.digits(2, day) || day < 1 || day > 31) return fail("day out of range");
        break;
      case 'H':
        if (!r.digits(2, hour) || hour > 23) return fail("hour out of range");
        break;
      case 'M':
        if (!r.digits(2, minute) || minute > 59) return fail("minute out of range");
        break;
      case 'S':
        if (!r.digits(2, second) || second > 59) return fail("second out of range");
        // The separator is taken only when a digit follows it. Otherwise it stays for the next
        // character of the layout to match.
        if (r.pos < text.size() && (text[r.pos] == '.' || text[r.pos] == ',') &&
            r.pos + 1 < text.size() && text[r.pos + 1] >= '0' && text[r.pos + 1] <= '9') {
          ++r.pos;
          // Nanoseconds carried by the first digit: ".25" adds 200,000,000 and 50,000,000. After
          // nine digits scale is 0, so further digits are consumed without effect.
          long long scale = 100'000'000;
          while (r.pos < text.size() && text[r.pos] >= '0' && text[r.pos] <= '9') {
            nanos += scale * (text[r.pos] - '0');
            scale /= 10;
            ++r.pos;
          }
        }
        break;
      case 'z': {
        if (r.lit('Z')) break;
        int sign = 0;
        if (r.lit('+')) {
          sign = 1;
        } else if (r.lit('-')) {
          sign = -1;
        } else {
          return fail("cannot read the zone");
        }
        int oh = 0, om = 0;
        if (!r.digits(2, oh)) return fail("cannot read the zone");
        // The result is ignored on purpose, since the colon is optional: "+0200" and "+02:00" read
        // alike.
        r.lit(':');
        if (!r.digits(2, om) || oh > 23 || om > 59) return fail("zone offset out of range");
        // The sign covers hours and minutes together: "-05:30" gives -330.
        offsetMinutes = sign * (oh * 60 + om);
        break;
      }
      case '%':
        if (!r.lit('%')) return fail("expected \"%\"");
        break;
      default:
        return fail(fmt::format("unknown directive %{}", d));
    }
  }
  // The layout is used up here, so the text must be too.
  if (r.pos != text.size()) return fail("extra text " + Quote(text.substr(r.pos)));
  using namespace std::chrono;
  const year_month_day ymd{std::chrono::year{year},
                           std::chrono::month{static_cast<unsigned>(month)},
                           std::chrono::day{static_cast<unsigned>(day)}};
  // Catches days the month lacks, such as February 30, or February 29 outside a leap year.
  if (!ymd.ok()) return fail("day out of range");
  // Time counts nanoseconds in 64 bits, which spans only the years 1678 to 2262.
  constexpr int kMaxDays = 106'750;
  // Tested before the sum below, which is done in 64-bit nanoseconds. These reach about 106,751.99
  // days either way, so day 106,750 plus a time of day still fits.
  const int days = sys_days{ymd}.time_since_epoch().count();
  if (days > kMaxDays || days < -kMaxDays) return fail("year out of range");
  Time t = sys_days{ymd} + hours{hour} + minutes{minute} + seconds{second} + nanoseconds{nanos};
  // Local time is UTC plus the offset, so the offset is taken away: 14:30 at +02:00 is 12:30 UTC.
  return t - minutes{offsetMinutes};
}

std::string FormatTime(Time t) {
  using namespace std::chrono;
  // floor rounds towards the past, which keeps rest from going negative before 1970: one second
  // before the epoch is 1969-12-31 with 86,399 seconds left, or 23:59:59.
  const auto day = floor<days>(t);
  const year_month_day ymd{day};
  const auto rest = t - day;
  const auto h = duration_cast<hours>(rest);
  const auto m = duration_cast<minutes>(rest - h);
  const auto s = duration_cast<seconds>(rest - h - m);
  const auto ns = (rest - h - m - s).count();
  std::string frac;
  if (ns != 0) {
    // Padding to nine digits keeps the leading zeros, so 5,000,000 gives ".005". The stripping
    // loop stops because ns is not 0 and so has another digit.
    frac = fmt::format(".{:09d}", ns);
    while (frac.back() == '0') frac.pop_back();
  }
  return fmt::format("{:04d}-{:02d}-{:02d}T{:02d}:{:02d}:{:02d}{}Z", static_cast<int>(ymd.year()),
                     static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                     h.count(), m.count(), s.count(), frac);
}

}  // namespace platform::textparse
