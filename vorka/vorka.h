#pragma once
// vorka: an option parser driven by an annotated record.
//
// A program declares a record whose fields become flags, positional
// arguments and commands (see platform/introspect/introspect.h for how a
// record describes itself, vorka/tag.h for annotations), then parses:
//
//   struct CLI {
//     vorka::ConfigFlag Config;
//     std::string Bind;
//     static void describe(platform::introspect::Describer<CLI>& d) {
//       d.Name("CLI");
//       INTROSPECT_FIELD(d, Config, R"(help:"Load configuration." placeholder:"FILE")");
//       INTROSPECT_FIELD(d, Bind, R"(help:"HTTP bind address." default:"127.0.0.1:8080")");
//     }
//   };
//   CLI cli;
//   auto ctx = vorka::Parse(&cli, {vorka::Configuration(vorka::hcl::Loader, {})});
//   ...
//   ctx->FatalIfErrorf(err);
//
// A value comes from the command line, else from the last configuration
// resolver that has one, else from its environment variable, else from its
// default. Records, commands and field types may offer the hook methods
// "BeforeResolve", "BeforeApply", "AfterApply" (and "Run" for `Context::Run`),
// described with `Describer::Method`; their parameters are filled by type
// from the bindings (the parser, the context, the path entry, `Vars`, and
// what `Bind` adds) and they return `Status`.
#include <cstdio>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/introspect/introspect.h"
#include "vorka/error.h"
#include "vorka/mapper.h"
#include "vorka/model.h"
#include "vorka/scanner.h"
#include "vorka/tag.h"

namespace vorka {

class Vorka;
class Context;

// Values by type, for hook and Run parameters.
class Bindings {
 public:
  // Files a copy of each value under its own type; a later one replaces.
  template <class... T>
  Bindings& add(T... values) {
    (put(typeid(T), std::make_shared<T>(std::move(values))), ...);
    return *this;
  }
  // Files a reference to an object that outlives the bindings.
  template <class T>
  Bindings& addRef(T& object) {
    put(typeid(T), std::shared_ptr<void>(std::shared_ptr<void>(), &object));
    return *this;
  }
  Bindings& put(std::type_index t, std::shared_ptr<void> v) {
    m_[t] = std::move(v);
    return *this;
  }
  Bindings clone() const { return *this; }
  Bindings& merge(const Bindings& other);
  void* find(std::type_index t) const;

 private:
  std::map<std::type_index, std::shared_ptr<void>> m_;
};

using OptionFunc = std::function<Status(Vorka&)>;

// Changes the parser while it is made; applied once, in order, by `New`.
class Option {
 public:
  Option(OptionFunc f) : f_(std::move(f)) {}  // NOLINT
  Option(Vars v);                             // NOLINT: adds the variables
  Status Apply(Vorka& p) const { return f_(p); }

 private:
  OptionFunc f_;
};

// Binds each value under its own type.
template <class... T>
Option Bind(T... values);

// One entry of the parse trail. Exactly one of App, Positional, Flag,
// Argument and Command is set.
struct Path {
  vorka::Node* Parent = nullptr;
  Application* App = nullptr;
  vorka::Value* Positional = nullptr;
  vorka::Flag* Flag = nullptr;
  vorka::Node* Argument = nullptr;
  vorka::Node* Command = nullptr;
  std::vector<vorka::Flag*> Flags;  // the flags this entry brings into scope
  bool Resolved = false;

  // The application's root, else the argument node, else the command node.
  vorka::Node* Node() const;
  static constexpr std::string_view kTypeName = "*vorka.Path";
};

// A source of values beside the command line: a configuration file.
class Resolver {
 public:
  virtual ~Resolver() = default;
  // The value for the flag, or nothing when this resolver has none.
  virtual std::expected<std::optional<nlohmann::json>, Err> Resolve(Context& ctx, const Path& entry,
                                                                    const Flag& flag) = 0;
  // Checks the resolver's content against the model after application.
  virtual Status Validate(Application& app) = 0;
};

using ConfigurationLoader =
    std::function<std::expected<std::shared_ptr<Resolver>, Err>(std::istream&)>;

using HelpIndenter = std::function<std::string(const std::string& prefix)>;

struct HelpOptions {
  bool NoAppSummary = false;
  bool Summary = false;
  bool Compact = false;
  bool Tree = false;
  HelpIndenter Indenter;
};

using HelpPrinter = std::function<Status(const HelpOptions&, Context&)>;

// Prints help for the selected command (or the application) to the
// parser's standard output, fitted to the terminal's width.
Status DefaultHelpPrinter(const HelpOptions& options, Context& ctx);

// The error of a failed parse: the failed step's error and its context.
class ParseError : public ErrorValue {
 public:
  ParseError(Err cause, std::shared_ptr<vorka::Context> ctx)
      : cause_(std::move(cause)), Context(std::move(ctx)) {}
  std::string Message() const override { return cause_.Message(); }
  const Err* Cause() const override { return &cause_; }

 private:
  Err cause_;

 public:
  std::shared_ptr<vorka::Context> Context;
};

class Vorka {
 public:
  // Makes a parser for the record (which must outlive it) with the options.
  static std::expected<std::unique_ptr<Vorka>, Err> New(introspect::Ref record,
                                                        std::vector<Option> options = {});
  template <class T>
  static std::expected<std::unique_ptr<Vorka>, Err> New(T* record,
                                                        std::vector<Option> options = {}) {
    return New(introspect::Ref{record, &introspect::TypeOf<T>()}, std::move(options));
  }

  std::unique_ptr<Application> Model;
  std::function<void(int)> Exit;
  std::ostream* Stdout = nullptr;
  std::ostream* Stderr = nullptr;

  // Traces, resets, resolves, applies and validates args (without the
  // program's name), calling the hooks between the steps. The error is a
  // ParseError.
  std::expected<std::shared_ptr<Context>, Err> Parse(const std::vector<std::string>& args);
  // The resolver of one configuration file.
  std::expected<std::shared_ptr<Resolver>, Err> LoadConfig(const std::string& path);

  template <class... A>
  Vorka& Printf(fmt::format_string<A...> f, A&&... a) {
    return print(false, fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  Vorka& Errorf(fmt::format_string<A...> f, A&&... a) {
    return print(true, fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  void Fatalf(fmt::format_string<A...> f, A&&... a) {
    print(true, fmt::format(f, std::forward<A>(a)...));
    Exit(1);
  }
  // Reports a non-empty error as "<program>: error: <message>" and exits
  // with status 1; does nothing for no error.
  void FatalIfErrorf(const Err& err) { fatalIf(err, ""); }
  template <class... A>
  void FatalIfErrorf(const Err& err, fmt::format_string<A...> f, A&&... a) {
    if (err) fatalIf(err, fmt::format(f, std::forward<A>(a)...));
  }

  // Set up by `New` and the options.
  Bindings bindings;
  ConfigurationLoader loader;
  std::vector<std::shared_ptr<Resolver>> resolvers;
  Registry registry;
  bool noDefaultHelp = false;
  bool usageOnError = false;
  HelpPrinter help;
  HelpOptions helpOptions;
  vorka::Flag* helpFlag = nullptr;
  vorka::Vars vars;
  std::vector<Option> postBuildOptions;

  static constexpr std::string_view kTypeName = "*vorka.Vorka";

 private:
  Vorka() = default;
  introspect::Box helpTarget_;  // the help flag's own target
  Vorka& print(bool error, const std::string& message);
  void fatalIf(const Err& err, const std::string& prefix);
};

template <class... T>
Option Bind(T... values) {
  return Option(OptionFunc([=](Vorka& p) -> Status {
    p.bindings.add(values...);
    return Ok();
  }));
}

// The record of one parse.
class Context {
 public:
  Context(Vorka* parser, std::vector<std::string> args);

  Vorka& Parser() const { return *parser_; }
  Application& Model() const { return *parser_->Model; }

  std::vector<vorka::Path> Path;
  std::vector<std::string> Args;
  Err Error;  // what ended the trace

  template <class... T>
  void Bind(T... values) {
    bindings_.add(std::move(values)...);
  }
  // Binds impl under the interface type I.
  template <class I>
  void BindTo(std::shared_ptr<I> impl) {
    bindings_.put(typeid(I), std::shared_ptr<void>(std::move(impl)));
  }
  // The decoded value of a flag, argument or positional entry; an empty
  // handle when none was decoded.
  introspect::Ref Value(const vorka::Path& entry) const;
  Node* Selected() const;
  bool Empty() const;
  std::vector<vorka::Flag*> Flags() const;
  std::string Command() const;
  void AddResolver(std::shared_ptr<Resolver> r) { resolvers_.push_back(std::move(r)); }
  // The flag's value as this parse sees it.
  introspect::Ref FlagValue(const vorka::Flag& flag) const;
  Status PrintUsage(bool summary);

  Status Reset();
  Status Resolve();
  std::expected<std::string, Err> Apply();
  Status ApplyDefaults();
  Status Validate();
  // Calls "Run" of the selected command and its ancestors, nearest first.
  template <class... T>
  Status Run(T... values) {
    Bindings b;
    b.add(std::move(values)...);
    return run(b);
  }

  void FatalIfErrorf(const Err& err) { parser_->FatalIfErrorf(err); }
  template <class... A>
  void FatalIfErrorf(const Err& err, fmt::format_string<A...> f, A&&... a) {
    parser_->FatalIfErrorf(err, f, std::forward<A>(a)...);
  }

  static constexpr std::string_view kTypeName = "*vorka.Context";

  // For the parse driver and the package entry point.
  Status trace(Node* node);
  Status applyHook(const std::string& name);
  Bindings& bindings() { return bindings_; }
  const std::vector<std::shared_ptr<Resolver>>& resolvers() const { return resolvers_; }
  void own(std::unique_ptr<Vorka> parser) { owned_ = std::move(parser); }

 private:
  introspect::Ref getValue(vorka::Value* v);
  Status parseFlag(const std::vector<vorka::Flag*>& flags, const std::string& match);
  Status run(const Bindings& extra);
  Status applyHookToDefaultFlags(Node* node, const std::string& name);
  std::vector<std::shared_ptr<Resolver>> allResolvers() const;

  Vorka* parser_;
  std::map<const vorka::Value*, introspect::Box> values_;
  Bindings bindings_;
  std::vector<std::shared_ptr<Resolver>> resolvers_;
  Scanner scan_;
  std::unique_ptr<Vorka> owned_;
};

// Makes the parser, parses the process's arguments and reports an error
// (exit status 1). A parser that cannot be made raises a Fault.
std::shared_ptr<Context> Parse(introspect::Ref record, std::vector<Option> options = {});
template <class T>
std::shared_ptr<Context> Parse(T* record, std::vector<Option> options = {}) {
  return Parse(introspect::Ref{record, &introspect::TypeOf<T>()}, std::move(options));
}

// The process's arguments, the program's path first.
std::vector<std::string> ProcessArgs();

// Installs the configuration loader and loads each path (failing ones are
// skipped) as a resolver of the parser.
Option Configuration(ConfigurationLoader loader, std::vector<std::string> paths);

// "~/x" under the home directory; anything else made absolute and clean.
std::string ExpandPath(const std::string& path);

// A flag that names a configuration file; loads it before resolution.
struct ConfigFlag : introspect::Named<std::string> {
  using Named::Named;
  Status BeforeResolve(Vorka& parser, Context& ctx, Path& entry);
  static void describe(introspect::Describer<ConfigFlag>& d);
};

// The type of the built-in --help flag.
struct helpValue : introspect::Named<bool> {
  Status BeforeApply(Context& ctx);
  static void describe(introspect::Describer<helpValue>& d);
};

// Interpolates ${name} references.
std::expected<std::string, Err> interpolate(const std::string& text, const Vars& vars);

}  // namespace vorka
