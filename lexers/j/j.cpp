/*
 * Defines the J lexer as a table of regular-expression states and files it in the registry passed
 * to initJ. Lexing starts in "root"; a quote, a parenthesis, a block Note, or a noun or explicit
 * definition pushes a state of its own, which pops at its closer. The comment, nounDefinition and
 * explicitDefinition states end only at a ")" in the first column, so one further along a line
 * stays content. The explicitDefinition and parentheses states include the rules of root, so
 * definitions and brackets can nest.
 */
#include "lexers/j/j.h"
#include "tintel/tintel.h"

namespace tintel::lexers::j {

// Null until initJ runs. Afterwards it points to a lexer the registry owns, so it must not be
// deleted or used after that registry is gone.
const Lexer* J = nullptr;

// Within a state the first rule that matches wins, so order carries meaning. The general name rule
// precedes the list of library words, so "echo" after a space is a NameVariable; the list is
// reached where no word boundary precedes, as for "CR" in "3CR". The Note rule that starts with a
// newline must precede the one-line Note rule, or no block comment would open. In singlequote the
// doubled quote must precede the single one, or 'it''s' would split into two strings.
void initJ(internal::Registry& r) {
  J = r.Register(MustNewLexer(
      Config{.Name = "J", .Aliases = {"j"}, .Filenames = {"*.ijs"}, .MimeTypes = {"text/x-j"}},
      [] { return Rules{
          {"root", {
              {R"(#!.*$)", CommentPreproc},
              {R"(NB\..*)", CommentSingle},
              {R"(\n+\s*Note)", CommentMultiline, Push("comment")},
              {R"(\s*Note.*)", CommentSingle},
              {R"(\s+)", Text},
              {R"(')", LiteralString, Push("singlequote")},
              {R"(0\s+:\s*0|noun\s+define\s*$)", NameEntity, Push("nounDefinition")},
              {R"((([1-4]|13)\s+:\s*0|(adverb|conjunction|dyad|monad|verb)\s+define)\b)", NameFunction, Push("explicitDefinition")},
              {Words("", R"(\.)", {
                 "assert", "break", "case", "catch", "catchd", "catcht", "continue", "do", "else",
                 "elseif", "end", "fcase", "for", "if", "return", "select", "throw", "try", "while",
                 "whilst",
               }), NameLabel},
              {R"(\b[a-zA-Z]\w*)", NameVariable},
              {Words("", "", {
                 "ARGV", "CR", "CRLF", "DEL", "Debug", "EAV", "EMPTY", "FF", "JVERSION", "LF", "LF2",
                 "Note", "TAB", "alpha17", "alpha27", "apply", "bind", "boxopen", "boxxopen", "bx",
                 "clear", "cutLF", "cutopen", "datatype", "def", "dfh", "drop", "each", "echo", "empty",
                 "erase", "every", "evtloop", "exit", "expand", "fetch", "file2url", "fixdotdot",
                 "fliprgb", "getargs", "getenv", "hfd", "inv", "inverse", "iospath", "isatty", "isutf8",
                 "items", "leaf", "list", "nameclass", "namelist", "names", "nc", "nl", "on", "pick",
                 "rows", "script", "scriptd", "sign", "sminfo", "smoutput", "sort", "split", "stderr",
                 "stdin", "stdout", "table", "take", "timespacex", "timex", "tmoutput", "toCRLF", "toHOST",
                 "toJ", "tolower", "toupper", "type", "ucp", "ucpcount", "usleep", "utf8", "uucp",
               }), NameFunction},
              {R"(=[.:])", Operator},
              {R"([-=+*#$%@!~`^&";:.,<>{}\[\]\\|/])", Operator},
              {R"([abCdDeEfHiIjLMoprtT]\.)", KeywordReserved},
              {R"([aDiLpqsStux]\:)", KeywordReserved},
              {R"((_[0-9])\:)", KeywordConstant},
              {R"(\()", Punctuation, Push("parentheses")},
              Include("numbers"),
          }},
          {"comment", {
              {R"([^)])", CommentMultiline},
              {R"(^\))", CommentMultiline, Pop(1)},
              {R"([)])", CommentMultiline},
          }},
          {"explicitDefinition", {
              {R"(\b[nmuvxy]\b)", NameDecorator},
              Include("root"),
              {R"([^)])", Name},
              {R"(^\))", NameLabel, Pop(1)},
              {R"([)])", Name},
          }},
          {"numbers", {
              {R"(\b_{1,2}\b)", LiteralNumber},
              {R"(_?\d+(\.\d+)?(\s*[ejr]\s*)_?\d+(\.?=\d+)?)", LiteralNumber},
              {R"(_?\d+\.(?=\d+))", LiteralNumberFloat},
              {R"(_?\d+x)", LiteralNumberIntegerLong},
              {R"(_?\d+)", LiteralNumberInteger},
          }},
          {"nounDefinition", {
              {R"([^)])", LiteralString},
              {R"(^\))", NameLabel, Pop(1)},
              {R"([)])", LiteralString},
          }},
          {"parentheses", {
              {R"(\))", Punctuation, Pop(1)},
              Include("explicitDefinition"),
              Include("root"),
          }},
          {"singlequote", {
              {R"([^'])", LiteralString},
              {R"('')", LiteralString},
              {R"(')", LiteralString, Pop(1)},
          }},
      }; }));
}

}  // namespace tintel::lexers::j
