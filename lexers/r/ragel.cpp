/*
 * Builds the lexer for the Ragel language and keeps the registered pointer in Ragel. The root
 * state is mostly a list of Includes tried in order, and an opening brace leads from there into
 * host, which passes embedded code through as Other until the braces balance.
 */
#include "lexers/r/r.h"
#include "tintel/tintel.h"

namespace tintel::lexers::r {

// Null until initRagel has run.
const Lexer* Ragel = nullptr;

// In root, literals and numbers precede operators, so -5 is one integer. Operators precede the
// brace rule, which makes {2,3} an Operator and not the start of a host block. In host, quoted
// strings, comments and slash-delimited patterns are matched whole, so a brace inside them does
// not count. Push() without a name enters host again: in { if (x) { y; } } the first } returns to
// the outer block and the second to root.
void initRagel(internal::Registry& r) {
  Ragel = r.Register(MustNewLexer(
      Config{.Name = "Ragel", .Aliases = {"ragel"}},
      [] { return Rules{
          {"whitespace", {
              {R"(\s+)", TextWhitespace},
          }},
          {"comments", {
              {R"(\#.*$)", Comment},
          }},
          {"keywords", {
              {R"((access|action|alphtype)\b)", Keyword},
              {R"((getkey|write|machine|include)\b)", Keyword},
              {R"((any|ascii|extend|alpha|digit|alnum|lower|upper)\b)", Keyword},
              {R"((xdigit|cntrl|graph|print|punct|space|zlen|empty)\b)", Keyword},
          }},
          {"numbers", {
              {R"(0x[0-9A-Fa-f]+)", LiteralNumberHex},
              {R"([+-]?[0-9]+)", LiteralNumberInteger},
          }},
          {"literals", {
              {R"("(\\\\|\\"|[^"])*")", LiteralString},
              {R"('(\\\\|\\'|[^'])*')", LiteralString},
              {R"(\[(\\\\|\\\]|[^\]])*\])", LiteralString},
              {R"(/(?!\*)(\\\\|\\/|[^/])*/)", LiteralStringRegex},
          }},
          {"identifiers", {
              {R"([a-zA-Z_]\w*)", NameVariable},
          }},
          {"operators", {
              {R"(,)", Operator},
              {R"(\||&|--?)", Operator},
              {R"(\.|<:|:>>?)", Operator},
              {R"(:)", Operator},
              {R"((>|\$|%|<|@|<>)(/|eof\b))", Operator},
              {R"((>|\$|%|<|@|<>)(!|err\b))", Operator},
              {R"((>|\$|%|<|@|<>)(\^|lerr\b))", Operator},
              {R"((>|\$|%|<|@|<>)(~|to\b))", Operator},
              {R"((>|\$|%|<|@|<>)(\*|from\b))", Operator},
              {R"(>|@|\$|%)", Operator},
              {R"(\*|\?|\+|\{[0-9]*,[0-9]*\})", Operator},
              {R"(!|\^)", Operator},
              {R"(\(|\))", Operator},
          }},
          {"root", {
              Include("literals"),
              Include("whitespace"),
              Include("comments"),
              Include("keywords"),
              Include("numbers"),
              Include("identifiers"),
              Include("operators"),
              {R"(\{)", Punctuation, Push("host")},
              {R"(=)", Operator},
              {R"(;)", Punctuation},
          }},
          {"host", {
              {R"(([^{}\'"/#]+|[^\\]\\[{}]|"(\\\\|\\"|[^"])*"|'(\\\\|\\'|[^'])*'|//.*$\n?|/\*(.|\n)*?\*/|\#.*$\n?|/(?!\*)(\\\\|\\/|[^/])*/|/)+)",
               Other},
              {R"(\{)", Punctuation, Push()},
              {R"(\})", Punctuation, Pop(1)},
          }},
      }; }));
}

}  // namespace tintel::lexers::r
