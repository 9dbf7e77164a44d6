/*
 * Defines the PostgreSQL lexer and the parts that the PL/pgSQL lexer reuses: the type pattern, the
 * keyword list and the rules of the comment, string and quoted-name states. Root pushes those
 * states, and each pops at its closing mark. Dollar-quoted bodies are handled in root by long
 * patterns that find the body and its language in one match and hand the body to the lexer of that
 * name, looked up through internal::Get.
 */
#include "lexers/p/postgres.h"

#include <string>

#include "lexers/p/p.h"
#include "tintel/tintel.h"

namespace tintel::lexers::p {

// Null until initPostgres has run.
const Lexer* PostgreSQL = nullptr;

namespace {

// The words are in capitals but match in any case, because the lexers that use the list set
// CaseInsensitive. Some, such as INT and TEXT, are also in postgresTypes; the type rule stands
// first in root, so int comes out as NameBuiltin.
const std::string_view keywords[] = {
    "ABORT", "ABSOLUTE", "ACCESS", "ACTION", "ADD", "ADMIN", "AFTER", "AGGREGATE", "ALL", "ALSO",
    "ALTER", "ALWAYS", "ANALYSE", "ANALYZE", "AND", "ANY", "ARRAY", "AS", "ASC", "ASSERTION",
    "ASSIGNMENT", "ASYMMETRIC", "AT", "ATTRIBUTE", "AUTHORIZATION", "BACKWARD", "BEFORE", "BEGIN",
    "BETWEEN", "BIGINT", "BINARY", "BIT", "BOOLEAN", "BOTH", "BY", "CACHE", "CALLED", "CASCADE",
    "CASCADED", "CASE", "CAST", "CATALOG", "CHAIN", "CHAR", "CHARACTER", "CHARACTERISTICS", "CHECK",
    "CHECKPOINT", "CLASS", "CLOSE", "CLUSTER", "COALESCE", "COLLATE", "COLLATION", "COLUMN",
    "COMMENT", "COMMENTS", "COMMIT", "COMMITTED", "CONCURRENTLY", "CONFIGURATION", "CONNECTION",
    "CONSTRAINT", "CONSTRAINTS", "CONTENT", "CONTINUE", "CONVERSION", "COPY", "COST", "CREATE",
    "CROSS", "CSV", "CURRENT", "CURRENT_CATALOG", "CURRENT_DATE", "CURRENT_ROLE", "CURRENT_SCHEMA",
    "CURRENT_TIME", "CURRENT_TIMESTAMP", "CURRENT_USER", "CURSOR", "CYCLE", "DATA", "DATABASE",
    "DAY", "DEALLOCATE", "DEC", "DECIMAL", "DECLARE", "DEFAULT", "DEFAULTS", "DEFERRABLE",
    "DEFERRED", "DEFINER", "DELETE", "DELIMITER", "DELIMITERS", "DESC", "DICTIONARY", "DISABLE",
    "DISCARD", "DISTINCT", "DO", "DOCUMENT", "DOMAIN", "DOUBLE", "DROP", "EACH", "ELSE", "ENABLE",
    "ENCODING", "ENCRYPTED", "END", "ENUM", "ESCAPE", "EVENT", "EXCEPT", "EXCLUDE", "EXCLUDING",
    "EXCLUSIVE", "EXECUTE", "EXISTS", "EXPLAIN", "EXTENSION", "EXTERNAL", "EXTRACT", "FALSE",
    "FAMILY", "FETCH", "FILTER", "FIRST", "FLOAT", "FOLLOWING", "FOR", "FORCE", "FOREIGN",
    "FORWARD", "FREEZE", "FROM", "FULL", "FUNCTION", "FUNCTIONS", "GLOBAL", "GRANT", "GRANTED",
    "GREATEST", "GROUP", "HANDLER", "HAVING", "HEADER", "HOLD", "HOUR", "IDENTITY", "IF", "ILIKE",
    "IMMEDIATE", "IMMUTABLE", "IMPLICIT", "IN", "INCLUDING", "INCREMENT", "INDEX", "INDEXES",
    "INHERIT", "INHERITS", "INITIALLY", "INLINE", "INNER", "INOUT", "INPUT", "INSENSITIVE",
    "INSERT", "INSTEAD", "INT", "INTEGER", "INTERSECT", "INTERVAL", "INTO", "INVOKER", "IS",
    "ISNULL", "ISOLATION", "JOIN", "KEY", "LABEL", "LANGUAGE", "LARGE", "LAST", "LATERAL",
    "LC_COLLATE", "LC_CTYPE", "LEADING", "LEAKPROOF", "LEAST", "LEFT", "LEVEL", "LIKE", "LIMIT",
    "LISTEN", "LOAD", "LOCAL", "LOCALTIME", "LOCALTIMESTAMP", "LOCATION", "LOCK", "MAPPING",
    "MATCH", "MATERIALIZED", "MAXVALUE", "MINUTE", "MINVALUE", "MODE", "MONTH", "MOVE", "NAME",
    "NAMES", "NATIONAL", "NATURAL", "NCHAR", "NEXT", "NO", "NONE", "NOT", "NOTHING", "NOTIFY",
    "NOTNULL", "NOWAIT", "NULL", "NULLIF", "NULLS", "NUMERIC", "OBJECT", "OF", "OFF", "OFFSET",
    "OIDS", "ON", "ONLY", "OPERATOR", "OPTION", "OPTIONS", "OR", "ORDER", "ORDINALITY", "OUT",
    "OUTER", "OVER", "OVERLAPS", "OVERLAY", "OWNED", "OWNER", "PARSER", "PARTIAL", "PARTITION",
    "PASSING", "PASSWORD", "PLACING", "PLANS", "POLICY", "POSITION", "PRECEDING", "PRECISION",
    "PREPARE", "PREPARED", "PRESERVE", "PRIMARY", "PRIOR", "PRIVILEGES", "PROCEDURAL", "PROCEDURE",
    "PROGRAM", "QUOTE", "RANGE", "READ", "REAL", "REASSIGN", "RECHECK", "RECURSIVE", "REF",
    "REFERENCES", "REFRESH", "REINDEX", "RELATIVE", "RELEASE", "RENAME", "REPEATABLE", "REPLACE",
    "REPLICA", "RESET", "RESTART", "RESTRICT", "RETURNING", "RETURNS", "REVOKE", "RIGHT", "ROLE",
    "ROLLBACK", "ROW", "ROWS", "RULE", "SAVEPOINT", "SCHEMA", "SCROLL", "SEARCH", "SECOND",
    "SECURITY", "SELECT", "SEQUENCE", "SEQUENCES", "SERIALIZABLE", "SERVER", "SESSION",
    "SESSION_USER", "SET", "SETOF", "SHARE", "SHOW", "SIMILAR", "SIMPLE", "SMALLINT", "SNAPSHOT",
    "SOME", "STABLE", "STANDALONE", "START", "STATEMENT", "STATISTICS", "STDIN", "STDOUT",
    "STORAGE", "STRICT", "STRIP", "SUBSTRING", "SYMMETRIC", "SYSID", "SYSTEM", "TABLE", "TABLES",
    "TABLESPACE", "TEMP", "TEMPLATE", "TEMPORARY", "TEXT", "THEN", "TIME", "TIMESTAMP", "TO",
    "TRAILING", "TRANSACTION", "TREAT", "TRIGGER", "TRIM", "TRUE", "TRUNCATE", "TRUSTED", "TYPE",
    "TYPES", "UNBOUNDED", "UNCOMMITTED", "UNENCRYPTED", "UNION", "UNIQUE", "UNKNOWN", "UNLISTEN",
    "UNLOGGED", "UNTIL", "UPDATE", "USER", "USING", "VACUUM", "VALID", "VALIDATE", "VALIDATOR",
    "VALUE", "VALUES", "VARCHAR", "VARIADIC", "VARYING", "VERBOSE", "VERSION", "VIEW", "VIEWS",
    "VOLATILE", "WHEN", "WHERE", "WHITESPACE", "WINDOW", "WITH", "WITHIN", "WITHOUT", "WORK",
    "WRAPPER", "WRITE", "XML", "XMLATTRIBUTES", "XMLCONCAT", "XMLELEMENT", "XMLEXISTS", "XMLFOREST",
    "XMLPARSE", "XMLPI", "XMLROOT", "XMLSERIALIZE", "YEAR", "YES", "ZONE",
};

}  // namespace

// Alternatives are tried from left to right, and the \b after the group makes the match go on when
// a short one stops inside a word: for int4, int fails because 4 follows, and the search reaches
// int4. Names of several words, such as double precision, allow any run of whitespace between the
// words.
const std::string_view postgresTypes =
    R"((bigint|bigserial|bit|bit\s+varying|bool|boolean|box|bytea|char|character|character\s+varying|cidr|circle|date|decimal|double\s+precision|float4|float8|inet|int|int2|int4|int8|integer|interval|json|jsonb|line|lseg|macaddr|money|numeric|path|pg_lsn|point|polygon|real|serial|serial2|serial4|serial8|smallint|smallserial|text|time|timestamp|timestamptz|timetz|tsquery|tsvector|txid_snapshot|uuid|varbit|varchar|with\s+time\s+zone|without\s+time\s+zone|xml|anyarray|anyelement|anyenum|anynonarray|anyrange|cstring|fdw_handler|internal|language_handler|opaque|record|void)\b)";

// The span refers to the array above, which has static storage, so no words are copied and the
// span stays valid. It is how plsql.cpp reaches the list, since the array's own name is local to
// this file.
const std::span<const std::string_view> postgresKeywords = keywords;

std::vector<Rule> postgresMultilineComments() {
  return {
      {R"(/\*)", CommentMultiline, Push("multiline-comments")},
      {R"(\*/)", CommentMultiline, Pop(1)},
      {R"([^/*]+)", CommentMultiline},
      {R"([/*])", CommentMultiline},
  };
}

// The doubled quote comes before the single one, so 'x''y' is one string; in the other order the
// first quote of the pair would pop the state. An unclosed string runs on over line ends, as [^']
// also takes newlines.
std::vector<Rule> postgresString() {
  return {
      {R"([^']+)", LiteralStringSingle},
      {R"('')", LiteralStringSingle},
      {R"(')", LiteralStringSingle, Pop(1)},
  };
}

// Works as postgresString does, with the doubled double quote as the escape: "a""b" is one name.
std::vector<Rule> postgresQuotedIdent() {
  return {
      {R"([^"]+)", LiteralStringName},
      {R"("")", LiteralStringName},
      {R"(")", LiteralStringName, Pop(1)},
  };
}

void initPostgres(internal::Registry& r) {
  // The DO pattern comes before the keywords, which would take DO by itself. UsingByGroup gets the
  // numbers of the language and body groups, then one token type for each group: 6 and 12 of 15
  // for DO, 12 and 4 of 13 where LANGUAGE follows the body. Adding a group can shift these numbers
  // and the backreferences \10 and \2, which make the closing tag equal the opening one. The
  // LANGUAGE pattern must precede the plain dollar-quote rule, which would match the same body and
  // leave it unsplit. (?s) lets a body span lines.
  PostgreSQL = r.Register(MustNewLexer(
      Config{
          .Name = "PostgreSQL SQL dialect",
          .Aliases = {"postgresql", "postgres"},
          .MimeTypes = {"text/x-postgresql"},
          .CaseInsensitive = true,
          .NotMultiline = true,
      },
      [] { return Rules{
          {"root", {
              {R"(\s+)", Text},
              {R"(--.*\n?)", CommentSingle},
              {R"(/\*)", CommentMultiline, Push("multiline-comments")},
              {std::string(postgresTypes), NameBuiltin},
              {R"((?s)(DO)(\s+)(?:(LANGUAGE)?(\s+)('?)(\w+)?('?)(\s+))?(\$)([^$]*)(\$)(.*?)(\$)(\10)(\$))",
               UsingByGroup(internal::Get, 6, 12, Keyword, Text, Keyword, Text, LiteralStringSingle,
                            LiteralStringSingle, LiteralStringSingle, Text, LiteralStringHeredoc,
                            LiteralStringHeredoc, LiteralStringHeredoc, LiteralStringHeredoc,
                            LiteralStringHeredoc, LiteralStringHeredoc, LiteralStringHeredoc)},
              {Words("", R"(\b)", postgresKeywords), Keyword},
              {R"([+*/<>=~!@#%^&|`?-]+)", Operator},
              {R"(::)", Operator},
              {R"(\$\d+)", NameVariable},
              {R"(([0-9]*\.[0-9]*|[0-9]+)(e[+-]?[0-9]+)?)", LiteralNumberFloat},
              {R"(((?:E|U&)?)('))",
               ByGroups(LiteralStringAffix, LiteralStringSingle), Push("string")},
              {R"(((?:U&)?)("))",
               ByGroups(LiteralStringAffix, LiteralStringName), Push("quoted-ident")},
              {R"((?s)(\$)([^$]*)(\$)(.*?)(\$)(\2)(\$)(\s+)(LANGUAGE)?(\s+)('?)(\w+)?('?))",
               UsingByGroup(internal::Get, 12, 4, LiteralStringHeredoc, LiteralStringHeredoc,
                            LiteralStringHeredoc, LiteralStringHeredoc, LiteralStringHeredoc,
                            LiteralStringHeredoc, LiteralStringHeredoc, Text, Keyword, Text,
                            LiteralStringSingle, LiteralStringSingle, LiteralStringSingle)},
              {R"((?s)(\$)([^$]*)(\$)(.*?)(\$)(\2)(\$))", LiteralStringHeredoc},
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
