/*
 * Walks a parsed template tree and appends the rendered text to the caller's string. Control goes
 * from a list to its nodes, and from a node through its pipe, commands and operands to a value,
 * which is either escaped and written or used to choose or repeat nested lists. Dot is passed down
 * as an argument, while variables live on one stack. Failures unwind as an exception that Execute
 * turns into an error result.
 */
#include <map>

#include "platform/template/template.h"
#include "platform/template/tree.h"

namespace platform::template_ {

namespace {

struct ExecError {
  std::string message;
};

class Exec {
 public:
  Exec(const Tree& t, std::string& out, const Value& root) : t_(t), out_(out) {
    // "$" stays at the bottom of the stack, so $.Field reaches the root data even where with or
    // range has changed dot.
    vars_.push_back({"$", root});
  }

  void list(const std::vector<Node>& nodes, const Value& dot) {
    for (const auto& n : nodes) node(n, dot);
  }

 private:
  void node(const Node& n, const Value& dot) {
    // Set before a pipe is evaluated, since fields, var, operand and call take the position and
    // source of their errors from it.
    node_ = &n;
    switch (n.kind) {
      case Node::Text:
        out_ += n.text;
        return;
      case Node::Action: {
        Value v = pipe(n.pipe, dot);
        out_ += EscapeFor(n.esc, n.delim, v);
        return;
      }
      case Node::If: {
        Value v = pipe(n.pipe, dot);
        list(v.truth() ? n.list : n.elseList, dot);
        return;
      }
      case Node::With: {
        Value v = pipe(n.pipe, dot);
        if (v.truth())
          list(n.list, v);
        else
          list(n.elseList, dot);
        return;
      }
      case Node::Range: {
        Value v = pipe(n.pipe, dot);
        // Null passes this check and, being false, takes the else branch below, like an empty
        // list.
        if (v.kind() != Value::Kind::List && v.kind() != Value::Kind::Null)
          fail(n, "range can't iterate over " + v.text());
        if (!v.truth()) return list(n.elseList, dot);
        std::size_t mark = vars_.size();
        const auto& items = v.list();
        for (std::size_t i = 0; i < items.size(); ++i) {
          // Drops what the previous pass declared, so the stack doesn't grow with the number of
          // items.
          vars_.resize(mark);
          if (n.pipe.decl.size() == 1) vars_.push_back({n.pipe.decl[0], items[i]});
          if (n.pipe.decl.size() == 2) {
            vars_.push_back({n.pipe.decl[0], Value::Int(static_cast<int64_t>(i))});
            vars_.push_back({n.pipe.decl[1], items[i]});
          }
          list(n.list, items[i]);
        }
        vars_.resize(mark);
        return;
      }
    }
  }

  [[noreturn]] void fail(const Node& n, const std::string& what) {
    throw ExecError{"template: " + t_.name + ":" + std::to_string(n.line) + ":" +
                    std::to_string(n.col) + ": executing \"" + t_.name + "\" at <" + n.pipe.source +
                    ">: " + what};
  }

  Value fields(Value v, const std::vector<std::string>& chain) {
    for (const auto& f : chain) {
      if (v.kind() != Value::Kind::Record)
        fail(*node_, "can't evaluate field " + f + " in type " + v.typeName());
      const Value* next = v.field(f);
      if (!next) fail(*node_, "can't evaluate field " + f + " in type " + v.typeName());
      v = *next;
    }
    return v;
  }

  Value var(const std::string& name) {
    // Searches newest first, so an inner range variable hides an outer one of the same name.
    for (auto it = vars_.rbegin(); it != vars_.rend(); ++it)
      if (it->first == name) return it->second;
    fail(*node_, "undefined variable: " + name);
  }

  Value operand(const Operand& o, const Value& dot) {
    switch (o.kind) {
      case Operand::Dot:
        return dot;
      case Operand::Field:
        return fields(dot, o.fields);
      case Operand::Var:
        return fields(var(o.name), o.fields);
      case Operand::String:
        return Value::String(o.name);
      case Operand::Int:
        return Value::Int(o.number);
      case Operand::Bool:
        return Value::Bool(o.number != 0);
      case Operand::Sub:
        return fields(pipe(*o.sub, dot), o.fields);
      // command() takes a leading name as the function, so a name that arrives here stands as an
      // argument, like foo in {{eq .A foo}}.
      case Operand::Ident:
        fail(*node_, "can't give argument to non-function " + o.name);
    }
    return {};
  }

  Value call(const std::string& fn, std::vector<Value> args) {
    auto need = [&](std::size_t n) {
      if (args.size() < n) fail(*node_, "wrong number of args for " + fn);
    };
    if (fn == "eq" || fn == "ne") {
      need(2);
      bool any = false;
      // The first argument is compared with the others in turn: eq 1 2 1 is true, ne 1 2 1 is
      // false.
      for (std::size_t i = 1; i < args.size(); ++i) any = any || args[0] == args[i];
      return Value::Bool(fn == "eq" ? any : !any);
    }
    if (fn == "not") {
      need(1);
      return Value::Bool(!args[0].truth());
    }
    if (fn == "and" || fn == "or") {
      need(1);
      // Returns an argument itself, not a Bool: for "and" the first false one, for "or" the first
      // true one, else the last. All arguments were evaluated before the call, so an error in a
      // later one still surfaces.
      for (auto& a : args)
        if (a.truth() == (fn == "or")) return a;
      return args.back();
    }
    if (fn == "len") {
      need(1);
      const Value& a = args[0];
      if (a.kind() == Value::Kind::String) return Value::Int(static_cast<int64_t>(a.str().size()));
      if (a.kind() == Value::Kind::List) return Value::Int(static_cast<int64_t>(a.list().size()));
      fail(*node_, "len of type " + a.typeName());
    }
    fail(*node_, "function \"" + fn + "\" not defined");
  }

  Value command(const Command& c, const Value& dot, const Value* piped) {
    const Operand& first = c.args.front();
    if (first.kind == Operand::Ident) {
      std::vector<Value> args;
      for (std::size_t i = 1; i < c.args.size(); ++i) args.push_back(operand(c.args[i], dot));
      // The piped value comes last: {{.A | eq "x"}} calls eq with "x" and then .A.
      if (piped) args.push_back(*piped);
      return call(first.name, std::move(args));
    }
    if (c.args.size() > 1 || piped) fail(*node_, "can't give argument to non-function");
    return operand(first, dot);
  }

  Value pipe(const Pipe& p, const Value& dot) {
    Value v;
    for (std::size_t i = 0; i < p.cmds.size(); ++i) v = command(p.cmds[i], dot, i ? &v : nullptr);
    return v;
  }

  const Tree& t_;
  std::string& out_;
  std::vector<std::pair<std::string, Value>> vars_;
  const Node* node_ = nullptr;

  friend class platform::template_::Template;
};

}  // namespace

std::expected<void, platform::Err> Template::Execute(std::string& out, const Value& data) const {
  try {
    // A fresh Exec per call keeps variables and position out of the shared tree. Exceptions other
    // than ExecError pass through to the caller.
    Exec(*tree_, out, data).list(tree_->root, data);
  } catch (const ExecError& e) {
    return platform::Fail(e.message);
  }
  return {};
}

}  // namespace platform::template_
