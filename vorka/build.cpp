// Building the option model from an annotated record.
#include "vorka/build.h"

#include <set>

#include "platform/quote.h"
#include "platform/utf8.h"

namespace vorka {

namespace {

// One option-bearing field after embedding is resolved. The value refers to memory inside the
// caller's record, so that record must outlive the model built from it.
struct flattenedField {
  const introspect::Field* field;
  introspect::Ref value;
  vorka::Tag tag;
};

using Seen = std::set<std::string>;

// Returns the record's fields in declaration order, with each embedded record replaced in place by
// its own fields, recursively.
std::vector<flattenedField> flattenedFields(introspect::Ref record) {
  std::vector<flattenedField> out;
  for (const auto& f : record.type->fields) {
    introspect::Ref value{f.address(record.ptr), f.type};
    // Parsed before the checks below, so a malformed tag is reported even on a field that is later
    // skipped, such as a const one.
    vorka::Tag tag = parseTag(*f.type, f.tag);
    if (tag.Ignored) continue;
    if (f.embedded || tag.Embed) {
      introspect::Ref inner = value;
      if (inner.type->kind != introspect::Kind::Struct) {
        Raise("embedded field {}.{} must be a record but is {}", record.type->text, f.name,
              inner.type->text);
      }
      for (auto& sub : flattenedFields(inner)) {
        // The innermost group wins, while prefixes add up from the outside in: with prefix db- and
        // group Database, Port that has its own group Net becomes db-port in Net, and Host becomes
        // db-host in Database.
        if (sub.tag.Group.empty()) sub.tag.Group = tag.Group;
        sub.tag.Prefix = tag.Prefix + sub.tag.Prefix;
        sub.tag.Vars = tag.Vars.CloneWith(sub.tag.Vars);
        out.push_back(std::move(sub));
      }
      continue;
    }
    if (!f.settable) continue;
    out.push_back({&f, value, std::move(tag)});
  }
  return out;
}

// Declared early because the builders are mutually recursive: fillNode calls buildChild, which
// calls buildNode, which calls fillNode for the nested record.
void fillNode(Vorka& p, introspect::Ref record, NodeType type, Seen& seen, Node& node);

std::unique_ptr<Node> buildNode(Vorka& p, introspect::Ref record, NodeType type, Seen& seen) {
  auto node = std::make_unique<Node>();
  fillNode(p, record, type, seen, *node);
  return node;
}

// Builds the nested record as a command or an argument branch and attaches it to node. The whole
// subtree is built first and only then named and linked.
void buildChild(Vorka& p, Node& node, NodeType type, introspect::Ref parentRecord,
                flattenedField& ff, const std::string& name, Seen& seen) {
  std::unique_ptr<Node> child = buildNode(p, ff.value, type, seen);
  child->Tag = ff.tag;
  child->Parent = &node;
  child->Help = ff.tag.Help;
  child->Hidden = ff.tag.Hidden;
  child->Group = ff.tag.Group;
  // A Help method counts only if it takes no parameters and returns std::string, which also
  // guarantees that the any_cast succeeds.
  if (const introspect::Method* m = ff.value.type->FindMethod("Help");
      m && m->params.empty() && m->result == typeid(std::string)) {
    child->Detail = std::any_cast<std::string>(m->call(ff.value.ptr, {}));
  }
  if (type == ArgumentNode) {
    if (child->Positional.empty()) {
      Raise("positional branch {}.{} must have at least one child positional argument named {}",
            parentRecord.type->text, ff.field->name, platform::Quote(name));
    }
    // The first positional stops being an ordinary one and becomes the value that selects the
    // branch. The others keep the positions fillNode gave them, so the next one stays at 1.
    std::unique_ptr<Value> arg = std::move(child->Positional.front());
    child->Positional.erase(child->Positional.begin());
    if (child->Help.empty()) child->Help = arg->Help;
    child->Name = arg->Name;
    if (child->Name != name) {
      Raise(
          "first field in positional branch {}.{} must have the same name as the parent field "
          "({}).",
          parentRecord.type->text, ff.field->name, child->Name);
    }
    child->Argument = std::move(arg);
  } else {
    child->Name = name;
  }
  // Worked out before the move, after which child is null.
  const bool mixed = !child->Positional.empty() && !child->Children.empty();
  node.Children.push_back(std::move(child));
  if (mixed) {
    Raise("can't mix positional arguments and branching arguments on {}.{}",
          parentRecord.type->text, ff.field->name);
  }
}

void buildField(Vorka& p, Node& node, introspect::Ref record, flattenedField& ff,
                const std::string& name, Seen& seen) {
  MapperPtr mapper = p.registry.ForNamedValue(ff.tag.Type, ff.value);
  if (!mapper) {
    Raise("unsupported field type {}.{} (of type {})", record.type->text, ff.field->name,
          ff.value.type->text);
  }
  std::unique_ptr<Value> v;
  // A second, Flag-typed pointer to the object that v owns as a Value. It stays null for a
  // positional and so also tells the two cases apart below.
  Flag* flag = nullptr;
  if (ff.tag.Arg) {
    v = std::make_unique<Value>();
  } else {
    auto f = std::make_unique<Flag>();
    flag = f.get();
    v = std::move(f);
  }
  v->Name = name;
  v->Help = ff.tag.Help;
  v->Default = ff.tag.Default;
  v->Enum = ff.tag.Enum;
  v->Format = ff.tag.Format;
  v->DefaultValue = introspect::Box(ff.value.type);
  v->Mapper = std::move(mapper);
  v->Target = ff.value;
  // The defaults are opposite: a flag is optional unless tagged required, an argument is required
  // unless tagged optional.
  v->Required = (!ff.tag.Arg && ff.tag.Required) || (ff.tag.Arg && !ff.tag.Optional);
  v->Tag = ff.tag;
  if (!flag) {
    node.Positional.push_back(std::move(v));
    return;
  }
  // Seen holds the parser's own flags and those of the nodes still being built, so a command
  // cannot reuse a flag its parent declared before it.
  if (seen.contains(name)) Raise("duplicate flag --{}", name);
  seen.insert(name);
  flag->Short = ff.tag.Short;
  flag->PlaceHolder = ff.tag.PlaceHolder;
  flag->Env = ff.tag.Env;
  flag->Group = ff.tag.Group;
  flag->Hidden = ff.tag.Hidden;
  // Ownership passes from v to node.Flags through the raw pointer. Without the release both would
  // delete the flag.
  v.release();
  node.Flags.emplace_back(flag);
}

void fillNode(Vorka& p, introspect::Ref record, NodeType type, Seen& seen, Node& n) {
  Node* node = &n;
  node->Type = type;
  node->Target = record;
  for (auto& ff : flattenedFields(record)) {
    // A given name keeps its case, and only a derived one is dashed and lowercased. The prefix is
    // added as written to both.
    std::string name = !ff.tag.Name.empty()
                           ? ff.tag.Prefix + ff.tag.Name
                           : ff.tag.Prefix + platform::utf8::ToLower(dashedString(ff.field->name));
    // A record with a registered mapper is read as a single value, even when tagged cmd or arg. A
    // tagged field that is not a record also becomes a flag or positional.
    if (ff.value.type->kind == introspect::Kind::Struct && (ff.tag.Cmd || ff.tag.Arg) &&
        !p.registry.ForValue(ff.value)) {
      buildChild(p, *node, ff.tag.Arg ? ArgumentNode : CommandNode, record, ff, name, seen);
    } else {
      buildField(p, *node, record, ff, name, seen);
    }
  }
  // The node's names are released once its subtree is done, so sibling commands may both declare
  // --verbose.
  for (const auto& f : node->Flags) seen.erase(f->Name);
  // Arguments are filled from left to right, so a required one after an optional one could not be
  // told apart from it. Context::Validate relies on this order too.
  bool optional = false;
  for (std::size_t i = 0; i < node->Positional.size(); ++i) {
    Value& v = *node->Positional[i];
    if (optional && v.Required) {
      Raise("argument {} can not be required after an optional", platform::Quote(v.Name));
    }
    if (!v.Required) optional = true;
    v.Position = static_cast<int>(i);
  }
}

}  // namespace

std::expected<std::unique_ptr<Application>, Err> build(Vorka& p, introspect::Ref record,
                                                       std::vector<std::unique_ptr<Flag>> extra) {
  if (!record.ptr || record.type->kind != introspect::Kind::Struct) {
    // A null pointer is still given as a pointer: its type is the pointer type.
    return Failf("expected a pointer to a struct but got {}",
                 record.ptr ? record.type->text : "*" + record.type->text);
  }
  // The helpers report problems with Raise from deep inside the recursion; Catch turns that into
  // the returned error, and the unique_ptrs free the partial model.
  return Catch([&]() -> std::expected<std::unique_ptr<Application>, Err> {
    Seen seen;
    // Seeding with the parser's flags makes a field called Help fail as a duplicate of --help at
    // any depth.
    for (const auto& f : extra) seen.insert(f->Name);
    auto app = std::make_unique<Application>();
    fillNode(p, record, ApplicationNode, seen, *app);
    // buildChild makes this check for nested nodes; the root does not pass through it.
    if (!app->Positional.empty() && !app->Children.empty()) {
      return Failf("can't mix positional arguments and branching arguments on *{}",
                   record.type->text);
    }
    // The parser's flags stay in front and the record's are appended. Only the owning pointers
    // move, so the address of each Flag stays valid.
    for (auto& f : app->Flags) extra.push_back(std::move(f));
    app->Flags = std::move(extra);
    app->Tag = vorka::Tag();
    app->Tag.Vars = p.vars;
    return app;
  });
}

}  // namespace vorka
