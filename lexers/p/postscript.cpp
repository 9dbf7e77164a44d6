/*
 * Splits PostScript source into typed tokens with a table of regular expressions grouped into
 * states, and hands the finished lexer to the registry passed in. Scanning starts in root; an
 * opening parenthesis moves to stringliteral, and a backslash there moves on to escape, which pops
 * back after at most one escape body. Within a state the specific patterns stand before the
 * general ones, so rule order is part of the grammar.
 */
#include "lexers/p/p.h"
#include "tintel/tintel.h"

namespace tintel::lexers::p {

// Null until initPostscript has run; from then on it holds what Register returned.
const Lexer* Postscript = nullptr;

void initPostscript(internal::Registry& r) {
  // Names, numbers and hex strings must be followed by a delimiter or whitespace, so "get" is not
  // cut to the reserved "ge", and "3dup" becomes one name, not a number and a name. Hex strings
  // precede the punctuation rule, which would otherwise take their "<". Push() without a name
  // enters stringliteral again, one level per open parenthesis: "(a(b)c)" goes two deep, and the
  // last ")" returns to root. In escape, Default(Pop(1)) consumes nothing, so a backslash before
  // an ordinary character still leaves that state.
  Postscript = r.Register(MustNewLexer(
      Config{
          .Name = "PostScript",
          .Aliases = {"postscript", "postscr"},
          .Filenames = {"*.ps", "*.eps"},
          .MimeTypes = {"application/postscript"},
      },
      [] { return Rules{
          {"root", {
              {R"(^%!.+\n)", CommentPreproc},
              {R"(%%.*\n)", CommentSpecial},
              {R"((^%.*\n){2,})", CommentMultiline},
              {R"(%.*\n)", CommentSingle},
              {R"(\()", LiteralString, Push("stringliteral")},
              {R"(<[0-9A-Fa-f]+>(?=[()<>\[\]{}/%\s]))", LiteralNumberHex},
              {R"([{}<>\[\]])", Punctuation},
              {R"([0-9]+\#(\-|\+)?([0-9]+\.?|[0-9]*\.[0-9]+|[0-9]+\.[0-9]*)((e|E)[0-9]+)?(?=[()<>\[\]{}/%\s]))",
               LiteralNumberOct},
              {R"((\-|\+)?([0-9]+\.?|[0-9]*\.[0-9]+|[0-9]+\.[0-9]*)((e|E)[0-9]+)?(?=[()<>\[\]{}/%\s]))",
               LiteralNumberFloat},
              {R"(\/[^()<>\[\]{}/%\s]+(?=[()<>\[\]{}/%\s]))", NameVariable},
              {R"((false|true)(?=[()<>\[\]{}/%\s]))", KeywordConstant},
              {R"((eq|ne|g[et]|l[et]|and|or|not|if(?:else)?|for(?:all)?)(?=[()<>\[\]{}/%\s]))",
               KeywordReserved},
              {Words("", R"((?=[()<>\[\]{}/%\s]))", {
                  "abs", "add", "aload", "arc", "arcn", "array", "atan", "begin", "bind",
                  "ceiling", "charpath", "clip", "closepath", "concat", "concatmatrix", "copy",
                  "cos", "currentlinewidth", "currentmatrix", "currentpoint", "curveto", "cvi",
                  "cvs", "def", "defaultmatrix", "dict", "dictstackoverflow", "div", "dtransform",
                  "dup", "end", "exch", "exec", "exit", "exp", "fill", "findfont", "floor", "get",
                  "getinterval", "grestore", "gsave", "gt", "identmatrix", "idiv", "idtransform",
                  "index", "invertmatrix", "itransform", "length", "lineto", "ln", "load", "log",
                  "loop", "matrix", "mod", "moveto", "mul", "neg", "newpath", "pathforall",
                  "pathbbox", "pop", "print", "pstack", "put", "quit", "rand", "rangecheck",
                  "rcurveto", "repeat", "restore", "rlineto", "rmoveto", "roll", "rotate", "round",
                  "run", "save", "scale", "scalefont", "setdash", "setfont", "setgray",
                  "setlinecap", "setlinejoin", "setlinewidth", "setmatrix", "setrgbcolor",
                  "shfill", "show", "showpage", "sin", "sqrt", "stack", "stringwidth", "stroke",
                  "strokepath", "sub", "syntaxerror", "transform", "translate", "truncate",
                  "typecheck", "undefined", "undefinedfilename", "undefinedresult"}), NameBuiltin},
              {R"([^()<>\[\]{}/%\s]+(?=[()<>\[\]{}/%\s]))", NameFunction},
              {R"(\s+)", Text},
          }},
          {"stringliteral", {
              {R"([^()\\]+)", LiteralString},
              {R"(\\)", LiteralStringEscape, Push("escape")},
              {R"(\()", LiteralString, Push()},
              {R"(\))", LiteralString, Pop(1)},
          }},
          {"escape", {
              {R"([0-8]{3}|n|r|t|b|f|\\|\(|\))", LiteralStringEscape, Pop(1)},
              Default(Pop(1)),
          }},
      }; }));
}

}  // namespace tintel::lexers::p
