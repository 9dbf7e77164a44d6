/*
 * Builds the lexer for the R language from a table of named states and keeps the registered
 * pointer in R. Lexing begins in root: a name before an opening parenthesis is tried first, then
 * the shared statements rules, then braces, then a single character as Text. A quote pushes a
 * string state whose one rule must reach the closing quote, and that match pops back.
 */
#include "lexers/r/r.h"
#include "tintel/tintel.h"

namespace tintel::lexers::r {

// Null until initR has run.
const Lexer* R = nullptr;

// Order inside statements decides between rules that match at the same place. Constants and
// keywords precede valid_name, which would take TRUE or else as a plain Name. Numbers precede
// operators, so x-1 gives the Name x and the LiteralNumber -1 with no minus Operator. The hex rule
// goes first so that 0x1F is not cut off after the 0.
void initR(internal::Registry& r) {
  R = r.Register(MustNewLexer(
      Config{
          .Name = "R",
          .Aliases = {"splus", "s", "r"},
          .Filenames = {"*.S", "*.R", "*.r", ".Rhistory", ".Rprofile", ".Renviron"},
          .MimeTypes = {"text/S-plus", "text/S", "text/x-r-source", "text/x-r", "text/x-R", "text/x-r-history", "text/x-r-profile"},
      },
      [] { return Rules{
          {"comments", {
              {R"(#.*$)", CommentSingle},
          }},
          {"valid_name", {
              {R"((?:`[^`\\]*(?:\\.[^`\\]*)*`)|(?:(?:[a-zA-Z]|[_.][^0-9])[\w_.]*))", Name},
          }},
          {"punctuation", {
              {R"(\[{1,2}|\]{1,2}|\(|\)|;|,)", Punctuation},
          }},
          {"keywords", {
              {R"((if|else|for|while|repeat|in|next|break|return|switch|function)(?![\w.]))",
               KeywordReserved},
          }},
          {"operators", {
              {R"(<<?-|->>?|-|==|<=|>=|<|>|&&?|!=|\|\|?|\?)", Operator},
              {R"(\*|\+|\^|/|!|%[^%]*%|=|~|\$|@|:{1,3})", Operator},
          }},
          {"builtin_symbols", {
              {R"((NULL|NA(_(integer|real|complex|character)_)?|letters|LETTERS|Inf|TRUE|FALSE|NaN|pi|\.\.(\.|[0-9]+))(?![\w.]))",
               KeywordConstant},
              {R"((T|F)\b)", NameBuiltinPseudo},
          }},
          {"numbers", {
              {R"(0[xX][a-fA-F0-9]+([pP][0-9]+)?[Li]?)", LiteralNumberHex},
              {R"([+-]?([0-9]+(\.[0-9]+)?|\.[0-9]+|\.)([eE][+-]?[0-9]+)?[Li]?)", LiteralNumber},
          }},
          {"statements", {
              Include("comments"),
              {R"(\s+)", Text},
              {R"(\')", LiteralString, Push("string_squote")},
              {R"(\")", LiteralString, Push("string_dquote")},
              Include("builtin_symbols"),
              Include("keywords"),
              Include("valid_name"),
              Include("numbers"),
              Include("punctuation"),
              Include("operators"),
          }},
          {"root", {
              {R"(((?:`[^`\\]*(?:\\.[^`\\]*)*`)|(?:(?:[a-zA-Z]|[_.][^0-9])[\w_.]*))\s*(?=\())",
               NameFunction},
              Include("statements"),
              {R"(\{|\})", Punctuation},
              {R"(.)", Text},
          }},
          {"string_squote", {
              {R"(([^\'\\]|\\.)*\')", LiteralString, Pop(1)},
          }},
          {"string_dquote", {
              {R"(([^"\\]|\\.)*")", LiteralString, Pop(1)},
          }},
      }; }));
}

}  // namespace tintel::lexers::r
