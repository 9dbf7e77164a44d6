/*
 * Registers a case-insensitive lexer for CFML script statements, with a root state for code and a
 * string state for double-quoted text that may hold #...# expressions. Its Config lists no file
 * patterns or MIME types, just a name and an alias.
 */
#include "lexers/c/c.h"
#include "tintel/tintel.h"

namespace tintel::lexers::c {

const Lexer* Cfstatement = nullptr;

void initCfstatement(internal::Registry& r) {
  // In the string state the doubled quote must come before the single one that pops, so "a ""b""
  // c" stays one string. A "#" without a partner falls to the plain string rule. Words in root
  // need just a right boundary, because NameVariable takes names whole: "model" fails mod\b and
  // becomes one NameVariable.
  Cfstatement = r.Register(MustNewLexer(
      Config{.Name = "cfstatement",
             .Aliases = {"cfs"},
             .CaseInsensitive = true,
             .NotMultiline = true},
      [] { return Rules{
          {"root", {
              {R"(//.*?\n)", CommentSingle},
              {R"(/\*(?:.|\n)*?\*/)", CommentMultiline},
              {R"(\+\+|--)", Operator},
              {R"([-+*/^&=!])", Operator},
              {R"(<=|>=|<|>|==)", Operator},
              {R"(mod\b)", Operator},
              {R"((eq|lt|gt|lte|gte|not|is|and|or)\b)", Operator},
              {R"(\|\||&&)", Operator},
              {R"(\?)", Operator},
              {R"(")", LiteralStringDouble, Push("string")},
              {R"('.*?')", LiteralStringSingle},
              {R"(\d+)", LiteralNumber},
              {R"((if|else|len|var|xml|default|break|switch|component|property|function|do|try|catch|in|continue|for|return|while|required|any|array|binary|boolean|component|date|guid|numeric|query|string|struct|uuid|case)\b)",
               Keyword},
              {R"((true|false|null)\b)", KeywordConstant},
              {R"((application|session|client|cookie|super|this|variables|arguments)\b)",
               NameConstant},
              {R"(([a-z_$][\w.]*)(\s*)(\())", ByGroups(NameFunction, Text, Punctuation)},
              {R"([a-z_$][\w.]*)", NameVariable},
              {R"([()\[\]{};:,.\\])", Punctuation},
              {R"(\s+)", Text},
          }},
          {"string", {
              {R"("")", LiteralStringDouble},
              {R"(#.+?#)", LiteralStringInterpol},
              {R"([^"#]+)", LiteralStringDouble},
              {R"(#)", LiteralStringDouble},
              {R"(")", LiteralStringDouble, Pop(1)},
          }},
      }; }));
}

}  // namespace tintel::lexers::c
