/*
 * Registers the Termcap lexer. An entry moves through root, "names", "defs" and "data": names up
 * to the first colon, then capabilities, with "data" for each value after "=".
 */
#include "lexers/t/t.h"
#include "tintel/tintel.h"

namespace tintel::lexers::t {

const Lexer* Termcap = nullptr;

void initTermcap(internal::Registry& r) {
  Termcap = r.Register(MustNewLexer(
      Config{
          .Name = "Termcap",
          .Aliases = {"termcap"},
          .Filenames = {"termcap", "termcap.src"},
      },
      [] {
        // A backslash before the newline keeps the entry open; a bare newline in "defs" pops both
        // "defs" and "names" to reach root. In "data", \072 must precede the one-character rule,
        // which would split it.
        return Rules{
            {"root", {
                {R"(^#.*$)", Comment},
                {R"(^[^\s#:|]+)", NameTag, Push("names")},
            }},
            {"names", {
                {R"(\n)", Text, Pop(1)},
                {R"(:)", Punctuation, Push("defs")},
                {R"(\|)", Punctuation},
                {R"([^:|]+)", NameAttribute},
            }},
            {"defs", {
                {R"(\\\n[ \t]*)", Text},
                {R"(\n[ \t]*)", Text, Pop(2)},
                {R"((#)([0-9]+))", ByGroups(Operator, LiteralNumber)},
                {R"(=)", Operator, Push("data")},
                {R"(:)", Punctuation},
                {R"([^\s:=#]+)", NameClass},
            }},
            {"data", {
                {R"(\\072)", Literal},
                {R"(:)", Punctuation, Pop(1)},
                {R"([^:\\]+)", Literal},
                {R"(.)", Literal},
            }},
        };
      }));
}

}  // namespace tintel::lexers::t
