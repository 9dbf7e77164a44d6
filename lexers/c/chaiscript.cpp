/*
 * Lexes ChaiScript, where a "/" can divide or begin a regular expression. The token before it
 * decides: after many operators, opening punctuation and most keywords, "root" pushes
 * "slashstartsregex", which skips blanks and comments and then looks for a complete expression.
 * After a name or a closing bracket nothing is pushed and the slash is an operator.
 */
#include "lexers/c/c.h"
#include "tintel/tintel.h"

namespace tintel::lexers::c {

const Lexer* Chaiscript = nullptr;

void initChaiscript(internal::Registry& r) {
  Chaiscript = r.Register(MustNewLexer(
      Config{.Name = "ChaiScript",
             .Aliases = {"chai", "chaiscript"},
             .Filenames = {"*.chai"},
             .MimeTypes = {"text/x-chaiscript", "application/x-chaiscript"},
             .DotAll = true},
      [] { return Rules{
          {"commentsandwhitespace", {
              {R"(\s+)", Text},
              {R"(//.*?\n)", CommentSingle},
              {R"(/\*.*?\*/)", CommentMultiline},
              {R"(^\#.*?\n)", CommentSingle},
          }},
          {"slashstartsregex", {
              Include("commentsandwhitespace"),
              {R"(/(\\.|[^[/\\\n]|\[(\\.|[^\]\\\n])*])+/([gim]+\b|\B))", LiteralStringRegex,
               Pop(1)},
              {R"((?=/))", Text, Push("#pop", "badregex")},
              Default(Pop(1)),
          }},
          {"badregex", {
              {R"(\n)", Text, Pop(1)},
          }},
          {"root", {
              Include("commentsandwhitespace"),
              {R"(\+\+|--|~|&&|\?|:|\|\||\\(?=\n)|\.\.(<<|>>>?|==?|!=?|[-<>+*%&|^/])=?)", Operator,
               Push("slashstartsregex")},
              {R"([{(\[;,])", Punctuation, Push("slashstartsregex")},
              {R"([})\].])", Punctuation},
              {R"([=+\-*/])", Operator},
              {R"((for|in|while|do|break|return|continue|if|else|throw|try|catch)\b)", Keyword,
               Push("slashstartsregex")},
              {R"((var)\b)", KeywordDeclaration, Push("slashstartsregex")},
              {R"((attr|def|fun)\b)", KeywordReserved},
              {R"((true|false)\b)", KeywordConstant},
              {R"((eval|throw)\b)", NameBuiltin},
              {R"(`\S+`)", NameBuiltin},
              {R"([$a-zA-Z_]\w*)", NameOther},
              {R"([0-9][0-9]*\.[0-9]+([eE][0-9]+)?[fd]?)", LiteralNumberFloat},
              {R"(0x[0-9a-fA-F]+)", LiteralNumberHex},
              {R"([0-9]+)", LiteralNumberInteger},
              {R"(")", LiteralStringDouble, Push("dqstring")},
              {R"('(\\\\|\\'|[^'])*')", LiteralStringSingle},
              // Comparison and bit operators standing alone; as after the
              // others, a regular expression may follow them.
              {R"([<>!%&|^])", Operator, Push("slashstartsregex")},
          }},
          {"dqstring", {
              {R"(\$\{[^"}]+?\})", LiteralStringInterpol},
              {R"(\$)", LiteralStringDouble},
              {R"(\\\\)", LiteralStringDouble},
              {R"(\\")", LiteralStringDouble},
              {R"([^\\"$]+)", LiteralStringDouble},
              {R"(")", LiteralStringDouble, Pop(1)},
          }},
      }; }));
}

}  // namespace tintel::lexers::c
