/*
 * Lexes CFEngine policy files. Most of the work is done in "root", where the text after a word
 * decides its colour: "=>", "::", ":" or "(" each make it something else. A parameter list, a
 * string and an interpolation inside a string have their own states, the last of which pushes
 * itself for nested "$(" or "${".
 */
#include "lexers/c/c.h"
#include "tintel/tintel.h"

namespace tintel::lexers::c {

const Lexer* Cfengine3 = nullptr;

void initCfengine3(internal::Registry& r) {
  // Longer forms come before their own beginnings. In "bundle agent main(x)" the row without "("
  // would also match, but would never open "arglist"; in "linux::" the single-colon row would
  // leave one ":" behind. A quoted name followed by a type and "=>" is a variable, so that row
  // must precede the one that opens a string. Inside "string" the escape row comes before the
  // quote, so \" does not end it.
  Cfengine3 = r.Register(MustNewLexer(
      Config{.Name = "CFEngine3", .Aliases = {"cfengine3", "cf3"}, .Filenames = {"*.cf"}},
      [] { return Rules{
          {"root", {
              {R"(#.*?\n)", Comment},
              {R"((body)(\s+)(\S+)(\s+)(control))", ByGroups(Keyword, Text, Keyword, Text, Keyword)},
              {R"((body|bundle)(\s+)(\S+)(\s+)(\w+)(\())",
               ByGroups(Keyword, Text, Keyword, Text, NameFunction, Punctuation), Push("arglist")},
              {R"((body|bundle)(\s+)(\S+)(\s+)(\w+))",
               ByGroups(Keyword, Text, Keyword, Text, NameFunction)},
              {R"re((")([^"]+)(")(\s+)(string|slist|int|real)(\s*)(=>)(\s*))re",
               ByGroups(Punctuation, NameVariable, Punctuation, Text, KeywordType, Text, Operator,
                        Text)},
              {R"((\S+)(\s*)(=>)(\s*))", ByGroups(KeywordReserved, Text, Operator, Text)},
              {R"(")", LiteralString, Push("string")},
              {R"((\w+)(\())", ByGroups(NameFunction, Punctuation)},
              {R"(([\w.!&|()]+)(::))", ByGroups(NameClass, Punctuation)},
              {R"((\w+)(:))", ByGroups(KeywordDeclaration, Punctuation)},
              {R"(@[{(][^)}]+[})])", NameVariable},
              {R"([(){},;])", Punctuation},
              {R"(=>)", Operator},
              {R"(->)", Operator},
              {R"(\d+\.\d+)", LiteralNumberFloat},
              {R"(\d+)", LiteralNumberInteger},
              {R"(\w+)", NameFunction},
              {R"(\s+)", Text},
          }},
          {"string", {
              {R"(\$[{(])", LiteralStringInterpol, Push("interpol")},
              {R"(\\.)", LiteralStringEscape},
              {R"(")", LiteralString, Pop(1)},
              {R"(\n)", LiteralString},
              {R"(.)", LiteralString},
          }},
          {"interpol", {
              {R"(\$[{(])", LiteralStringInterpol, Push()},
              {R"([})])", LiteralStringInterpol, Pop(1)},
              {R"([^${()}]+)", LiteralStringInterpol},
          }},
          {"arglist", {
              {R"(\))", Punctuation, Pop(1)},
              {R"(,)", Punctuation},
              {R"(\w+)", NameVariable},
              {R"(\s+)", Text},
          }},
      }; }));
}

}  // namespace tintel::lexers::c
