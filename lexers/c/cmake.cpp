/*
 * Registers a CMake lexer with two working states: root finds a word followed by "(" and pushes
 * args, which colors the arguments until the matching ")" pops it. The keywords and ws groups are
 * shared by both through Include.
 */
#include "lexers/c/c.h"
#include "tintel/tintel.h"

namespace tintel::lexers::c {

const Lexer* Cmake = nullptr;

void initCmake(internal::Registry& r) {
  // Push() without a name stacks args again, which keeps nested parentheses balanced: in
  // message((A)) the first ")" returns to the outer args and the second to root. The (?s) flag
  // lets a quoted argument run across line ends.
  Cmake = r.Register(MustNewLexer(
      Config{.Name = "CMake",
             .Aliases = {"cmake"},
             .Filenames = {"*.cmake", "CMakeLists.txt"},
             .MimeTypes = {"text/x-cmake"}},
      [] { return Rules{
          {"root", {
              {R"(\b(\w+)([ \t]*)(\())", ByGroups(NameBuiltin, Text, Punctuation), Push("args")},
              Include("keywords"),
              Include("ws"),
              {R"(\n)", Text},
          }},
          {"args", {
              {R"(\()", Punctuation, Push()},
              {R"(\))", Punctuation, Pop(1)},
              {R"((\$\{)(.+?)(\}))", ByGroups(Operator, NameVariable, Operator)},
              {R"((\$ENV\{)(.+?)(\}))", ByGroups(Operator, NameVariable, Operator)},
              {R"((\$<)(.+?)(>))", ByGroups(Operator, NameVariable, Operator)},
              {R"re((?s)".*?")re", LiteralStringDouble},
              {R"(\\\S+)", LiteralString},
              {R"([^)$"# \t\n]+)", LiteralString},
              {R"(\n)", Text},
              Include("keywords"),
              Include("ws"),
          }},
          {"keywords", {
              {R"(\b(WIN32|UNIX|APPLE|CYGWIN|BORLAND|MINGW|MSVC|MSVC_IDE|MSVC60|MSVC70|MSVC71|MSVC80|MSVC90)\b)",
               Keyword},
          }},
          {"ws", {
              {R"([ \t]+)", Text},
              {R"(#.*\n)", Comment},
          }},
      }; }));
}

}  // namespace tintel::lexers::c
