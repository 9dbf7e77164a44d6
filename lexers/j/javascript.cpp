/*
 * Splits JavaScript into tokens and settles whether a slash opens a regular expression or divides.
 * The state table is built by a function, kept in a global by initJavascript and handed to the
 * registered lexer through a provider. The function can also be called directly by a lexer that
 * wants a table of its own to extend.
 */
#include "lexers/j/j.h"
#include "tintel/tintel.h"

namespace tintel::lexers::j {

// Empty until initJavascript fills it; the provider returns a copy on each call.
tintel::Rules JavascriptRules;
const Lexer* Javascript = nullptr;

tintel::Rules javascriptStates() {
  // Operators, opening brackets and many keywords push "slashstartsregex", where a / may begin a
  // regex; names, numbers and closing brackets do not. So in "x = /a/g" the = makes /a/g one regex
  // token, while in "a / 2" the slash is an Operator. When the regex rule fails at a slash, the
  // state swaps itself for "badregex", which leaves at a newline. In "interp-inside" the closing
  // brace must come before Include("root"), or root would take it as Punctuation and the template
  // string would not resume.
  return Rules{
      {"commentsandwhitespace", {
          {R"(\s+)", Text},
          {R"(<!--)", Comment},
          {R"(//.*?\n)", CommentSingle},
          {R"(/\*.*?\*/)", CommentMultiline},
      }},
      {"slashstartsregex", {
          Include("commentsandwhitespace"),
          {R"(/(\\.|[^[/\\\n]|\[(\\.|[^\]\\\n])*])+/([gimuy]+\b|\B))", LiteralStringRegex, Pop(1)},
          {R"((?=/))", Text, Push("#pop", "badregex")},
          Default(Pop(1)),
      }},
      {"badregex", {
          {R"(\n)", Text, Pop(1)},
      }},
      {"root", {
          {R"(\A#! ?/.*?\n)", CommentHashbang},
          {R"(^(?=\s|/|<!--))", Text, Push("slashstartsregex")},
          Include("commentsandwhitespace"),
          {R"((\.\d+|[0-9]+\.[0-9]*)([eE][-+]?[0-9]+)?)", LiteralNumberFloat},
          {R"(0[bB][01]+)", LiteralNumberBin},
          {R"(0[oO][0-7]+)", LiteralNumberOct},
          {R"(0[xX][0-9a-fA-F]+)", LiteralNumberHex},
          {R"([0-9]+)", LiteralNumberInteger},
          {R"(\.\.\.|=>)", Punctuation},
          {R"(\+\+|--|~|&&|\?|:|\|\||\\(?=\n)|(<<|>>>?|==?|!=?|[-<>+*%&|^/])=?)", Operator, Push("slashstartsregex")},
          {R"([{(\[;,])", Punctuation, Push("slashstartsregex")},
          {R"([})\].])", Punctuation},
          {R"((for|in|while|do|break|return|continue|switch|case|default|if|else|throw|try|catch|finally|new|delete|typeof|instanceof|void|yield|this|of)\b)", Keyword, Push("slashstartsregex")},
          {R"((var|let|with|function)\b)", KeywordDeclaration, Push("slashstartsregex")},
          {R"((abstract|boolean|byte|char|class|const|debugger|double|enum|export|extends|final|float|goto|implements|import|int|interface|long|native|package|private|protected|public|short|static|super|synchronized|throws|transient|volatile)\b)", KeywordReserved},
          {R"((true|false|null|NaN|Infinity|undefined)\b)", KeywordConstant},
          {R"((Array|Boolean|Date|Error|Function|Math|netscape|Number|Object|Packages|RegExp|String|Promise|Proxy|sun|decodeURI|decodeURIComponent|encodeURI|encodeURIComponent|Error|eval|isFinite|isNaN|isSafeInteger|parseFloat|parseInt|document|this|window)\b)", NameBuiltin},
          {JavascriptIdentifier(), NameOther},
          {R"("(\\\\|\\"|[^"])*")", LiteralStringDouble},
          {R"('(\\\\|\\'|[^'])*')", LiteralStringSingle},
          {R"(`)", LiteralStringBacktick, Push("interp")},
      }},
      {"interp", {
          {R"(`)", LiteralStringBacktick, Pop(1)},
          {R"(\\\\)", LiteralStringBacktick},
          {R"(\\`)", LiteralStringBacktick},
          {R"(\$\{)", LiteralStringInterpol, Push("interp-inside")},
          {R"(\$)", LiteralStringBacktick},
          {R"([^`\\$]+)", LiteralStringBacktick},
      }},
      {"interp-inside", {
          {R"(\})", LiteralStringInterpol, Pop(1)},
          Include("root"),
      }},
  };
}

void initJavascript(internal::Registry& r) {
  // Must be set before the provider is first called, since the lambda reads the global and
  // captures nothing.
  JavascriptRules = javascriptStates();
  Javascript = r.Register(MustNewLexer(
      Config{.Name = "JavaScript",
             .Aliases = {"js", "javascript"},
             .Filenames = {"*.js", "*.jsm"},
             .MimeTypes = {"application/javascript", "application/x-javascript",
                           "text/x-javascript", "text/javascript"},
             .DotAll = true,
             .EnsureNL = true},
      [] { return JavascriptRules; }));
}

}  // namespace tintel::lexers::j
