/*
 * Turns template text into a tree of nodes. Parser splits the text at the action braces and hands
 * the inside of an action to ActionLexer, whose tokens PipeParser turns into commands and
 * operands; blocks recurse through control() and list(). Parser alone tracks the position, so the
 * other two are given the line for their errors. Nodes and tokens hold copies of their text, so
 * the finished tree doesn't depend on the caller's buffer. The analysis then runs on the tree
 * before it is shared as const.
 */
#include <cctype>
#include <charconv>
#include <optional>

#include "platform/template/template.h"
#include "platform/template/tree.h"

namespace platform::template_ {

namespace {

struct Tok {
  enum Kind { Dot, Field, Var, Ident, String, Int, LParen, RParen, Pipe, Declare, Comma, End } kind;
  std::string text;
  bool joined = false;  // no blank before it: ".A.B" is one chain, ".A .B" two operands
};

struct ParseError {
  int line;
  std::string message;
};

class ActionLexer {
 public:
  ActionLexer(std::string_view s, int line) : s_(s), line_(line) {}

  std::vector<Tok> all() {
    std::vector<Tok> out;
    for (;;) {
      std::size_t before = i_;
      while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
      if (i_ >= s_.size()) break;
      // i_ still equals before only if no blank was skipped; the first token never counts as
      // joined.
      bool joined = i_ == before && !out.empty();
      out.push_back(next());
      out.back().joined = joined;
    }
    // The End token lets the parser look at the current token, or the one after a token that isn't
    // End, without a bounds check.
    out.push_back({Tok::End, ""});
    return out;
  }

 private:
  static bool identChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

  std::string ident() {
    std::size_t b = i_;
    while (i_ < s_.size() && identChar(s_[i_])) ++i_;
    return std::string(s_.substr(b, i_ - b));
  }

  Tok next() {
    char c = s_[i_];
    switch (c) {
      case '(':
        ++i_;
        return {Tok::LParen, "("};
      case ')':
        ++i_;
        return {Tok::RParen, ")"};
      case '|':
        ++i_;
        return {Tok::Pipe, "|"};
      case ',':
        ++i_;
        return {Tok::Comma, ","};
      case ':':
        if (s_.substr(i_, 2) == ":=") {
          i_ += 2;
          return {Tok::Declare, ":="};
        }
        break;
      case '.':
        ++i_;
        if (i_ < s_.size() && identChar(s_[i_])) return {Tok::Field, ident()};
        return {Tok::Dot, "."};
      case '$':
        ++i_;
        // A bare "$" gives an empty ident and so names the root variable; in $.Field the field
        // follows as a joined token.
        return {Tok::Var, "$" + ident()};
      case '"':
        return quoted();
      case '`': {
        auto end = s_.find('`', i_ + 1);
        if (end == std::string_view::npos)
          throw ParseError{line_, "unterminated raw quoted string"};
        Tok t{Tok::String, std::string(s_.substr(i_ + 1, end - i_ - 1))};
        i_ = end + 1;
        return t;
      }
      default:
        // Digits also pass identChar, so numbers must be tried first. A lone "-" becomes an Int
        // token here and is refused in operand().
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '-') {
          std::size_t b = i_++;
          while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
          return {Tok::Int, std::string(s_.substr(b, i_ - b))};
        }
        if (identChar(c)) return {Tok::Ident, ident()};
    }
    throw ParseError{line_, std::string("unexpected \"") + c + "\" in command"};
  }

  Tok quoted() {
    std::string out;
    for (++i_; i_ < s_.size(); ++i_) {
      char c = s_[i_];
      if (c == '"') {
        ++i_;
        return {Tok::String, out};
      }
      // A backslash keeps the next character, even a quote, from ending the string: \n and \t
      // become newline and tab, others stand for themselves. A backslash at the very end drops
      // through to the unterminated error.
      if (c == '\\' && i_ + 1 < s_.size()) {
        char e = s_[++i_];
        out.push_back(e == 'n' ? '\n' : e == 't' ? '\t' : e);
        continue;
      }
      out.push_back(c);
    }
    throw ParseError{line_, "unterminated quoted string"};
  }

  std::string_view s_;
  std::size_t i_ = 0;
  int line_;
};

class PipeParser {
 public:
  PipeParser(std::vector<Tok> toks, int line) : t_(std::move(toks)), line_(line) {}

  Pipe pipe(bool allowDecl) {
    Pipe p;
    if (allowDecl) {
      // "$v :=" or "$i, $v :=".
      std::size_t k = 0;
      std::vector<std::string> vars;
      // Looks ahead with k and leaves i_ alone until ":=" is found. For "$i, $v := .A" k goes from
      // 0 to 2, both names are kept and i_ becomes 4. For a plain "$v" decl stays empty and the
      // variable is read again as an operand.
      while (t_[k].kind == Tok::Var) {
        vars.push_back(t_[k].text);
        if (t_[k + 1].kind == Tok::Comma && vars.size() == 1) {
          k += 2;
          continue;
        }
        if (t_[k + 1].kind == Tok::Declare) {
          p.decl = vars;
          i_ = k + 2;
        }
        break;
      }
    }
    p.cmds.push_back(command());
    while (t_[i_].kind == Tok::Pipe) {
      ++i_;
      p.cmds.push_back(command());
    }
    return p;
  }

  void expectEnd() {
    if (t_[i_].kind != Tok::End)
      throw ParseError{line_, "unexpected \"" + t_[i_].text + "\" in operand"};
  }

 private:
  Command command() {
    Command c;
    // Stops at ")" too, so that a nested pipe returns to the operand that opened it; a stray one
    // at the top level is caught by expectEnd(). An empty command, as in "()" or after a trailing
    // "|", is an error, so a Command has at least one operand, on which the executor relies.
    while (t_[i_].kind != Tok::End && t_[i_].kind != Tok::Pipe && t_[i_].kind != Tok::RParen)
      c.args.push_back(operand());
    if (c.args.empty()) throw ParseError{line_, "missing value for command"};
    return c;
  }

  void fieldChain(Operand& o) {
    while (t_[i_].kind == Tok::Field && t_[i_].joined) o.fields.push_back(t_[i_++].text);
  }

  Operand operand() {
    const Tok& t = t_[i_++];
    Operand o;
    switch (t.kind) {
      case Tok::Dot:
        o.kind = Operand::Dot;
        break;
      case Tok::Field:
        o.kind = Operand::Field;
        o.fields.push_back(t.text);
        fieldChain(o);
        break;
      case Tok::Var:
        o.kind = Operand::Var;
        o.name = t.text;
        fieldChain(o);
        break;
      case Tok::Ident:
        if (t.text == "true" || t.text == "false") {
          o.kind = Operand::Bool;
          o.number = t.text == "true";
        } else {
          o.kind = Operand::Ident;
          o.name = t.text;
        }
        break;
      case Tok::String:
        o.kind = Operand::String, o.name = t.text;
        break;
      case Tok::Int:
        if (t.text == "-") throw ParseError{line_, "bad number syntax: \"-\""};
        o.kind = Operand::Int;
        // Integers only, and only those that fit.
        if (auto [end, ec] =
                std::from_chars(t.text.data(), t.text.data() + t.text.size(), o.number);
            ec != std::errc() || end != t.text.data() + t.text.size())
          throw ParseError{line_, "bad number syntax: \"" + t.text + "\""};
        break;
      case Tok::LParen: {
        o.kind = Operand::Sub;
        // The nested call shares i_, so on return it must stand at the matching ")".
        o.sub = std::make_shared<Pipe>(pipe(false));
        if (t_[i_].kind != Tok::RParen) throw ParseError{line_, "unclosed left paren"};
        ++i_;
        fieldChain(o);
        break;
      }
      default:
        throw ParseError{line_, "unexpected \"" + t.text + "\" in operand"};
    }
    return o;
  }

  std::vector<Tok> t_;
  std::size_t i_ = 0;
  int line_;
};

class Parser {
 public:
  explicit Parser(std::string_view text) : s_(text) {}

  std::vector<Node> parse() {
    std::vector<Node> root;
    auto stop = list(root);
    if (stop) throw ParseError{stopLine_, "unexpected {{" + *stop + "}}"};
    return root;
  }

 private:
  // Parses nodes into `out` until {{end}} or {{else...}}; gives that keyword
  // (with the rest of its action) or nothing at the end of the text.
  std::optional<std::string> list(std::vector<Node>& out) {
    while (pos_ < s_.size()) {
      auto open = s_.find("{{", pos_);
      std::string_view text = s_.substr(pos_, open == std::string_view::npos ? open : open - pos_);
      // The blank after the dash is required, so {{-3}} stays a negative number. Only the stored
      // text is trimmed; advanceTo() below still passes over the blanks and counts their newlines.
      if (open != std::string_view::npos && s_.substr(open, 4) == "{{- ") {
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
          text.remove_suffix(1);
      }
      if (!text.empty()) {
        Node n;
        n.kind = Node::Text;
        n.text = std::string(text);
        n.line = line_;
        out.push_back(std::move(n));
      }
      advanceTo(open == std::string_view::npos ? s_.size() : open);
      if (open == std::string_view::npos) break;
      // Taken before moving on, since the node and its errors report where the action opens.
      int line = line_, col = col_;
      std::size_t inner = open + 2;
      if (s_.substr(open, 4) == "{{- ") inner = open + 4;
      auto close = s_.find("}}", inner);
      if (s_.substr(inner, 2) == "/*")
        close = s_.find("*/}}", inner) == std::string_view::npos ? std::string_view::npos
                                                                 : s_.find("*/}}", inner) + 2;
      if (close == std::string_view::npos) throw ParseError{line, "unclosed action"};
      std::size_t end = close + 2;
      std::size_t innerEnd = close;
      bool trimAfter = close >= 2 && s_.substr(close - 2, 2) == " -";
      if (trimAfter) innerEnd = close - 2;
      // In "{{- -}}" the two trim marks share one blank: with open at 0, inner is 4, close 5 and
      // innerEnd 3, so the test yields an empty action instead of a wrapped length.
      std::string_view action = s_.substr(inner, innerEnd > inner ? innerEnd - inner : 0);
      advanceTo(end);
      if (trimAfter)
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_])))
          advanceTo(pos_ + 1);
      while (!action.empty() && std::isspace(static_cast<unsigned char>(action.front())))
        action.remove_prefix(1);
      while (!action.empty() && std::isspace(static_cast<unsigned char>(action.back())))
        action.remove_suffix(1);
      if (action.starts_with("/*")) continue;
      std::string word(action.substr(0, action.find_first_of(" \t\r\n")));
      if (word == "end" || word == "else") {
        // The returned keyword carries no position, so the caller takes its line from here, before
        // another list() call replaces it.
        stopLine_ = line;
        return std::string(action);
      }
      Node n;
      n.line = line;
      n.col = col;
      if (word == "if" || word == "range" || word == "with") {
        n.kind = word == "if" ? Node::If : word == "range" ? Node::Range : Node::With;
        control(n, action.substr(word.size()), line);
      } else {
        n.kind = Node::Action;
        n.pipe = pipeOf(action, line, false);
      }
      out.push_back(std::move(n));
    }
    return std::nullopt;
  }

  static Pipe pipeOf(std::string_view src, int line, bool allowDecl) {
    PipeParser p(ActionLexer(src, line).all(), line);
    Pipe pipe = p.pipe(allowDecl);
    p.expectEnd();
    auto b = src.find_first_not_of(" \t\r\n");
    pipe.source = b == std::string_view::npos ? "" : std::string(src.substr(b));
    return pipe;
  }

  // Parses the condition and the body, then whatever follows up to and including the matching
  // {{end}}. Running out of text is reported at the opening line.
  void control(Node& n, std::string_view rest, int line) {
    n.pipe = pipeOf(rest, line, n.kind == Node::Range);
    auto stop = list(n.list);
    if (!stop) throw ParseError{line, "unexpected EOF"};
    if (*stop == "end") return;
    std::string_view s = *stop;
    s.remove_prefix(4);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    // For {{if .A}}a{{else if .B}}b{{else}}c{{end}} the .B node becomes the one entry of the outer
    // elseList, and its own control() call reads c and the {{end}}. Another list() call after it
    // would swallow the text behind the block. For range and with this form ends in the error
    // below.
    if (s.starts_with("if") && n.kind == Node::If) {
      // "else if" nests an if that shares this one's end.
      Node inner;
      inner.kind = Node::If;
      inner.line = stopLine_;
      control(inner, s.substr(2), stopLine_);
      n.elseList.push_back(std::move(inner));
      return;
    }
    if (!s.empty()) throw ParseError{stopLine_, "unexpected \"" + std::string(s) + "\" in else"};
    auto last = list(n.elseList);
    if (!last || *last != "end")
      throw ParseError{line, "expected end; found " + (last ? *last : "EOF")};
  }

  // The one place where pos_ moves, which keeps line and column in step. Columns start at 1 and
  // count bytes.
  void advanceTo(std::size_t p) {
    for (; pos_ < p; ++pos_) {
      if (s_[pos_] == '\n') {
        ++line_;
        col_ = 1;
      } else {
        ++col_;
      }
    }
  }

  std::string_view s_;
  std::size_t pos_ = 0;
  int line_ = 1, col_ = 1, stopLine_ = 1;
};

}  // namespace

std::expected<Template, platform::Err> Template::Parse(std::string name, std::string_view text) {
  auto tree = std::make_shared<Tree>();
  tree->name = name;
  try {
    tree->root = Parser(text).parse();
  } catch (const ParseError& e) {
    return platform::Fail("template: " + name + ":" + std::to_string(e.line) + ": " + e.message);
  }
  // Must come before the tree is handed out, since it sets the escaping that Execute uses. Only
  // the name is put in front of its message, as no line is known here.
  if (std::string err = Analyse(*tree); !err.empty())
    return platform::Fail("template: " + name + ": " + err);
  Template t;
  t.tree_ = std::move(tree);
  return t;
}

const std::string& Template::Name() const { return tree_->name; }

}  // namespace platform::template_
