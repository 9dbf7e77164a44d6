/*
 * Builds the TypeScript lexer from four states moved out of JavaScript's table and two written
 * here, root and slashstartsregex. The two decide together what a slash means: root pushes
 * slashstartsregex at a line start and after operators, opening brackets and many keywords, where
 * a regex may begin. Right after a name or a number it is not pushed, and a slash that opens no
 * comment is an Operator.
 */
#include <utility>

#include "lexers/j/j.h"
#include "lexers/t/t.h"
#include "tintel/tintel.h"

namespace tintel::lexers::t {

// Null until initTypeScript has run.
const Lexer* TypeScript = nullptr;

void initTypeScript(internal::Registry& r) {
  // TypoScript's Config lists *.ts as well, so that file name pattern alone fits two lexers.
  TypeScript = r.Register(MustNewLexer(
      Config{
          .Name = "TypeScript",
          .Aliases = {"ts", "typescript"},
          .Filenames = {"*.ts", "*.tsx"},
          .MimeTypes = {"text/x-typescript"},
          .DotAll = true,
          .EnsureNL = true,
      },
      [] {
        // Comments, the bad-regex state and template strings are JavaScript's
        // own; the regex flags and the root rules are TypeScript's.
        Rules js = j::javascriptStates();
        // In `x=/b/g` the `=` pushes slashstartsregex, which takes `/b/g` as one
        // LiteralStringRegex and pops. In `x/b/g` the first slash is an Operator, and the Default
        // rule then pops at b without consuming it. In root the name-colon-type rule stands above
        // the plain name rule, so `count: number` gives NameOther, Text, KeywordType. Float and
        // hex stand above integer, which would otherwise take just the 1 of `1.5` or the 0 of
        // `0x1F`. Each state is moved out of the local js once, as a second move could find it
        // empty.
        return Rules{
            {"commentsandwhitespace", std::move(js["commentsandwhitespace"])},
            {"slashstartsregex", {
                Include("commentsandwhitespace"),
                {R"(/(\\.|[^[/\\\n]|\[(\\.|[^\]\\\n])*])+/([gim]+\b|\B))",
                 LiteralStringRegex, Pop(1)},
                {R"((?=/))", Text, Push("#pop", "badregex")},
                Default(Pop(1)),
            }},
            {"badregex", std::move(js["badregex"])},
            {"root", {
                {R"(^(?=\s|/|<!--))", Text, Push("slashstartsregex")},
                Include("commentsandwhitespace"),
                {R"(\+\+|--|~|&&|\?|:|\|\||\\(?=\n)|(<<|>>>?|==?|!=?|[-<>+*%&|^/])=?)",
                 Operator, Push("slashstartsregex")},
                {R"([{(\[;,])", Punctuation, Push("slashstartsregex")},
                {R"([})\].])", Punctuation},
                {R"((for|in|while|do|break|return|continue|switch|case|default|if|else|throw|try|catch|finally|new|delete|typeof|instanceof|void|this)\b)",
                 Keyword, Push("slashstartsregex")},
                {R"((var|let|with|function)\b)", KeywordDeclaration, Push("slashstartsregex")},
                {R"((abstract|boolean|byte|char|class|const|debugger|double|enum|export|extends|final|float|goto|implements|import|int|interface|long|native|package|private|protected|public|short|static|super|synchronized|throws|transient|volatile)\b)",
                 KeywordReserved},
                {R"((true|false|null|NaN|Infinity|undefined)\b)", KeywordConstant},
                {R"((Array|Boolean|Date|Error|Function|Math|netscape|Number|Object|Packages|RegExp|String|sun|decodeURI|decodeURIComponent|encodeURI|encodeURIComponent|Error|eval|isFinite|isNaN|parseFloat|parseInt|document|this|window)\b)",
                 NameBuiltin},
                {R"(\b(module)(\s*)(\s*[\w?.$][\w?.$]*)(\s*))",
                 ByGroups(KeywordReserved, Text, NameOther, Text), Push("slashstartsregex")},
                {R"(\b(string|bool|number)\b)", KeywordType},
                {R"(\b(constructor|declare|interface|as|AS)\b)", KeywordReserved},
                {R"(([a-zA-Z_?.$][\w?.$]*)\(\) \{)", NameOther, Push("slashstartsregex")},
                {R"(([\w?.$][\w?.$]*)(\s*:\s*)([\w?.$][\w?.$]*))",
                 ByGroups(NameOther, Text, KeywordType)},
                {R"([$a-zA-Z_]\w*)", NameOther},
                {R"([0-9][0-9]*\.[0-9]+([eE][0-9]+)?[fd]?)", LiteralNumberFloat},
                {R"(0x[0-9a-fA-F]+)", LiteralNumberHex},
                {R"([0-9]+)", LiteralNumberInteger},
                {R"("(\\\\|\\"|[^"])*")", LiteralStringDouble},
                {R"('(\\\\|\\'|[^'])*')", LiteralStringSingle},
                {R"(`)", LiteralStringBacktick, Push("interp")},
                {R"(@\w+)", KeywordDeclaration},
            }},
            {"interp", std::move(js["interp"])},
            {"interp-inside", std::move(js["interp-inside"])},
        };
      }));
}

}  // namespace tintel::lexers::t
