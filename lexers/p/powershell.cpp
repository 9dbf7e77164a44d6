/*
 * Tokenizes PowerShell and registers the lexer, using a stack of states because strings can
 * contain code and code can contain strings. Root handles ordinary script text; parentheses enter
 * child, which is root plus a closing rule, while block comments, double-quoted strings and
 * double-quoted here-strings have states of their own. A "$(" inside either kind of string enters
 * child as well, and its matching ")" returns to the string.
 */
#include "lexers/p/p.h"
#include "tintel/tintel.h"

namespace tintel::lexers::p {

// Null before initPowershell assigns the registered lexer.
const Lexer* Powershell = nullptr;

// CaseInsensitive lets the lowercase word lists match "Get-ChildItem" as well. DotAll makes "."
// match newlines, which the here-string rules rely on; the line comment rules therefore use [^\n]
// to stay on their line.
void initPowershell(internal::Registry& r) {
  // In child, the ")" rule must precede Include("root"), because root's punctuation also accepts
  // ")" and would never pop. For "a $(f (1)) b" the stack goes string, child, child, and the two
  // closing parentheses lead back to string. Operators such as "-eq" stand above the general
  // "-name" rule, while "-equal" fails the word boundary and becomes a Name. In string, the
  // doubled quote is tried before the single one, so it does not end the string. The multline text
  // run stops at "#", "&" and "." to give the end marker and the doc keywords a chance.
  Powershell = r.Register(MustNewLexer(
      Config{
          .Name = "PowerShell",
          .Aliases = {"powershell", "posh", "ps1", "psm1"},
          .Filenames = {"*.ps1", "*.psm1"},
          .MimeTypes = {"text/x-powershell"},
          .CaseInsensitive = true,
          .DotAll = true,
      },
      [] { return Rules{
          {"root", {
              {R"(\()", Punctuation, Push("child")},
              {R"(\s+)", Text},
              {R"(^(\s*#[#\s]*)(\.(?:component|description|example|externalhelp|forwardhelpcategory|forwardhelptargetname|functionality|inputs|link|notes|outputs|parameter|remotehelprunspace|role|synopsis))([^\n]*$))",
               ByGroups(Comment, LiteralStringDoc, Comment)},
              {R"(#[^\n]*?$)", Comment},
              {R"((&lt;|<)#)", CommentMultiline, Push("multline")},
              {R"(@"\n)", LiteralStringHeredoc, Push("heredoc-double")},
              {R"(@'\n.*?\n'@)", LiteralStringHeredoc},
              {R"(`[\'"$@-])", Punctuation},
              {R"(")", LiteralStringDouble, Push("string")},
              {R"('([^']|'')*')", LiteralStringSingle},
              {R"((\$|@@|@)((global|script|private|env):)?\w+)", NameVariable},
              {R"((while|validateset|validaterange|validatepattern|validatelength|validatecount|until|trap|switch|return|ref|process|param|parameter|in|if|global:|function|foreach|for|finally|filter|end|elseif|else|dynamicparam|do|default|continue|cmdletbinding|break|begin|alias|\?|%|#script|#private|#local|#global|mandatory|parametersetname|position|valuefrompipeline|valuefrompipelinebypropertyname|valuefromremainingarguments|helpmessage|try|catch|throw)\b)",
               Keyword},
              {R"(-(and|as|band|bnot|bor|bxor|casesensitive|ccontains|ceq|cge|cgt|cle|clike|clt|cmatch|cne|cnotcontains|cnotlike|cnotmatch|contains|creplace|eq|exact|f|file|ge|gt|icontains|ieq|ige|igt|ile|ilike|ilt|imatch|ine|inotcontains|inotlike|inotmatch|ireplace|is|isnot|le|like|lt|match|ne|not|notcontains|notlike|notmatch|or|regex|replace|wildcard)\b)",
               Operator},
              {R"((write|where|wait|use|update|unregister|undo|trace|test|tee|take|suspend|stop|start|split|sort|skip|show|set|send|select|scroll|resume|restore|restart|resolve|resize|reset|rename|remove|register|receive|read|push|pop|ping|out|new|move|measure|limit|join|invoke|import|group|get|format|foreach|export|expand|exit|enter|enable|disconnect|disable|debug|cxnew|copy|convertto|convertfrom|convert|connect|complete|compare|clear|checkpoint|aggregate|add)-[a-z_]\w*\b)",
               NameBuiltin},
              {R"(\[[a-z_\[][\w. `,\[\]]*\])", NameConstant},
              {R"(-[a-z_]\w*)", Name},
              {R"(\w+)", Name},
              {R"([.,;@{}\[\]$()=+*/\\&%!~?^`|<>-]|::)", Punctuation},
          }},
          {"child", {
              {R"(\))", Punctuation, Pop(1)},
              Include("root"),
          }},
          {"multline", {
              {R"([^#&.]+)", CommentMultiline},
              {R"(#(>|&gt;))", CommentMultiline, Pop(1)},
              {R"(\.(component|description|example|externalhelp|forwardhelpcategory|forwardhelptargetname|functionality|inputs|link|notes|outputs|parameter|remotehelprunspace|role|synopsis))",
               LiteralStringDoc},
              {R"([#&.])", CommentMultiline},
          }},
          {"string", {
              {R"(`[0abfnrtv'\"$`])", LiteralStringEscape},
              {R"([^$`"]+)", LiteralStringDouble},
              {R"(\$\()", Punctuation, Push("child")},
              {R"("")", LiteralStringDouble},
              {R"([`$])", LiteralStringDouble},
              {R"(")", LiteralStringDouble, Pop(1)},
          }},
          {"heredoc-double", {
              {R"(\n"@)", LiteralStringHeredoc, Pop(1)},
              {R"(\$\()", Punctuation, Push("child")},
              {R"([^@\n]+"])", LiteralStringHeredoc},
              {R"(.)", LiteralStringHeredoc},
          }},
      }; }));
}

}  // namespace tintel::lexers::p
