/*
 * Loads option values into the caller's record, renders nodes and flags as text, and walks the
 * tree. Values are loaded through Parse, which runs the mapper and marks the value Set;
 * ApplyDefault leads to Reset, and Reset leads to Parse with text from the environment or the
 * default. Node text is assembled from Path and AllFlags, which both recurse through Parent so
 * that ancestors come first. Visit hands each element to a visitor, which descends by calling the
 * Next it receives; Leaves is built on that.
 */
#include "vorka/model.h"

#include <algorithm>
#include <set>

#include "platform/quote.h"
#include "platform/utf8.h"
#include "vorka/mapper.h"
#include "vorka/text.h"

namespace vorka {

// A mapper can declare its value boolean even when the target is of another kind. With no
// BoolMapper the cast gives null and the target's kind decides.
bool Value::IsBool() const {
  if (auto* b = dynamic_cast<const BoolMapper*>(Mapper.get()); b && b->IsBool()) return true;
  return Target.type->kind == introspect::Kind::Bool;
}

// A slice type with a name of its own does not count, so such a value is not cumulative and gets
// no "..." in summaries.
bool Value::IsSlice() const {
  return Target.type->kind == introspect::Kind::Slice && Target.type->name.empty();
}

bool Value::IsMap() const { return Target.type->kind == introspect::Kind::Map; }

// An empty Enum yields one empty string rather than an empty list, because the first piece is
// inserted before the end is tested.
std::vector<std::string> Value::EnumMap() const {
  std::set<std::string> out;
  std::string_view rest = Enum;
  while (true) {
    const auto comma = rest.find(',');
    out.insert(text::Trim(std::string(rest.substr(0, comma))));
    // Must come before remove_prefix: npos + 1 wraps to 0, so nothing would be removed and the
    // loop would never end.
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return {out.begin(), out.end()};
}

std::string Value::ShortSummary() const {
  if (Flag) return "--" + Name;
  std::string s = "<" + Name + ">";
  if (IsCumulative()) s += " ...";
  if (!Required) s = "[" + s + "]";
  return s;
}

std::string Value::Summary() const {
  if (Flag) {
    if (IsBool()) return "--" + Name;
    return "--" + Name + "=" + Flag->FormatPlaceHolder();
  }
  return ShortSummary();
}

// A returned failure and a thrown Error end the same way, as a failed Status; another exception
// means the mapper itself broke and is rethrown as a Fault. Set changes only on success, and it
// does so even if target is not this value's own Target.
Status Value::Parse(Scanner& scan, introspect::Ref target) {
  DecodeContext ctx{this, &scan};
  Status st;
  try {
    st = Mapper->Decode(ctx, target);
  } catch (const Error& e) {
    st = Fail(Err(e.Message()));
  } catch (const std::exception& e) {
    throw Fault(fmt::format("mapper {} failed to apply to {}: {}", MapperTypeName(*Mapper),
                            Summary(), e.what()));
  }
  if (!st) return Fail(Wrap(st.error(), ShortSummary()));
  Set = true;
  return Ok();
}

// Copies through bare pointers, so value must refer to an object of Target's type.
void Value::Apply(const introspect::Ref& value) {
  Target.type->assign(Target.ptr, value.ptr);
  Set = true;
}

// A target that is not zero is taken as the caller's own value and is kept, but still marked Set.
Status Value::ApplyDefault() {
  if (Target.IsZero()) return Reset();
  Set = true;
  return Ok();
}

// An environment variable that is set but empty counts as absent. One that fails to decode ends
// the reset with an error, leaving the default untried. With neither source the target stays zero
// and Set keeps its old state.
Status Value::Reset() {
  Target.Zero();
  if (!Tag.Env.empty()) {
    if (const char* env = std::getenv(Tag.Env.c_str()); env && *env) {
      Scanner s = Scanner::Of(std::string(env), FlagValueToken);
      if (auto st = Parse(s, Target); !st) {
        return Failf("{} (from envar {}={})", st.error().Message(), Tag.Env, platform::Quote(env));
      }
      return Ok();
    }
  }
  if (!Default.empty()) {
    Scanner s = Scanner::Of(Default, FlagValueToken);
    return Parse(s, Target);
  }
  return Ok();
}

// The default wins over PlaceHolder, and the upper-cased name comes last. A slice with default
// "a,b" gives "a,b,...".
std::string Flag::FormatPlaceHolder() const {
  const std::string tail = IsSlice() ? ",..." : "";
  if (!Default.empty()) {
    if (Target.type->kind == introspect::Kind::String) return platform::Quote(Default) + tail;
    return Default + tail;
  }
  if (!PlaceHolder.empty()) return PlaceHolder + tail;
  if (IsMap()) return "KEY=VALUE;...";
  return text::Upper(Name) + tail;
}

std::string Flag::String() const {
  std::string out = "--" + Name;
  if (Short) {
    std::string s;
    platform::utf8::Append(s, Short);
    out = "-" + s + ", " + out;
  }
  if (!IsBool()) out += "=" + FormatPlaceHolder();
  return out;
}

int Node::Depth() const {
  int depth = 0;
  // The application is not counted, so its direct children have depth 0, just like the application
  // itself.
  for (const Node* p = Parent; p && p->Type != ApplicationNode; p = p->Parent) ++depth;
  return depth;
}

std::string Node::Path() const {
  std::string out;
  if (Parent) out = " " + Parent->Path();
  if (Type == CommandNode) out += " " + Name;
  if (Type == ArgumentNode) out += " <" + Name + ">";
  return text::Trim(out);
}

std::string Node::FullPath() const {
  const Node* root = this;
  while (root->Parent) root = root->Parent;
  return text::Trim(root->Name + " " + Path());
}

Vars Node::Vars() const {
  vorka::Vars base = Parent ? Parent->Vars() : vorka::Vars();
  return base.CloneWith(Tag.Vars);
}

// Nodes that contribute no flags leave no group, so a group's index does not tell its depth. The
// pointers stay owned by the nodes.
std::vector<FlagGroup> Node::AllFlags(bool hide) const {
  std::vector<FlagGroup> out;
  if (Parent) out = Parent->AllFlags(hide);
  FlagGroup group;
  for (const auto& f : Flags) {
    if (hide && f->Hidden) continue;
    group.push_back(f.get());
  }
  if (!group.empty()) out.push_back(std::move(group));
  return out;
}

std::vector<Node*> Node::Leaves(bool hide) {
  std::vector<Node*> out;
  (void)Visit(this, [&](Visitable v, Next next) -> Status {
    Node* n = AsNode(v);
    if (n == this || n == nullptr) return next(Ok());
    // Returning without calling next prunes the whole subtree, so visible commands below a hidden
    // one are left out too.
    if (hide && n->Hidden) return Ok();
    if (n->Children.empty() && n->Type != ApplicationNode) out.push_back(n);
    return next(Ok());
  });
  return out;
}

std::string Node::FlagSummary(bool hide) const {
  std::vector<std::string> req;
  for (const auto& group : AllFlags(hide)) {
    for (const Flag* f : group) {
      if (f->Required) req.push_back(f->Summary());
    }
  }
  return text::Join(req, " ");
}

std::string Node::Summary() const {
  std::string s = Path();
  if (const std::string fs = FlagSummary(true); !fs.empty()) s += " " + fs;
  if (!Positional.empty()) {
    std::vector<std::string> args;
    for (const auto& p : Positional) args.push_back(p->Summary());
    s += " " + text::Join(args, " ");
  } else if (!Children.empty()) {
    s += " <command>";
  }
  return s;
}

Node* Node::Find(const void* ptr) {
  if (!ptr) throw Fault("expected a pointer");
  // The node is tested before its children because a record and its first field share an address;
  // the outer node wins then.
  if (Target.ptr == ptr) return this;
  for (const auto& c : Children) {
    if (Node* n = c->Find(ptr)) return n;
  }
  return nullptr;
}

// The variant matches the stored pointer type exactly, so an Application* is not found by asking
// for a Node*.
Node* AsNode(const Visitable& v) {
  if (auto* a = std::get_if<Application*>(&v)) return *a;
  if (auto* n = std::get_if<Node*>(&v)) return *n;
  return nullptr;
}

// The Next given to the visitor refers to this call's locals, so it must be used before the
// visitor returns. Passing it an error returns that error without descending, and the first
// failure below an element stops the walk.
Status Visit(Visitable element, const Visitor& visitor) {
  Next next = [&](Status err) -> Status {
    if (!err) return err;
    if (std::holds_alternative<Value*>(element)) return Ok();
    if (auto* f = std::get_if<Flag*>(&element)) {
      // A flag is seen twice, first as Flag and then as Value. Without the cast the variant would
      // hold a Flag* again and the recursion would not end.
      return Visit(static_cast<Value*>(*f), visitor);
    }
    Node* n = AsNode(element);
    if (n->Argument) {
      if (auto st = Visit(n->Argument.get(), visitor); !st) return st;
    }
    for (const auto& f : n->Flags) {
      if (auto st = Visit(f.get(), visitor); !st) return st;
    }
    for (const auto& p : n->Positional) {
      if (auto st = Visit(p.get(), visitor); !st) return st;
    }
    for (const auto& c : n->Children) {
      if (auto st = Visit(c.get(), visitor); !st) return st;
    }
    return Ok();
  };
  return visitor(element, next);
}

}  // namespace vorka
