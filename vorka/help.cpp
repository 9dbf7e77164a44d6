// The help text: a usage line, help and detail, and the sections
// "Arguments:", "Flags:" and "Commands:" in two columns.
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>

#include "platform/textfill/textfill.h"
#include "platform/utf8.h"
#include "vorka/text.h"
#include "vorka/vorka.h"

namespace vorka {

namespace {

constexpr int defaultIndent = 2;
constexpr int defaultColumnPadding = 4;

using Row = std::pair<std::string, std::string>;

// The stream keeps no cause; errno from the failed write, when it set one.
Status writeError() {
  if (errno == 0) return Failf("write error");
  std::string cause = std::strerror(errno);
  // Lower-cases the first letter because the text follows a colon: "No space left on device"
  // becomes "no space left on device".
  if (!cause.empty())
    cause[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(cause[0])));
  return Failf("write error: {}", cause);
}

// Collects lines and writes them at the end. Copies made by `Indent` share one line buffer but
// keep their own width and indent, so output through a parent and its indented copies lands in
// call order.
class helpWriter {
 public:
  helpWriter(int width, HelpOptions options)
      : width(width),
        lines_(std::make_shared<std::vector<std::string>>()),
        options(std::move(options)) {}

  void Print(const std::string& text) {
    // Trailing blanks go, so an empty row padded to the column width ends up as a truly empty
    // line.
    std::string line = indent_ + text;
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines_->push_back(std::move(line));
  }
  helpWriter Indent() const {
    helpWriter w = *this;
    w.indent_ += std::string(defaultIndent, ' ');
    w.width -= defaultIndent;
    return w;
  }
  void Wrap(const std::string& text) {
    const std::string filled =
        text::Trim(platform::textfill::Fill(text::Trim(text), width, "", "    "));
    for (const auto& l : text::SplitLines(filled)) Print(l);
  }
  std::string String() const {
    std::string out;
    for (std::size_t i = 0; i < lines_->size(); ++i) out += (i ? "\n" : "") + (*lines_)[i];
    return out;
  }
  // A buffered stream reports most write errors only when it is flushed.
  Status Write(std::ostream& out) const {
    // A stale errno from earlier work must not be reported as the cause.
    errno = 0;
    for (const auto& l : *lines_) {
      out << l << '\n';
      if (!out) return writeError();
    }
    if (!out.flush()) return writeError();
    return Ok();
  }

  int width;

 private:
  std::string indent_;
  std::shared_ptr<std::vector<std::string>> lines_;

 public:
  HelpOptions options;
};

// Width from COLUMNS when the whole value is a number, otherwise from the terminal behind stdout
// or stderr, otherwise 80. A value such as "80x" or one too large for a long is ignored, while
// zero and negative numbers are accepted.
int guessWidth(std::ostream* out) {
  if (const char* cols = std::getenv("COLUMNS"); cols && *cols) {
    std::string_view s = cols;
    // `from_chars` rejects a leading plus, so one is dropped here: "+80" gives 80 and "++80" is
    // ignored.
    if (s.starts_with("+")) s.remove_prefix(1);
    long n = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (ec == std::errc() && p == s.data() + s.size() && !s.empty() && s[0] != '+') {
      // The clamp makes the cast to int fit and leaves room for the multiplication by 375 in
      // `writeTwoColumns`.
      return static_cast<int>(std::clamp(n, -1'000'000L, 1'000'000L));
    }
  }
  int fd = -1;
  if (out == &std::cout) fd = 1;
  if (out == &std::cerr) fd = 2;
  if (fd < 0) return 80;
  const auto cols = platform::textfill::TerminalColumns(fd);
  return cols && *cols > 0 ? *cols : 80;
}

// Lays out rows under one shared left column, as wide as the longest cell below the limit. A
// longer cell does not widen the column; it stands on its own line and its help starts on the
// next.
void writeTwoColumns(helpWriter& w, const std::vector<Row>& rows) {
  // Three eighths of the width, but at least 30: a width of 78 gives 29 and so 30, a width of 198
  // gives 74.
  const int limit = std::max(w.width * 375 / 1000, 30);
  std::size_t leftWidth = 0;
  for (const auto& r : rows) {
    if (r.first.size() < static_cast<std::size_t>(limit))
      leftWidth = std::max(leftWidth, r.first.size());
  }
  const int helpWidth = w.width - static_cast<int>(leftWidth) - defaultColumnPadding;
  for (const auto& [left, help] : rows) {
    std::string filled = platform::textfill::Fill(help, helpWidth, "", "  ");
    while (!filled.empty() && filled.back() == '\n') filled.pop_back();
    std::vector<std::string> pieces = text::SplitLines(filled);
    std::string line = left;
    const std::size_t cps = platform::utf8::Count(left);
    if (cps < leftWidth) line += std::string(leftWidth - cps, ' ');
    std::size_t next = 0;
    if (left.size() < static_cast<std::size_t>(limit)) {
      // Reads the first piece even for empty help, so `SplitLines` has to return at least one
      // element for empty text.
      line += std::string(defaultColumnPadding, ' ') + pieces[0];
      next = 1;
    }
    w.Print(line);
    for (; next < pieces.size(); ++next) {
      w.Print(std::string(leftWidth + defaultColumnPadding, ' ') + pieces[next]);
    }
  }
}

std::string formatFlag(bool anyShort, const Flag& f) {
  std::string out;
  if (f.Short) {
    std::string s;
    platform::utf8::Append(s, f.Short);
    out = "-" + s + ", --" + f.Name;
  } else if (anyShort) {
    // Four spaces stand in for "-f, ", which lines up the long names.
    out = "    --" + f.Name;
  } else {
    out = "--" + f.Name;
  }
  if (!f.IsBool()) out += "=" + f.FormatPlaceHolder();
  return out;
}

void writeFlags(helpWriter& w, const std::vector<FlagGroup>& groups) {
  // Settled over all groups before formatting, because one flag with a short name shifts the rows
  // of those without.
  bool anyShort = false;
  for (const auto& g : groups) {
    for (const Flag* f : g) anyShort = anyShort || f->Short != 0;
  }
  std::vector<Row> rows;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    // An empty row parts the groups while keeping them in one table, so their help texts share a
    // column.
    if (i) rows.push_back({"", ""});
    for (const Flag* f : groups[i]) {
      if (!f->Hidden) rows.push_back({formatFlag(anyShort, *f), f->Help});
    }
  }
  writeTwoColumns(w, rows);
}

void writePositionals(helpWriter& w, const std::vector<std::unique_ptr<Value>>& args) {
  std::vector<Row> rows;
  for (const auto& a : args) rows.push_back({a->Summary(), a->Help});
  writeTwoColumns(w, rows);
}

void printCommandSummary(helpWriter& w, const Node& cmd) {
  w.Print(cmd.Summary());
  if (!cmd.Help.empty()) {
    helpWriter in = w.Indent();
    in.Wrap(cmd.Help);
  }
}

void writeCommandList(const std::vector<Node*>& leaves, helpWriter& w) {
  for (std::size_t i = 0; i < leaves.size(); ++i) {
    if (leaves[i]->Hidden) continue;
    printCommandSummary(w, *leaves[i]);
    if (i + 1 < leaves.size()) w.Print("");
  }
}

void writeCompactCommandList(const std::vector<Node*>& leaves, helpWriter& w) {
  std::vector<Row> rows;
  for (const Node* n : leaves) {
    if (!n->Hidden) rows.push_back({n->Path(), n->Help});
  }
  writeTwoColumns(w, rows);
}

// Flattens the subtree into rows, depth first: the node itself, its positionals, then its
// children. Depth shows just in the prefix of the left cell, so the result can go through
// `writeTwoColumns` as one table.
std::vector<Row> commandTree(const HelpOptions& o, const Node& node, const std::string& prefix) {
  std::vector<Row> rows;
  const std::string name = node.Type == ArgumentNode ? "<" + node.Name + ">" : node.Name;
  rows.push_back({prefix + name, node.Help});
  const std::string next = o.Indenter ? o.Indenter(prefix) : prefix + "  ";
  for (const auto& p : node.Positional) rows.push_back({next + p->Summary(), p->Help});
  for (const auto& c : node.Children) {
    auto sub = commandTree(o, *c, next);
    rows.insert(rows.end(), sub.begin(), sub.end());
  }
  return rows;
}

void writeCommandTree(helpWriter& w, const Node& node) {
  std::vector<Row> rows;
  for (std::size_t i = 0; i < node.Children.size(); ++i) {
    const Node& c = *node.Children[i];
    if (c.Hidden) continue;
    auto sub = commandTree(w.options, c, "");
    rows.insert(rows.end(), sub.begin(), sub.end());
    if (i + 1 < node.Children.size()) rows.push_back({"", ""});
  }
  helpWriter in = w.Indent();
  writeTwoColumns(in, rows);
}

// Shared body of application and command help. A section with nothing to show is left out, and
// each one prints the empty line before itself, so leaving one out leaves no gap.
void printNodeDetail(helpWriter& w, Node& node, bool hide) {
  if (!node.Help.empty()) {
    w.Print("");
    w.Wrap(node.Help);
  }
  if (w.options.Summary) return;
  if (!node.Detail.empty()) {
    w.Print("");
    w.Wrap(node.Detail);
  }
  if (!node.Positional.empty()) {
    w.Print("");
    w.Print("Arguments:");
    helpWriter in = w.Indent();
    writePositionals(in, node.Positional);
  }
  if (const auto groups = node.AllFlags(true); !groups.empty()) {
    w.Print("");
    w.Print("Flags:");
    helpWriter in = w.Indent();
    writeFlags(in, groups);
  }
  if (const auto leaves = node.Leaves(hide); !leaves.empty()) {
    w.Print("");
    w.Print("Commands:");
    // `writeCommandTree` indents by itself and walks `node.Children`, so it takes `w` and does not
    // need `leaves`.
    if (w.options.Tree) {
      writeCommandTree(w, node);
    } else {
      helpWriter in = w.Indent();
      if (w.options.Compact) {
        writeCompactCommandList(leaves, in);
      } else {
        writeCommandList(leaves, in);
      }
    }
  }
}

void printApp(helpWriter& w, Application& app) {
  // No space is added after the name, so `app.Summary()` has to bring its own; it may be empty, as
  // in "Usage: tinteld".
  if (!w.options.NoAppSummary) w.Print("Usage: " + app.Name + app.Summary());
  printNodeDetail(w, app, true);
  if (!app.Leaves(true).empty() && app.HelpFlag) {
    w.Print("");
    if (w.options.Summary) {
      w.Print("Run \"" + app.Name + " --help\" for more information.");
    } else {
      w.Print("Run \"" + app.Name + " <command> --help\" for more information on a command.");
    }
  }
}

void printCommand(helpWriter& w, Application& app, Node& cmd) {
  if (!w.options.NoAppSummary) w.Print("Usage: " + app.Name + " " + cmd.Summary());
  printNodeDetail(w, cmd, true);
  if (w.options.Summary && app.HelpFlag) {
    w.Print("");
    w.Print("Run \"" + cmd.FullPath() + " --help\" for more information.");
  }
}

}  // namespace

Status DefaultHelpPrinter(const HelpOptions& options, Context& ctx) {
  HelpOptions o = options;
  if (ctx.Empty()) o.Summary = false;
  helpWriter w(guessWidth(ctx.Parser().Stdout), o);
  if (Node* selected = ctx.Selected()) {
    printCommand(w, ctx.Model(), *selected);
  } else {
    printApp(w, ctx.Model());
  }
  return w.Write(*ctx.Parser().Stdout);
}

// Runs as a hook before values are applied and validated, so `deploy --help` works without the
// required target. It never looks at the flag's value, so `--help=false` prints help too. A failed
// write returns before `Exit` and fails the parse.
Status helpValue::BeforeApply(Context& ctx) {
  HelpOptions o = ctx.Parser().helpOptions;
  o.Summary = false;
  if (auto st = ctx.Parser().help(o, ctx); !st) return st;
  ctx.Parser().Exit(1);
  return Ok();
}

}  // namespace vorka
