/*
 * Registers a lexer that splits Ballerina source into highlighting tokens. The rule table has two
 * states: "root" handles the language, and "import" is entered after the import keyword to take
 * one dotted name and return. The words before a function's name are passed back through "root",
 * so they get the token types they have elsewhere.
 */
#include "lexers/b/b.h"
#include "tintel/tintel.h"

namespace tintel::lexers::b {

// Null until initBallerina stores the pointer that Register returns.
const Lexer* Ballerina = nullptr;

// Rule order matters. Statement keywords precede the signature rule, so "return f(" is not read as
// a type and a name, while "int f(" reaches it and "int" is relexed as a type. Hex, binary and
// octal precede the integer rule, whose lone "0" alternative would split "0x1F" after the zero.
// DotAll lets the block comment pattern cross line ends.
void initBallerina(internal::Registry& r) {
  Ballerina = r.Register(MustNewLexer(
      Config{.Name = "Ballerina",
             .Aliases = {"ballerina"},
             .Filenames = {"*.bal"},
             .MimeTypes = {"text/x-ballerina"},
             .DotAll = true},
      [] { return Rules{
          {"root", {
              {R"([^\S\n]+)", Text},
              {R"(//.*?\n)", CommentSingle},
              {R"(/\*.*?\*/)", CommentMultiline},
              {R"((break|catch|continue|done|else|finally|foreach|forever|fork|if|lock|match|return|throw|transaction|try|while)\b)", Keyword},
              {R"(((?:(?:[^\W\d]|\$)[\w.\[\]$<>]*\s+)+?)((?:[^\W\d]|\$)[\w$]*)(\s*)(\())", ByGroups(UsingSelf("root"), NameFunction, Text, Operator)},
              {R"(@[^\W\d][\w.]*)", NameDecorator},
              {R"((annotation|bind|but|endpoint|error|function|object|private|public|returns|service|type|var|with|worker)\b)", KeywordDeclaration},
              {R"((boolean|byte|decimal|float|int|json|map|nil|record|string|table|xml)\b)", KeywordType},
              {R"((true|false|null)\b)", KeywordConstant},
              {R"((import)(\s+))", ByGroups(KeywordNamespace, Text), Push("import")},
              {R"("(\\\\|\\"|[^"])*")", LiteralString},
              {R"('\\.'|'[^\\]'|'\\u[0-9a-fA-F]{4}')", LiteralStringChar},
              {R"((\.)((?:[^\W\d]|\$)[\w$]*))", ByGroups(Operator, NameAttribute)},
              {R"(^\s*([^\W\d]|\$)[\w$]*:)", NameLabel},
              {R"(([^\W\d]|\$)[\w$]*)", Name},
              {R"(([0-9][0-9_]*\.([0-9][0-9_]*)?|\.[0-9][0-9_]*)([eE][+\-]?[0-9][0-9_]*)?[fFdD]?|[0-9][eE][+\-]?[0-9][0-9_]*[fFdD]?|[0-9]([eE][+\-]?[0-9][0-9_]*)?[fFdD]|0[xX]([0-9a-fA-F][0-9a-fA-F_]*\.?|([0-9a-fA-F][0-9a-fA-F_]*)?\.[0-9a-fA-F][0-9a-fA-F_]*)[pP][+\-]?[0-9][0-9_]*[fFdD]?)", LiteralNumberFloat},
              {R"(0[xX][0-9a-fA-F][0-9a-fA-F_]*[lL]?)", LiteralNumberHex},
              {R"(0[bB][01][01_]*[lL]?)", LiteralNumberBin},
              {R"(0[0-7_]+[lL]?)", LiteralNumberOct},
              {R"(0|[1-9][0-9_]*[lL]?)", LiteralNumberInteger},
              {R"([~^*!%&\[\](){}<>|+=:;,./?-])", Operator},
              {R"(\n)", Text},
          }},
          {"import", {
              {R"([\w.]+)", NameNamespace, Pop(1)},
          }},
      }; }));
}

}  // namespace tintel::lexers::b
