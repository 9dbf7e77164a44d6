/*
 * Registers a single-state lexer that turns TOML text into highlighting tokens.
 */
#include "lexers/t/t.h"
#include "tintel/tintel.h"

namespace tintel::lexers::t {

const Lexer* TOML = nullptr;

void initTOML(internal::Registry& r) {
  TOML = r.Register(MustNewLexer(
      Config{
          .Name = "TOML",
          .Aliases = {"toml"},
          .Filenames = {"*.toml"},
          .MimeTypes = {"text/x-toml"},
      },
      [] {
        // Longer forms come first: a timestamp must be tried as a date before the integer rule
        // takes its year, and 3.14 as a float before that rule takes 3. An underscore needs a
        // digit after it, so 1_000 is one integer.
        return Rules{
            {"root", {
                {R"(\s+)", Text},
                {R"(#.*)", Comment},
                {Words("", R"(\b)", {"true", "false"}), KeywordConstant},
                {R"(\d\d\d\d-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d+)?(Z|[+-]\d{2}:\d{2}))",
                 LiteralDate},
                {R"([+-]?[0-9](_?\d)*\.\d+)", LiteralNumberFloat},
                {R"([+-]?[0-9](_?\d)*)", LiteralNumberInteger},
                {R"re("(\\\\|\\"|[^"])*")re", LiteralStringDouble},
                {R"('(\\\\|\\'|[^'])*')", LiteralStringSingle},
                {R"([.,=\[\]])", Punctuation},
                {R"([^\W\d]\w*)", NameOther},
            }},
        };
      }));
}

}  // namespace tintel::lexers::t
