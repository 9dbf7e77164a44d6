/*
 * Registers the PkgConfig lexer, which moves between states: a name and colon at the start of a
 * line enter spvalue until a comment or newline ends it, and ${ enters curly until }, from root
 * and spvalue alike through the shared interp state.
 */
#include "lexers/p/p.h"
#include "tintel/tintel.h"

namespace tintel::lexers::p {

const Lexer* Pkgconfig = nullptr;

void initPkgconfig(internal::Registry& r) {
  // In interp, $$ takes both characters at once, so the second $ of $${ cannot open an
  // interpolation.
  Pkgconfig = r.Register(MustNewLexer(
      Config{.Name = "PkgConfig", .Aliases = {"pkgconfig"}, .Filenames = {"*.pc"}},
      [] { return Rules{
          {"root", {
              {R"(#.*$)", CommentSingle},
              {R"(^(\w+)(=))", ByGroups(NameAttribute, Operator)},
              {R"(^([\w.]+)(:))", ByGroups(NameTag, Punctuation), Push("spvalue")},
              Include("interp"),
              {R"([^${}#=:\n.]+)", Text},
              {R"(.)", Text},
          }},
          {"interp", {
              {R"(\$\$)", Text},
              {R"(\$\{)", LiteralStringInterpol, Push("curly")},
          }},
          {"curly", {
              {R"(\})", LiteralStringInterpol, Pop(1)},
              {R"(\w+)", NameAttribute},
          }},
          {"spvalue", {
              Include("interp"),
              {R"(#.*$)", CommentSingle, Pop(1)},
              {R"(\n)", Text, Pop(1)},
              {R"([^${}#\n]+)", Text},
              {R"(.)", Text},
          }},
      }; }));
}

}  // namespace tintel::lexers::p
