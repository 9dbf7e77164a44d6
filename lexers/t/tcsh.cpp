/*
 * Registers the Tcsh lexer. Root combines the shared rules of "basic" and "data" with openers for
 * "$(", "${" and backquotes; each of those states has its own closing rule first and then includes
 * root, so the constructs can nest in one another.
 */
#include "lexers/t/t.h"
#include "tintel/tintel.h"

namespace tintel::lexers::t {

// Holds null until initTcsh stores the registered lexer.
const Lexer* Tcsh = nullptr;

void initTcsh(internal::Registry& r) {
  Tcsh = r.Register(MustNewLexer(
      Config{
          .Name = "Tcsh",
          .Aliases = {"tcsh", "csh"},
          .Filenames = {"*.tcsh", "*.csh"},
          .MimeTypes = {"application/x-csh"},
      },
      [] {
        // "$(" and "${" must come before "data", whose variable rule would take "$(" as a
        // variable. The "<<" rule captures the delimiter word as group 2, behind an optional
        // quote, and runs lazily to the next repeat of it: "<< EOF\nhi\nEOF" is one string. In
        // "curly" the negated punctuation class takes nearly everything, so the included root is
        // reached just for quotes, backquotes and "$". The number rule precedes the general text
        // rule, which matches digits as well.
        return Rules{
            {"root", {
                Include("basic"),
                {R"(\$\()", Keyword, Push("paren")},
                {R"(\$\{#?)", Keyword, Push("curly")},
                {R"(`)", LiteralStringBacktick, Push("backticks")},
                Include("data"),
            }},
            {"basic", {
                {R"(\b(if|endif|else|while|then|foreach|case|default|continue|goto|breaksw|end|switch|endsw)\s*\b)",
                 Keyword},
                {R"(\b(alias|alloc|bg|bindkey|break|builtins|bye|caller|cd|chdir|complete|dirs|echo|echotc|eval|exec|exit|fg|filetest|getxvers|glob|getspath|hashstat|history|hup|inlib|jobs|kill|limit|log|login|logout|ls-F|migrate|newgrp|nice|nohup|notify|onintr|popd|printenv|pushd|rehash|repeat|rootnode|popd|pushd|set|shift|sched|setenv|setpath|settc|setty|setxvers|shift|source|stop|suspend|source|suspend|telltc|time|umask|unalias|uncomplete|unhash|universe|unlimit|unset|unsetenv|ver|wait|warp|watchlog|where|which)\s*\b)",
                 NameBuiltin},
                {R"(#.*)", Comment},
                {R"(\\[\w\W])", LiteralStringEscape},
                {R"((\b\w+)(\s*)(=))", ByGroups(NameVariable, Text, Operator)},
                {R"([\[\]{}()=]+)", Operator},
                {R"(<<\s*(\'?)\\?(\w+)[\w\W]+?\2)", LiteralString},
                {R"(;)", Punctuation},
            }},
            {"data", {
                {R"re((?s)"(\\\\|\\[0-7]+|\\.|[^"\\])*")re", LiteralStringDouble},
                {R"((?s)'(\\\\|\\[0-7]+|\\.|[^'\\])*')", LiteralStringSingle},
                {R"(\s+)", Text},
                {R"(\d+(?= |\Z))", LiteralNumber},
                {R"re([^=\s\[\]{}()$"\'`\\;#]+)re", Text},
                {R"(\$#?(\w+|.))", NameVariable},
            }},
            {"curly", {
                {R"(\})", Keyword, Pop(1)},
                {R"(:-)", Keyword},
                {R"(\w+)", NameVariable},
                {R"re([^}:"\'`$]+)re", Punctuation},
                {R"(:)", Punctuation},
                Include("root"),
            }},
            {"paren", {
                {R"(\))", Keyword, Pop(1)},
                Include("root"),
            }},
            {"backticks", {
                {R"(`)", LiteralStringBacktick, Pop(1)},
                Include("root"),
            }},
        };
      }));
}

}  // namespace tintel::lexers::t
