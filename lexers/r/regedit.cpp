/*
 * Builds the lexer for Windows registry exports and stores it in Reg. In "root" a name with its
 * "=" pushes "value", whose rules each pop again, so one push reads at most one value.
 */
#include "lexers/r/r.h"
#include "tintel/tintel.h"

namespace tintel::lexers::r {

// Null until initRegedit has run.
const Lexer* Reg = nullptr;

void initRegedit(internal::Registry& r) {
  // Quoted names are tried first because the plain rule stops at the first "=", which would cut
  // "a=b"=1 inside its quotes. The Default pops "value" when nothing follows the "=".
  Reg = r.Register(MustNewLexer(
      Config{
          .Name = "reg",
          .Aliases = {"registry"},
          .Filenames = {"*.reg"},
          .MimeTypes = {"text/x-windows-registry"},
      },
      [] { return Rules{
          {"root", {
              {R"(Windows Registry Editor.*)", Text},
              {R"(\s+)", Text},
              {R"([;#].*)", CommentSingle},
              {R"((\[)(-?)(HKEY_[A-Z_]+)(.*?\])$)",
               ByGroups(Keyword, Operator, NameBuiltin, Keyword)},
              {R"(("(?:\\"|\\\\|[^"])+")([ \t]*)(=)([ \t]*))",
               ByGroups(NameAttribute, Text, Operator, Text), Push("value")},
              {R"((.*?)([ \t]*)(=)([ \t]*))",
               ByGroups(NameAttribute, Text, Operator, Text), Push("value")},
          }},
          {"value", {
              {R"(-)", Operator, Pop(1)},
              {R"((dword|hex(?:\([0-9a-fA-F]\))?)(:)([0-9a-fA-F,]+))",
               ByGroups(NameVariable, Punctuation, LiteralNumber), Pop(1)},
              {R"(.+)", LiteralString, Pop(1)},
              Default(Pop(1)),
          }},
      }; }));
}

}  // namespace tintel::lexers::r
