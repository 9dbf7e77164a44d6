/*
 * Builds the C lexer from rule lists shared by the C family, adding only the basic type names
 * itself, and registers it.
 */
#include "lexers/c/c.h"
#include "lexers/c/cfamily.h"

namespace tintel::lexers::c {

// Null until initC has run.
const Lexer* C = nullptr;

void initC(internal::Registry& r) {
  // Cat keeps the order of its lists, and the names come last so that keywords and types are tried
  // first. The \b after the type names keeps `integer` from being cut after `int`.
  C = r.Register(MustNewLexer(
      Config{.Name = "C",
             .Aliases = {"c"},
             .Filenames = {"*.c", "*.h", "*.idc"},
             .MimeTypes = {"text/x-chdr", "text/x-csrc"}},
      [] { return CFamilyRules(Cat({
          CStringLiterals(),
          CFloats(),
          CIntegers(),
          COperators(),
          {CKeywords(),
           {R"((bool|int|long|float|short|double|char|unsigned|signed|void)\b)", KeywordType}},
          CReserved(),
          CNames(),
      })); }));
}

}  // namespace tintel::lexers::c
