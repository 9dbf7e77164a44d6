/*
 * Cuts Java source into tokens and registers the lexer under its name, file pattern and MIME type.
 * Lexing starts in "root", whose rules are tried from the top, so a rule's place matters as much
 * as its pattern. The words package, import, class and interface switch to a short state that
 * takes the one name after them and then returns.
 */
#include "lexers/j/j.h"
#include "tintel/tintel.h"

namespace tintel::lexers::j {

const Lexer* Java = nullptr;

void initJava(internal::Registry& r) {
  Java = r.Register(MustNewLexer(
      Config{.Name = "Java",
             .Aliases = {"java"},
             .Filenames = {"*.java"},
             .MimeTypes = {"text/x-java"},
             .DotAll = true},
      [] { return Rules{
          {"root", {
              {R"([^\S\n]+)", Text},
              {R"(//.*?\n)", CommentSingle},
              {R"(/\*.*?\*/)", CommentMultiline},
              {R"((assert|break|case|catch|continue|default|do|else|finally|for|if|goto|instanceof|new|return|switch|this|throw|try|while)\b)", Keyword},
              {R"(((?:(?:[^\W\d]|\$)[\w.\[\]$<>]*\s+)+?)((?:[^\W\d]|\$)[\w$]*)(\s*)(\())", ByGroups(UsingSelf("root"), NameFunction, Text, Operator)},
              {R"(@[^\W\d][\w.]*)", NameDecorator},
              {R"((abstract|const|enum|extends|final|implements|native|private|protected|public|static|strictfp|super|synchronized|throws|transient|volatile)\b)", KeywordDeclaration},
              {R"((boolean|byte|char|double|float|int|long|short|void)\b)", KeywordType},
              {R"((package)(\s+))", ByGroups(KeywordNamespace, Text), Push("import")},
              {R"((true|false|null)\b)", KeywordConstant},
              {R"((class|interface)(\s+))", ByGroups(KeywordDeclaration, Text), Push("class")},
              {R"((import(?:\s+static)?)(\s+))", ByGroups(KeywordNamespace, Text), Push("import")},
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
          {"class", {
              {R"(([^\W\d]|\$)[\w$]*)", NameClass, Pop(1)},
          }},
          {"import", {
              {R"([\w.]+\*?)", NameNamespace, Pop(1)},
          }},
      }; }));
}

}  // namespace tintel::lexers::j
