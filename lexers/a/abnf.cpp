/*
 * Builds the ABNF grammar lexer from one flat state and registers it. No rule changes state, so
 * the order of the rules alone settles each overlap, and the final single-character rule takes
 * what the others leave.
 */
#include "lexers/a/a.h"
#include "tintel/tintel.h"

namespace tintel::lexers::a {

const Lexer* Abnf = nullptr;

void initAbnf(internal::Registry& r) {
  // Ranges come before dotted values: on %x41-5A the dotted rule would match just %x41 and leave
  // -5A behind. Likewise 1*2 is tried before 1* and a bare 1, which would split the repeat.
  Abnf = r.Register(MustNewLexer(
      Config{.Name = "ABNF",
             .Aliases = {"abnf"},
             .Filenames = {"*.abnf"},
             .MimeTypes = {"text/x-abnf"}},
      [] { return Rules{
          {"root", {
              {R"(;.*$)", CommentSingle},
              {R"((%[si])?"[^"]*")", Literal},
              {R"(%b[01]+\-[01]+\b)", Literal},
              {R"(%b[01]+(\.[01]+)*\b)", Literal},
              {R"(%d[0-9]+\-[0-9]+\b)", Literal},
              {R"(%d[0-9]+(\.[0-9]+)*\b)", Literal},
              {R"(%x[0-9a-fA-F]+\-[0-9a-fA-F]+\b)", Literal},
              {R"(%x[0-9a-fA-F]+(\.[0-9a-fA-F]+)*\b)", Literal},
              {R"(\b[0-9]+\*[0-9]+)", Operator},
              {R"(\b[0-9]+\*)", Operator},
              {R"(\b[0-9]+)", Operator},
              {R"(\*)", Operator},
              {Words("", R"(\b)", {"ALPHA", "BIT", "CHAR", "CR", "CRLF", "CTL", "DIGIT", "DQUOTE", "HEXDIG", "HTAB", "LF", "LWSP", "OCTET", "SP", "VCHAR", "WSP"}), Keyword},
              {R"([a-zA-Z][a-zA-Z0-9-]+\b)", NameClass},
              {R"((=/|=|/))", Operator},
              {R"([\[\]()])", Punctuation},
              {R"(\s+)", Text},
              {R"(.)", Text},
          }},
      }; }));
}

}  // namespace tintel::lexers::a
