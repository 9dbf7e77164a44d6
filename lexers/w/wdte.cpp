/*
 * Tokenises WDTE scripts with one root state that is never left, its rules tried from the specific
 * to the general.
 */
#include "lexers/w/w.h"
#include "tintel/tintel.h"

namespace tintel::lexers::w {

const Lexer* WDTE = nullptr;

void initWDTE(internal::Registry& r) {
  WDTE = r.Register(MustNewLexer(
      Config{.Name = "WDTE", .Filenames = {"*.wdte"}},
      [] {
        // Floats come before integers, or 1.5 would split at the point. The variable rule is last
        // since it also accepts digits, quotes and keywords.
        return Rules{
            {"root", {
                {R"(\n)", Text},
                {R"(\s+)", Text},
                {R"(\\\n)", Text},
                {R"(#(.*?)\n)", CommentSingle},
                {R"(-?[0-9]*\.[0-9]+)", LiteralNumberFloat},
                {R"(-?[0-9]+)", LiteralNumberInteger},
                {R"("[^"]*")", LiteralString},
                {R"('[^']*')", LiteralString},
                {Words("", R"(\b)", {"switch", "default", "memo"}), KeywordReserved},
                {R"({|}|;|->|=>|\(|\)|\[|\]|\.)", Operator},
                {R"([^{};()[\].\s]+)", NameVariable},
            }},
        };
      }));
}

}  // namespace tintel::lexers::w
