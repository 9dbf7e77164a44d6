/*
 * Registers a one-state INI lexer, in which rule order decides what a line is.
 */
#include "lexers/i/i.h"
#include "tintel/tintel.h"

namespace tintel::lexers::i {

const Lexer* Ini = nullptr;

void initIni(internal::Registry& r) {
  // Headers come before pairs, so a line "[a=b]" is one Keyword. The value group also takes the
  // indented lines that follow it.
  Ini = r.Register(MustNewLexer(
      Config{.Name = "INI",
             .Aliases = {"ini", "cfg", "dosini"},
             .Filenames = {"*.ini", "*.cfg", "*.inf", ".gitconfig"},
             .MimeTypes = {"text/x-ini", "text/inf"}},
      [] { return Rules{
          {"root", {
              {R"(\s+)", Text},
              {R"([;#].*)", CommentSingle},
              {R"(\[.*?\]$)", Keyword},
              {R"((.*?)([ \t]*)(=)([ \t]*)(.*(?:\n[ \t].+)*))", ByGroups(NameAttribute, Text, Operator, Text, LiteralString)},
              {R"((.+?)$)", NameAttribute},
          }},
      }; }));
}

}  // namespace tintel::lexers::i
