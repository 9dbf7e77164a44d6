/*
 * Registers a Modula-2 lexer built from small named groups of rules that "root" includes one after
 * another. No rule pushes or pops a state, so scanning stays in "root" and the other states serve
 * as parts of it. The sequence of the includes therefore decides which group wins where several
 * could match the same text.
 */
#include <string_view>

#include "lexers/m/m.h"
#include "tintel/tintel.h"

namespace tintel::lexers::m {

// Null until initModula2 has run.
const Lexer* Modula2 = nullptr;

void initModula2(internal::Registry& r) {
  Modula2 = r.Register(MustNewLexer(
      Config{
          .Name = "Modula-2",
          .Aliases = {"modula2", "m2"},
          .Filenames = {"*.def", "*.mod"},
          .MimeTypes = {"text/x-modula2"},
          .DotAll = true,
      },
      [] {
        return Rules{
            {"whitespace", {
                {R"(\n+)", Text},
                {R"(\s+)", Text},
            }},
            {"dialecttags", {
                {R"(\(\*!m2pim\*\))", CommentSpecial},
                {R"(\(\*!m2iso\*\))", CommentSpecial},
                {R"(\(\*!m2r10\*\))", CommentSpecial},
                {R"(\(\*!objm2\*\))", CommentSpecial},
                {R"(\(\*!m2iso\+aglet\*\))", CommentSpecial},
                {R"(\(\*!m2pim\+gm2\*\))", CommentSpecial},
                {R"(\(\*!m2iso\+p1\*\))", CommentSpecial},
                {R"(\(\*!m2iso\+xds\*\))", CommentSpecial},
            }},
            {"identifiers", {
                {R"(([a-zA-Z_$][\w$]*))", Name},
            }},
            {"prefixed_number_literals", {
                {R"(0b[01]+(\'[01]+)*)", LiteralNumberBin},
                {R"(0[ux][0-9A-F]+(\'[0-9A-F]+)*)", LiteralNumberHex},
            }},
            {"plain_number_literals", {
                {R"([0-9]+(\'[0-9]+)*\.[0-9]+(\'[0-9]+)*[eE][+-]?[0-9]+(\'[0-9]+)*)", LiteralNumberFloat},
                {R"([0-9]+(\'[0-9]+)*\.[0-9]+(\'[0-9]+)*)", LiteralNumberFloat},
                {R"([0-9]+(\'[0-9]+)*)", LiteralNumberInteger},
            }},
            {"suffixed_number_literals", {
                {R"([0-7]+B)", LiteralNumberOct},
                {R"([0-7]+C)", LiteralNumberOct},
                {R"([0-9A-F]+H)", LiteralNumberHex},
            }},
            {"string_literals", {
                {R"('(\\\\|\\'|[^'])*')", LiteralString},
                {R"("(\\\\|\\"|[^"])*")", LiteralString},
            }},
            {"digraph_operators", {
                {R"(\*\.)", Operator},
                {R"(\+>)", Operator},
                {R"(<>)", Operator},
                {R"(<=)", Operator},
                {R"(>=)", Operator},
                {R"(==)", Operator},
                {R"(::)", Operator},
                {R"(:=)", Operator},
                {R"(\+\+)", Operator},
                {R"(--)", Operator},
            }},
            {"unigraph_operators", {
                {R"([+-])", Operator},
                {R"([*/])", Operator},
                {R"(\\)", Operator},
                {R"([=#<>])", Operator},
                {R"(\^)", Operator},
                {R"(@)", Operator},
                {R"(&)", Operator},
                {R"(~)", Operator},
                {R"(`)", Operator},
            }},
            {"digraph_punctuation", {
                {R"(\.\.)", Punctuation},
                {R"(<<)", Punctuation},
                {R"(>>)", Punctuation},
                {R"(->)", Punctuation},
                {R"(\|#)", Punctuation},
                {R"(##)", Punctuation},
                {R"(\|\*)", Punctuation},
            }},
            {"unigraph_punctuation", {
                {R"([()\[\]{},.:;|])", Punctuation},
                {R"(!)", Punctuation},
                {R"(\?)", Punctuation},
            }},
            {"comments", {
                {R"(^//.*?\n)", CommentSingle},
                {R"(\(\*([^$].*?)\*\))", CommentMultiline},
                {R"(/\*(.*?)\*/)", CommentMultiline},
            }},
            {"pragmas", {
                {R"(<\*.*?\*>)", CommentPreproc},
                {R"(\(\*\$.*?\*\))", CommentPreproc},
            }},
            {"root", {
                Include("whitespace"),
                Include("dialecttags"),
                Include("pragmas"),
                Include("comments"),
                Include("identifiers"),
                Include("suffixed_number_literals"),
                Include("prefixed_number_literals"),
                Include("plain_number_literals"),
                Include("string_literals"),
                Include("digraph_punctuation"),
                Include("digraph_operators"),
                Include("unigraph_punctuation"),
                Include("unigraph_operators"),
            }},
        };
      }));
}

}  // namespace tintel::lexers::m
