/*
 * Registers a CoffeeScript lexer built on a stack of states, since a slash may start a regex or
 * mean division, and strings can hold code. After an operator, opening bracket, keyword or
 * assignment, root pushes slashstartsregex, which reads a slash as a regex if it can and pops
 * without consuming text when something else follows. Double-quoted strings and /// regexes push
 * interpoling_string at #{, which applies the root rules until a closing brace returns to the
 * enclosing state.
 */
#include "lexers/c/c.h"
#include "tintel/tintel.h"

namespace tintel::lexers::c {

const Lexer* Coffeescript = nullptr;

// DotAll lets a ### comment span lines, so the # comment needs its lazy match to stop at the first
// newline. With NotMultiline, ^ in root means the start of the text, not of a line.
void initCoffeescript(internal::Registry& r) {
  // Push("#pop", "multilineregex") swaps the state instead of stacking on it, so a slash after the
  // closing /// is read by the state below as an Operator. In interpoling_string the "}" rule must
  // precede Include("root"), whose Punctuation rule would take the brace without leaving the
  // state. Triple quotes come before single ones, or """ would read as an empty string plus a new
  // opening quote. The (?!>) checks leave "=>" and "->" to the NameFunction rule.
  Coffeescript = r.Register(MustNewLexer(
      Config{.Name = "CoffeeScript",
             .Aliases = {"coffee-script", "coffeescript", "coffee"},
             .Filenames = {"*.coffee"},
             .MimeTypes = {"text/coffeescript"},
             .DotAll = true,
             .NotMultiline = true},
      [] { return Rules{
          {"commentsandwhitespace", {
              {R"(\s+)", Text},
              {R"(###[^#].*?###)", CommentMultiline},
              {R"(#(?!##[^#]).*?\n)", CommentSingle},
          }},
          {"multilineregex", {
              {R"([^/#]+)", LiteralStringRegex},
              {R"(///([gim]+\b|\B))", LiteralStringRegex, Pop(1)},
              {R"(#\{)", LiteralStringInterpol, Push("interpoling_string")},
              {R"([/#])", LiteralStringRegex},
          }},
          {"slashstartsregex", {
              Include("commentsandwhitespace"),
              {R"(///)", LiteralStringRegex, Push("#pop", "multilineregex")},
              {R"(/(?! )(\\.|[^[/\\\n]|\[(\\.|[^\]\\\n])*])+/([gim]+\b|\B))", LiteralStringRegex,
               Pop(1)},
              {R"(/)", Operator},
              Default(Pop(1)),
          }},
          {"root", {
              Include("commentsandwhitespace"),
              {R"(^(?=\s|/))", Text, Push("slashstartsregex")},
              {R"(\+\+|~|&&|\band\b|\bor\b|\bis\b|\bisnt\b|\bnot\b|\?|:|\|\||\\(?=\n)|(<<|>>>?|==?(?!>)|!=?|=(?!>)|-(?!>)|[<>+*`%&\|\^/])=?)",
               Operator, Push("slashstartsregex")},
              {R"((?:\([^()]*\))?\s*[=-]>)", NameFunction, Push("slashstartsregex")},
              {R"([{(\[;,])", Punctuation, Push("slashstartsregex")},
              {R"([})\].])", Punctuation},
              {R"((?<![.$])(for|own|in|of|while|until|loop|break|return|continue|switch|when|then|if|unless|else|throw|try|catch|finally|new|delete|typeof|instanceof|super|extends|this|class|by)\b)",
               Keyword, Push("slashstartsregex")},
              {R"((?<![.$])(true|false|yes|no|on|off|null|NaN|Infinity|undefined)\b)",
               KeywordConstant},
              {R"((Array|Boolean|Date|Error|Function|Math|netscape|Number|Object|Packages|RegExp|String|sun|decodeURI|decodeURIComponent|encodeURI|encodeURIComponent|eval|isFinite|isNaN|parseFloat|parseInt|document|window)\b)",
               NameBuiltin},
              {R"([$a-zA-Z_][\w.:$]*\s*[:=]\s)", NameVariable, Push("slashstartsregex")},
              {R"(@[$a-zA-Z_][\w.:$]*\s*[:=]\s)", NameVariableInstance, Push("slashstartsregex")},
              {R"(@)", NameOther, Push("slashstartsregex")},
              {R"(@?[$a-zA-Z_][\w$]*)", NameOther},
              {R"([0-9][0-9]*\.[0-9]+([eE][0-9]+)?[fd]?)", LiteralNumberFloat},
              {R"(0x[0-9a-fA-F]+)", LiteralNumberHex},
              {R"([0-9]+)", LiteralNumberInteger},
              {R"re(""")re", LiteralString, Push("tdqs")},
              {R"(''')", LiteralString, Push("tsqs")},
              {R"(")", LiteralString, Push("dqs")},
              {R"(')", LiteralString, Push("sqs")},
          }},
          {"strings", {
              {R"([^#\\\'"]+)", LiteralString},
          }},
          {"interpoling_string", {
              {R"(\})", LiteralStringInterpol, Pop(1)},
              Include("root"),
          }},
          {"dqs", {
              {R"(")", LiteralString, Pop(1)},
              {R"(\\.|\')", LiteralString},
              {R"(#\{)", LiteralStringInterpol, Push("interpoling_string")},
              {R"(#)", LiteralString},
              Include("strings"),
          }},
          {"sqs", {
              {R"(')", LiteralString, Pop(1)},
              {R"(#|\\.|")", LiteralString},
              Include("strings"),
          }},
          {"tdqs", {
              {R"re(""")re", LiteralString, Pop(1)},
              {R"(\\.|\'|")", LiteralString},
              {R"(#\{)", LiteralStringInterpol, Push("interpoling_string")},
              {R"(#)", LiteralString},
              Include("strings"),
          }},
          {"tsqs", {
              {R"(''')", LiteralString, Pop(1)},
              {R"(#|\\.|\'|")", LiteralString},
              Include("strings"),
          }},
      }; }));
}

}  // namespace tintel::lexers::c
