/*
 * Builds the Rexx lexer and stores it in Rexx. "root" tries its rules from top to bottom, drawing
 * in the function, keyword and operator lists at fixed places, and pushes a state of its own for a
 * comment or a string; that state pops at its closing mark. A string state also pops at a line
 * break, so an unclosed quote spoils one line at most.
 */
#include "lexers/r/r.h"
#include "tintel/tintel.h"

namespace tintel::lexers::r {

// Null until initRexx has run.
const Lexer* Rexx = nullptr;

void initRexx(internal::Registry& r) {
  Rexx = r.Register(MustNewLexer(
      Config{
          .Name = "Rexx",
          .Aliases = {"rexx", "arexx"},
          .Filenames = {"*.rexx", "*.rex", "*.rx", "*.arexx"},
          .MimeTypes = {"text/x-rexx"},
          .CaseInsensitive = true,
          .NotMultiline = true,
      },
      [] { return Rules{
          {"root", {
              {R"(\s)", TextWhitespace},
              {R"(/\*)", CommentMultiline, Push("comment")},
              {R"(")", LiteralString, Push("string_double")},
              {R"(')", LiteralString, Push("string_single")},
              {R"([0-9]+(\.[0-9]+)?(e[+-]?[0-9])?)", LiteralNumber},
              {R"(([a-z_]\w*)(\s*)(:)(\s*)(procedure)\b)",
               ByGroups(NameFunction, TextWhitespace, Operator, TextWhitespace, KeywordDeclaration)},
              {R"(([a-z_]\w*)(\s*)(:))", ByGroups(NameLabel, TextWhitespace, Operator)},
              Include("function"),
              Include("keyword"),
              Include("operator"),
              {R"([a-z_]\w*)", Text},
          }},
          {"function", {
              {Words("", R"((\s*)(\())", {
                  "abbrev", "abs", "address", "arg", "b2x", "bitand", "bitor", "bitxor", "c2d",
                  "c2x", "center", "charin", "charout", "chars", "compare", "condition", "copies",
                  "d2c", "d2x", "datatype", "date", "delstr", "delword", "digits", "errortext",
                  "form", "format", "fuzz", "insert", "lastpos", "left", "length", "linein",
                  "lineout", "lines", "max", "min", "overlay", "pos", "queued", "random",
                  "reverse", "right", "sign", "sourceline", "space", "stream", "strip", "substr",
                  "subword", "symbol", "time", "trace", "translate", "trunc", "value", "verify",
                  "word", "wordindex", "wordlength", "wordpos", "words", "x2b", "x2c", "x2d",
                  "xrange"}), ByGroups(NameBuiltin, TextWhitespace, Operator)},
          }},
          {"keyword", {
              {R"((address|arg|by|call|do|drop|else|end|exit|for|forever|if|interpret|iterate|leave|nop|numeric|off|on|options|parse|pull|push|queue|return|say|select|signal|to|then|trace|until|while)\b)",
               KeywordReserved},
          }},
          {"operator", {
              {R"((-|//|/|\(|\)|\*\*|\*|\\<<|\\<|\\==|\\=|\\>>|\\>|\\|\|\||\||&&|&|%|\+|<<=|<<|<=|<>|<|==|=|><|>=|>>=|>>|>|¬<<|¬<|¬==|¬=|¬>>|¬>|¬|\.|,))",
               Operator},
          }},
          {"string_double", {
              {R"([^"\n]+)", LiteralString},
              {R"("")", LiteralString},
              {R"(")", LiteralString, Pop(1)},
              {R"(\n)", Text, Pop(1)},
          }},
          {"string_single", {
              {R"([^\'\n])", LiteralString},
              {R"(\'\')", LiteralString},
              {R"(\')", LiteralString, Pop(1)},
              {R"(\n)", Text, Pop(1)},
          }},
          {"comment", {
              {R"([^*]+)", CommentMultiline},
              {R"(\*/)", CommentMultiline, Pop(1)},
              {R"(\*)", CommentMultiline},
          }},
      }; }));
}

}  // namespace tintel::lexers::r
