/*
 * Registers a lexer for diffs that sorts whole lines by their first characters and keeps no state
 * between lines.
 */
#include "lexers/d/d.h"
#include "tintel/tintel.h"

namespace tintel::lexers::d {

const Lexer* Diff = nullptr;

void initDiff(internal::Registry& r) {
  // Each line is one token, typed by how it begins.
  Diff = r.Register(MustNewLexer(
      Config{.Name = "Diff",
             .Aliases = {"diff", "udiff"},
             .Filenames = {"*.diff", "*.patch"},
             .MimeTypes = {"text/x-diff", "text/x-patch"},
             .EnsureNL = true},
      [] {
        // Each pattern ends in \n, so EnsureNL is needed for a last line without one. The final
        // rule must stay last, as it matches any line.
        return Rules{
            {"root", {
                {R"( .*\n)", Text},
                {R"(\+.*\n)", GenericInserted},
                {R"(-.*\n)", GenericDeleted},
                {R"(!.*\n)", GenericStrong},
                {R"(@.*\n)", GenericSubheading},
                {R"(([Ii]ndex|diff).*\n)", GenericHeading},
                {R"(=.*\n)", GenericHeading},
                {R"(.*\n)", Text},
            }},
        };
      }));
}

}  // namespace tintel::lexers::d
