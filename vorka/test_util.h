#pragma once
// Test helpers: a parser whose streams are captured and whose exit throws.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "vorka/vorka.h"

namespace vorka::testing {

struct Exited {
  int status;
};

struct Harness {
  std::unique_ptr<Vorka> parser;
  std::ostringstream out, err;

  // Parses args; an exit through the parser gives its status.
  std::expected<std::shared_ptr<Context>, Err> Parse(std::vector<std::string> args) {
    return parser->Parse(args);
  }
  std::optional<int> ParseExit(std::vector<std::string> args) {
    try {
      (void)parser->Parse(args);
    } catch (const Exited& e) {
      return e.status;
    }
    return std::nullopt;
  }
};

template <class T>
std::unique_ptr<Harness> Make(T* record, std::vector<Option> options = {},
                              std::string name = "app") {
  auto h = std::make_unique<Harness>();
  Harness* hp = h.get();
  options.insert(options.begin(), OptionFunc([hp](Vorka& p) -> Status {
                   p.Exit = [](int s) { throw Exited{s}; };
                   p.Stdout = &hp->out;
                   p.Stderr = &hp->err;
                   return Ok();
                 }));
  auto p = Vorka::New(record, std::move(options));
  if (!p) {
    ADD_FAILURE() << "New failed: " << p.error().Message();
    return nullptr;
  }
  h->parser = std::move(*p);
  h->parser->Model->Name = std::move(name);
  return h;
}

// The error message of New for the record, or "" when it succeeds.
template <class T>
std::string NewError(T* record, std::vector<Option> options = {}) {
  auto p = Vorka::New(record, std::move(options));
  return p ? std::string() : p.error().Message();
}

// Sets an environment variable for the scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace vorka::testing
