/*
 * Tokenizes Prolog and registers the lexer. Nearly all the work happens in root, where a lowercase
 * word is classed by what follows it: an arrow or an opening parenthesis makes it a function name,
 * otherwise it is an atom. Comments get their own state so that they can nest.
 */
#include "lexers/p/p.h"
#include "tintel/tintel.h"

namespace tintel::lexers::p {

// Null until initProlog stores the registered lexer.
const Lexer* Prolog = nullptr;

void initProlog(internal::Registry& r) {
  Prolog = r.Register(MustNewLexer(
      Config{
          .Name = "Prolog",
          .Aliases = {"prolog"},
          .Filenames = {"*.ecl", "*.prolog", "*.pro", "*.pl"},
          .MimeTypes = {"text/x-prolog"},
      },
      [] { return Rules{
          {"root", {
              {R"(/\*)", CommentMultiline, Push("nested-comment")},
              {R"(%.*)", CommentSingle},
              {R"(0\'.)", LiteralStringChar},
              {R"(0b[01]+)", LiteralNumberBin},
              {R"(0o[0-7]+)", LiteralNumberOct},
              {R"(0x[0-9a-fA-F]+)", LiteralNumberHex},
              {R"(\d\d?\'[a-zA-Z0-9]+)", LiteralNumberInteger},
              {R"((\d+\.\d*|\d*\.\d+)([eE][+-]?[0-9]+)?)", LiteralNumberFloat},
              {R"(\d+)", LiteralNumberInteger},
              {R"([\[\](){}|.,;!])", Punctuation},
              {R"(:-|-->)", Punctuation},
              {R"("(?:\\x[0-9a-fA-F]+\\|\\u[0-9a-fA-F]{4}|\\U[0-9a-fA-F]{8}|\\[0-7]+\\|\\["\nabcefnrstv]|[^\\"])*")",
               LiteralStringDouble},
              {R"('(?:''|[^'])*')", LiteralStringAtom},
              {R"(is\b)", Operator},
              {R"((<|>|=<|>=|==|=:=|=|/|//|\*|\+|-)(?=\s|[a-zA-Z0-9\[]))", Operator},
              {R"((mod|div|not)\b)", Operator},
              {R"(_)", Keyword},
              {R"(([a-z]+)(:))", ByGroups(NameNamespace, Punctuation)},
              {R"(([a-zÀ-῿぀-퟿-￯][\w$À-῿぀-퟿-￯]*)(\s*)(:-|-->))",
               ByGroups(NameFunction, Text, Operator)},
              {R"(([a-zÀ-῿぀-퟿-￯][\w$À-῿぀-퟿-￯]*)(\s*)(\())",
               ByGroups(NameFunction, Text, Punctuation)},
              {R"([a-zÀ-῿぀-퟿-￯][\w$À-῿぀-퟿-￯]*)", LiteralStringAtom},
              {R"([#&*+\-./:<=>?@\\^~¡-¿‐-〿]+)", LiteralStringAtom},
              {R"([A-Z_]\w*)", NameVariable},
              {R"(\s+|[ -‏￰-￾￯])", Text},
          }},
          {"nested-comment", {
              {R"(\*/)", CommentMultiline, Pop(1)},
              {R"(/\*)", CommentMultiline, Push()},
              {R"([^*/]+)", CommentMultiline},
              {R"([*/])", CommentMultiline},
          }},
      }; }));
}

}  // namespace tintel::lexers::p
