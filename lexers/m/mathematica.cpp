/*
 * Registers a single-state lexer for Mathematica: each token is decided by the first rule in
 * "root" that matches at the current position, so the order of the rules carries the meaning.
 */
#include <string_view>

#include "lexers/m/m.h"
#include "tintel/tintel.h"

namespace tintel::lexers::m {

const Lexer* Mathematica = nullptr;

namespace {

// Tried in this order with no boundary after them, so a longer operator
// after a shorter word that begins it is never matched whole.
constexpr std::string_view mathematicaOperators[] = {
    ";;", "=", "=.", "!===", ":=", "->", ":>", "/.", "+", "-", "*", "/", "^", "&&", "||", "!", "<>",
    "|", "/;", "?", "@", "//", "/@", "@@", "@@@", "~~", "===", "&", "<", ">", "<=", ">=",
};

// Tried after the operators, so `;;` is taken whole as an operator and just a lone `;` gets here.
constexpr std::string_view mathematicaPunctuation[] = {
    ",", ";", "(", ")", "[", "]", "{", "}",
};

}  // namespace

void initMathematica(internal::Registry& r) {
  Mathematica = r.Register(MustNewLexer(
      Config{
          .Name = "Mathematica",
          .Aliases = {"mathematica", "mma", "nb"},
          .Filenames = {"*.nb", "*.cdf", "*.nbp", "*.ma"},
          .MimeTypes = {"application/mathematica", "application/vnd.wolfram.mathematica",
                        "application/vnd.wolfram.mathematica.package", "application/vnd.wolfram.cdf"},
      },
      [] {
        // The forms of a name go from special to plain: `Global`` with its backquote, then
        // `x_Integer` with its underscore, then a bare word; with the bare word first, `x_Integer`
        // would split after `x`. Both float rules precede the integer rule, or `3.14` would break
        // after `3`. The sign belongs to the number and is tried before the operators, so `x-1`
        // gives the name `x` and the integer `-1`.
        return Rules{
            {"root", {
                {R"((?s)\(\*.*?\*\))", Comment},
                {R"(([a-zA-Z]+[A-Za-z0-9]*`))", NameNamespace},
                {R"(([A-Za-z0-9]*_+[A-Za-z0-9]*))", NameVariable},
                {R"(#\d*)", NameVariable},
                {R"(([a-zA-Z]+[a-zA-Z0-9]*))", Name},
                {R"(-?\d+\.\d*)", LiteralNumberFloat},
                {R"(-?\d*\.\d+)", LiteralNumberFloat},
                {R"(-?\d+)", LiteralNumberInteger},
                {Words("", "", mathematicaOperators), Operator},
                {Words("", "", mathematicaPunctuation), Punctuation},
                {R"(".*?")", LiteralString},
                {R"(\s+)", TextWhitespace},
            }},
        };
      }));
}

}  // namespace tintel::lexers::m
