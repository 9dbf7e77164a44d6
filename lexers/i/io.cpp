/*
 * Registers a lexer for Io with two states: "root" for the code itself and "nestedcomment" for "/+
 * +/" comments, which push the state again at each inner opening and pop it at each closing.
 */
#include "lexers/i/i.h"
#include "tintel/tintel.h"

namespace tintel::lexers::i {

const Lexer* Io = nullptr;

void initIo(internal::Registry& r) {
  // The comment rules precede the operators because "/" is an operator too. "." is taken as an
  // operator before the number rule is reached, so ".5" gives "." and "5". The "//" and "#" rules
  // consume their newline and do not match without one.
  Io = r.Register(MustNewLexer(
      Config{.Name = "Io", .Aliases = {"io"}, .Filenames = {"*.io"}, .MimeTypes = {"text/x-iosrc"}},
      [] { return Rules{
          {"root", {
              {R"(\n)", Text},
              {R"(\s+)", Text},
              {R"(//(.*?)\n)", CommentSingle},
              {R"(#(.*?)\n)", CommentSingle},
              {R"(/(\\\n)?[*](.|\n)*?[*](\\\n)?/)", CommentMultiline},
              {R"(/\+)", CommentMultiline, Push("nestedcomment")},
              {R"("(\\\\|\\"|[^"])*")", LiteralString},
              {R"(::=|:=|=|\(|\)|;|,|\*|-|\+|>|<|@|!|/|\||\^|\.|%|&|\[|\]|\{|\})", Operator},
              {R"((clone|do|doFile|doString|method|for|if|else|elseif|then)\b)", Keyword},
              {R"((nil|false|true)\b)", NameConstant},
              {R"((Object|list|List|Map|args|Sequence|Coroutine|File)\b)", NameBuiltin},
              {R"([a-zA-Z_]\w*)", Name},
              {R"((\d+\.?\d*|\d*\.\d+)([eE][+-]?[0-9]+)?)", LiteralNumberFloat},
          }},
          {"nestedcomment", {
              {R"([^+/]+)", CommentMultiline},
              {R"(/\+)", CommentMultiline, Push()},
              {R"(\+/)", CommentMultiline, Pop(1)},
              {R"([+/])", CommentMultiline},
          }},
      }; }));
}

}  // namespace tintel::lexers::i
