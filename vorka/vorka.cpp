// Making the parser: options, the model, interpolation, reporting and
// configuration files.
#include "vorka/vorka.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "platform/quote.h"
#include "vorka/build.h"

namespace vorka {

// Merges v into the parser's variables when the option is applied. Names already set are
// overwritten and the others stay, so of two options setting the same name the later one wins.
Option::Option(Vars v)
    : f_([v = std::move(v)](Vorka& p) -> Status {
        for (const auto& [k, val] : v) p.vars[k] = val;
        return Ok();
      }) {}

// On a type filed in both, other's entry wins. The pointers are shared, not cloned, so both
// bindings then refer to the same object.
Bindings& Bindings::merge(const Bindings& other) {
  for (const auto& [k, v] : other.m_) m_[k] = v;
  return *this;
}

// Matches the exact type only: an object filed under a derived type is not found through its base.
// The pointer is borrowed from the bindings, and is null when nothing is filed.
void* Bindings::find(std::type_index t) const {
  auto it = m_.find(t);
  return it == m_.end() ? nullptr : it->second.get();
}

// Null for a flag or positional entry, since Command is unset there; callers must check.
Node* Path::Node() const {
  if (App) return App;
  if (Argument) return Argument;
  return Command;
}

// Works in one pass from left to right. Substituted values are not scanned again, so a reference
// inside a variable's value stays as written, and variables cannot recurse.
std::expected<std::string, Err> interpolate(const std::string& text, const Vars& vars) {
  std::string out;
  auto isAlpha = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
  };
  auto isWord = [&](char c) { return isAlpha(c) || (c >= '0' && c <= '9'); };
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] != '$') {
      const std::size_t next = text.find('$', i);
      out.append(text, i, next == std::string::npos ? std::string::npos : next - i);
      if (next == std::string::npos) break;
      i = next;
      continue;
    }
    // A reference is ${name}, the name an ASCII letter or "_" and then word
    // characters; any other dollar sign stands for itself.
    std::size_t j = i + 2;
    if (i + 1 < text.size() && text[i + 1] == '{' && j < text.size() && isAlpha(text[j])) {
      while (j < text.size() && isWord(text[j])) ++j;
      if (j < text.size() && text[j] == '}') {
        // In "a${bc}d", i is 1 and j stops at 5, so the name is the 2 characters from 3, "bc", and
        // scanning resumes at 6 with "d".
        const std::string name = text.substr(i + 2, j - i - 2);
        auto it = vars.find(name);
        if (it == vars.end()) return Failf("undefined variable ${{{}}}", name);
        out += it->second;
        i = j + 1;
        continue;
      }
    }
    // Only the dollar sign is consumed, so what follows is still scanned: in "${a${b}" the first
    // three characters are kept and ${b} is replaced.
    out += '$';
    ++i;
  }
  return out;
}

namespace {

// Default and enum must be expanded before help, because the help text may refer to their finished
// forms as ${default} and ${enum}. Each field is assigned before its error is checked, so a failed
// one ends up empty.
Status interpolateValue(Value& v, const Vars& vars) {
  const Vars own = vars.CloneWith(v.Tag.Vars);
  auto def = interpolate(v.Default, own);
  v.Default = def.value_or("");
  if (!def) return Fail(Wrap(def.error(), "default value for " + v.Summary()));
  auto en = interpolate(v.Enum, own);
  v.Enum = en.value_or("");
  if (!en) return Fail(Wrap(en.error(), "enum value for " + v.Summary()));
  auto help = interpolate(v.Help, own.CloneWith(Vars{{"default", v.Default}, {"enum", v.Enum}}));
  v.Help = help.value_or("");
  if (!help) return Fail(Wrap(help.error(), "help for " + v.Summary()));
  return Ok();
}

// Expands the model's texts in place. The stack holds the variables of the nodes from the root
// down to the current one, so each node and value sees what its ancestors define.
Status interpolateModel(Application& app) {
  std::vector<Vars> stack;
  return Visit(&app, [&](Visitable el, Next next) -> Status {
    if (Node* n = AsNode(el)) {
      Vars vars = n->Vars();
      if (!stack.empty()) vars = stack.back().CloneWith(vars);
      stack.push_back(vars);
      auto help = interpolate(n->Help, stack.back());
      n->Help = help.value_or("");
      if (!help) return Fail(Wrap(help.error(), "help for " + n->Path()));
      // Children are visited inside this call, so the pop must wait until it returns; popping
      // sooner would hide this node's variables from them.
      Status st = next(Ok());
      stack.pop_back();
      return st;
    }
    if (auto* v = std::get_if<Value*>(&el)) {
      return next(interpolateValue(**v, stack.empty() ? Vars() : stack.back()));
    }
    return next(Ok());
  });
}

// Trailing slashes are ignored: "/opt/app/" gives "app". An empty path gives "." and a path of
// slashes alone gives "/".
std::string baseName(std::string path) {
  if (path.empty()) return ".";
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path == "/") return "/";
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Writes leaders and the first line, then indents the further lines by the
// leader's width.
void formatMultilineMessage(std::ostream& w, const std::vector<std::string>& leaders,
                            const std::string& message) {
  std::string leader;
  for (const auto& l : leaders) {
    if (!l.empty()) leader += l + ": ";
  }
  // Leaders "app" and "error" give "app: error: ", so further lines are indented by 12 spaces.
  // With no leader they still get one space, which sets them apart from the first line.
  const std::string indent(leader.empty() ? 1 : leader.size(), ' ');
  std::size_t start = 0;
  bool first = true;
  while (true) {
    const auto nl = message.find('\n', start);
    const std::string line = message.substr(start, nl == std::string::npos ? nl : nl - start);
    w << (first ? leader : indent) << line << '\n';
    first = false;
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  w.flush();
}

}  // namespace

// The kernel ends each argument with a zero byte, so empty arguments survive the split. If the
// file cannot be opened the result is empty, which callers must handle.
std::vector<std::string> ProcessArgs() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::vector<std::string> args;
  std::string arg;
  while (std::getline(in, arg, '\0')) args.push_back(arg);
  return args;
}

std::expected<std::unique_ptr<Vorka>, Err> Vorka::New(introspect::Ref record,
                                                      std::vector<Option> options) {
  std::unique_ptr<Vorka> p(new Vorka());
  p->registry.RegisterDefaults();
  p->Exit = [](int status) { std::exit(status); };
  p->Stdout = &std::cout;
  p->Stderr = &std::cerr;
  Vorka* self = p.get();
  // Appended last, so the parser's own binding is made after the caller's options have run.
  options.push_back(OptionFunc([self](Vorka&) -> Status {
    self->bindings.addRef(*self);
    return Ok();
  }));
  for (const auto& o : options) {
    if (auto st = o.Apply(*p); !st) return Fail(st.error());
  }
  if (!p->help) p->help = DefaultHelpPrinter;

  std::vector<std::unique_ptr<Flag>> extra;
  if (!p->noDefaultHelp) {
    // No field of the caller's record backs this flag, so the parser itself holds the target and
    // keeps it alive.
    p->helpTarget_ = introspect::Box(&introspect::TypeOf<helpValue>());
    auto f = std::make_unique<Flag>();
    f->Name = "help";
    f->Help = "Show context-sensitive help.";
    f->Target = p->helpTarget_.ref();
    f->Mapper = p->registry.ForValue(f->Target);
    f->DefaultValue = introspect::Box(&introspect::TypeOf<bool>());
    p->helpFlag = f.get();
    extra.push_back(std::move(f));
  }
  auto app = build(*p, record, std::move(extra));
  if (!app) return Fail(app.error());
  const auto args = ProcessArgs();
  (*app)->Name = baseName(args.empty() ? "" : args[0]);
  p->Model = std::move(*app);
  p->Model->HelpFlag = p->helpFlag;
  // These run once Model is set, so they can work on the built model, and before interpolation, so
  // variables they add still take effect.
  for (const auto& o : p->postBuildOptions) {
    if (auto st = o.Apply(*p); !st) return Fail(st.error());
  }
  p->postBuildOptions.clear();
  if (auto st = interpolateModel(*p->Model); !st) return Fail(st.error());
  // Files a copy, so this must follow the last option; later changes to p->vars do not reach hooks
  // that take Vars.
  p->bindings.add(p->vars);
  return p;
}

// Model is null while options are being applied; the empty name is then left out of the leader.
Vorka& Vorka::print(bool error, const std::string& message) {
  const std::string name = Model ? Model->Name : "";
  if (error) {
    formatMultilineMessage(*Stderr, {name, "error"}, message);
  } else {
    formatMultilineMessage(*Stdout, {name}, message);
  }
  return *this;
}

// Exit is replaceable and may return, so callers must not rely on control ending here.
void Vorka::fatalIf(const Err& err, const std::string& prefix) {
  if (!err) return;
  const std::string msg = prefix.empty() ? err.Message() : prefix + ": " + err.Message();
  if (const auto* pe = err.As<ParseError>(); pe && usageOnError && pe->Context) {
    (void)help(helpOptions, *pe->Context);
    *Stdout << '\n';
  }
  print(true, msg);
  Exit(1);
}

// The home directory comes from the password database, not from the HOME variable. When it cannot
// be found, or the working directory cannot be read, the path comes back unchanged.
std::string ExpandPath(const std::string& path) {
  namespace fs = std::filesystem;
  if (path.starts_with("/")) return path;
  if (path.starts_with("~/")) {
    const char* home = nullptr;
    if (const passwd* pw = ::getpwuid(::getuid())) home = pw->pw_dir;
    if (!home) return path;
    return (fs::path(home) / path.substr(2)).lexically_normal().string();
  }
  std::error_code ec;
  fs::path abs = fs::absolute(path, ec);
  if (ec) return path;
  std::string out = abs.lexically_normal().string();
  // Normalising can leave a final slash: "." in /srv becomes "/srv/", then "/srv". The size check
  // keeps the root "/" intact.
  if (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

std::expected<std::shared_ptr<Resolver>, Err> Vorka::LoadConfig(const std::string& path) {
  const std::string expanded = ExpandPath(path);
  std::ifstream in(expanded, std::ios::binary);
  if (!in) return Failf("open {}: {}", expanded, std::strerror(errno));
  // A directory opens as a stream but reads nothing; say so instead of
  // taking it for an empty file.
  if (std::error_code ec; std::filesystem::is_directory(expanded, ec)) {
    return Failf("read {}: {}", expanded, std::strerror(EISDIR));
  }
  if (!loader) return Failf("vorka must be configured with vorka.Configuration(...)");
  return loader(in);
}

Option Configuration(ConfigurationLoader loader, std::vector<std::string> paths) {
  // The loader must be set before the loop because LoadConfig uses it. Resolvers are added in the
  // order of paths, so a later file takes precedence over an earlier one.
  return OptionFunc([loader = std::move(loader), paths = std::move(paths)](Vorka& p) -> Status {
    p.loader = loader;
    for (const auto& path : paths) {
      if (auto r = p.LoadConfig(path)) p.resolvers.push_back(*r);
    }
    return Ok();
  });
}

// Unlike the paths given to Configuration, a file named by the flag must load, or the error is
// returned. Its resolver goes to this context, not to the parser, so other parses do not see it.
Status ConfigFlag::BeforeResolve(Vorka& parser, Context& ctx, Path& entry) {
  if (!parser.loader) return Failf("vorka must be configured with vorka.Configuration(...)");
  const introspect::Ref v = ctx.FlagValue(*entry.Flag);
  auto r = parser.LoadConfig(v.type->format(v.ptr));
  if (!r) return Fail(r.error());
  ctx.AddResolver(*r);
  return Ok();
}

void ConfigFlag::describe(introspect::Describer<ConfigFlag>& d) {
  d.Name("ConfigFlag").Text("vorka.ConfigFlag");
  d.Method("BeforeResolve", &ConfigFlag::BeforeResolve);
}

void helpValue::describe(introspect::Describer<helpValue>& d) {
  d.Name("helpValue").Text("vorka.helpValue");
  d.Method("BeforeApply", &helpValue::BeforeApply);
}

std::shared_ptr<Context> Parse(introspect::Ref record, std::vector<Option> options) {
  auto p = Vorka::New(record, std::move(options));
  if (!p) throw Fault(p.error().Message());
  auto args = ProcessArgs();
  if (!args.empty()) args.erase(args.begin());
  Vorka& parser = **p;
  auto ctx = parser.Parse(args);
  if (!ctx) {
    parser.FatalIfErrorf(ctx.error());
    // An exit function that returns leaves the caller the failed context.
    const auto* pe = ctx.error().As<ParseError>();
    if (!pe || !pe->Context) return nullptr;
    // The context refers to the parser by plain pointer, so it takes ownership here; otherwise the
    // parser would be destroyed on return. Moving the unique_ptr does not move the parser, so that
    // pointer stays valid.
    pe->Context->own(std::move(*p));
    return pe->Context;
  }
  (*ctx)->own(std::move(*p));
  return *ctx;
}

}  // namespace vorka
