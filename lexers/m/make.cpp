/*
 * Registers a lexer that splits a makefile with four states and hands recipe lines and variable
 * values to the Bash lexer. Scanning starts in "root"; a target name with its colon pushes
 * "block-header" for the prerequisites, and an export list pushes "export". `$(` pushes
 * "expansion", which pushes itself again at each inner `(`, so nested parentheses unwind one `)`
 * at a time.
 */
#include "lexers/b/b.h"
#include "lexers/m/m.h"
#include "tintel/tintel.h"

namespace tintel::lexers::m {

// Null until initMake stores the registered lexer here.
const Lexer* Makefile = nullptr;

void initMake(internal::Registry& r) {
  Makefile = r.Register(MustNewLexer(
      Config{
          .Name = "Base Makefile",
          .Aliases = {"make", "makefile", "mf", "bsdmake"},
          .Filenames = {"*.mak", "*.mk", "Makefile", "makefile", "Makefile.*", "GNUmakefile"},
          .MimeTypes = {"text/x-makefile"},
          .EnsureNL = true,
      },
      [] {
        // Assignments must stand before targets: in `CC := gcc` the target rule would take `CC :`
        // as a target name and colon. The first export rule looks ahead for names only up to the
        // line end, so `export A B` enters "export", while `export A = 1` fails at `=`, gets the
        // plain keyword rule and goes on as an assignment. Several patterns need a closing line
        // break, which EnsureNL supplies for a last line without one.
        return Rules{
            {"root", {
                // Recipe lines, with the empty lines among them, are shell.
                {R"(^(?:[\t ]+.*\n|\n)+)", Using(b::Bash)},
                {R"(\$[<@$+%?|*])", Keyword},
                {R"(\s+)", Text},
                {R"(#.*?\n)", Comment},
                {R"((export)(\s+)(?=[\w${}\t -]+\n))", ByGroups(Keyword, Text), Push("export")},
                {R"(export\s+)", Keyword},
                {R"(([\w${}().-]+)(\s*)([!?:+]?=)([ \t]*)((?:.*\\\n)+|.*\n))",
                 ByGroups(NameVariable, Text, Operator, Text, Using(b::Bash))},
                {R"re((?s)"(\\\\|\\.|[^"\\])*")re", LiteralStringDouble},
                {R"((?s)'(\\\\|\\.|[^'\\])*')", LiteralStringSingle},
                {R"(([^\n:]+)(:+)([ \t]*))", ByGroups(NameFunction, Operator, Text), Push("block-header")},
                {R"(\$\()", Keyword, Push("expansion")},
            }},
            {"expansion", {
                {R"([^$a-zA-Z_()]+)", Text},
                {R"([a-zA-Z_]+)", NameVariable},
                {R"(\$)", Keyword},
                {R"(\()", Keyword, Push()},
                {R"(\))", Keyword, Pop(1)},
            }},
            {"export", {
                {R"([\w${}-]+)", NameVariable},
                {R"(\n)", Text, Pop(1)},
                {R"(\s+)", Text},
            }},
            {"block-header", {
                {R"([,|])", Punctuation},
                {R"(#.*?\n)", Comment, Pop(1)},
                {R"(\\\n)", Text},
                {R"(\$\()", Keyword, Push("expansion")},
                {R"([a-zA-Z_]+)", Name},
                {R"(\n)", Text, Pop(1)},
                {R"(.)", Text},
            }},
        };
      }));
}

}  // namespace tintel::lexers::m
