/*
 * Registers the Terminfo lexer, with the same four steps as Termcap: root, "names", "defs" and
 * "data". Here commas separate the fields, and an indented next line continues an entry.
 */
#include "lexers/t/t.h"
#include "tintel/tintel.h"

namespace tintel::lexers::t {

const Lexer* Terminfo = nullptr;

void initTerminfo(internal::Registry& r) {
  Terminfo = r.Register(MustNewLexer(
      Config{
          .Name = "Terminfo",
          .Aliases = {"terminfo"},
          .Filenames = {"terminfo", "terminfo.src"},
      },
      [] {
        // In "defs" the newline with blanks behind it must be tried first, since the bare newline
        // pops two states and so ends the entry. In "data" the escape rule comes before the comma
        // rule's turn, so "x\,y" remains one value.
        return Rules{
            {"root", {
                {R"(^#.*$)", Comment},
                {R"(^[^\s#,|]+)", NameTag, Push("names")},
            }},
            {"names", {
                {R"(\n)", Text, Pop(1)},
                {R"((,)([ \t]*))", ByGroups(Punctuation, Text), Push("defs")},
                {R"(\|)", Punctuation},
                {R"([^,|]+)", NameAttribute},
            }},
            {"defs", {
                {R"(\n[ \t]+)", Text},
                {R"(\n)", Text, Pop(2)},
                {R"((#)([0-9]+))", ByGroups(Operator, LiteralNumber)},
                {R"(=)", Operator, Push("data")},
                {R"((,)([ \t]*))", ByGroups(Punctuation, Text)},
                {R"([^\s,=#]+)", NameClass},
            }},
            {"data", {
                {R"(\\[,\\])", Literal},
                {R"((,)([ \t]*))", ByGroups(Punctuation, Text), Pop(1)},
                {R"([^\\,]+)", Literal},
                {R"(.)", Literal},
            }},
        };
      }));
}

}  // namespace tintel::lexers::t
