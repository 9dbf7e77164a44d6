// The parse pipeline and the hook methods it calls.
#include "vorka/vorka.h"

namespace vorka {

namespace {

// Resolves each parameter by its type in the bindings and makes the call once all are found, so a
// missing binding leaves the method uncalled.
Status callMethod(const std::string& name, introspect::Ref target, const introspect::Method& m,
                  const Bindings& b) {
  // Checked up front: the `any_cast` at the end would throw for a result of another type.
  if (m.result != typeid(Status)) {
    return Failf("return value of {}.{}() must be exactly \"error\"", target.type->text, name);
  }
  std::vector<void*> args;
  for (std::size_t i = 0; i < m.params.size(); ++i) {
    void* arg = b.find(m.params[i]);
    if (!arg) {
      return Failf(
          "couldn't find binding of type {} for parameter {} of {}.{}(), use vorka.Bind({})",
          m.paramNames[i], i, target.type->text, name, m.paramNames[i]);
    }
    args.push_back(arg);
  }
  return std::any_cast<Status>(m.call(target.ptr, args));
}

introspect::Ref hookTarget(const Path& e) {
  if (e.App) return e.App->Target;
  if (e.Command) return e.Command->Target;
  if (e.Argument) return e.Argument->Target;
  if (e.Positional) return e.Positional->Target;
  if (e.Flag) return e.Flag->Target;
  // A plain `Fault`, not an `Error`, so the catch in `Parse` lets it through.
  throw Fault("unsupported Path");
}

}  // namespace

// Order matters: `BeforeResolve` hooks run ahead of `Resolve`, `BeforeApply` hooks before values
// reach their targets, and `AfterApply` hooks once validation has passed. A failed step ends the
// parse with a `ParseError` that carries the context; an `Error` fault comes back bare, without
// it.
std::expected<std::shared_ptr<Context>, Err> Vorka::Parse(const std::vector<std::string>& args) {
  auto ctx = std::make_shared<Context>(this, args);
  auto fail = [&](const Err& e) { return Fail(Err(std::make_shared<ParseError>(e, ctx))); };
  try {
    // Folds the returned error into the context's, so one check covers both places.
    if (auto st = ctx->trace(Model.get()); !st) ctx->Error = st.error();
    if (ctx->Error) return fail(ctx->Error);
    if (auto st = ctx->Reset(); !st) return fail(st.error());
    if (auto st = ctx->applyHook("BeforeResolve"); !st) return fail(st.error());
    if (auto st = ctx->Resolve(); !st) return fail(st.error());
    if (auto st = ctx->applyHook("BeforeApply"); !st) return fail(st.error());
    if (auto st = ctx->Apply(); !st) return fail(st.error());
    if (auto st = ctx->Validate(); !st) return fail(st.error());
    if (auto st = ctx->applyHook("AfterApply"); !st) return fail(st.error());
  } catch (const Error& e) {
    return Fail(Err(e.Message()));
  }
  return ctx;
}

Status Context::applyHook(const std::string& name) {
  for (std::size_t i = 0; i < Path.size(); ++i) {
    const vorka::Path entry = Path[i];
    const introspect::Ref target = hookTarget(entry);
    const introspect::Method* m = target.type->FindMethod(name);
    if (!m) continue;
    Bindings b = parser_->bindings.clone();
    b.addRef(*this);
    b.add(entry);
    const vorka::Node* node = entry.Node();
    b.add((node ? node->Vars() : Vars()).CloneWith(parser_->vars));
    // Merged last, so a value bound on the context by an earlier hook wins over the parser's
    // binding of the same type.
    b.merge(bindings_);
    if (auto st = callMethod(name, target, *m, b); !st) return st;
  }
  return applyHookToDefaultFlags(Path.empty() ? nullptr : Path.front().Node(), name);
}

// Covers flags that have a default but were not given and so have no entry in `Path`. Each gets a
// path entry made up for the call, which lets its hook take a `Path` as usual.
Status Context::applyHookToDefaultFlags(Node* node, const std::string& name) {
  if (!node) return Ok();
  return Visit(node, [&](Visitable el, Next next) -> Status {
    Node* n = AsNode(el);
    if (!n) return next(Ok());
    Bindings b = parser_->bindings.clone();
    b.addRef(*this);
    b.add(n->Vars().CloneWith(parser_->vars));
    for (const auto& f : n->Flags) {
      if (f->Default.empty() || values_.contains(f.get())) continue;
      const introspect::Method* m = f->Target.type->FindMethod(name);
      if (!m) continue;
      Bindings fb = b.clone();
      vorka::Path e;
      e.Flag = f.get();
      fb.add(e);
      if (auto st = callMethod(name, f->Target, *m, fb); !st) return st;
    }
    return next(Ok());
  });
}

// Calls `Run` from the selected command up to the root, skipping nodes without one, and stops at
// the first failure. The search comes before `Apply`, so this call applies no values when nothing
// can run.
Status Context::run(const Bindings& extra) {
  return Catch([&]() -> Status {
    Node* selected = Selected();
    if (!selected) return Failf("no command selected");
    std::vector<Node*> nodes;
    for (Node* n = selected; n; n = n->Parent) {
      if (n->Target.type->FindMethod("Run")) nodes.push_back(n);
    }
    if (nodes.empty())
      return Failf("no Run() method found in hierarchy of {}", selected->Summary());
    if (auto st = Apply(); !st) return Fail(st.error());
    for (Node* n : nodes) {
      Bindings b = parser_->bindings.clone();
      b.merge(extra);
      b.addRef(*this);
      b.merge(bindings_);
      if (auto st = callMethod("Run", n->Target, *n->Target.type->FindMethod("Run"), b); !st) {
        return st;
      }
    }
    return Ok();
  });
}

}  // namespace vorka
