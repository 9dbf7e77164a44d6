/*
 * Builds the reStructuredText lexer and stores it in Restructuredtext. "root" matches whole blocks
 * such as headings, lists and directives, and hands their running text to the "inline" state,
 * which it also includes for text that no block rule takes. A code directive goes to rstCodeBlock
 * instead, which looks up a second lexer by name and joins its tokens to the directive's own.
 */
#include <string>
#include <utility>
#include <vector>

#include "lexers/r/r.h"
#include "tintel/tintel.h"

namespace tintel::lexers::r {

// Null until initRst has run.
const Lexer* Restructuredtext = nullptr;

namespace {

// A code-block directive: the directive's seven pieces, then the code (groups
// 8 to 11) lexed by the lexer that the language (group 6) names, or one
// string token when the registry knows no such language.
Iterator rstCodeBlock(const Groups& groups, const Lexer&) {
  // Entry i is the type of group i + 1, so this table must change together with the directive
  // pattern in initRst.
  static constexpr TokenType directive[] = {Punctuation, Text, OperatorWord, Punctuation,
                                            Text,        Keyword, Text};
  std::vector<Token> tokens;
  // Group 0 is the whole match, hence the shift by one.
  for (std::size_t i = 0; i < std::size(directive); ++i)
    tokens.push_back(Token{directive[i], groups[i + 1]});
  // The first line's indent (8), its text (9), its line break (10) and the remaining lines (11)
  // are joined again, so the code keeps its indentation and no character of the match is lost.
  std::string code = groups[8] + groups[9] + groups[10] + groups[11];
  std::vector<Iterator> parts;
  const Lexer* lexer = internal::Get(groups[6]);
  if (!lexer) {
    tokens.push_back(Token{LiteralString, std::move(code)});
    parts.push_back(Literator(std::move(tokens)));
    return Concaterator(std::move(parts));
  }
  // The directive's tokens are still held back here and are added first below, to keep the output
  // in source order.
  auto sub = lexer->Tokenise(nullptr, code);
  // An Iterator is all this function can return, so a failure to start the inner lexer leaves as
  // an exception.
  if (!sub) throw Fault(sub.error().Message);
  parts.push_back(Literator(std::move(tokens)));
  parts.push_back(std::move(*sub));
  return Concaterator(std::move(parts));
}

}  // namespace

void initRst(internal::Registry& r) {
  // Specific rules stand before general ones. The code directive precedes the general directive,
  // which would also match "code-block", and the comment rule comes after the other ".." rules
  // because it fits all of them. An overlined heading needs the same line above and below, through
  // \1. A list item goes on over lines with its own indent plus two spaces; "1. x" may stand
  // alone, but "A. Smith" needs such a line, so an initial in prose is not a list. In "literal",
  // two backquotes close only before a line end or a listed delimiter, so ``a``b stays open.
  Restructuredtext = r.Register(MustNewLexer(
      Config{
          .Name = "reStructuredText",
          .Aliases = {"rst", "rest", "restructuredtext"},
          .Filenames = {"*.rst", "*.rest"},
          .MimeTypes = {"text/x-rst", "text/prs.fallenstein.rst"},
      },
      [] { return Rules{
          {"root", {
              {R"(^(=+|-+|`+|:+|\.+|\'+|"+|~+|\^+|_+|\*+|\++|#+)([ \t]*\n)(.+)(\n)(\1)(\n))",
               ByGroups(GenericHeading, Text, GenericHeading, Text, GenericHeading, Text)},
              {R"(^(\S.*)(\n)(={3,}|-{3,}|`{3,}|:{3,}|\.{3,}|\'{3,}|"{3,}|~{3,}|\^{3,}|_{3,}|\*{3,}|\+{3,}|#{3,})(\n))",
               ByGroups(GenericHeading, Text, GenericHeading, Text)},
              {R"(^(\s*)([-*+])( .+\n(?:\1  .+\n)*))",
               ByGroups(Text, LiteralNumber, UsingSelf("inline"))},
              {R"(^(\s*)([0-9#ivxlcmIVXLCM]+\.)( .+\n(?:\1  .+\n)*))",
               ByGroups(Text, LiteralNumber, UsingSelf("inline"))},
              {R"(^(\s*)(\(?[0-9#ivxlcmIVXLCM]+\))( .+\n(?:\1  .+\n)*))",
               ByGroups(Text, LiteralNumber, UsingSelf("inline"))},
              {R"(^(\s*)([A-Z]+\.)( .+\n(?:\1  .+\n)+))",
               ByGroups(Text, LiteralNumber, UsingSelf("inline"))},
              {R"(^(\s*)(\(?[A-Za-z]+\))( .+\n(?:\1  .+\n)+))",
               ByGroups(Text, LiteralNumber, UsingSelf("inline"))},
              {R"(^(\s*)(\|)( .+\n(?:\|  .+\n)*))", ByGroups(Text, Operator, UsingSelf("inline"))},
              {R"(^( *\.\.)(\s*)((?:source)?code(?:-block)?)(::)([ \t]*)([^\n]+)(\n[ \t]*\n)([ \t]+)(.*)(\n)((?:(?:\8.*|)\n)+))",
               EmitterFunc(rstCodeBlock)},
              {R"(^( *\.\.)(\s*)([\w:-]+?)(::)(?:([ \t]*)(.*)))",
               ByGroups(Punctuation, Text, OperatorWord, Punctuation, Text, UsingSelf("inline"))},
              {R"(^( *\.\.)(\s*)(_(?:[^:\\]|\\.)+:)(.*?)$)",
               ByGroups(Punctuation, Text, NameTag, UsingSelf("inline"))},
              {R"(^( *\.\.)(\s*)(\[.+\])(.*?)$)",
               ByGroups(Punctuation, Text, NameTag, UsingSelf("inline"))},
              {R"(^( *\.\.)(\s*)(\|.+\|)(\s*)([\w:-]+?)(::)(?:([ \t]*)(.*)))",
               ByGroups(Punctuation, Text, NameTag, Text, OperatorWord, Punctuation, Text,
                        UsingSelf("inline"))},
              {R"(^ *\.\..*(\n( +.*\n|\n)+)?)", CommentPreproc},
              {R"(^( *)(:[a-zA-Z-]+:)(\s*)$)", ByGroups(Text, NameClass, Text)},
              {R"(^( *)(:.*?:)([ \t]+)(.*?)$)", ByGroups(Text, NameClass, Text, NameFunction)},
              {R"(^(\S.*(?<!::)\n)((?:(?: +.*)\n)+))",
               ByGroups(UsingSelf("inline"), UsingSelf("inline"))},
              {R"((::)(\n[ \t]*\n)([ \t]+)(.*)(\n)((?:(?:\3.*|)\n)+))",
               ByGroups(LiteralStringEscape, Text, LiteralString, LiteralString, Text, LiteralString)},
              Include("inline"),
          }},
          {"inline", {
              {R"(\\.)", Text},
              {R"(``)", LiteralString, Push("literal")},
              // A link's text ends at the first "<" after its first character:
              // if a target cannot close from there it cannot from a later
              // "<" either, so the text need not be tried longer (a lazy
              // text read the rest of the line again for every "<" on it).
              {R"((`.[^<\n]*+)(<.+?>)(`__?))",
               ByGroups(LiteralString, LiteralStringInterpol, LiteralString)},
              {R"(`.+?`__?)", LiteralString},
              {R"((`.+?`)(:[a-zA-Z0-9:-]+?:)?)", ByGroups(NameVariable, NameAttribute)},
              {R"((:[a-zA-Z0-9:-]+?:)(`.+?`))", ByGroups(NameAttribute, NameVariable)},
              {R"(\*\*.+?\*\*)", GenericStrong},
              {R"(\*.+?\*)", GenericEmph},
              {R"(\[.*?\]_)", LiteralString},
              {R"(<.+?>)", NameTag},
              {R"([^\\\n\[*`:]+)", Text},
              {R"(.)", Text},
          }},
          {"literal", {
              {R"([^`]+)", LiteralString},
              // The class holds dashes, quotes and a no-break space as characters.
              {R"(``((?=$)|(?=[-/:.,; \n\x00\‐\‑\‒\–\—\ \'\"\)\]\}\>\’\”\»\!\?])))",
               LiteralString, Pop(1)},
              {R"(`)", LiteralString},
          }},
      }; }));
}

}  // namespace tintel::lexers::r
