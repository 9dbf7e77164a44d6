/*
 * Registers a lexer that colours EBNF grammars by moving between two main states: root reads the
 * name on the left of a rule, "=" pushes production for the right side, and ";" or "." pops back
 * to root. Whitespace, comments and names live in states that both include.
 */
#include "lexers/e/e.h"
#include "tintel/tintel.h"

namespace tintel::lexers::e {

// Null until initEbnf stores the registered lexer here.
const Lexer* Ebnf = nullptr;

void initEbnf(internal::Registry& r) {
  Ebnf = r.Register(MustNewLexer(
      Config{.Name = "EBNF",
             .Aliases = {"ebnf"},
             .Filenames = {"*.ebnf"},
             .MimeTypes = {"text/x-ebnf"}},
      [] {
        // In production, comment_start comes ahead of the punctuation, or the "(" of "(*" would be
        // taken as a bracket. In comment, "*)" is tried before the rule for a single "*" or ")",
        // which would otherwise eat the closing mark.
        return Rules{
            {"root", {
                Include("whitespace"),
                Include("comment_start"),
                Include("identifier"),
                {R"(=)", Operator, Push("production")},
            }},
            {"production", {
                Include("whitespace"),
                Include("comment_start"),
                Include("identifier"),
                {R"("[^"]*")", LiteralStringDouble},
                {R"('[^']*')", LiteralStringSingle},
                {R"((\?[^?]*\?))", NameEntity},
                {R"([\[\]{}(),|])", Punctuation},
                {R"(-)", Operator},
                {R"(;)", Punctuation, Pop(1)},
                {R"(\.)", Punctuation, Pop(1)},
            }},
            {"whitespace", {
                {R"(\s+)", Text},
            }},
            {"comment_start", {
                {R"(\(\*)", CommentMultiline, Push("comment")},
            }},
            // Comments do not nest: the first "*)" ends one.
            {"comment", {
                {R"([^*)])", CommentMultiline},
                {R"(\*\))", CommentMultiline, Pop(1)},
                {R"([*)])", CommentMultiline},
            }},
            // A name may hold blanks and hyphens, so "b - c" is one name.
            {"identifier", {
                {R"(([a-zA-Z][\w \-]*))", Keyword},
            }},
        };
      }));
}

}  // namespace tintel::lexers::e
