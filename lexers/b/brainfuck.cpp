/*
 * Splits Brainfuck text into runs of commands and comments, and registers the lexer that does so.
 * Root and loop share the rules for all but the brackets, and the stack holds one loop state for
 * each open "[".
 */
#include "lexers/b/b.h"
#include "tintel/tintel.h"

namespace tintel::lexers::b {

// Null until initBrainfuck has run.
const Lexer* Brainfuck = nullptr;

void initBrainfuck(internal::Registry& r) {
  // A "]" pops one loop, so in `[[]]]` the first two closers are keywords and the third, met in
  // root, is an Error. Any character that is not one of the eight commands is a comment.
  Brainfuck = r.Register(MustNewLexer(
      Config{.Name = "Brainfuck",
             .Aliases = {"brainfuck", "bf"},
             .Filenames = {"*.bf", "*.b"},
             .MimeTypes = {"application/x-brainfuck"}},
      [] { return Rules{
          {"common", {
              {R"([.,]+)", NameTag},
              {R"([+-]+)", NameBuiltin},
              {R"([<>]+)", NameVariable},
              {R"([^.,+\-<>\[\]]+)", Comment},
          }},
          {"root", {
              {R"(\[)", Keyword, Push("loop")},
              {R"(\])", Error},
              Include("common"),
          }},
          {"loop", {
              {R"(\[)", Keyword, Push()},
              {R"(\])", Keyword, Pop(1)},
              Include("common"),
          }},
      }; }));
}

}  // namespace tintel::lexers::b
