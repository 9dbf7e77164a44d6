/*
 * Splits Angular template text into tokens with three states and leaves the markup around the
 * bindings as Other. The root state passes plain text through until a brace, bracket, * or # may
 * open a binding. From there "ngExpression" covers what stands between {{ and }}, while "attr"
 * takes a single value after an = and returns.
 */
#include "lexers/a/a.h"
#include "tintel/tintel.h"

namespace tintel::lexers::a {

const Lexer* Angular2 = nullptr;

void initAngular2(internal::Registry& r) {
  // Rules are tried from the top, so a binding rule with an = must stand before its twin without
  // one, or the shorter match would win and "attr" would not be entered. In [value]="x" the
  // brackets become Punctuation, value NameAttribute and "x" a LiteralString.
  Angular2 = r.Register(MustNewLexer(
      Config{.Name = "Angular2",
             .Aliases = {"ng2"}},
      [] { return Rules{
          {"root", {
              {R"([^{([*#]+)", Other},
              {R"((\{\{)(\s*))", ByGroups(CommentPreproc, Text), Push("ngExpression")},
              {R"(([([]+)([\w:.-]+)([\])]+)(\s*)(=)(\s*))", ByGroups(Punctuation, NameAttribute, Punctuation, Text, Operator, Text), Push("attr")},
              {R"(([([]+)([\w:.-]+)([\])]+)(\s*))", ByGroups(Punctuation, NameAttribute, Punctuation, Text)},
              {R"(([*#])([\w:.-]+)(\s*)(=)(\s*))", ByGroups(Punctuation, NameAttribute, Punctuation, Operator, Text), Push("attr")},
              {R"(([*#])([\w:.-]+)(\s*))", ByGroups(Punctuation, NameAttribute, Punctuation)},
          }},
          {"ngExpression", {
              {R"(\s+(\|\s+)?)", Text},
              {R"(\}\})", CommentPreproc, Pop(1)},
              {R"(:?(true|false))", LiteralStringBoolean},
              {R"(:?"(\\\\|\\"|[^"])*")", LiteralStringDouble},
              {R"(:?'(\\\\|\\'|[^'])*')", LiteralStringSingle},
              {R"([0-9](\.[0-9]*)?(eE[+-][0-9])?[flFLdD]?|0[xX][0-9a-fA-F]+[Ll]?)", LiteralNumber},
              {R"([a-zA-Z][\w-]*(\(.*\))?)", NameVariable},
              {R"(\.[\w-]+(\(.*\))?)", NameVariable},
              {R"((\?)(\s*)([^}\s]+)(\s*)(:)(\s*)([^}\s]+)(\s*))", ByGroups(Operator, Text, LiteralString, Text, Operator, Text, LiteralString, Text)},
          }},
          {"attr", {
              {R"(".*?")", LiteralString, Pop(1)},
              {R"('.*?')", LiteralString, Pop(1)},
              {R"([^\s>]+)", LiteralString, Pop(1)},
          }},
      }; }));
}

}  // namespace tintel::lexers::a
