/*
 * Lets tests run a parser in-process and look at everything it would print or exit with. Make
 * builds the parser inside a Harness, whose option redirects both streams into string buffers and
 * turns an exit into a thrown Exited, which ParseExit converts back into a status. The record,
 * resolver and environment helpers supply inputs under the test's control.
 */
#pragma once
// Test helpers: a parser whose streams are captured and whose exit throws.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "vorka/vorka.h"

namespace vorka::testing {

// The web service's record.
struct Service {
  ConfigFlag Config;
  std::string Bind;
  std::string CSRFKey;
  static void describe(platform::introspect::Describer<Service>& d) {
    d.Name("Service");
    INTROSPECT_FIELD(d, Config, R"(help:"Load configuration." placeholder:"FILE")");
    INTROSPECT_FIELD(d, Bind, R"(help:"HTTP bind address." default:"127.0.0.1:8080")");
    INTROSPECT_FIELD(d, CSRFKey, R"(help:"CSRF key." default:"")");
  }
};

// A resolver answering from a fixed map of flag names, which records what
// it was asked.
class MapResolver : public Resolver {
 public:
  explicit MapResolver(std::map<std::string, nlohmann::json> values, std::string invalid = "")
      : values_(std::move(values)), invalid_(std::move(invalid)) {}
  std::expected<std::optional<nlohmann::json>, Err> Resolve(Context&, const Path&,
                                                            const Flag& flag) override {
    // Recorded before the lookup, so flags without an answer are listed too.
    asked.push_back(flag.Name);
    auto it = values_.find(flag.Name);
    // An empty optional means the resolver has no value for the flag, which is different from an
    // error.
    if (it == values_.end()) return std::optional<nlohmann::json>();
    return std::optional<nlohmann::json>(it->second);
  }
  Status Validate(Application&) override {
    // A non-empty text given at construction makes validation fail with that message.
    if (!invalid_.empty()) return Fail(Err(invalid_));
    return Ok();
  }
  std::vector<std::string> asked;

 private:
  std::map<std::string, nlohmann::json> values_;
  std::string invalid_;
};

inline Option WithResolver(std::shared_ptr<Resolver> r) {
  // The lambda holds its own share of the resolver, so the test can keep its pointer and read what
  // was asked.
  return OptionFunc([r](Vorka& p) -> Status {
    p.resolvers.push_back(r);
    return Ok();
  });
}

struct Exited {
  int status;
};

struct Harness {
  std::unique_ptr<Vorka> parser;
  // The parser keeps pointers to these streams, so the harness must stay at one address while the
  // parser is in use.
  std::ostringstream out, err;

  // Parses args; an exit through the parser gives its status.
  std::expected<std::shared_ptr<Context>, Err> Parse(std::vector<std::string> args) {
    return parser->Parse(args);
  }
  // An empty result means that Parse returned, whether it succeeded or gave an error.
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
  // The plain pointer stays valid when the unique_ptr is returned, because the harness itself does
  // not move.
  Harness* hp = h.get();
  // Goes in front of the caller's options so that their output and exits are captured as well.
  options.insert(options.begin(), OptionFunc([hp](Vorka& p) -> Status {
                   p.Exit = [](int s) { throw Exited{s}; };
                   p.Stdout = &hp->out;
                   p.Stderr = &hp->err;
                   return Ok();
                 }));
  auto p = Vorka::New(record, std::move(options));
  if (!p) {
    ADD_FAILURE() << "New failed: " << p.error().Message();
    // The test is already marked as failed here, and the caller gets a null harness.
    return nullptr;
  }
  h->parser = std::move(*p);
  // Set after New, which names the root after the running program, so that expected messages do
  // not depend on the binary.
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
    // The old value is copied because changing the environment may invalidate the pointer from
    // getenv.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    // A variable that was unset before is removed again, not left as an empty string.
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
