#pragma once
// Durations written as signed sequences of decimal numbers with units, such
// as "1h30m", "-1.5s" or "250ms".
#include <chrono>
#include <expected>
#include <string>
#include <string_view>

namespace platform::textparse {

using Duration = std::chrono::nanoseconds;

// Units: ns, us (also µs and μs), ms, s, m, h. A bare "0" needs no unit; any
// other bare number fails. The error names the whole text.
std::expected<Duration, std::string> ParseDuration(std::string_view s);

// The canonical text: "1h30m0s", "1.5s", "250ms", "0s".
std::string FormatDuration(Duration d);

}  // namespace platform::textparse
