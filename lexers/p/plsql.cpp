/*
 * Builds the PL/pgSQL lexer from the PostgreSQL type pattern, keyword list and comment and quoting
 * states, adding the procedural words and four rules for names like %TYPE, :=, <<labels>> and
 * words that begin with #.
 */
#include <string>
#include <string_view>
#include <vector>

#include "lexers/p/p.h"
#include "lexers/p/postgres.h"
#include "tintel/tintel.h"

namespace tintel::lexers::p {

const Lexer* PLpgSQL = nullptr;

void initPlsql(internal::Registry& r) {
  // The SQL keywords and the procedural ones.
  std::vector<std::string_view> keywords(postgresKeywords.begin(), postgresKeywords.end());
  // The views point at string literals, which last as long as the program, so copying the views is
  // enough. Words puts \b after the list, which keeps RETURN from matching the front of RETURNS.
  keywords.insert(keywords.end(), {"ALIAS", "CONSTANT", "DIAGNOSTICS", "ELSIF", "EXCEPTION", "EXIT",
                                   "FOREACH", "GET", "LOOP", "NOTICE", "OPEN", "PERFORM", "QUERY",
                                   "RAISE", "RETURN", "REVERSE", "SQLSTATE", "WHILE"});
  // The operator class also holds %, <, > and #, so the rules for %TYPE, labels and # words must
  // come before it; placed later, v_count%TYPE would give % as an operator. The keyword vector is
  // captured by value because it dies with this function.
  PLpgSQL = r.Register(MustNewLexer(
      Config{
          .Name = "PL/pgSQL",
          .Aliases = {"plpgsql"},
          .MimeTypes = {"text/x-plpgsql"},
          .CaseInsensitive = true,
          .NotMultiline = true,
      },
      [=] { return Rules{
          {"root", {
              {R"(\%[a-z]\w*\b)", NameBuiltin},
              {R"(:=)", Operator},
              {R"(\<\<[a-z]\w*\>\>)", NameLabel},
              {R"(\#[a-z]\w*\b)", KeywordPseudo},
              {R"(\s+)", Text},
              {R"(--.*\n?)", CommentSingle},
              {R"(/\*)", CommentMultiline, Push("multiline-comments")},
              {std::string(postgresTypes), NameBuiltin},
              {Words("", R"(\b)", keywords), Keyword},
              {R"([+*/<>=~!@#%^&|`?-]+)", Operator},
              {R"(::)", Operator},
              {R"(\$\d+)", NameVariable},
              {R"(([0-9]*\.[0-9]*|[0-9]+)(e[+-]?[0-9]+)?)", LiteralNumberFloat},
              {R"(((?:E|U&)?)('))",
               ByGroups(LiteralStringAffix, LiteralStringSingle), Push("string")},
              {R"(((?:U&)?)("))",
               ByGroups(LiteralStringAffix, LiteralStringName), Push("quoted-ident")},
              {R"([a-z_]\w*)", Name},
              {R"(:(['"]?)[a-z]\w*\b\1)", NameVariable},
              {R"([;:()\[\]{},.])", Punctuation},
          }},
          {"multiline-comments", postgresMultilineComments()},
          {"string", postgresString()},
          {"quoted-ident", postgresQuotedIdent()},
      }; }));
}

}  // namespace tintel::lexers::p
