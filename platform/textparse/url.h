#pragma once
// URL references (absolute or relative): scheme, user info, host, path,
// query and fragment.
#include <expected>
#include <string>
#include <string_view>

namespace platform::textparse {

struct URL {
  std::string Scheme;
  std::string User;  // user info before "@", as written
  std::string Host;  // host and port
  std::string Path;  // percent escapes decoded
  std::string RawQuery;
  std::string Fragment;  // percent escapes decoded
  bool HasAuthority = false;

  // The reference written out again.
  std::string String() const;
  friend bool operator==(const URL&, const URL&) = default;
};

// The error has the form: parse "<text>": <reason>.
std::expected<URL, std::string> ParseURL(std::string_view s);

}  // namespace platform::textparse
