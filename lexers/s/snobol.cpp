/*
 * Builds the SNOBOL lexer as a small stack of states that follows the language's line layout. The
 * first column is read in "root", which pushes "statement" for the rest of the line, and the
 * newline pops back to "root". A ":" puts "goto" on top of "statement", so the newline there has
 * to pop two states at once. "heredoc" has no rule that pops, so it holds to the end of the input.
 */
#include "lexers/s/s.h"
#include "tintel/tintel.h"

namespace tintel::lexers::s {

const Lexer* Snobol = nullptr;

void initSnobol(internal::Registry& r) {
  // The END rule has to precede the label rule, which would also match "END" and push "statement"
  // instead of "heredoc". In ":S(LOOP)" the ":" enters "goto", "S" is the keyword and "(LOOP)" is
  // split into three tokens by its groups.
  Snobol = r.Register(MustNewLexer(
      Config{.Name = "Snobol",
             .Aliases = {"snobol"},
             .Filenames = {"*.snobol"},
             .MimeTypes = {"text/x-snobol"}},
      [] {
        // "root" is the start of a line; every line after END is text.
        return Rules{
            {"root", {
                {R"(\*.*\n)", Comment},
                {R"([+.] )", Punctuation, Push("statement")},
                {R"(-.*\n)", Comment},
                {R"(END\s*\n)", NameLabel, Push("heredoc")},
                {R"([A-Za-z$][\w$]*)", NameLabel, Push("statement")},
                {R"(\s+)", Text, Push("statement")},
            }},
            {"statement", {
                {R"(\s*\n)", Text, Pop(1)},
                {R"(\s+)", Text},
                {R"((?<=[^\w.])(LT|LE|EQ|NE|GE|GT|INTEGER|IDENT|DIFFER|LGT|SIZE|REPLACE|TRIM|DUPL|REMDR|DATE|TIME|EVAL|APPLY|OPSYN|LOAD|UNLOAD|LEN|SPAN|BREAK|ANY|NOTANY|TAB|RTAB|REM|POS|RPOS|FAIL|FENCE|ABORT|ARB|ARBNO|BAL|SUCCEED|INPUT|OUTPUT|TERMINAL)(?=[^\w.]))", NameBuiltin},
                {R"([A-Za-z][\w.]*)", Name},
                {R"(\*\*|[?$.!%*/#+\-@|&\\=])", Operator},
                {R"("[^"]*")", LiteralString},
                {R"('[^']*')", LiteralString},
                {R"([0-9]+(?=[^.EeDd]))", LiteralNumberInteger},
                {R"([0-9]+(\.[0-9]*)?([EDed][-+]?[0-9]+)?)", LiteralNumberFloat},
                {R"(:)", Punctuation, Push("goto")},
                {R"([()<>,;])", Punctuation},
            }},
            {"goto", {
                {R"(\s*\n)", Text, Pop(2)},
                {R"(\s+)", Text},
                {R"(F|S)", Keyword},
                {R"((\()([A-Za-z][\w.]*)(\)))", ByGroups(Punctuation, NameLabel, Punctuation)},
            }},
            {"heredoc", {
                {R"(.*\n)", LiteralStringHeredoc},
            }},
        };
      }));
}

}  // namespace tintel::lexers::s
