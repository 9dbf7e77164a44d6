/*
 * Highlights Newspeak source with a single active state. Nothing is pushed or popped, so nesting
 * is not tracked; root tries its declaration-like shapes first and falls through to
 * expressionstat, which in turn pulls in the whitespace and literal rules. Double quotes delimit
 * comments here, while strings use single quotes.
 */
#include "lexers/n/n.h"
#include "tintel/tintel.h"

namespace tintel::lexers::n {

// Stays null until initNewspeak assigns the lexer that Register returns.
const Lexer* Newspeak = nullptr;

void initNewspeak(internal::Registry& r) {
  Newspeak = r.Register(MustNewLexer(
      Config{.Name = "Newspeak",
             .Aliases = {"newspeak"},
             .Filenames = {"*.ns2"},
             .MimeTypes = {"text/x-newspeak"}},
      [] {
        // Longer forms come before their prefixes: `foo::` is tried before `\w+:`, which would
        // take the first colon into the name, and floats before integers, or `3.14` would split at
        // the dot. The selector rule in root needs an argument of two or more characters, so `at:
        // i` falls through and gets the same token types from later rules.
        return Rules{
            {"root", {
                {R"(\b(Newsqueak2)\b)", KeywordDeclaration},
                {R"('[^']*')", LiteralString},
                {R"(\b(class)(\s+)(\w+)(\s*))", ByGroups(KeywordDeclaration, Text, NameClass, Text)},
                {R"(\b(mixin|self|super|private|public|protected|nil|true|false)\b)", Keyword},
                {R"((\w+\:)(\s*)([a-zA-Z_]\w+))", ByGroups(NameFunction, Text, NameVariable)},
                {R"((\w+)(\s*)(=))", ByGroups(NameAttribute, Text, Operator)},
                {R"(<\w+>)", CommentSpecial},
                Include("expressionstat"),
            }},
            {"expressionstat", {
                {R"((\d+\.\d*|\.\d+|\d+[fF])[fF]?)", LiteralNumberFloat},
                {R"(\d+)", LiteralNumberInteger},
                {R"(:\w+)", NameVariable},
                {R"((\w+)(::))", ByGroups(NameVariable, Operator)},
                {R"(\w+:)", NameFunction},
                {R"(\w+)", NameVariable},
                {R"(\(|\))", Punctuation},
                {R"(\[|\])", Punctuation},
                {R"(\{|\})", Punctuation},
                {R"((\^|\+|\/|~|\*|<|>|=|@|%|\||&|\?|!|,|-|:))", Operator},
                {R"(\.|;)", Punctuation},
                Include("whitespace"),
                Include("literals"),
            }},
            {"literals", {
                {R"(\$.)", LiteralString},
                {R"('[^']*')", LiteralString},
                {R"(#'[^']*')", LiteralStringSymbol},
                {R"(#\w+:?)", LiteralStringSymbol},
                {R"(#(\+|\/|~|\*|<|>|=|@|%|\||&|\?|!|,|-)+)", LiteralStringSymbol},
            }},
            {"whitespace", {
                {R"(\s+)", Text},
                {R"("[^"]*")", Comment},
            }},
        };
      }));
}

}  // namespace tintel::lexers::n
