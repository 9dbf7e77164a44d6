#pragma once
// The service's standard logger: one line per message on standard error,
// headed by the local date and time ("2006/01/02 15:04:05 ").
#include <string_view>

namespace platform::log {

void Print(std::string_view message);

}  // namespace platform::log
