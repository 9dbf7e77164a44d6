#pragma once
// The option model: the tree built from the caller's annotated record. The
// root stands for the program; below it stand commands and branching
// arguments, each with its flags and positional arguments. Every flag and
// positional argument is a `Value` bound to one field of the record.
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/introspect/introspect.h"
#include "vorka/error.h"
#include "vorka/scanner.h"
#include "vorka/tag.h"

namespace vorka {

namespace introspect = platform::introspect;

class Mapper;
struct Flag;
struct Node;

enum NodeType : int { ApplicationNode = 0, CommandNode = 1, ArgumentNode = 2 };

struct Value {
  vorka::Flag* Flag = nullptr;  // the flag that wraps this value; null for a positional
  std::string Name;
  std::string Help;
  std::string Default;
  introspect::Box DefaultValue;  // the zero value of the target's type
  std::string Enum;
  std::shared_ptr<const vorka::Mapper> Mapper;
  vorka::Tag Tag;
  introspect::Ref Target;
  bool Required = false;
  bool Set = false;
  std::string Format;
  int Position = 0;

  Value() = default;
  Value(const Value&) = delete;
  Value& operator=(const Value&) = delete;
  virtual ~Value() = default;

  bool IsBool() const;
  bool IsSlice() const;
  bool IsMap() const;
  bool IsCumulative() const { return IsSlice() || IsMap(); }
  std::vector<std::string> EnumMap() const;  // sorted, unique
  std::string ShortSummary() const;
  std::string Summary() const;
  // Decodes from the scanner into target; the error is prefixed with
  // ShortSummary().
  Status Parse(Scanner& scan, introspect::Ref target);
  void Apply(const introspect::Ref& value);
  Status ApplyDefault();
  // Zero, then the environment variable, else the default.
  Status Reset();
};

struct Flag : Value {
  std::string Group;
  std::string PlaceHolder;
  std::string Env;
  char32_t Short = 0;
  bool Hidden = false;

  Flag() { Value::Flag = this; }
  std::string FormatPlaceHolder() const;
  std::string String() const;
};

using FlagGroup = std::vector<Flag*>;

struct Node {
  NodeType Type = ApplicationNode;
  Node* Parent = nullptr;
  std::string Name;
  std::string Help;
  std::string Detail;
  std::string Group;
  bool Hidden = false;
  std::vector<std::unique_ptr<vorka::Flag>> Flags;
  std::vector<std::unique_ptr<Value>> Positional;
  std::vector<std::unique_ptr<Node>> Children;
  introspect::Ref Target;
  vorka::Tag Tag;
  std::unique_ptr<Value> Argument;

  Node() = default;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  virtual ~Node() = default;

  bool Leaf() const { return Children.empty(); }
  int Depth() const;
  std::string Path() const;
  std::string FullPath() const;
  vorka::Vars Vars() const;
  std::vector<FlagGroup> AllFlags(bool hide) const;
  std::vector<Node*> Leaves(bool hide);
  std::string FlagSummary(bool hide) const;
  std::string Summary() const;
  // The node bound to the record at ptr, searched in this subtree.
  Node* Find(const void* ptr);
};

struct Application : Node {
  vorka::Flag* HelpFlag = nullptr;
};

using Visitable = std::variant<Application*, Node*, Value*, Flag*>;
using Next = std::function<Status(Status)>;
using Visitor = std::function<Status(Visitable, Next)>;

// The node of an Application or Node element; null for values and flags.
Node* AsNode(const Visitable& v);

// Depth first, each element before the elements below it.
Status Visit(Visitable element, const Visitor& visitor);

}  // namespace vorka
