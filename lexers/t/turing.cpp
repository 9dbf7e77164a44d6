/*
 * Registers a lexer for Turing source with one state, so a block comment or a string has to be
 * matched whole by a single pattern. Reserved words are split between declarations, other
 * keywords, constants and types, each with its own token. Identifiers are left to the last rule,
 * after the word lists, numbers and operators have been tried.
 */
#include "lexers/t/t.h"
#include "tintel/tintel.h"

namespace tintel::lexers::t {

const Lexer* Turing = nullptr;

void initTuring(internal::Registry& r) {
  Turing = r.Register(MustNewLexer(
      Config{
          .Name = "Turing",
          .Aliases = {"turing"},
          .Filenames = {"*.turing", "*.tu"},
          .MimeTypes = {"text/x-turing"},
      },
      [] {
        // Imaginary literals come before the other numbers, since 12i would otherwise be cut after
        // 12. Octal and hex precede the decimal rule, whose 0 alternative would match the first
        // digit of 017 or 0x1F and stop. for\b fails on forward, which the second keyword list
        // then takes. The block comment pattern accepts a backslash and newline between / and *,
        // and its lazy middle ends at the first closing pair.
        return Rules{
            {"root", {
                {R"(\n)", Text},
                {R"(\s+)", Text},
                {R"(\\\n)", Text},
                {R"(%(.*?)\n)", CommentSingle},
                {R"(/(\\\n)?[*](.|\n)*?[*](\\\n)?/)", CommentMultiline},
                {R"((var|fcn|function|proc|procedure|process|class|end|record|type|begin|case|loop|for|const|union|monitor|module|handler)\b)",
                 KeywordDeclaration},
                {R"((all|asm|assert|bind|bits|body|break|by|cheat|checked|close|condition|decreasing|def|deferred|else|elsif|exit|export|external|flexible|fork|forward|free|get|if|implement|import|include|inherit|init|invariant|label|new|objectclass|of|opaque|open|packed|pause|pervasive|post|pre|priority|put|quit|read|register|result|seek|self|set|signal|skip|tag|tell|then|timeout|to|unchecked|unqualified|wait|when|write)\b)",
                 Keyword},
                {R"((true|false)\b)", KeywordConstant},
                {Words("", R"(\b)", {
                     "addressint", "array", "boolean", "char", "int", "int1", "int2", "int4",
                     "int8", "nat", "nat1", "nat2", "nat4", "nat8", "pointer", "real", "real4",
                     "real8", "string", "enum",
                 }), KeywordType},
                {R"(\d+i)", LiteralNumber},
                {R"(\d+\.\d*([Ee][-+]\d+)?i)", LiteralNumber},
                {R"(\.\d+([Ee][-+]\d+)?i)", LiteralNumber},
                {R"(\d+[Ee][-+]\d+i)", LiteralNumber},
                {R"(\d+(\.\d+[eE][+\-]?\d+|\.\d*|[eE][+\-]?\d+))", LiteralNumberFloat},
                {R"(\.\d+([eE][+\-]?\d+)?)", LiteralNumberFloat},
                {R"(0[0-7]+)", LiteralNumberOct},
                {R"(0[xX][0-9a-fA-F]+)", LiteralNumberHex},
                {R"((0|[1-9][0-9]*))", LiteralNumberInteger},
                {R"((div|mod|rem|\*\*|=|<|>|>=|<=|not=|not|and|or|xor|=>|in|shl|shr|->|~|~=|~in|&|:=|\.\.|[\^+\-*/&#]))",
                 Operator},
                {R"('(\\['"\\abfnrtv]|\\x[0-9a-fA-F]{2}|\\[0-7]{1,3}|\\u[0-9a-fA-F]{4}|\\U[0-9a-fA-F]{8}|[^\\])')",
                 LiteralStringChar},
                {R"("(\\\\|\\"|[^"])*")", LiteralString},
                {R"([()\[\]{}.,:])", Punctuation},
                {R"([^\W\d]\w*)", NameOther},
            }},
        };
      }));
}

}  // namespace tintel::lexers::t
