/*
 * Builds the OCaml lexer from a "root" state for code and three states entered from it, for
 * comments, double-quoted strings and module paths; "escape-sequence" is only included by
 * "string". Rules are tried from top to bottom, so their order in "root" settles the type of a
 * text that several could match. Ocaml is null until initOcaml has stored the registered lexer in
 * it.
 */
#include "lexers/o/o.h"
#include "tintel/tintel.h"

namespace tintel::lexers::o {

const Lexer* Ocaml = nullptr;

void initOcaml(internal::Registry& r) {
  Ocaml = r.Register(MustNewLexer(
      Config{.Name = "OCaml",
             .Aliases = {"ocaml"},
             .Filenames = {"*.ml", "*.mli", "*.mll", "*.mly"},
             .MimeTypes = {"text/x-ocaml"}},
      [] {
        // Keywords stand before the Name rule, and their "\b" on both sides leaves "letter" to it.
        // The hex, octal and binary rules precede the plain integer, which would take the "0" of
        // "0x1F" and leave "x1F" as a Name. In "comment", Push() and Pop(1) count the nesting, and
        // the last rule takes a single bracket or star that is no delimiter. Default in "dotted"
        // pops without taking text: in "M.(x)" the "(" fits no rule there and is read by "root" as
        // an Operator.
        return Rules{
            {"escape-sequence", {
                {R"(\\[\\"\'ntbr])", LiteralStringEscape},
                {R"(\\[0-9]{3})", LiteralStringEscape},
                {R"(\\x[0-9a-fA-F]{2})", LiteralStringEscape},
            }},
            {"root", {
                {R"(\s+)", Text},
                {R"(false|true|\(\)|\[\])", NameBuiltinPseudo},
                {R"(\b([A-Z][\w\']*)(?=\s*\.))", NameNamespace, Push("dotted")},
                {R"(\b([A-Z][\w\']*))", NameClass},
                {R"(\(\*(?![)]))", Comment, Push("comment")},
                {R"(\b(as|assert|begin|class|constraint|do|done|downto|else|end|exception|external|false|for|fun|function|functor|if|in|include|inherit|initializer|lazy|let|match|method|module|mutable|new|object|of|open|private|raise|rec|sig|struct|then|to|true|try|type|value|val|virtual|when|while|with)\b)",
                 Keyword},
                {R"((~|\}|\|]|\||\{<|\{|`|_|]|\[\||\[>|\[<|\[|\?\?|\?|>\}|>]|>|=|<-|<|;;|;|:>|:=|::|:|\.\.|\.|->|-\.|-|,|\+|\*|\)|\(|&&|&|#|!=))",
                 Operator},
                {R"(([=<>@^|&+\*/$%-]|[!?~])?[!$%&*+\./:<=>?@^|~-])", Operator},
                {R"(\b(and|asr|land|lor|lsl|lxor|mod|or)\b)", OperatorWord},
                {R"(\b(unit|int|float|bool|string|char|list|array)\b)", KeywordType},
                {R"([^\W\d][\w']*)", Name},
                {R"(-?\d[\d_]*(.[\d_]*)?([eE][+\-]?\d[\d_]*))", LiteralNumberFloat},
                {R"(0[xX][\da-fA-F][\da-fA-F_]*)", LiteralNumberHex},
                {R"(0[oO][0-7][0-7_]*)", LiteralNumberOct},
                {R"(0[bB][01][01_]*)", LiteralNumberBin},
                {R"(\d[\d_]*)", LiteralNumberInteger},
                {R"('(?:(\\[\\\"'ntbr ])|(\\[0-9]{3})|(\\x[0-9a-fA-F]{2}))')", LiteralStringChar},
                {R"('.')", LiteralStringChar},
                {R"(')", Keyword},
                {R"(")", LiteralStringDouble, Push("string")},
            }},
            {"comment", {
                {R"([^(*)]+)", Comment},
                {R"(\(\*)", Comment, Push()},
                {R"(\*\))", Comment, Pop(1)},
                {R"([(*)])", Comment},
            }},
            {"string", {
                {R"([^\\"]+)", LiteralStringDouble},
                Include("escape-sequence"),
                {R"(\\\n)", LiteralStringDouble},
                {R"(")", LiteralStringDouble, Pop(1)},
            }},
            {"dotted", {
                {R"(\s+)", Text},
                {R"(\.)", Punctuation},
                {R"([A-Z][\w\']*(?=\s*\.))", NameNamespace},
                {R"([A-Z][\w\']*)", NameClass, Pop(1)},
                {R"([a-z_][\w\']*)", Name, Pop(1)},
                Default(Pop(1)),
            }},
        };
      }));
}

}  // namespace tintel::lexers::o
