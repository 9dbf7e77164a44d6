/*
 * Builds and registers the lexer for Cassandra's query language. Root sorts words, numbers and
 * marks; block comments, quoted strings, quoted identifiers and $$ strings push a state of their
 * own and pop it at their end mark. One rule hands part of its match to another lexer. Rules are
 * tried from the top, so a longer or more special form has to stand before the general one.
 */
#include "lexers/c/c.h"
#include "tintel/tintel.h"

namespace tintel::lexers::c {

// Null until initCassandraCQL has run.
const Lexer* CassandraCQL = nullptr;

namespace {

// These match in any letter case, because the lexer sets CaseInsensitive. Type names such as "int"
// and "set" belong to the rule before this table, and the \b behind them lets "INTO" fall through
// to the keywords.
constexpr std::string_view keywords[] = {  // 113
    "ADD", "AGGREGATE", "ALL", "ALLOW", "ALTER", "AND", "ANY", "APPLY", "AS", "ASC", "AUTHORIZE",
    "BATCH", "BEGIN", "BY", "CLUSTERING", "COLUMNFAMILY", "COMPACT", "CONSISTENCY", "COUNT",
    "CREATE", "CUSTOM", "DELETE", "DESC", "DISTINCT", "DROP", "EACH_QUORUM", "ENTRIES", "EXISTS",
    "FILTERING", "FROM", "FULL", "GRANT", "IF", "IN", "INDEX", "INFINITY", "INSERT", "INTO", "KEY",
    "KEYS", "KEYSPACE", "KEYSPACES", "LEVEL", "LIMIT", "LOCAL_ONE", "LOCAL_QUORUM", "MATERIALIZED",
    "MODIFY", "NAN", "NORECURSIVE", "NOSUPERUSER", "NOT", "OF", "ON", "ONE", "ORDER", "PARTITION",
    "PASSWORD", "PER", "PERMISSION", "PERMISSIONS", "PRIMARY", "QUORUM", "RENAME", "REVOKE",
    "SCHEMA", "SELECT", "STATIC", "STORAGE", "SUPERUSER", "TABLE", "THREE", "TO", "TOKEN",
    "TRUNCATE", "TTL", "TWO", "TYPE", "UNLOGGED", "UPDATE", "USE", "USER", "USERS", "USING",
    "VALUES", "VIEW", "WHERE", "WITH", "WRITETIME", "REPLICATION", "OR", "REPLACE", "FUNCTION",
    "CALLED", "INPUT", "RETURNS", "LANGUAGE", "ROLE", "ROLES", "TRIGGER", "DURABLE_WRITES",
    "LOGIN", "OPTIONS", "LOGGED", "SFUNC", "STYPE", "FINALFUNC", "INITCOND", "IS", "CONTAINS",
    "JSON", "PAGING", "OFF",
};

}  // namespace

// Both kinds of comment are tested before the operators, whose class holds - / and *, or "--"
// would come out as an Operator. The UUID rule precedes the numbers: a UUID that starts with
// 550e8400 would otherwise lose these eight characters to the number rule, as 550 with the
// exponent 8400.
void initCassandraCQL(internal::Registry& r) {
  // UsingByGroup finds the lexer by the language name in group 1 and gives it the text of group 6;
  // the seven types belong to groups 1 to 7 in order. The \5 demands the same mark that opened the
  // body, and (?s) lets the body span lines. In "java AS 'return 1;'" group 6 is "return 1;". The
  // rule must stand before the Name rule, which would take "java" alone.
  CassandraCQL = r.Register(MustNewLexer(
      Config{.Name = "Cassandra CQL",
             .Aliases = {"cassandra", "cql"},
             .Filenames = {"*.cql"},
             .MimeTypes = {"text/x-cql"},
             .CaseInsensitive = true,
             .NotMultiline = true},
      [] { return Rules{
          {"root", {
              {R"(\s+)", TextWhitespace},
              {R"((--|\/\/).*\n?)", CommentSingle},
              {R"(/\*)", CommentMultiline, Push("multiline-comments")},
              {R"((ascii|bigint|blob|boolean|counter|date|decimal|double|float|frozen|inet|int|list|map|set|smallint|text|time|timestamp|timeuuid|tinyint|tuple|uuid|varchar|varint)\b)",
               NameBuiltin},
              {Words("", R"(\b)", keywords), Keyword},
              {R"([+*/<>=~!@#%^&|`?-]+)", Operator},
              // A function body in Java or JavaScript, lexed by that language's lexer.
              {R"((?s)(java|javascript)(\s+)(AS)(\s+)('|\$\$)(.*?)(\5))",
               UsingByGroup(internal::Get, 1, 6, NameBuiltin, TextWhitespace, Keyword,
                            TextWhitespace, LiteralStringHeredoc, LiteralStringHeredoc,
                            LiteralStringHeredoc)},
              {R"((true|false|null)\b)", KeywordConstant},
              {R"(0x[0-9a-f]+)", LiteralNumberHex},
              {R"([0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12})", LiteralNumberHex},
              {R"(\.[0-9]+(e[+-]?[0-9]+)?)", Error},
              {R"(-?[0-9]+(\.[0-9])?(e[+-]?[0-9]+)?)", LiteralNumberFloat},
              {R"(')", LiteralStringSingle, Push("string")},
              {R"(")", LiteralStringName, Push("quoted-ident")},
              {R"(\$\$)", LiteralStringHeredoc, Push("dollar-string")},
              {R"([a-z_]\w*)", Name},
              {R"(:(['"]?)[a-z]\w*\b\1)", NameVariable},
              {R"([;:()\[\]\{\},.])", Punctuation},
          }},
          {"multiline-comments", {
              {R"(/\*)", CommentMultiline, Push("multiline-comments")},
              {R"(\*/)", CommentMultiline, Pop(1)},
              {R"([^/*]+)", CommentMultiline},
              {R"([/*])", CommentMultiline},
          }},
          {"string", {
              {R"([^']+)", LiteralStringSingle},
              {R"('')", LiteralStringSingle},
              {R"(')", LiteralStringSingle, Pop(1)},
          }},
          {"quoted-ident", {
              {R"([^"]+)", LiteralStringName},
              {R"("")", LiteralStringName},
              {R"(")", LiteralStringName, Pop(1)},
          }},
          {"dollar-string", {
              {R"([^\$]+)", LiteralStringHeredoc},
              {R"(\$\$)", LiteralStringHeredoc, Pop(1)},
          }},
      }; }));
}

}  // namespace tintel::lexers::c
