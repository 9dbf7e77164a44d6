/*
 * Builds the states that read Haxe declarations, from the introducing keyword's successor down to
 * the last optional semicolon. A state works as a plan laid on the stack: the name pushed last
 * ends on top and runs first, so the parts of a declaration are listed in reverse of their order
 * in the source. Types, expressions, whitespace and plain bracket tokens are only named here, so
 * the table works only when joined with the others in one lexer. Optional parts end in a Default
 * rule that pops without reading text; where there is none, the lexer waits for the required
 * token.
 */
#include "lexers/h/haxe.h"

namespace tintel::lexers::h::haxe {

// For "class C extends B {", class pops itself and pushes five states; type-name is on top and
// reads "C", type-param-constraint finds nothing and pops, extends takes "extends B", bracket-open
// takes the brace, and class-body is left. class-body pushes class-member without popping itself,
// so control comes back there after a member until "}" pops it. Modifiers such as "static" are
// read in class-body and push nothing, so several may precede a member. They must stay above the
// Default, which matches at any point.
Rules DeclarationRules() {
  // In "var x(get, null):Int = 1", var reads the name and then prop-get-set, flag, assign and
  // var-sep run in turn; a comma in var-sep starts var again. class-method tests the name with
  // kIdent, without the keyword guard, because a constructor is written "function new()".
  // function-local keeps the guard and uses its Default for a function without a name. macro-class
  // tries "{" before it includes class, whose Default would otherwise match first.
  return Rules{
      // Abstracts and typedefs.
      {"abstract", {
          Include("spaces"),
          Default(Pop(1), Push("abstract-body"), Push("abstract-relation"), Push("abstract-opaque"),
                  Push("type-param-constraint"), Push("type-name")),
      }},
      {"abstract-body", {
          Include("spaces"),
          {R"(\{)", Punctuation, Push("#pop", "class-body")},
      }},
      {"abstract-opaque", {
          Include("spaces"),
          {R"(\()", Punctuation, Push("#pop", "parenthesis-close", "type")},
          Default(Pop(1)),
      }},
      {"abstract-relation", {
          Include("spaces"),
          {R"((?:to|from))", KeywordDeclaration, Push("type")},
          {R"(,)", Punctuation},
          Default(Pop(1)),
      }},
      {"typedef", {
          Include("spaces"),
          Default(Pop(1), Push("typedef-body"), Push("type-param-constraint"), Push("type-name")),
      }},
      {"typedef-body", {
          Include("spaces"),
          {R"(=)", Operator, Push("#pop", "optional-semicolon", "type")},
      }},

      // Enums.
      {"enum", {
          Include("spaces"),
          Default(Pop(1), Push("enum-body"), Push("bracket-open"), Push("type-param-constraint"),
                  Push("type-name")),
      }},
      {"enum-body", {
          Include("spaces"),
          Include("meta"),
          {R"(\})", Punctuation, Pop(1)},
          {kNameNotKeyword, Name, Push("enum-member", "type-param-constraint")},
      }},
      {"enum-member", {
          Include("spaces"),
          {R"(\()", Punctuation, Push("#pop", "semicolon", "flag", "function-param")},
          Default(Pop(1), Push("semicolon"), Push("flag")),
      }},

      // Classes and interfaces.
      {"class", {
          Include("spaces"),
          Default(Pop(1), Push("class-body"), Push("bracket-open"), Push("extends"),
                  Push("type-param-constraint"), Push("type-name")),
      }},
      {"extends", {
          Include("spaces"),
          {R"((?:extends|implements)\b)", KeywordDeclaration, Push("type")},
          {R"(,)", Punctuation},
          Default(Pop(1)),
      }},
      {"class-body", {
          Include("spaces"),
          Include("meta"),
          {R"(\})", Punctuation, Pop(1)},
          {R"((?:static|public|private|override|dynamic|inline|macro)\b)", KeywordDeclaration},
          Default(Push("class-member")),
      }},
      {"class-member", {
          Include("spaces"),
          {R"((var)\b)", KeywordDeclaration, Push("#pop", "optional-semicolon", "var")},
          {R"((function)\b)", KeywordDeclaration, Push("#pop", "optional-semicolon", "class-method")},
      }},

      // Functions.
      {"function-local", {
          Include("spaces"),
          {kNameNotKeyword, NameFunction,
           Push("#pop", "optional-expr", "flag", "function-param", "parenthesis-open",
                "type-param-constraint")},
          Default(Pop(1), Push("optional-expr"), Push("flag"), Push("function-param"),
                  Push("parenthesis-open"), Push("type-param-constraint")),
      }},
      {"class-method", {
          Include("spaces"),
          {kIdent, NameFunction,
           Push("#pop", "optional-expr", "flag", "function-param", "parenthesis-open",
                "type-param-constraint")},
      }},
      {"function-param", {
          Include("spaces"),
          {R"(\))", Punctuation, Pop(1)},
          {R"(\?)", Punctuation},
          {kNameNotKeyword, Name, Push("#pop", "function-param-sep", "assign", "flag")},
      }},
      {"function-param-sep", {
          Include("spaces"),
          {R"(\))", Punctuation, Pop(1)},
          {R"(,)", Punctuation, Push("#pop", "function-param")},
      }},

      // Variables, properties and the macro class.
      {"prop-get-set", {
          Include("spaces"),
          {R"(\()", Punctuation,
           Push("#pop", "parenthesis-close", "prop-get-set-opt", "comma", "prop-get-set-opt")},
          Default(Pop(1)),
      }},
      {"prop-get-set-opt", {
          Include("spaces"),
          {R"((?:default|null|never|dynamic|get|set)\b)", Keyword, Pop(1)},
          {kNameNotKeyword, Text, Pop(1)},
      }},
      {"macro-class", {
          {R"(\{)", Punctuation, Push("#pop", "class-body")},
          Include("class"),
      }},
      {"var", {
          Include("spaces"),
          {kNameNotKeyword, Text, Push("#pop", "var-sep", "assign", "flag", "prop-get-set")},
      }},
      {"var-sep", {
          Include("spaces"),
          {R"(,)", Punctuation, Push("#pop", "var")},
          Default(Pop(1)),
      }},
      {"assign", {
          Include("spaces"),
          {R"(=)", Operator, Push("#pop", "expr")},
          Default(Pop(1)),
      }},
      {"flag", {
          Include("spaces"),
          {R"(:)", Punctuation, Push("#pop", "type")},
          Default(Pop(1)),
      }},
  };
}

}  // namespace tintel::lexers::h::haxe
