/*
 * Lexes Cap'n Proto schemas with a stack of states that decides how the same text is coloured. An
 * "=", ":" or "$" met in "root" opens a state that takes what follows as a value, a type or an
 * annotation, until a delimiter that state has no row for sends it back. An opening bracket there
 * moves on to a second state, which follows nested brackets.
 */
#include "lexers/c/c.h"
#include "tintel/tintel.h"

namespace tintel::lexers::c {

const Lexer* CapNProto = nullptr;

void initCapNProto(internal::Registry& r) {
  // In "a @0 :List(Int32) = 5;" the colon opens "type", "(" opens "parentype" and ")" returns from
  // it. The "=" fits no row of "type", so Default pops without consuming it and "root" gets to
  // read it. A ";" inside an unclosed bracket leaves level after level in the same way, so one
  // missing bracket does not spoil the rest of the text.
  CapNProto = r.Register(MustNewLexer(
      Config{.Name = "Cap'n Proto", .Aliases = {"capnp"}, .Filenames = {"*.capnp"}},
      [] { return Rules{
          {"root", {
              {R"(#.*?$)", CommentSingle},
              {R"(@[0-9a-zA-Z]*)", NameDecorator},
              {R"(=)", Literal, Push("expression")},
              {R"(:)", NameClass, Push("type")},
              {R"(\$)", NameAttribute, Push("annotation")},
              {R"((struct|enum|interface|union|import|using|const|annotation|extends|in|of|on|as|with|from|fixed)\b)",
               Keyword},
              {R"([\w.]+)", Name},
              {R"([^#@=:$\w]+)", Text},
          }},
          {"type", {
              {R"([^][=;,(){}$]+)", NameClass},
              {R"([[(])", NameClass, Push("parentype")},
              Default(Pop(1)),
          }},
          {"parentype", {
              {R"([^][;()]+)", NameClass},
              {R"([[(])", NameClass, Push()},
              {R"([])])", NameClass, Pop(1)},
              Default(Pop(1)),
          }},
          {"expression", {
              {R"([^][;,(){}$]+)", Literal},
              {R"([[(])", Literal, Push("parenexp")},
              Default(Pop(1)),
          }},
          {"parenexp", {
              {R"([^][;()]+)", Literal},
              {R"([[(])", Literal, Push()},
              {R"([])])", Literal, Pop(1)},
              Default(Pop(1)),
          }},
          {"annotation", {
              {R"([^][;,(){}=:]+)", NameAttribute},
              {R"([[(])", NameAttribute, Push("annexp")},
              Default(Pop(1)),
          }},
          {"annexp", {
              {R"([^][;()]+)", NameAttribute},
              {R"([[(])", NameAttribute, Push()},
              {R"([])])", NameAttribute, Pop(1)},
              Default(Pop(1)),
          }},
      }; }));
}

}  // namespace tintel::lexers::c
