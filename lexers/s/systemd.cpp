/*
 * Tokenises systemd unit files line by line as section headers, comments and name=value settings,
 * with a second state for values that run over several lines.
 */
#include "lexers/s/s.h"
#include "tintel/tintel.h"

namespace tintel::lexers::s {

const Lexer* SYSTEMD = nullptr;

void initSystemd(internal::Registry& r) {
  SYSTEMD = r.Register(MustNewLexer(
      Config{.Name = "SYSTEMD",
             .Aliases = {"systemd"},
             .Filenames = {"*.service"},
             .MimeTypes = {"text/plain"}},
      [] {
        // The rule with the trailing backslash must precede the plain one, which would take the
        // backslash as value and leave the next line to root. The name ends at the first "=":
        // Environment=A=b has the value A=b.
        return Rules{
            {"root", {
                {R"(\s+)", Text},
                {R"([;#].*)", Comment},
                {R"(\[.*?\]$)", Keyword},
                {R"((.*?)(=)(.*)(\\\n))", ByGroups(NameAttribute, Operator, LiteralString, Text),
                 Push("continuation")},
                {R"((.*?)(=)(.*))", ByGroups(NameAttribute, Operator, LiteralString)},
            }},
            // A value continued by a backslash at the end of its line.
            {"continuation", {
                {R"((.*?)(\\\n))", ByGroups(LiteralString, Text)},
                {R"((.*))", LiteralString, Pop(1)},
            }},
        };
      }));
}

}  // namespace tintel::lexers::s
