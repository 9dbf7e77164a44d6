/*
 * Registers a Handlebars lexer that passes the text around the braces through as Other and reads
 * what is inside them in "tag". "variable" and "generic" are never pushed: other states include
 * them, and "variable" is also the starting state for the nested run on a `lookup` argument.
 */
#include "lexers/h/h.h"
#include "tintel/tintel.h"

namespace tintel::lexers::h {

const Lexer* Handlebars = nullptr;

void initHandlebars(internal::Registry& r) {
  // Three braces are tried before two, both on opening and on closing; otherwise `{{{` would match
  // as `{{` and leave a stray brace. The built-in helpers come before the general block rule, so
  // `{{#if` gives keywords while `{{#list` gives NameFunction. In "dynamic-partial", the `lookup`
  // rule for "." or `this` must precede the one with `\S+`, which would match them too and send
  // them to a nested run.
  Handlebars = r.Register(MustNewLexer(
      Config{.Name = "Handlebars", .Aliases = {"handlebars"}, .Filenames = {"*.handlebars"}},
      [] { return Rules{
          {"root", {
              {R"([^{]+)", Other},
              {R"(\{\{!.*\}\})", Comment},
              {R"((\{\{\{)(\s*))", ByGroups(CommentSpecial, Text), Push("tag")},
              {R"((\{\{)(\s*))", ByGroups(CommentPreproc, Text), Push("tag")},
          }},
          {"tag", {
              {R"(\s+)", Text},
              {R"(\}\}\})", CommentSpecial, Pop(1)},
              {R"(\}\})", CommentPreproc, Pop(1)},
              {R"(([#/]*)(each|if|unless|else|with|log|in(?:line)?))", ByGroups(Keyword, Keyword)},
              {R"(#\*inline)", Keyword},
              {R"(([#/])([\w-]+))", ByGroups(NameFunction, NameFunction)},
              {R"(([\w-]+)(=))", ByGroups(NameAttribute, Operator)},
              {R"((>)(\s*)(@partial-block))", ByGroups(Keyword, Text, Keyword)},
              {R"((#?>)(\s*)([\w-]+))", ByGroups(Keyword, Text, NameVariable)},
              {R"((>)(\s*)(\())", ByGroups(Keyword, Text, Punctuation), Push("dynamic-partial")},
              Include("generic"),
          }},
          {"dynamic-partial", {
              {R"(\s+)", Text},
              {R"(\))", Punctuation, Pop(1)},
              {R"((lookup)(\s+)(\.|this)(\s+))", ByGroups(Keyword, Text, NameVariable, Text)},
              {R"((lookup)(\s+)(\S+))", ByGroups(Keyword, Text, UsingSelf("variable"))},
              {R"([\w-]+)", NameFunction},
              Include("generic"),
          }},
          {"variable", {
              {R"([a-zA-Z][\w-]*)", NameVariable},
              {R"(\.[\w-]+)", NameVariable},
              {R"((this\/|\.\/|(\.\.\/)+)[\w-]+)", NameVariable},
          }},
          {"generic", {
              Include("variable"),
              {R"(:?"(\\\\|\\"|[^"])*")", LiteralStringDouble},
              {R"(:?'(\\\\|\\'|[^'])*')", LiteralStringSingle},
              {R"([0-9](\.[0-9]*)?(eE[+-][0-9])?[flFLdD]?|0[xX][0-9a-fA-F]+[Ll]?)", LiteralNumber},
          }},
      }; }));
}

}  // namespace tintel::lexers::h
