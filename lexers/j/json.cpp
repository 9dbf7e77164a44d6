/*
 * Tokenises JSON with a stack of states that follows its nesting. An opening { or [ pushes a state
 * that the matching bracket leaves, and a string is read as a key or as a value depending on the
 * state it is met in.
 */
#include "lexers/j/j.h"
#include "tintel/tintel.h"

namespace tintel::lexers::j {

const Lexer* JSON = nullptr;

void initJSON(internal::Registry& r) {
  // For {"a":1}, the { enters "objectvalue", "a" becomes a NameTag and enters "objectattribute",
  // and } pops both at once. A comma there pops only one, back to where the next key is expected.
  // The float rule stands before the integer one, or 1.5 would start as the integer 1.
  JSON = r.Register(MustNewLexer(
      Config{.Name = "JSON",
             .Aliases = {"json"},
             .Filenames = {"*.json"},
             .MimeTypes = {"application/json"},
             .DotAll = true,
             .NotMultiline = true},
      [] { return Rules{
          {"whitespace", {
              {R"(\s+)", Text},
          }},
          {"simplevalue", {
              {R"((true|false|null)\b)", KeywordConstant},
              {R"(-?(0|[1-9]\d*)(\.\d+[eE](\+|-)?\d+|[eE](\+|-)?\d+|\.\d+))", LiteralNumberFloat},
              {R"(-?(0|[1-9]\d*))", LiteralNumberInteger},
              {R"("(\\\\|\\"|[^"])*")", LiteralStringDouble},
          }},
          {"objectattribute", {
              Include("value"),
              {R"(:)", Punctuation},
              {R"(,)", Punctuation, Pop(1)},
              {R"(\})", Punctuation, Pop(2)},
          }},
          {"objectvalue", {
              Include("whitespace"),
              {R"("(\\\\|\\"|[^"])*")", NameTag, Push("objectattribute")},
              {R"(\})", Punctuation, Pop(1)},
          }},
          {"arrayvalue", {
              Include("whitespace"),
              Include("value"),
              {R"(,)", Punctuation},
              {R"(\])", Punctuation, Pop(1)},
          }},
          {"value", {
              Include("whitespace"),
              Include("simplevalue"),
              {R"(\{)", Punctuation, Push("objectvalue")},
              {R"(\[)", Punctuation, Push("arrayvalue")},
          }},
          {"root", {
              Include("value"),
          }},
      }; }));
}

}  // namespace tintel::lexers::j
