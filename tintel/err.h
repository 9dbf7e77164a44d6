#pragma once
// Error values and faults of the core.
//
// Operations that can fail return std::expected<T, Err>; the message is the
// text users see. A Fault is what the system raises instead: a broken lexer
// definition met while lexing, or a Must... function at start-up.
#include <expected>
#include <stdexcept>
#include <string>

namespace tintel {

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

// A tokenising call that used up its work budget: the text, not the lexer's
// definition, is at fault, so a service answers it as an error of the request.
class BudgetExceeded : public Fault {
 public:
  using Fault::Fault;
};

}  // namespace tintel
