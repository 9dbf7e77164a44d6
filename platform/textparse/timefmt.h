#pragma once
// Points in time read from text by a layout.
//
// Layouts use %-directives: %Y (four-digit year), %m, %d, %H, %M (two
// digits each), %S (two digits, optionally followed by a fraction of a
// second), %z (a zone: "Z" or a numeric offset +hh:mm or +hhmm), %F (%Y-%m-%d),
// %T (%H:%M:%S) and %% (a percent sign); every other character stands for
// itself. A layout without %z reads times in UTC.
#include <chrono>
#include <expected>
#include <string>
#include <string_view>

namespace platform::textparse {

using Time = std::chrono::sys_time<std::chrono::nanoseconds>;

// The layout of RFC 3339: date, "T", time to the second, zone.
inline constexpr std::string_view kRFC3339 = "%Y-%m-%dT%H:%M:%S%z";

// Reads `text` by `layout` (kRFC3339 when empty). The error names the text
// and the layout, and says what did not fit.
std::expected<Time, std::string> ParseTime(std::string_view layout, std::string_view text);

// RFC 3339 in UTC with the fraction of a second when there is one.
std::string FormatTime(Time t);

}  // namespace platform::textparse
