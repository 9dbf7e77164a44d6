/*
 * Splits BibTeX text into tokens with a stack of states and registers the lexer that does so. Root
 * recognises an entry by its "@" word and pushes the states for the rest of it in reverse, so the
 * one named last runs first. Each takes its piece and pops, which brings up the next. Text in root
 * that opens no entry is a comment to the end of its line.
 */
#include "lexers/b/b.h"
#include "tintel/tintel.h"

namespace tintel::lexers::b {

// Null until initBibtex has run, then the pointer that Register returned.
const Lexer* Bibtex = nullptr;

// The rules for @comment, @preamble and @string must stand before the general "@" rule, which
// matches those words too and would read a key after them. Case is ignored, so @STRING goes the
// same way as @string.
void initBibtex(internal::Registry& r) {
  // In `@a{k, t = "x" # y}` the key k replaces command-body with fields, the comma pushes field,
  // and t pushes value below "=". Value keeps taking parts until "}" fits none of its rules; the
  // Default pops then unwind value, field and fields, and closing-brace takes the "}". The same
  // pops let a comma stand before the closer. Braced-string pushes itself for each inner "{", so
  // only the matching "}" ends it, and a quote inside braces does not end a quoted string.
  Bibtex = r.Register(MustNewLexer(
      Config{.Name = "BibTeX",
             .Aliases = {"bib", "bibtex"},
             .Filenames = {"*.bib"},
             .MimeTypes = {"text/x-bibtex"},
             .CaseInsensitive = true,
             .NotMultiline = true},
      [] { return Rules{
          {"root", {
              Include("whitespace"),
              {R"(@comment)", Comment},
              {R"(@preamble)", NameClass, Push("closing-brace", "value", "opening-brace")},
              {R"(@string)", NameClass, Push("closing-brace", "field", "opening-brace")},
              {R"(@[a-z_@!$&*+\-./:;<>?\[\\\]^`|~][\w@!$&*+\-./:;<>?\[\\\]^`|~]*)", NameClass, Push("closing-brace", "command-body", "opening-brace")},
              {R"(.+)", Comment},
          }},
          {"opening-brace", {
              Include("whitespace"),
              {R"([{(])", Punctuation, Pop(1)},
          }},
          {"closing-brace", {
              Include("whitespace"),
              {R"([})])", Punctuation, Pop(1)},
          }},
          {"command-body", {
              Include("whitespace"),
              {R"([^\s\,\}]+)", NameLabel, Push("#pop", "fields")},
          }},
          {"fields", {
              Include("whitespace"),
              {R"(,)", Punctuation, Push("field")},
              Default(Pop(1)),
          }},
          {"field", {
              Include("whitespace"),
              {R"([a-z_@!$&*+\-./:;<>?\[\\\]^`|~][\w@!$&*+\-./:;<>?\[\\\]^`|~]*)", NameAttribute, Push("value", "=")},
              Default(Pop(1)),
          }},
          {"=", {
              Include("whitespace"),
              {R"(=)", Punctuation, Pop(1)},
          }},
          {"value", {
              Include("whitespace"),
              {R"([a-z_@!$&*+\-./:;<>?\[\\\]^`|~][\w@!$&*+\-./:;<>?\[\\\]^`|~]*)", NameVariable},
              {R"(")", LiteralString, Push("quoted-string")},
              {R"(\{)", LiteralString, Push("braced-string")},
              {R"([\d]+)", LiteralNumber},
              {R"(#)", Punctuation},
              Default(Pop(1)),
          }},
          {"quoted-string", {
              {R"(\{)", LiteralString, Push("braced-string")},
              {R"(")", LiteralString, Pop(1)},
              {R"([^\{\"]+)", LiteralString},
          }},
          {"braced-string", {
              {R"(\{)", LiteralString, Push()},
              {R"(\})", LiteralString, Pop(1)},
              {R"([^\{\}]+)", LiteralString},
          }},
          {"whitespace", {
              {R"(\s+)", Text},
          }},
      }; }));
}

}  // namespace tintel::lexers::b
