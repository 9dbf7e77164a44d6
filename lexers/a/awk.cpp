/*
 * Splits Awk source into tokens, and its main work is telling a regular expression from a
 * division. After an operator, an opening bracket or a statement keyword the lexer enters
 * "slashstartsregex", where a slash opens a regex; elsewhere a slash is an Operator.
 */
#include "lexers/a/a.h"
#include "tintel/tintel.h"

namespace tintel::lexers::a {

const Lexer* Awk = nullptr;

void initAwk(internal::Registry& r) {
  // In x = /ab/ the = pushes the state, the blank is skipped and /ab/ is one LiteralStringRegex.
  // In (a)/2 the closing bracket pushes nothing, so the slash divides. Default pops without
  // consuming when no slash follows. A slash that starts no complete regex swaps the state for
  // "badregex", which lasts until the newline. Floats and hex precede plain integers, or 0x1F
  // would stop after the 0.
  Awk = r.Register(MustNewLexer(
      Config{.Name = "Awk",
             .Aliases = {"awk", "gawk", "mawk", "nawk"},
             .Filenames = {"*.awk"},
             .MimeTypes = {"application/x-awk"}},
      [] { return Rules{
          {"commentsandwhitespace", {
              {R"(\s+)", Text},
              {R"(#.*$)", CommentSingle},
          }},
          {"slashstartsregex", {
              Include("commentsandwhitespace"),
              {R"(/(\\.|[^[/\\\n]|\[(\\.|[^\]\\\n])*])+/\B)", LiteralStringRegex, Pop(1)},
              {R"((?=/))", Text, Push("#pop", "badregex")},
              Default(Pop(1)),
          }},
          {"badregex", {
              {R"(\n)", Text, Pop(1)},
          }},
          {"root", {
              {R"(^(?=\s|/))", Text, Push("slashstartsregex")},
              Include("commentsandwhitespace"),
              {R"(\+\+|--|\|\||&&|in\b|\$|!?~|(\*\*|[-<>+*%\^/!=|])=?)", Operator, Push("slashstartsregex")},
              {R"([{(\[;,])", Punctuation, Push("slashstartsregex")},
              {R"([})\].])", Punctuation},
              {R"((break|continue|do|while|exit|for|if|else|return)\b)", Keyword, Push("slashstartsregex")},
              {R"(function\b)", KeywordDeclaration, Push("slashstartsregex")},
              {R"((atan2|cos|exp|int|log|rand|sin|sqrt|srand|gensub|gsub|index|length|match|split|sprintf|sub|substr|tolower|toupper|close|fflush|getline|next|nextfile|print|printf|strftime|systime|delete|system)\b)", KeywordReserved},
              {R"((ARGC|ARGIND|ARGV|BEGIN|CONVFMT|ENVIRON|END|ERRNO|FIELDWIDTHS|FILENAME|FNR|FS|IGNORECASE|NF|NR|OFMT|OFS|ORFS|RLENGTH|RS|RSTART|RT|SUBSEP)\b)", NameBuiltin},
              {R"([$a-zA-Z_]\w*)", NameOther},
              {R"([0-9][0-9]*\.[0-9]+([eE][0-9]+)?[fd]?)", LiteralNumberFloat},
              {R"(0x[0-9a-fA-F]+)", LiteralNumberHex},
              {R"([0-9]+)", LiteralNumberInteger},
              {R"("(\\\\|\\"|[^"])*")", LiteralStringDouble},
              {R"('(\\\\|\\'|[^'])*')", LiteralStringSingle},
          }},
      }; }));
}

}  // namespace tintel::lexers::a
