/*
 * Defines the Smarty template lexer. "root" passes over text up to the next "{", and "smarty"
 * reads the inside of a tag until its "}"; a "{" within a tag pushes the state again, so each
 * level needs its own closing brace. Code between {php} and {/php} is handed to the PHP lexer.
 */
#include "lexers/circular/circular.h"
#include "lexers/s/s.h"
#include "tintel/tintel.h"

namespace tintel::lexers::s {

const Lexer* Smarty = nullptr;

void initSmarty(internal::Registry& r) {
  // The comment and {php} rules stand before the general tag rule, which would read php as a
  // function name. DotAll lets both span lines, and their lazy .*? stops at the first closing
  // mark. In {$user.name} the "{" matches alone, and the whole of $user.name becomes one
  // NameVariable.
  Smarty = r.Register(MustNewLexer(
      Config{.Name = "Smarty",
             .Aliases = {"smarty"},
             .Filenames = {"*.tpl"},
             .MimeTypes = {"application/x-smarty"},
             .DotAll = true},
      [] {
        // Only the tags are highlighted; the text between them stays Other.
        return Rules{
            {"root", {
                {R"([^{]+)", Other},
                {R"((\{)(\*.*?\*)(\}))", ByGroups(CommentPreproc, Comment, CommentPreproc)},
                {R"((\{php\})(.*?)(\{/php\}))",
                 ByGroups(CommentPreproc, Using(circular::PHP), CommentPreproc)},
                {R"((\{)(/?[a-zA-Z_]\w*)(\s*))", ByGroups(CommentPreproc, NameFunction, Text),
                 Push("smarty")},
                {R"(\{)", CommentPreproc, Push("smarty")},
            }},
            {"smarty", {
                {R"(\s+)", Text},
                {R"(\{)", CommentPreproc, Push()},
                {R"(\})", CommentPreproc, Pop(1)},
                {R"(#[a-zA-Z_]\w*#)", NameVariable},
                {R"(\$[a-zA-Z_]\w*(\.\w+)*)", NameVariable},
                {R"([~!%^&*()+=|\[\]:;,.<>/?@-])", Operator},
                {R"((true|false|null)\b)", KeywordConstant},
                {R"([0-9](\.[0-9]*)?(eE[+-][0-9])?[flFLdD]?|0[xX][0-9a-fA-F]+[Ll]?)", LiteralNumber},
                {R"re("(\\\\|\\"|[^"])*")re", LiteralStringDouble},
                {R"('(\\\\|\\'|[^'])*')", LiteralStringSingle},
                {R"([a-zA-Z_]\w*)", NameAttribute},
            }},
        };
      }));
}

}  // namespace tintel::lexers::s
