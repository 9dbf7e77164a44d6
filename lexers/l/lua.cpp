/*
 * Builds and registers the Lua lexer. Root only handles an interpreter line and then moves to
 * "base" without consuming anything; base never pops, so such a line is recognised at the start
 * alone. From base, function, goto, "::" and the quotes push states for the names or text that
 * follow, and these pop back to it. The states for names share "ws", so comments and blanks may
 * stand between their parts.
 */
#include "lexers/l/l.h"
#include "tintel/tintel.h"

namespace tintel::lexers::l {

const Lexer* Lua = nullptr;

void initLua(internal::Registry& r) {
  Lua = r.Register(MustNewLexer(
      Config{
          .Name = "Lua",
          .Aliases = {"lua"},
          .Filenames = {"*.lua", "*.wlua"},
          .MimeTypes = {"text/x-lua", "application/x-lua"},
      },
      [] {
        // In "ws" the bracket comment precedes the line comment, which would otherwise cut "--[[x"
        // at its line end. The back-reference \1 repeats the equals signs of the opening, so [==[
        // ends only at ]==]; the groups around it are non-capturing to keep that number valid,
        // also in the look-ahead of "funcname". Hex and float rules come before \d+, or "1e5"
        // would split after the 1. Combined puts the escape rule ahead of the plain string text.
        return Rules{
            {"root", {
                {R"(#!.*)", CommentPreproc},
                Default(Push("base")),
            }},
            {"ws", {
                {R"((?:--\[(=*)\[[\w\W]*?\](\1)\]))", CommentMultiline},
                {R"((?:--.*$))", CommentSingle},
                {R"((?:\s+))", Text},
            }},
            {"base", {
                Include("ws"),
                {R"((?i)0x[\da-f]*(\.[\da-f]*)?(p[+-]?\d+)?)", LiteralNumberHex},
                {R"((?i)(\d*\.\d+|\d+\.\d*)(e[+-]?\d+)?)", LiteralNumberFloat},
                {R"((?i)\d+e[+-]?\d+)", LiteralNumberFloat},
                {R"(\d+)", LiteralNumberInteger},
                {R"((?s)\[(=*)\[.*?\]\1\])", LiteralString},
                {R"(::)", Punctuation, Push("label")},
                {R"(\.{3})", Punctuation},
                {R"([=<>|~&+\-*/%#^]+|\.\.)", Operator},
                {R"([\[\]{}().,:;])", Punctuation},
                {R"((and|or|not)\b)", OperatorWord},
                {R"((break|do|else|elseif|end|for|if|in|repeat|return|then|until|while)\b)", KeywordReserved},
                {R"(goto\b)", KeywordReserved, Push("goto")},
                {R"((local)\b)", KeywordDeclaration},
                {R"((true|false|nil)\b)", KeywordConstant},
                {R"((function)\b)", KeywordReserved, Push("funcname")},
                {R"([A-Za-z_]\w*(\.[A-Za-z_]\w*)?)", Name},
                {R"(')", LiteralStringSingle, Combined("stringescape", "sqs")},
                {R"(")", LiteralStringDouble, Combined("stringescape", "dqs")},
            }},
            {"funcname", {
                Include("ws"),
                {R"([.:])", Punctuation},
                {R"((?:[^\W\d]\w*)(?=(?:(?:--\[(=*)\[[\w\W]*?\](\1)\])|(?:--.*$)|(?:\s+))*[.:]))", NameClass},
                {R"((?:[^\W\d]\w*))", NameFunction, Pop(1)},
                {R"(\()", Punctuation, Pop(1)},
            }},
            {"goto", {
                Include("ws"),
                {R"((?:[^\W\d]\w*))", NameLabel, Pop(1)},
            }},
            {"label", {
                Include("ws"),
                {R"(::)", Punctuation, Pop(1)},
                {R"((?:[^\W\d]\w*))", NameLabel},
            }},
            {"stringescape", {
                {R"(\\([abfnrtv\\"\']|[\r\n]{1,2}|z\s*|x[0-9a-fA-F]{2}|\d{1,3}|u\{[0-9a-fA-F]+\}))", LiteralStringEscape},
            }},
            {"sqs", {
                {R"(')", LiteralStringSingle, Pop(1)},
                {R"([^\\']+)", LiteralStringSingle},
            }},
            {"dqs", {
                {R"(")", LiteralStringDouble, Pop(1)},
                {R"([^\\"]+)", LiteralStringDouble},
            }},
        };
      }));
}

}  // namespace tintel::lexers::l
