/*
 * Registers a lexer for Elm source. The root state tries comments, strings, module and import
 * lines and shader blocks first, then keywords, types, operators, numbers and names. Comments,
 * strings, shaders and the name after "module" or "import" each have a state of their own, which
 * pops back when its end is met.
 */
#include <string_view>

#include "lexers/e/e.h"
#include "tintel/tintel.h"

namespace tintel::lexers::e {

// Set by initElm; null before that.
const Lexer* Elm = nullptr;

namespace {

// Matched with a trailing word boundary, so "in" is not split off the front of "index", which goes
// on to the variable rule.
constexpr std::string_view elmKeywords[] = {
    "alias", "as", "case", "else", "if", "import", "in", "let", "module", "of", "port", "then",
    "type", "where",
};

// Each longer operator before the shorter ones it begins with.
constexpr std::string_view elmOperators[] = {
    "~", "||", "|>", "|", "`", "^", "\\", "'", ">>", ">=", ">", "==", "=", "<~", "<|", "<=", "<<",
    "<-", "<", "::", ":", "/=", "//", "/", "..", ".", "->", "-", "++", "+", "*", "&&", "%",
};

}  // namespace

void initElm(internal::Registry& r) {
  Elm = r.Register(MustNewLexer(
      Config{.Name = "Elm",
             .Aliases = {"elm"},
             .Filenames = {"*.elm"},
             .MimeTypes = {"text/x-elm"}},
      [] {
        // At the start of a line "import" is caught by its own rule, ahead of the keyword list, so
        // that a dotted name after it, such as "Json.Decode", becomes one NameClass token. In
        // doublequote the escape rules precede the rule for any character but a quote, which also
        // accepts a backslash; tried first, it would let an escaped quote end the string.
        return Rules{
            {"root", {
                {R"(\{-)", CommentMultiline, Push("comment")},
                {R"(--.*)", CommentSingle},
                {R"(\s+)", Text},
                {R"(")", LiteralString, Push("doublequote")},
                {R"(^\s*module\s*)", KeywordNamespace, Push("imports")},
                {R"(^\s*import\s*)", KeywordNamespace, Push("imports")},
                {R"(\[glsl\|.*)", NameEntity, Push("shader")},
                {Words("", R"(\b)", elmKeywords), KeywordReserved},
                {R"([A-Z]\w*)", KeywordType},
                {R"(^main )", KeywordReserved},
                {Words(R"(\()", R"(\))", elmOperators), NameFunction},
                {Words("", "", elmOperators), NameFunction},
                Include("numbers"),
                {R"([a-z_][a-zA-Z_\']*)", NameVariable},
                {R"([,()\[\]{}])", Punctuation},
            }},
            // Block comments nest.
            {"comment", {
                {R"(-(?!\}))", CommentMultiline},
                {R"(\{-)", CommentMultiline, Push("comment")},
                {R"([^-}])", CommentMultiline},
                {R"(-\})", CommentMultiline, Pop(1)},
            }},
            {"doublequote", {
                {R"(\\u[0-9a-fA-F]{4})", LiteralStringEscape},
                {R"(\\[nrfvb\\"])", LiteralStringEscape},
                {R"([^"])", LiteralString},
                {R"(")", LiteralString, Pop(1)},
            }},
            {"imports", {
                {R"(\w+(\.\w+)*)", NameClass, Pop(1)},
            }},
            {"numbers", {
                {R"(_?\d+\.(?=\d+))", LiteralNumberFloat},
                {R"(_?\d+)", LiteralNumberInteger},
            }},
            // "|]" ends a shader only at the start of a line.
            {"shader", {
                {R"(\|(?!\]))", NameEntity},
                {R"(\|\])", NameEntity, Pop(1)},
                {R"(.*\n)", NameEntity},
            }},
        };
      }));
}

}  // namespace tintel::lexers::e
