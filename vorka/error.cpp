/*
 * Builds error values as chains of shared, immutable nodes: a text node ends a chain, and a
 * wrapping node holds a message of its own plus the next error.
 */
#include "vorka/error.h"

namespace vorka {
namespace {

class textError : public ErrorValue {
 public:
  explicit textError(std::string m) : m_(std::move(m)) {}
  std::string Message() const override { return m_; }

 private:
  std::string m_;
};

class wrapped : public ErrorValue {
 public:
  wrapped(Err cause, std::string message) : cause_(std::move(cause)), m_(std::move(message)) {}
  std::string Message() const override { return m_; }
  const Err* Cause() const override { return &cause_; }

 private:
  Err cause_;
  std::string m_;
};

}  // namespace

Err::Err(std::string message) : v_(std::make_shared<textError>(std::move(message))) {}

Err Err::Cause() const {
  if (!v_) return {};
  const Err* c = v_->Cause();
  return c ? *c : Err();
}

Err Err::Innermost() const {
  // Walks by copies; each copy shares ownership of its node, so the chain stays alive while `e` is
  // reassigned.
  Err e = *this;
  while (e.Cause()) e = e.Cause();
  return e;
}

Err Wrap(Err cause, std::string prefix) {
  // Reads the cause's message before the next line moves `cause` away.
  std::string m = std::move(prefix) + ": " + cause.Message();
  return WrapWith(std::move(cause), std::move(m));
}

Err WrapWith(Err cause, std::string message) {
  return Err(std::make_shared<wrapped>(std::move(cause), std::move(message)));
}

}  // namespace vorka
