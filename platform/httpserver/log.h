#pragma once
// The service's standard logger: one line per message on standard error,
// headed by the local date and time ("2006/01/02 15:04:05 "). Lines are
// written by a thread of their own: a caller waits for its line only while
// standard error's reader keeps up (a second at most), and while a reader
// lags by a megabyte new lines are lost.
#include <chrono>
#include <string_view>

namespace platform::log {

void Print(std::string_view message);

// Waits up to `wait` until every line logged so far is written (or lost);
// false when the reader still holds some back.
bool Flush(std::chrono::milliseconds wait = std::chrono::seconds(2));

}  // namespace platform::log
