/*
 * Registers a shell lexer and scores a text as shell script by its "#!" line. initBash compiles
 * the shared pattern and must run before bashAnalyser, which dereferences it without a test. In
 * the rule table "root" is assembled from "basic", "data" and "interp", and the states for
 * substitutions and backticks include "root" again, so commands inside them are coloured like
 * outer ones and can nest further.
 */
#include <memory>
#include <mutex>
#include <string>

#include "lexers/b/b.h"
#include "platform/regex/pattern.h"
#include "platform/utf8.h"
#include "tintel/tintel.h"

namespace tintel::lexers::b {

const Lexer* Bash = nullptr;

namespace {

// A shell "#!" line anywhere in the text. Compiled once at start-up and only
// read afterwards; its machine code is made on the first analysis, which
// most runs never ask for.
std::unique_ptr<platform::regex::Pattern> bashAnalyserRe;
// Makes analyses that arrive together wait while one of them generates the code. If that throws,
// the flag stays unset and a later call tries again.
std::once_flag bashAnalyserJit;

// Turns a failed compile into a thrown Fault that carries the regex error, so a caller that gets a
// value back need not check it.
std::unique_ptr<platform::regex::Pattern> mustCompile(std::string_view pattern) {
  auto p = platform::regex::Pattern::Compile(pattern, /*jit=*/false);
  if (!p) throw Fault("bash analyser pattern: " + p.error());
  return std::move(*p);
}

// The score is all or nothing, and empty text gives 0. In "#!/usr/bin/env zsh" the ".*" takes
// "/usr" and the optional part takes "env ", giving 1; "#!/usr/bin/python" gives 0.
float bashAnalyser(std::string_view text) {
  std::u32string subject;
  subject.reserve(text.size());
  // Decode stores the character's byte length in len, which is the step to the next one. A
  // three-byte character moves i by three but adds one element, so the reserved size is enough.
  for (std::size_t i = 0, len = 0; i < text.size(); i += len)
    subject.push_back(platform::utf8::Decode(text, i, len));
  // Finished before the match below, so no thread reads the pattern while another is still
  // changing it.
  std::call_once(bashAnalyserJit, [] { bashAnalyserRe->JitCompile(); });
  platform::regex::Matcher m(bashAnalyserRe->CaptureCount());
  return m.Match(*bashAnalyserRe, subject, 0) ? 1.0f : 0.0f;
}

}  // namespace

// "$((" is tried before "$(", which would otherwise open "paren" on an arithmetic expansion.
// Nested states put their closing rule ahead of "root", where ")" is an operator and a backtick
// opens another level. A double-quoted string without "$" matches whole in "data"; "a $b" fails
// there at the "$", so the lone quote rule enters "string", which colours $b as a variable.
void initBash(internal::Registry& r) {
  // A repeated call keeps the first pattern; a replacement would get no machine code once the flag
  // has been used.
  if (!bashAnalyserRe) bashAnalyserRe = mustCompile(R"((?m)^#!.*/bin/(?:env |)(?:bash|zsh|sh|ksh))");
  auto l = MustNewLexer(
      Config{
          .Name = "Bash",
          .Aliases = {"bash", "sh", "ksh", "zsh", "shell"},
          .Filenames = {"*.sh", "*.ksh", "*.bash", "*.ebuild", "*.eclass", "*.exheres-0",
                        "*.exlib", "*.zsh", "*.zshrc", ".bashrc", "bashrc", ".bash_*", "bash_*",
                        "zshrc", ".zshrc", "PKGBUILD"},
          .MimeTypes = {"application/x-sh", "application/x-shellscript"},
      },
      [] { return Rules{
          {"root", {
              Include("basic"),
              {R"(`)", LiteralStringBacktick, Push("backticks")},
              Include("data"),
              Include("interp"),
          }},
          {"interp", {
              {R"(\$\(\()", Keyword, Push("math")},
              {R"(\$\()", Keyword, Push("paren")},
              {R"(\$\{#?)", LiteralStringInterpol, Push("curly")},
              {R"(\$[a-zA-Z_]\w*)", NameVariable},
              {R"(\$(?:\d+|[#$?!_*@-]))", NameVariable},
              {R"(\$)", Text},
          }},
          {"basic", {
              {R"(\b(if|fi|else|while|do|done|for|then|return|function|case|select|continue|until|esac|elif)(\s*)\b)", ByGroups(Keyword, Text)},
              {R"(\b(alias|bg|bind|break|builtin|caller|cd|command|compgen|complete|declare|dirs|disown|echo|enable|eval|exec|exit|export|false|fc|fg|getopts|hash|help|history|jobs|kill|let|local|logout|popd|printf|pushd|pwd|read|readonly|set|shift|shopt|source|suspend|test|time|times|trap|true|type|typeset|ulimit|umask|unalias|unset|wait)(?=[\s)`]))", NameBuiltin},
              {R"(\A#!.+\n)", CommentPreproc},
              {R"(#.*\S)", CommentSingle},
              {R"(\\[\w\W])", LiteralStringEscape},
              {R"((\b\w+)(\s*)(\+?=))", ByGroups(NameVariable, Text, Operator)},
              {R"([\[\]{}()=])", Operator},
              {R"(<<<)", Operator},
              {R"(<<-?\s*(\'?)\\?(\w+)[\w\W]+?\2)", LiteralString},
              {R"(&&|\|\|)", Operator},
          }},
          {"data", {
              {R"((?s)\$?"(\\\\|\\[0-7]+|\\.|[^"\\$])*")", LiteralStringDouble},
              {R"(")", LiteralStringDouble, Push("string")},
              {R"((?s)\$'(\\\\|\\[0-7]+|\\.|[^'\\])*')", LiteralStringSingle},
              {R"((?s)'.*?')", LiteralStringSingle},
              {R"(;)", Punctuation},
              {R"(&)", Punctuation},
              {R"(\|)", Punctuation},
              {R"(\s+)", Text},
              {R"(\d+\b)", LiteralNumber},
              {R"([^=\s\[\]{}()$"\'`\\<&|;]+)", Text},
              {R"(<)", Text},
          }},
          {"string", {
              {R"(")", LiteralStringDouble, Pop(1)},
              {R"((?s)(\\\\|\\[0-7]+|\\.|[^"\\$])+)", LiteralStringDouble},
              Include("interp"),
          }},
          {"curly", {
              {R"(\})", LiteralStringInterpol, Pop(1)},
              {R"(:-)", Keyword},
              {R"(\w+)", NameVariable},
              {R"([^}:"\'`$\\]+)", Punctuation},
              {R"(:)", Punctuation},
              Include("root"),
          }},
          {"paren", {
              {R"(\))", Keyword, Pop(1)},
              Include("root"),
          }},
          {"math", {
              {R"(\)\))", Keyword, Pop(1)},
              {R"([-+*/%^|&]|\*\*|\|\|)", Operator},
              {R"(\d+#\d+)", LiteralNumber},
              {R"(\d+#(?! ))", LiteralNumber},
              {R"(\d+)", LiteralNumber},
              Include("root"),
          }},
          {"backticks", {
              {R"(`)", LiteralStringBacktick, Pop(1)},
              Include("root"),
          }},
      }; });
  // Done while l still owns the lexer, since registering moves it away.
  l->SetAnalyser(bashAnalyser);
  Bash = r.Register(std::move(l));
}

}  // namespace tintel::lexers::b
