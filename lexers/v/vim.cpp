/*
 * Tokenises Vim script in a single root state, passing embedded Python to the lexer from unit p.
 * The blanks and colons before a py command go back through root itself, so a leading colon is
 * still marked as punctuation.
 */
#include "lexers/p/p.h"
#include "lexers/v/v.h"
#include "tintel/tintel.h"

namespace tintel::lexers::v {

const Lexer* Viml = nullptr;

void initViml(internal::Registry& r) {
  Viml = r.Register(MustNewLexer(
      Config{.Name = "VimL",
             .Aliases = {"vim"},
             .Filenames = {"*.vim", ".vimrc", ".exrc", ".gvimrc", "_vimrc", "_exrc", "_gvimrc",
                           "vimrc", "gvimrc"},
             .MimeTypes = {"text/x-vim"}},
      [] {
        // The << rule must precede the one-line py rule, which would otherwise read "<< EOF" as
        // Python code. A double quote is a comment at the start of a line, otherwise a string if a
        // closing quote follows on the line, and only then a comment after white space: in let x =
        // 1 " note, the string rule finds no closing quote and the comment rule takes over.
        return Rules{
            {"root", {
                // A "python << marker" block runs to the last later occurrence
                // of the marker (group 8 refers back to group 6).
                {R"(^([ \t:]*)(py(?:t(?:h(?:o(?:n)?)?)?)?)([ \t]*)(<<)([ \t]*)(.*)((?:\n|.)*)(\6))",
                 ByGroups(UsingSelf("root"), Keyword, Text, Operator, Text, Text,
                          Using(p::Python), Text)},
                {R"(^([ \t:]*)(py(?:t(?:h(?:o(?:n)?)?)?)?)([ \t])(.*))",
                 ByGroups(UsingSelf("root"), Keyword, Text, Using(p::Python))},
                {R"(^\s*".*)", Comment},
                {R"([ \t]+)", Text},
                {R"(/(\\\\|\\/|[^\n/])*/)", LiteralStringRegex},
                {R"("(\\\\|\\"|[^\n"])*")", LiteralStringDouble},
                {R"('(''|[^\n'])*')", LiteralStringSingle},
                {R"re((?<=\s)"[^\-:.%#=*].*)re", Comment},
                {R"(-?\d+)", LiteralNumber},
                {R"(#[0-9a-f]{6})", LiteralNumberHex},
                {R"(^:)", Punctuation},
                {R"([()<>+=!|,~-])", Punctuation},
                {R"(\b(let|if|else|endif|elseif|fun|function|endfunction)\b)", Keyword},
                {R"(\b(NONE|bold|italic|underline|dark|light)\b)", NameBuiltin},
                {R"(\b\w+\b)", NameOther},
                {R"(.)", Text},
            }},
        };
      }));
}

}  // namespace tintel::lexers::v
