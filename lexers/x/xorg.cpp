/*
 * Tokenises X server configuration in one root state, where a line is mostly a keyword followed by
 * its value.
 */
#include "lexers/x/x.h"
#include "tintel/tintel.h"

namespace tintel::lexers::x {

const Lexer* Xorg = nullptr;

void initXorg(internal::Registry& r) {
  Xorg = r.Register(MustNewLexer(
      Config{.Name = "Xorg", .Aliases = {"xorg.conf"}, .Filenames = {"xorg.conf"}},
      [] {
        // The section rules precede the general one, which would take Section as an ordinary
        // keyword and could pair EndSection with text from the next line.
        return Rules{
            {"root", {
                {R"(\s+)", TextWhitespace},
                {R"(#.*$)", Comment},
                {R"(((?:|Sub)Section)(\s+)("\w+"))",
                 ByGroups(KeywordNamespace, TextWhitespace, LiteralStringEscape)},
                {R"((End(|Sub)Section))", KeywordNamespace},
                {R"((\w+)(\s+)([^\n#]+))", ByGroups(NameKeyword, TextWhitespace, LiteralString)},
            }},
        };
      }));
}

}  // namespace tintel::lexers::x
