#pragma once
// Errors of the option parser.
//
// `Err` is an error value: a message and, for errors that wrap another, the
// cause, reachable through `Cause()` and `As<T>()`. A default-made `Err` is
// no error. `Error` is the message-only fault that building the model and
// reading annotations raise; the parser turns it back into an `Err` where a
// step ends. Every fault of the parser derives from `tintel::Fault`.
#include <fmt/format.h>

#include <expected>
#include <memory>
#include <string>

#include "tintel/err.h"

namespace vorka {

class ErrorValue {
 public:
  virtual ~ErrorValue() = default;
  virtual std::string Message() const = 0;
  // The wrapped error, or null.
  virtual const class Err* Cause() const { return nullptr; }
};

class Err {
 public:
  Err() = default;
  explicit Err(std::string message);
  explicit Err(std::shared_ptr<const ErrorValue> v) : v_(std::move(v)) {}

  explicit operator bool() const { return v_ != nullptr; }
  std::string Message() const { return v_ ? v_->Message() : std::string(); }
  std::string Error() const { return Message(); }
  // The wrapped error; no error when this one wraps nothing.
  Err Cause() const;
  // The innermost error of the chain (this one when it wraps nothing).
  Err Innermost() const;
  // The first error of the chain whose value is a T.
  template <class T>
  const T* As() const {
    for (Err e = *this; e; e = e.Cause()) {
      if (auto* t = dynamic_cast<const T*>(e.v_.get())) return t;
    }
    return nullptr;
  }
  const ErrorValue* get() const { return v_.get(); }

 private:
  std::shared_ptr<const ErrorValue> v_;
};

// An error whose message is prefix, ": " and the cause's message.
Err Wrap(Err cause, std::string prefix);
// An error with a message of its own that keeps a cause for unwrapping.
Err WrapWith(Err cause, std::string message);

template <class... A>
Err Errorf(fmt::format_string<A...> f, A&&... args) {
  return Err(fmt::format(f, std::forward<A>(args)...));
}

using Status = std::expected<void, Err>;
inline Status Ok() { return {}; }
inline std::unexpected<Err> Fail(Err e) { return std::unexpected<Err>(std::move(e)); }
template <class... A>
std::unexpected<Err> Failf(fmt::format_string<A...> f, A&&... args) {
  return Fail(Errorf(f, std::forward<A>(args)...));
}

// Base of the parser's faults.
class Fault : public tintel::Fault {
 public:
  using tintel::Fault::Fault;
};

// The message-only fault of building and annotation parsing.
class Error : public Fault {
 public:
  using Fault::Fault;
  std::string Message() const { return what(); }
};

template <class... A>
[[noreturn]] void Raise(fmt::format_string<A...> f, A&&... args) {
  throw Error(fmt::format(f, std::forward<A>(args)...));
}

// Runs fn and turns an `Error` fault raised inside it into its error value;
// every other fault passes through.
template <class Fn>
auto Catch(Fn&& fn) -> decltype(fn()) {
  try {
    return fn();
  } catch (const Error& e) {
    return Fail(Err(e.Message()));
  }
}

}  // namespace vorka
