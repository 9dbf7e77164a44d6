/*
 * Registers a GraphQL lexer built on two states. "root" colours the text, while a declaration
 * keyword or a colon pushes "type", where the next name becomes NameClass and pops back. Since
 * "type" falls back on the rules of "root", brackets and blanks may come before the name: in `ids:
 * [Int!]` the "[" is read without leaving "type", "Int" pops it and "!" is read in "root".
 */
#include "lexers/g/g.h"
#include "tintel/tintel.h"

namespace tintel::lexers::g {

const Lexer* Graphql = nullptr;

void initGraphql(internal::Registry& r) {
  // Rule order matters for numbers: the imaginary forms come before floats and floats before
  // integers, or `1.5` would split into `1` and `.5`. The triple-quoted rule likewise precedes the
  // plain string rule, which would take its first two quotes as an empty string.
  Graphql = r.Register(MustNewLexer(
      Config{.Name = "GraphQL",
             .Aliases = {"graphql", "graphqls", "gql"},
             .Filenames = {"*.graphql", "*.graphqls"}},
      [] {
        // After a declaration keyword or a ":", the next name is a type.
        return Rules{
            {"root", {
                {R"((query|mutation|subscription|fragment|scalar|implements|interface|union|enum|input|type))", KeywordDeclaration, Push("type")},
                {R"((on|extend|schema|directive|\.\.\.))", KeywordDeclaration},
                {R"((QUERY|MUTATION|SUBSCRIPTION|FIELD|FRAGMENT_DEFINITION|FRAGMENT_SPREAD|INLINE_FRAGMENT|SCHEMA|SCALAR|OBJECT|FIELD_DEFINITION|ARGUMENT_DEFINITION|INTERFACE|UNION|ENUM|ENUM_VALUE|INPUT_OBJECT|INPUT_FIELD_DEFINITION)\b)", KeywordConstant},
                {R"([^\W\d]\w*)", NameProperty},
                {R"(\@\w+)", NameDecorator},
                {R"(:)", Punctuation, Push("type")},
                {R"([\(\)\{\}\[\],!\|=])", Punctuation},
                {R"(\$\w+)", NameVariable},
                {R"(\d+i)", LiteralNumber},
                {R"(\d+\.\d*([Ee][-+]\d+)?i)", LiteralNumber},
                {R"(\.\d+([Ee][-+]\d+)?i)", LiteralNumber},
                {R"(\d+[Ee][-+]\d+i)", LiteralNumber},
                {R"(\d+(\.\d+[eE][+\-]?\d+|\.\d*|[eE][+\-]?\d+))", LiteralNumberFloat},
                {R"(\.\d+([eE][+\-]?\d+)?)", LiteralNumberFloat},
                {R"((0|[1-9][0-9]*))", LiteralNumberInteger},
                {R"("""[\x00-\x7F]*?""")", LiteralString},
                {R"re("(\\["\\abfnrtv]|\\x[0-9a-fA-F]{2}|\\[0-7]{1,3}|\\u[0-9a-fA-F]{4}|\\U[0-9a-fA-F]{8}|[^\\])")re", LiteralStringChar},
                {R"("(\\\\|\\"|[^"])*")", LiteralString},
                {R"([\r\n\s]+)", TextWhitespace},
                {R"(#[^\r\n]*)", Comment},
            }},
            {"type", {
                {R"([^\W\d]\w*)", NameClass, Pop(1)},
                Include("root"),
            }},
        };
      }));
}

}  // namespace tintel::lexers::g
