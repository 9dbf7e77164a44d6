/*
 * Splits BNF grammars into names in angle brackets, the "::=" operator and plain text, and
 * registers the lexer that does so.
 */
#include "lexers/b/b.h"
#include "tintel/tintel.h"

namespace tintel::lexers::b {

// Null until initBnf has run.
const Lexer* Bnf = nullptr;

void initBnf(internal::Registry& r) {
  // The name class is printable ASCII without "<" and ">". The last rule takes a lone "<", ">" or
  // ":" that the rules before it leave over.
  Bnf = r.Register(MustNewLexer(
      Config{.Name = "BNF", .Aliases = {"bnf"}, .Filenames = {"*.bnf"}, .MimeTypes = {"text/x-bnf"}},
      [] { return Rules{
          {"root", {
              {R"((<)([ -;=?-~]+)(>))", ByGroups(Punctuation, NameClass, Punctuation)},
              {R"(::=)", Operator},
              {R"([^<>:]+)", Text},
              {R"(.)", Text},
          }},
      }; }));
}

}  // namespace tintel::lexers::b
