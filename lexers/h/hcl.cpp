/*
 * Registers a lexer for HCL configuration text. The root state is put together from small included
 * states, whose order decides which rule wins where several could match. Only block comments and
 * "${" interpolations push states of their own, and both can nest.
 */
#include "lexers/h/h.h"
#include "tintel/tintel.h"

namespace tintel::lexers::h {

// Null until initHCL has run, then the pointer that Register returned.
const Lexer* HCL = nullptr;

void initHCL(internal::Registry& r) {
  // In "basic", "count = 3" gives Name "count", Text " " and Operator "=", and later LiteralNumber
  // "3". The comment rules stand before that key rule, or "# a = b" would become a Name. "true"
  // and digits come before the general word rule, which would match them too.
  HCL = r.Register(MustNewLexer(
      Config{.Name = "HCL",
             .Aliases = {"hcl"},
             .Filenames = {"*.hcl"},
             .MimeTypes = {"application/x-hcl"}},
      [] { return Rules{
          {"root", {
              Include("string"),
              Include("punctuation"),
              Include("curly"),
              Include("basic"),
              Include("whitespace"),
          }},
          {"basic", {
              {Words(R"(\b)", R"(\b)", {"true", "false"}), KeywordType},
              {R"(\s*/\*)", CommentMultiline, Push("comment")},
              {R"(\s*#.*\n)", CommentSingle},
              {R"((.*?)(\s*)(=))", ByGroups(Name, Text, Operator)},
              {R"(\d+)", LiteralNumber},
              {R"(\b\w+\b)", Keyword},
              {R"(\$\{)", LiteralStringInterpol, Push("var_builtin")},
          }},
          {"var_builtin", {
              {R"(\$\{)", LiteralStringInterpol, Push()},
              {Words(R"(\b)", R"(\b)", {"concat", "file", "join", "lookup", "element"}), NameBuiltin},
              Include("string"),
              Include("punctuation"),
              {R"(\s+)", Text},
              {R"(\})", LiteralStringInterpol, Pop(1)},
          }},
          {"string", {
              {R"((".*"))", ByGroups(LiteralStringDouble)},
          }},
          {"punctuation", {
              {R"([\[\](),.])", Punctuation},
          }},
          {"curly", {
              {R"(\{)", TextPunctuation},
              {R"(\})", TextPunctuation},
          }},
          {"comment", {
              {R"([^*/])", CommentMultiline},
              {R"(/\*)", CommentMultiline, Push()},
              {R"(\*/)", CommentMultiline, Pop(1)},
              {R"([*/])", CommentMultiline},
          }},
          {"whitespace", {
              {R"(\n)", Text},
              {R"(\s+)", Text},
              {R"(\\\n)", Text},
          }},
      }; }));
}

}  // namespace tintel::lexers::h
