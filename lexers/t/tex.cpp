/*
 * Registers a lexer that splits TeX source into highlighting tokens. The root state handles
 * running text, opens a math state on a math delimiter, and enters the command state after a
 * backslash command. Both math states share the math rules, which in turn include the general
 * ones.
 */
#include "lexers/t/t.h"
#include "tintel/tintel.h"

namespace tintel::lexers::t {

const Lexer* TeX = nullptr;

void initTeX(internal::Registry& r) {
  TeX = r.Register(MustNewLexer(
      Config{
          .Name = "TeX",
          .Aliases = {"tex", "latex"},
          .Filenames = {"*.tex", "*.aux", "*.toc"},
          .MimeTypes = {"text/x-tex", "text/x-latex"},
      },
      [] {
        // Math delimiters come before the generic backslash rule, which would otherwise read \[ or
        // \) as a one-character command. Likewise $$ comes before $. After \section in
        // \section*[a]{b}, the command state takes * and [a], then nothing matches { and Default
        // pops without consuming text.
        return Rules{
            {"general", {
                {R"(%.*?\n)", Comment},
                {R"([{}])", NameBuiltin},
                {R"([&_^])", NameBuiltin},
            }},
            {"root", {
                {R"(\\\[)", LiteralStringBacktick, Push("displaymath")},
                {R"(\\\()", LiteralString, Push("inlinemath")},
                {R"(\$\$)", LiteralStringBacktick, Push("displaymath")},
                {R"(\$)", LiteralString, Push("inlinemath")},
                {R"(\\([a-zA-Z]+|.))", Keyword, Push("command")},
                {R"(\\$)", Keyword},
                Include("general"),
                {R"([^\\$%&_^{}]+)", Text},
            }},
            {"math", {
                {R"(\\([a-zA-Z]+|.))", NameVariable},
                Include("general"),
                {R"([0-9]+)", LiteralNumber},
                {R"([-=!+*/()\[\]])", Operator},
                {R"([^=!+*/()\[\]\\$%&_^{}0-9-]+)", NameBuiltin},
            }},
            {"inlinemath", {
                {R"(\\\))", LiteralString, Pop(1)},
                {R"(\$)", LiteralString, Pop(1)},
                Include("math"),
            }},
            {"displaymath", {
                {R"(\\\])", LiteralString, Pop(1)},
                {R"(\$\$)", LiteralString, Pop(1)},
                {R"(\$)", NameBuiltin},
                Include("math"),
            }},
            {"command", {
                {R"(\[.*?\])", NameAttribute},
                {R"(\*)", Keyword},
                Default(Pop(1)),
            }},
        };
      }));
}

}  // namespace tintel::lexers::t
