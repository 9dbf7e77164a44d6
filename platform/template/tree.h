#pragma once
// The parsed form of a template, shared by the parser, the escaping analysis
// and the executor.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::template_ {

struct Pipe;

struct Operand {
  enum Kind { Dot, Field, Var, Ident, String, Int, Bool, Sub } kind = Dot;
  std::string name;                 // variable or function name; text of a literal
  std::vector<std::string> fields;  // field chain after ".", a variable or a sub-pipe
  int64_t number = 0;
  std::shared_ptr<Pipe> sub;
};

struct Command {
  std::vector<Operand> args;
};

struct Pipe {
  std::vector<std::string> decl;  // variables a range declares
  std::vector<Command> cmds;
  std::string source;  // for messages
};

// How the output of an action is escaped, fixed by the analysis.
enum class Esc {
  HTML,       // text
  RCDATA,     // inside <textarea> or <title>
  Elide,      // inside a comment: nothing is written
  AttrName,   // where an attribute name stands
  AttrValue,  // an ordinary attribute value
  URLStart,   // the beginning of a URL attribute: the scheme is checked
  URLPart,    // the rest of a URL before "?" or "#"
  URLQuery,   // the query or fragment
  JSVal,      // a script value
  JSStr,      // inside a script string
  CSSVal,     // a CSS value
  CSSStr,     // inside a CSS string
};

enum class Delim { None, Double, Single, Space };

struct Node {
  enum Kind { Text, Action, If, Range, With } kind = Text;
  std::string text;  // Text: the output after analysis (comments removed)
  Pipe pipe;
  std::vector<Node> list, elseList;
  int line = 1, col = 1;
  Esc esc = Esc::HTML;
  Delim delim = Delim::None;  // of the attribute an action sits in
};

struct Tree {
  std::string name;
  std::vector<Node> root;
};

// Fills in Node::text, esc and delim; the error message without prefix.
std::string Analyse(Tree& tree);

// The escaped form of one action's output.
std::string EscapeFor(Esc esc, Delim delim, const class Value& v);

}  // namespace platform::template_
