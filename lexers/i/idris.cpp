/*
 * Registers a lexer for Idris source, driven by regular expressions grouped in states. Scanning
 * starts in "root", where the first rule that matches at the current position wins, so the
 * specific rules stand above the catch-alls at its end. Import lists, comments, characters and
 * strings push states of their own, and the last two share "escape". The depth of the state stack
 * records how many brackets or nested comments are still open.
 */
#include "lexers/i/i.h"
#include "tintel/tintel.h"

namespace tintel::lexers::i {

// Null until initIdris runs; afterwards a borrowed pointer, since the registry owns the lexer.
const Lexer* Idris = nullptr;

void initIdris(internal::Registry& r) {
  // In "root" the float and hex rules must precede the integer one, or "1.5" would split into "1",
  // "." and "5". "module" waits for a capitalised name and pops after it, unless a space and "("
  // follow, which push "funclist". The stack is then root, module, funclist, so the closing ")"
  // pops two; an inner "(" pushes "funclist" twice to balance that same pop. In "escape", SOH
  // stands before S[OI], or "\SOH" would end after "SO" and leave "H" to the string.
  Idris = r.Register(MustNewLexer(
      Config{.Name = "Idris", .Aliases = {"idris", "idr"}, .Filenames = {"*.idr"}, .MimeTypes = {"text/x-idris"}},
      [] { return Rules{
          {"root", {
              {R"(^(\s*)(%lib|link|flag|include|hide|freeze|access|default|logging|dynamic|name|error_handlers|language))", ByGroups(Text, KeywordReserved)},
              {R"((\s*)(--(?![!#$%&*+./<=>?@^|_~:\\]).*?)$)", ByGroups(Text, CommentSingle)},
              {R"((\s*)(\|{3}.*?)$)", ByGroups(Text, CommentSingle)},
              {R"((\s*)(\{-))", ByGroups(Text, CommentMultiline), Push("comment")},
              {R"(^(\s*)([^\s(){}]+)(\s*)(:)(\s*))", ByGroups(Text, NameFunction, Text, OperatorWord, Text)},
              {R"(\b(case|class|data|default|using|do|else|if|in|infix[lr]?|instance|rewrite|auto|namespace|codata|mutual|private|public|abstract|total|partial|let|proof|of|then|static|where|_|with|pattern|term|syntax|prefix|postulate|parameters|record|dsl|impossible|implicit|tactics|intros|intro|compute|refine|exact|trivial)(?!\')\b)", KeywordReserved},
              {R"((import|module)(\s+))", ByGroups(KeywordReserved, Text), Push("module")},
              {R"(('')?[A-Z][\w\']*)", KeywordType},
              {R"([a-z][\w\']*)", Text},
              {R"((<-|::|->|=>|=))", OperatorWord},
              {R"(([(){}\[\]:!#$%&*+.\\/<=>?@^|~-]+))", OperatorWord},
              {R"(\d+[eE][+-]?\d+)", LiteralNumberFloat},
              {R"(\d+\.\d+([eE][+-]?\d+)?)", LiteralNumberFloat},
              {R"(0[xX][\da-fA-F]+)", LiteralNumberHex},
              {R"(\d+)", LiteralNumberInteger},
              {R"(')", LiteralStringChar, Push("character")},
              {R"(")", LiteralString, Push("string")},
              {R"([^\s(){}]+)", Text},
              {R"(\s+?)", Text},
          }},
          {"module", {
              {R"(\s+)", Text},
              {R"(([A-Z][\w.]*)(\s+)(\())", ByGroups(NameNamespace, Text, Punctuation), Push("funclist")},
              {R"([A-Z][\w.]*)", NameNamespace, Pop(1)},
          }},
          {"funclist", {
              {R"(\s+)", Text},
              {R"([A-Z]\w*)", KeywordType},
              {R"((_[\w\']+|[a-z][\w\']*))", NameFunction},
              {R"(--.*$)", CommentSingle},
              {R"(\{-)", CommentMultiline, Push("comment")},
              {R"(,)", Punctuation},
              {R"([:!#$%&*+.\\/<=>?@^|~-]+)", Operator},
              {R"(\()", Punctuation, Push("funclist", "funclist")},
              {R"(\))", Punctuation, Pop(2)},
          }},
          {"comment", {
              {R"([^-{}]+)", CommentMultiline},
              {R"(\{-)", CommentMultiline, Push()},
              {R"(-\})", CommentMultiline, Pop(1)},
              {R"([-{}])", CommentMultiline},
          }},
          {"character", {
              {R"([^\\'])", LiteralStringChar},
              {R"(\\)", LiteralStringEscape, Push("escape")},
              {R"(')", LiteralStringChar, Pop(1)},
          }},
          {"string", {
              {R"([^\\"]+)", LiteralString},
              {R"(\\)", LiteralStringEscape, Push("escape")},
              {R"(")", LiteralString, Pop(1)},
          }},
          {"escape", {
              {R"([abfnrtv"\'&\\])", LiteralStringEscape, Pop(1)},
              {R"(\^[][A-Z@^_])", LiteralStringEscape, Pop(1)},
              {R"(NUL|SOH|[SE]TX|EOT|ENQ|ACK|BEL|BS|HT|LF|VT|FF|CR|S[OI]|DLE|DC[1-4]|NAK|SYN|ETB|CAN|EM|SUB|ESC|[FGRU]S|SP|DEL)", LiteralStringEscape, Pop(1)},
              {R"(o[0-7]+)", LiteralStringEscape, Pop(1)},
              {R"(x[\da-fA-F]+)", LiteralStringEscape, Pop(1)},
              {R"(\d+)", LiteralStringEscape, Pop(1)},
              {R"(\s+\\)", LiteralStringEscape, Pop(1)},
          }},
      }; }));
}

}  // namespace tintel::lexers::i
