#pragma once
// Error values and faults, for the platform layer and every layer above it.
//
// Operations that can fail return std::expected<T, Err>; the message is the
// text users see. A Fault is what the system raises instead: a broken
// definition met at run time, or a Must... function at start-up.
#include <expected>
#include <stdexcept>
#include <string>

namespace platform {

struct Err {
  std::string Message;
  const std::string& Error() const { return Message; }
  friend bool operator==(const Err&, const Err&) = default;
};

inline std::unexpected<Err> Fail(std::string message) {
  return std::unexpected<Err>(Err{std::move(message)});
}

class Fault : public std::runtime_error {
 public:
  explicit Fault(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace platform
