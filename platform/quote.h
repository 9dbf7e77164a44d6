#pragma once
// Quoting of texts for messages, in the one form every message of the system
// uses: double quotes, backslash escapes for quotes, backslashes and control
// characters, printable characters (any script) as they are.
#include <string>
#include <string_view>

namespace platform {

// "a\"b\n" for a"b<newline>; invalid UTF-8 bytes as \x.. escapes.
std::string Quote(std::string_view s);

}  // namespace platform
