/*
 * Lexes PHP mixed with HTML in two passes. An inner lexer marks the text outside the code tags as
 * Other, and the delegating lexer around it gives that text to the HTML lexer. Inside a tag the
 * "php" state does the work and pushes short-lived states for a class name, a function name or a
 * double-quoted string. Registration stores the wrapper in PHP, so h::HTML has to be set before
 * initPHP runs.
 */
#include <string>
#include <string_view>

#include "lexers/circular/circular.h"
#include "lexers/h/h.h"
#include "tintel/tintel.h"

namespace tintel::lexers::circular {

// Null until initPHP has run; from then on it points at the registered delegating lexer, not at
// the inner one.
const Lexer* PHP = nullptr;

namespace {

// Tried only in the "functionname" state, ahead of the general name rule. The word boundary put
// after the list keeps "__call" from matching the start of "__callStatic", and sends "__getx" on
// to the general rule.
constexpr std::string_view phpMagicFunctions[] = {
    "__construct", "__destruct", "__call", "__callStatic", "__get", "__set", "__isset", "__unset",
    "__sleep", "__wakeup", "__toString", "__invoke", "__set_state", "__clone", "__debugInfo",
};

// The "php" state includes these before its name rule, which would otherwise take them as
// NameOther. Case is ignored, so "__line__" matches as well.
constexpr std::string_view phpMagicConstants[] = {
    "__LINE__", "__FILE__", "__DIR__", "__FUNCTION__",
    "__CLASS__", "__TRAIT__", "__METHOD__", "__NAMESPACE__",
};

}  // namespace

// The search covers the whole text and respects case, unlike the lexer's rules: "<?PHP" and the
// short "<?=" both score 0.
float phpAnalyser(std::string_view text) {
  return text.find("<?php") != std::string_view::npos ? 0.5f : 0.0f;
}

// Rules are tried from the top. Heredocs and comments therefore stand before the operator rule,
// whose set holds "<" and "/", and keywords stand before id, which would match them too. id and
// name must keep to non-capturing groups: the heredoc rule refers back to its quote as \2 and its
// label as \3, and ByGroups pairs its types with groups by position. The "#" and "//" rules need a
// line break, which EnsureNL supplies on the last line. The lambda copies both strings, so it can
// outlive this call.
void initPHP(internal::Registry& r) {
  // A letter, "_", a backslash or a non-ASCII character, then word
  // characters, backslashes and non-ASCII characters.
  const std::string id = R"((?:[\\_a-z]|[^\x00-\x7f])(?:[\\\w]|[^\x00-\x7f])*)";
  // A variable's name inside a string holds no backslash: there a backslash
  // begins the next escape, as in "\"$b\"".
  const std::string name = R"((?:[_a-z]|[^\x00-\x7f])(?:\w|[^\x00-\x7f])*)";
  // The code between the tags; everything else is Other, for HTML.
  std::unique_ptr<RegexLexer> inner = MustNewLexer(
      Config{.Name = "PHP",
             .Aliases = {"php", "php3", "php4", "php5"},
             .Filenames = {"*.php", "*.php[345]", "*.inc"},
             .MimeTypes = {"text/x-php"},
             .CaseInsensitive = true,
             .DotAll = true,
             .EnsureNL = true},
      [=] { return Rules{
          {"root", {
              {R"(<\?(php)?)", CommentPreproc, Push("php")},
              {R"([^<]+)", Other},
              {R"(<)", Other},
          }},
          {"php", {
              {R"(\?>)", CommentPreproc, Pop(1)},
              {R"((<<<)([\'"]?)()" + id + R"()(\2\n.*?\n\s*)(\3)(;?)(\n))", ByGroups(LiteralString, LiteralString, LiteralStringDelimiter, LiteralString, LiteralStringDelimiter, Punctuation, Text)},
              {R"(\s+)", Text},
              {R"(#.*?\n)", CommentSingle},
              {R"(//.*?\n)", CommentSingle},
              {R"(/\*\*/)", CommentMultiline},
              {R"(/\*\*.*?\*/)", LiteralStringDoc},
              {R"(/\*.*?\*/)", CommentMultiline},
              {R"((->|::)(\s*)()" + id + R"())", ByGroups(Operator, Text, NameAttribute)},
              {R"([~!%^&*+=|:.<>/@-]+)", Operator},
              {R"(\?)", Operator},
              {R"([\[\]{}();,]+)", Punctuation},
              {R"((class)(\s+))", ByGroups(Keyword, Text), Push("classname")},
              {R"((function)(\s*)(?=\())", ByGroups(Keyword, Text)},
              {R"((function)(\s+)(&?)(\s*))", ByGroups(Keyword, Text, Operator, Text), Push("functionname")},
              {R"((const)(\s+)()" + id + R"())", ByGroups(Keyword, Text, NameConstant)},
              {R"((and|E_PARSE|old_function|E_ERROR|or|as|E_WARNING|parent|eval|PHP_OS|break|exit|case|extends|PHP_VERSION|cfunction|FALSE|print|for|require|continue|foreach|require_once|declare|return|default|static|do|switch|die|stdClass|echo|else|TRUE|elseif|var|empty|if|xor|enddeclare|include|virtual|endfor|include_once|while|endforeach|global|endif|list|endswitch|new|endwhile|not|array|E_ALL|NULL|final|php_user_filter|interface|implements|public|private|protected|abstract|clone|try|catch|throw|this|use|namespace|trait|yield|finally)\b)", Keyword},
              Include("magicconstants"),
              {R"(\$\{\$+)" + id + R"(\})", NameVariable},
              {R"(\$+)" + id, NameVariable},
              {id, NameOther},
              {R"((\d+\.\d*|\d*\.\d+)(e[+-]?[0-9]+)?)", LiteralNumberFloat},
              {R"(\d+e[+-]?[0-9]+)", LiteralNumberFloat},
              {R"(0[0-7]+)", LiteralNumberOct},
              {R"(0x[a-f0-9]+)", LiteralNumberHex},
              {R"(0b[01]+)", LiteralNumberBin},
              {R"(\d+)", LiteralNumberInteger},
              {R"('([^'\\]*(?:\\.[^'\\]*)*)')", LiteralStringSingle},
              {R"(`([^`\\]*(?:\\.[^`\\]*)*)`)", LiteralStringBacktick},
              {R"(")", LiteralStringDouble, Push("string")},
          }},
          {"magicfuncs", {
              {Words("", R"(\b)", phpMagicFunctions), NameFunctionMagic},
          }},
          {"magicconstants", {
              {Words("", R"(\b)", phpMagicConstants), NameConstant},
          }},
          {"classname", {
              {id, NameClass, Pop(1)},
          }},
          {"functionname", {
              Include("magicfuncs"),
              {id, NameFunction, Pop(1)},
              Default(Pop(1)),
          }},
          {"string", {
              {R"(")", LiteralStringDouble, Pop(1)},
              {R"([^{$"\\]+)", LiteralStringDouble},
              {R"(\\([nrt"$\\]|[0-7]{1,3}|x[0-9a-f]{1,2}))", LiteralStringEscape},
              {R"(\$)" + name + R"((\[\S+?\]|->)" + name + R"()?)", LiteralStringInterpol},
              {R"((\{\$\{)(.*?)(\}\}))", ByGroups(LiteralStringInterpol, UsingSelf("root"), LiteralStringInterpol)},
              {R"((\{)(\$.*?)(\}))", ByGroups(LiteralStringInterpol, UsingSelf("root"), LiteralStringInterpol)},
              {R"((\$\{)(\S+)(\}))", ByGroups(LiteralStringInterpol, NameVariable, LiteralStringInterpol)},
              {R"([${\\])", LiteralStringDouble},
          }},

      }; });
  // This has to come before the move below, which leaves inner empty. The score stays with the
  // inner lexer.
  inner->SetAnalyser(phpAnalyser);
  // The wrapper takes over the inner lexer, and the registry's pointer to the wrapper is what the
  // rest of the program sees. h::HTML is read at this point, so its unit must have been
  // initialised by now.
  PHP = r.Register(DelegatingLexer(h::HTML, std::move(inner)));
}

}  // namespace tintel::lexers::circular
