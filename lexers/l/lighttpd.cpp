/*
 * Builds and registers the Lighttpd configuration lexer, which has a single state and so keeps no
 * context between tokens.
 */
#include "lexers/l/l.h"
#include "tintel/tintel.h"

namespace tintel::lexers::l {

const Lexer* Lighttpd = nullptr;

void initLighttpd(internal::Registry& r) {
  Lighttpd = r.Register(MustNewLexer(
      Config{
          .Name = "Lighttpd configuration file",
          .Aliases = {"lighty", "lighttpd"},
          .MimeTypes = {"text/x-lighttpd-conf"},
      },
      [] {
        // The four-part number must precede [0-9]+, or it would break at its first point. Among
        // the operators the longer forms come first, so "=~" is not cut to "=".
        return Rules{
            {"root", {
                {R"(#.*\n)", CommentSingle},
                {R"(/\S*)", Name},
                {R"([a-zA-Z._-]+)", Keyword},
                {R"(\d+\.\d+\.\d+\.\d+(?:/\d+)?)", LiteralNumber},
                {R"([0-9]+)", LiteralNumber},
                {R"(=>|=~|\+=|==|=|\+)", Operator},
                {R"(\$[A-Z]+)", NameBuiltin},
                {R"([(){}\[\],])", Punctuation},
                {R"re("([^"\\]*(?:\\.[^"\\]*)*)")re", LiteralStringDouble},
                {R"(\s+)", Text},
            }},
        };
      }));
}

}  // namespace tintel::lexers::l
