/*
 * Registers an ActionScript 3 lexer that uses a state stack to follow function signatures. A named
 * function header moves from root to a parameter state, which enters one state after each typed
 * parameter and another after the closing parenthesis. Everything else is matched in root, where
 * multi-part rules such as var declarations come before the plain keyword lists that would
 * otherwise take their first word.
 */
#include "lexers/a/a.h"
#include "tintel/tintel.h"

namespace tintel::lexers::a {

const Lexer* Actionscript3 = nullptr;

void initActionscript3(internal::Registry& r) {
  // For "function f(a:int = 5, b:int):void", the header pushes funcparams and a:int pushes defval.
  // There "= 5," is consumed, with 5 lexed again by root, and Pop(1) returns to funcparams. After
  // b:int, Default leaves defval without consuming the parenthesis, which then pushes type. Pop(2)
  // removes both type and funcparams, so every exit from type must use it. ByGroups pairs one
  // token type with each capture group, so keep added inner groups non-capturing, as in (?:...),
  // or update the list.
  Actionscript3 = r.Register(MustNewLexer(
      Config{.Name = "ActionScript 3",
             .Aliases = {"as3", "actionscript3"},
             .Filenames = {"*.as"},
             .MimeTypes = {"application/x-actionscript3", "text/x-actionscript3", "text/actionscript3"},
             .DotAll = true},
      [] { return Rules{
          {"root", {
              {R"(\s+)", Text},
              {R"((function\s+)([$a-zA-Z_]\w*)(\s*)(\())", ByGroups(KeywordDeclaration, NameFunction, Text, Operator), Push("funcparams")},
              {R"((var|const)(\s+)([$a-zA-Z_]\w*)(\s*)(:)(\s*)([$a-zA-Z_]\w*(?:\.<\w+>)?))", ByGroups(KeywordDeclaration, Text, Name, Text, Punctuation, Text, KeywordType)},
              {R"((import|package)(\s+)((?:[$a-zA-Z_]\w*|\.)+)(\s*))", ByGroups(Keyword, Text, NameNamespace, Text)},
              {R"((new)(\s+)([$a-zA-Z_]\w*(?:\.<\w+>)?)(\s*)(\())", ByGroups(Keyword, Text, KeywordType, Text, Operator)},
              {R"(//.*?\n)", CommentSingle},
              {R"(/\*.*?\*/)", CommentMultiline},
              {R"(/(\\\\|\\/|[^\n])*/[gisx]*)", LiteralStringRegex},
              {R"((\.)([$a-zA-Z_]\w*))", ByGroups(Operator, NameAttribute)},
              {R"((case|default|for|each|in|while|do|break|return|continue|if|else|throw|try|catch|with|new|typeof|arguments|instanceof|this|switch|import|include|as|is)\b)", Keyword},
              {R"((class|public|final|internal|native|override|private|protected|static|import|extends|implements|interface|intrinsic|return|super|dynamic|function|const|get|namespace|package|set)\b)", KeywordDeclaration},
              {R"((true|false|null|NaN|Infinity|-Infinity|undefined|void)\b)", KeywordConstant},
              {R"((decodeURI|decodeURIComponent|encodeURI|escape|eval|isFinite|isNaN|isXMLName|clearInterval|fscommand|getTimer|getURL|getVersion|isFinite|parseFloat|parseInt|setInterval|trace|updateAfterEvent|unescape)\b)", NameFunction},
              {R"([$a-zA-Z_]\w*)", Name},
              {R"([0-9][0-9]*\.[0-9]+([eE][0-9]+)?[fd]?)", LiteralNumberFloat},
              {R"(0x[0-9a-f]+)", LiteralNumberHex},
              {R"([0-9]+)", LiteralNumberInteger},
              {R"("(\\\\|\\"|[^"])*")", LiteralStringDouble},
              {R"('(\\\\|\\'|[^'])*')", LiteralStringSingle},
              {R"([~^*!%&<>|+=:;,/?\\{}\[\]().-]+)", Operator},
          }},
          {"funcparams", {
              {R"(\s+)", Text},
              {R"((\s*)(\.\.\.)?([$a-zA-Z_]\w*)(\s*)(:)(\s*)([$a-zA-Z_]\w*(?:\.<\w+>)?|\*)(\s*))", ByGroups(Text, Punctuation, Name, Text, Operator, Text, KeywordType, Text), Push("defval")},
              {R"(\))", Operator, Push("type")},
          }},
          {"type", {
              {R"((\s*)(:)(\s*)([$a-zA-Z_]\w*(?:\.<\w+>)?|\*))", ByGroups(Text, Operator, Text, KeywordType), Pop(2)},
              {R"(\s+)", Text, Pop(2)},
              Default(Pop(2)),
          }},
          {"defval", {
              {R"((=)(\s*)([^(),]+)(\s*)(,?))", ByGroups(Operator, Text, UsingSelf("root"), Text, Operator), Pop(1)},
              {R"(,)", Operator, Pop(1)},
              Default(Pop(1)),
          }},
      }; }));
}

}  // namespace tintel::lexers::a
