/*
 * Builds the lexer states that read Haxe type expressions: named types, function types, anonymous
 * structures, type parameters and constraints. A state hands over by replacing itself through
 * "#pop" and pushing what must follow, and the last state named in a Push runs first. Optional
 * parts end in a Default rule, which leaves the state without consuming text. Names such as
 * "spaces", "ident" and "class-body" are used but not defined in this table, so it works only when
 * combined with rules that define them.
 */
#include "lexers/h/haxe.h"

namespace tintel::lexers::h::haxe {

// For "Map<Int, String>", "type" reads "Map" and leaves "type-full-name" above "type-check". No
// dot follows, so "type-check" sees "<" and pushes "type-param", which reads "Int" and then waits
// in "type-param-sep". The comma starts another "type-param", and ">" returns to "type-check",
// which stayed on the stack so that a "->" can still follow.
Rules TypeRules() {
  // Rules are tried in order, so each Default must stay last in its state. A structure keeps one
  // state on the stack however many fields it has, because "type-struct" and "type-struct-sep"
  // replace each other; a single "}" therefore closes it.
  return Rules{
      // Type expressions.
      {"type-name", {
          Include("spaces"),
          {R"(_*[A-Z]\w*)", Name, Pop(1)},
      }},
      {"type-full-name", {
          Include("spaces"),
          {R"(\.)", Punctuation, Push("ident")},
          Default(Pop(1)),
      }},
      {"type", {
          Include("spaces"),
          {R"(\?)", Punctuation},
          {kIdent, Name, Push("#pop", "type-check", "type-full-name")},
          {R"(\{)", Punctuation, Push("#pop", "type-check", "type-struct")},
          {R"(\()", Punctuation, Push("#pop", "type-check", "type-parenthesis")},
      }},
      {"type-parenthesis", {
          Include("spaces"),
          Default(Pop(1), Push("parenthesis-close"), Push("type")),
      }},
      {"type-check", {
          Include("spaces"),
          {R"(->)", Punctuation, Push("#pop", "type")},
          {R"(<(?!=))", Punctuation, Push("type-param")},
          Default(Pop(1)),
      }},
      {"type-struct", {
          Include("spaces"),
          {R"(\})", Punctuation, Pop(1)},
          {R"(\?)", Punctuation},
          {R"(>)", Punctuation, Push("comma", "type")},
          {kNameNotKeyword, Name, Push("#pop", "type-struct-sep", "type", "colon")},
          Include("class-body"),
      }},
      {"type-struct-sep", {
          Include("spaces"),
          {R"(\})", Punctuation, Pop(1)},
          {R"(,)", Punctuation, Push("#pop", "type-struct")},
      }},

      // Type parameters and constraints.
      {"type-param-type", {
          {kFloatDot, LiteralNumberFloat, Pop(1)},
          {kFloatExp, LiteralNumberFloat, Pop(1)},
          {kFloatFracExp, LiteralNumberFloat, Pop(1)},
          {kFloatFrac, LiteralNumberFloat, Pop(1)},
          {kFloatPoint, LiteralNumberFloat, Pop(1)},
          {kHex, LiteralNumberHex, Pop(1)},
          {kInteger, LiteralNumberInteger, Pop(1)},
          {R"(')", LiteralStringSingle, Push("#pop", "string-single")},
          {R"(")", LiteralStringDouble, Push("#pop", "string-double")},
          {R"(~/(\\\\|\\/|[^/\n])*/[gim]*)", LiteralStringRegex, Pop(1)},
          {R"(\[)", Operator, Push("#pop", "array-decl")},
          Include("type"),
      }},
      {"type-param", {
          Include("spaces"),
          Default(Pop(1), Push("type-param-sep"), Push("type-param-type")),
      }},
      {"type-param-sep", {
          Include("spaces"),
          {R"(>)", Punctuation, Pop(1)},
          {R"(,)", Punctuation, Push("#pop", "type-param")},
      }},
      {"type-param-constraint", {
          Include("spaces"),
          {R"(<(?!=))", Punctuation,
           Push("#pop", "type-param-constraint-sep", "type-param-constraint-flag", "type-name")},
          Default(Pop(1)),
      }},
      {"type-param-constraint-sep", {
          Include("spaces"),
          {R"(>)", Punctuation, Pop(1)},
          {R"(,)", Punctuation,
           Push("#pop", "type-param-constraint-sep", "type-param-constraint-flag", "type-name")},
      }},
      {"type-param-constraint-flag", {
          Include("spaces"),
          {R"(:)", Punctuation, Push("#pop", "type-param-constraint-flag-type")},
          Default(Pop(1)),
      }},
      {"type-param-constraint-flag-type", {
          Include("spaces"),
          {R"(\()", Punctuation, Push("#pop", "type-param-constraint-flag-type-sep", "type")},
          Default(Pop(1), Push("type")),
      }},
      {"type-param-constraint-flag-type-sep", {
          Include("spaces"),
          {R"(\))", Punctuation, Pop(1)},
          {R"(,)", Punctuation, Push("type")},
      }},
  };
}

}  // namespace tintel::lexers::h::haxe
