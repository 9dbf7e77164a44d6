/*
 * Registers the Tcl lexer, which tells the first word of a command from its arguments. A command
 * word opens an arguments state, and a newline or ";" there returns to the state that expects the
 * next command. Braces, parentheses and brackets each have a container state and a matching
 * arguments state, so that a closing character ends both the running command and its container.
 */
#include <string>
#include <string_view>

#include "lexers/t/t.h"
#include "tintel/tintel.h"

namespace tintel::lexers::t {

// Set by initTcl and null before that.
const Lexer* Tcl = nullptr;

namespace {

// Tried before the builtins, so a word put in both lists would be a Keyword.
constexpr std::string_view kTclKeywords[] = {
    "after",  "apply",     "array",  "break",  "catch",   "continue", "elseif", "else",
    "error",  "eval",      "expr",   "for",    "foreach", "global",   "if",     "namespace",
    "proc",   "rename",    "return", "set",    "switch",  "then",     "trace",  "unset",
    "update", "uplevel",   "upvar",  "variable", "vwait", "while",
};

// Like the keywords, these count just as the first word of a command. As an argument, "puts" is
// plain Text.
constexpr std::string_view kTclBuiltins[] = {
    "append",     "bgerror",  "binary",   "cd",        "chan",         "clock",
    "close",      "concat",   "dde",      "dict",      "encoding",     "eof",
    "exec",       "exit",     "fblocked", "fconfigure", "fcopy",       "file",
    "fileevent",  "flush",    "format",   "gets",      "glob",         "history",
    "http",       "incr",     "info",     "interp",    "join",         "lappend",
    "lassign",    "lindex",   "linsert",  "list",      "llength",      "load",
    "loadTk",     "lrange",   "lrepeat",  "lreplace",  "lreverse",     "lsearch",
    "lset",       "lsort",    "mathfunc", "mathop",    "memory",       "msgcat",
    "open",       "package",  "pid",      "pkg::create", "pkg_mkIndex", "platform",
    "platform::shell", "puts", "pwd",     "re_syntax", "read",         "refchan",
    "regexp",     "registry", "regsub",   "scan",      "seek",         "socket",
    "source",     "split",    "string",   "subst",     "tell",         "time",
    "tm",         "unknown",  "unload",
};

// The four command states differ only in the arguments state they open.
std::vector<Rule> tclCommand(const std::string& params) {
  // The word lists must precede the general pattern, which matches those words too. The \b on both
  // sides keeps "settings" whole: "set" does not end at a boundary there, so the general rule
  // takes the full word. "#" appears here and not in the argument states, which limits comments to
  // places where a command can start.
  return {
      {Words(R"(\b)", R"(\b)", kTclKeywords), Keyword, Push(params)},
      {Words(R"(\b)", R"(\b)", kTclBuiltins), NameBuiltin, Push(params)},
      {R"(([\w.-]+))", NameVariable, Push(params)},
      {R"(#)", Comment, Push("comment")},
  };
}

}  // namespace

void initTcl(internal::Registry& r) {
  Tcl = r.Register(MustNewLexer(
      Config{
          .Name = "Tcl",
          .Aliases = {"tcl"},
          .Filenames = {"*.tcl", "*.rvt"},
          .MimeTypes = {"text/x-tcl", "text/x-script.tcl", "application/x-tcl"},
      },
      [] {
        // Includes are tried in the order written, so "command" before "basic" and "data" makes
        // the first word a command even if it looks like a number. The closing rules of
        // "params-in-…" pop twice: for "[expr 1]" the stack is root, bracket, params-in-bracket,
        // and "]" returns to root. With no command open, the container's own rule pops once. In
        // "params" the newline rule must come before \s+ of "data", which does not pop. Hex and
        // octal come before the decimal rules, or "017" would be an integer. A comment line ending
        // in a backslash stays in "comment"; other complete lines pop.
        return Rules{
            {"root", {
                Include("command"),
                Include("basic"),
                Include("data"),
                {R"(\})", Keyword},
            }},
            {"command", tclCommand("params")},
            {"command-in-brace", tclCommand("params-in-brace")},
            {"command-in-bracket", tclCommand("params-in-bracket")},
            {"command-in-paren", tclCommand("params-in-paren")},
            {"basic", {
                {R"(\()", Keyword, Push("paren")},
                {R"(\[)", Keyword, Push("bracket")},
                {R"(\{)", Keyword, Push("brace")},
                {R"(")", LiteralStringDouble, Push("string")},
                {R"((eq|ne|in|ni)\b)", OperatorWord},
                {R"(!=|==|<<|>>|<=|>=|&&|\|\||\*\*|[-+~!*/%<>&^|?:])", Operator},
            }},
            {"data", {
                {R"(\s+)", Text},
                {R"(0x[a-fA-F0-9]+)", LiteralNumberHex},
                {R"(0[0-7]+)", LiteralNumberOct},
                {R"(\d+\.\d+)", LiteralNumberFloat},
                {R"(\d+)", LiteralNumberInteger},
                {R"(\$([\w.:-]+))", NameVariable},
                {R"(([\w.:-]+))", Text},
            }},
            {"params", {
                {R"(;)", Keyword, Pop(1)},
                {R"(\n)", Text, Pop(1)},
                {R"((else|elseif|then)\b)", Keyword},
                Include("basic"),
                Include("data"),
            }},
            {"params-in-brace", {
                {R"(\})", Keyword, Push("#pop", "#pop")},
                Include("params"),
            }},
            {"params-in-paren", {
                {R"(\))", Keyword, Push("#pop", "#pop")},
                Include("params"),
            }},
            {"params-in-bracket", {
                {R"(\])", Keyword, Push("#pop", "#pop")},
                Include("params"),
            }},
            {"string", {
                {R"(\[)", LiteralStringDouble, Push("string-square")},
                {R"re((?s)(\\\\|\\[0-7]+|\\.|[^"\\]))re", LiteralStringDouble},
                {R"(")", LiteralStringDouble, Pop(1)},
            }},
            {"string-square", {
                {R"(\[)", LiteralStringDouble, Push("string-square")},
                {R"((?s)(\\\\|\\[0-7]+|\\.|\\\n|[^\]\\]))", LiteralStringDouble},
                {R"(\])", LiteralStringDouble, Pop(1)},
            }},
            {"brace", {
                {R"(\})", Keyword, Pop(1)},
                Include("command-in-brace"),
                Include("basic"),
                Include("data"),
            }},
            {"paren", {
                {R"(\))", Keyword, Pop(1)},
                Include("command-in-paren"),
                Include("basic"),
                Include("data"),
            }},
            {"bracket", {
                {R"(\])", Keyword, Pop(1)},
                Include("command-in-bracket"),
                Include("basic"),
                Include("data"),
            }},
            {"comment", {
                {R"(.*[^\\]\n)", Comment, Pop(1)},
                {R"(.*\\\n)", Comment},
            }},
        };
      }));
}

}  // namespace tintel::lexers::t
