/*
 * Registers a lexer for Transact-SQL that classifies words with the help of tables. The root state
 * tries operator words, types, functions and keywords in that order, so a word listed in more than
 * one table gets the token of the earliest. Words found in none of them can still become a label
 * or a plain Name. Comments, strings and quoted identifiers open states of their own and pop at
 * the closing mark.
 */
#include <string_view>

#include "lexers/t/t.h"
#include "tintel/tintel.h"

namespace tintel::lexers::t {

// Stays null until initTransactSQL stores what Register returns.
const Lexer* TransactSQL = nullptr;

namespace {

constexpr std::string_view kTsqlOperators[] = {
    "!<", "!=", "!>", "<", "<=", "<>", "=", ">", ">=", "+", "+=", "-", "-=", "*", "*=", "/",
    "/=", "%", "%=", "&", "&=", "|", "|=", "^", "^=", "~", "::",
};

// Each of these words is also in kTsqlKeywords, but this table is tried first, so NOT comes out as
// OperatorWord. Removing an entry here would turn the word into a Keyword, not a Name.
constexpr std::string_view kTsqlOperatorWords[] = {
    "all", "and", "any", "between", "except", "exists", "in", "intersect", "like", "not", "or",
    "some", "union",
};

// The \b added after each entry keeps a short type from matching the start of a longer word: date
// fails on datetime2, which matches through its own entry. integer is not listed, so it passes
// this table and becomes a Keyword. char and nchar are also in kTsqlFunctions, yet this table
// comes first, so char(10) starts with a NameClass.
constexpr std::string_view kTsqlTypes[] = {
    "bigint", "binary", "bit", "char", "cursor", "date", "datetime", "datetime2",
    "datetimeoffset", "decimal", "float", "hierarchyid", "image", "int", "money", "nchar",
    "ntext", "numeric", "nvarchar", "real", "smalldatetime", "smallint", "smallmoney",
    "sql_variant", "table", "text", "time", "timestamp", "tinyint", "uniqueidentifier",
    "varbinary", "varchar", "xml",
};

// Matched by name alone, with no check for an opening parenthesis. The table is tried before
// kTsqlKeywords, which lists count, max and year as well, so those become NameFunction. Words gets
// no \b in front of the entries, and $partition depends on that: $ is not a word character, so a
// boundary before it would need a word character to its left.
constexpr std::string_view kTsqlFunctions[] = {
    "$partition", "abs", "acos", "app_name", "applock_mode", "applock_test", "ascii", "asin",
    "assemblyproperty", "atan", "atn2", "avg", "binary_checksum", "cast", "ceiling",
    "certencoded", "certprivatekey", "char", "charindex", "checksum", "checksum_agg", "choose",
    "col_length", "col_name", "columnproperty", "compress", "concat", "connectionproperty",
    "context_info", "convert", "cos", "cot", "count", "count_big", "current_request_id",
    "current_timestamp", "current_transaction_id", "current_user", "cursor_status",
    "database_principal_id", "databasepropertyex", "dateadd", "datediff", "datediff_big",
    "datefromparts", "datename", "datepart", "datetime2fromparts", "datetimefromparts",
    "datetimeoffsetfromparts", "day", "db_id", "db_name", "decompress", "degrees",
    "dense_rank", "difference", "eomonth", "error_line", "error_message", "error_number",
    "error_procedure", "error_severity", "error_state", "exp", "file_id", "file_idex",
    "file_name", "filegroup_id", "filegroup_name", "filegroupproperty", "fileproperty",
    "floor", "format", "formatmessage", "fulltextcatalogproperty", "fulltextserviceproperty",
    "get_filestream_transaction_context", "getansinull", "getdate", "getutcdate", "grouping",
    "grouping_id", "has_perms_by_name", "host_id", "host_name", "iif", "index_col",
    "indexkey_property", "indexproperty", "is_member", "is_rolemember", "is_srvrolemember",
    "isdate", "isjson", "isnull", "isnumeric", "json_modify", "json_query", "json_value",
    "left", "len", "log", "log10", "lower", "ltrim", "max", "min", "min_active_rowversion",
    "month", "nchar", "newid", "newsequentialid", "ntile", "object_definition", "object_id",
    "object_name", "object_schema_name", "objectproperty", "objectpropertyex",
    "opendatasource", "openjson", "openquery", "openrowset", "openxml", "original_db_name",
    "original_login", "parse", "parsename", "patindex", "permissions", "pi", "power",
    "pwdcompare", "pwdencrypt", "quotename", "radians", "rand", "rank", "replace", "replicate",
    "reverse", "right", "round", "row_number", "rowcount_big", "rtrim", "schema_id",
    "schema_name", "scope_identity", "serverproperty", "session_context", "session_user",
    "sign", "sin", "smalldatetimefromparts", "soundex", "sp_helplanguage", "space", "sqrt",
    "square", "stats_date", "stdev", "stdevp", "str", "string_escape", "string_split", "stuff",
    "substring", "sum", "suser_id", "suser_name", "suser_sid", "suser_sname", "switchoffset",
    "sysdatetime", "sysdatetimeoffset", "system_user", "sysutcdatetime", "tan", "textptr",
    "textvalid", "timefromparts", "todatetimeoffset", "try_cast", "try_convert", "try_parse",
    "type_id", "type_name", "typeproperty", "unicode", "upper", "user_id", "user_name", "var",
    "varp", "xact_state", "year",
};

// Last of the word tables to be tried, so an entry here takes effect only if no earlier table
// holds it: table comes out as NameClass and sum as NameFunction, although both are listed. A name
// that merely starts with a keyword is left alone. In order_id the underscore is a word character,
// so order\b fails and the Name rule takes the whole word.
constexpr std::string_view kTsqlKeywords[] = {
    "absolute", "action", "ada", "add", "admin", "after", "aggregate", "alias", "all",
    "allocate", "alter", "and", "any", "are", "array", "as", "asc", "asensitive", "assertion",
    "asymmetric", "at", "atomic", "authorization", "avg", "backup", "before", "begin",
    "between", "binary", "bit", "bit_length", "blob", "boolean", "both", "breadth", "break",
    "browse", "bulk", "by", "call", "called", "cardinality", "cascade", "cascaded", "case",
    "cast", "catalog", "catch", "char", "char_length", "character", "character_length",
    "check", "checkpoint", "class", "clob", "close", "clustered", "coalesce", "collate",
    "collation", "collect", "column", "commit", "completion", "compute", "condition",
    "connect", "connection", "constraint", "constraints", "constructor", "contains",
    "containstable", "continue", "convert", "corr", "corresponding", "count", "covar_pop",
    "covar_samp", "create", "cross", "cube", "cume_dist", "current", "current_catalog",
    "current_date", "current_default_transform_group", "current_path", "current_role",
    "current_schema", "current_time", "current_timestamp", "current_transform_group_for_type",
    "current_user", "cursor", "cycle", "data", "database", "date", "day", "dbcc", "deallocate",
    "dec", "decimal", "declare", "default", "deferrable", "deferred", "delete", "deny",
    "depth", "deref", "desc", "describe", "descriptor", "destroy", "destructor",
    "deterministic", "diagnostics", "dictionary", "disconnect", "disk", "distinct",
    "distributed", "domain", "double", "drop", "dump", "dynamic", "each", "element", "else",
    "end", "end-exec", "equals", "errlvl", "escape", "every", "except", "exception", "exec",
    "execute", "exists", "exit", "external", "extract", "false", "fetch", "file", "fillfactor",
    "filter", "first", "float", "for", "foreign", "fortran", "found", "free", "freetext",
    "freetexttable", "from", "full", "fulltexttable", "function", "fusion", "general", "get",
    "global", "go", "goto", "grant", "group", "grouping", "having", "hold", "holdlock", "host",
    "hour", "identity", "identity_insert", "identitycol", "if", "ignore", "immediate", "in",
    "include", "index", "indicator", "initialize", "initially", "inner", "inout", "input",
    "insensitive", "insert", "int", "integer", "intersect", "intersection", "interval", "into",
    "is", "isolation", "iterate", "join", "key", "kill", "language", "large", "last",
    "lateral", "leading", "left", "less", "level", "like", "like_regex", "limit", "lineno",
    "ln", "load", "local", "localtime", "localtimestamp", "locator", "lower", "map", "match",
    "max", "member", "merge", "method", "min", "minute", "mod", "modifies", "modify", "module",
    "month", "multiset", "names", "national", "natural", "nchar", "nclob", "new", "next", "no",
    "nocheck", "nonclustered", "none", "normalize", "not", "null", "nullif", "numeric",
    "object", "occurrences_regex", "octet_length", "of", "off", "offsets", "old", "on", "only",
    "open", "opendatasource", "openquery", "openrowset", "openxml", "operation", "option",
    "or", "order", "ordinality", "out", "outer", "output", "over", "overlaps", "overlay",
    "pad", "parameter", "parameters", "partial", "partition", "pascal", "path", "percent",
    "percent_rank", "percentile_cont", "percentile_disc", "pivot", "plan", "position",
    "position_regex", "postfix", "precision", "prefix", "preorder", "prepare", "preserve",
    "primary", "print", "prior", "privileges", "proc", "procedure", "public", "raiserror",
    "range", "read", "reads", "readtext", "real", "reconfigure", "recursive", "ref",
    "references", "referencing", "regr_avgx", "regr_avgy", "regr_count", "regr_intercept",
    "regr_r2", "regr_slope", "regr_sxx", "regr_sxy", "regr_syy", "relative", "release",
    "replication", "restore", "restrict", "result", "return", "returns", "revert", "revoke",
    "right", "role", "rollback", "rollup", "routine", "row", "rowcount", "rowguidcol", "rows",
    "rule", "save", "savepoint", "schema", "scope", "scroll", "search", "second", "section",
    "securityaudit", "select", "semantickeyphrasetable", "semanticsimilaritydetailstable",
    "semanticsimilaritytable", "sensitive", "sequence", "session", "session_user", "set",
    "sets", "setuser", "shutdown", "similar", "size", "smallint", "some", "space", "specific",
    "specifictype", "sql", "sqlca", "sqlcode", "sqlerror", "sqlexception", "sqlstate",
    "sqlwarning", "start", "state", "statement", "static", "statistics", "stddev_pop",
    "stddev_samp", "structure", "submultiset", "substring", "substring_regex", "sum",
    "symmetric", "system", "system_user", "table", "tablesample", "temporary", "terminate",
    "textsize", "than", "then", "throw", "time", "timestamp", "timezone_hour",
    "timezone_minute", "to", "top", "trailing", "tran", "transaction", "translate",
    "translate_regex", "translation", "treat", "trigger", "trim", "true", "truncate", "try",
    "try_convert", "tsequal", "uescape", "under", "union", "unique", "unknown", "unnest",
    "unpivot", "update", "updatetext", "upper", "usage", "use", "user", "using", "value",
    "values", "var_pop", "var_samp", "varchar", "variable", "varying", "view", "waitfor",
    "when", "whenever", "where", "while", "width_bucket", "window", "with", "within",
    "without", "work", "write", "writetext", "xmlagg", "xmlattributes", "xmlbinary", "xmlcast",
    "xmlcomment", "xmlconcat", "xmldocument", "xmlelement", "xmlexists", "xmlforest",
    "xmliterate", "xmlnamespaces", "xmlparse", "xmlpi", "xmlquery", "xmlserialize", "xmltable",
    "xmltext", "xmlvalidate", "year", "zone",
};

}  // namespace

void initTransactSQL(internal::Registry& r) {
  // CaseInsensitive lets the lower-case tables and the hex digits a to f match upper-case input,
  // so new entries can stay lower case. NotMultiline leaves $ bound to the end of the text, which
  // is why the -- rule switches on (?m) for itself and can end at a line break. The \n? after it
  // is optional, so a comment on an unterminated last line matches too.
  TransactSQL = r.Register(MustNewLexer(
      Config{
          .Name = "Transact-SQL",
          .Aliases = {"tsql", "t-sql"},
          .MimeTypes = {"text/x-tsql"},
          .CaseInsensitive = true,
          .NotMultiline = true,
      },
      [] {
        // The goto rule sits ahead of the keyword table so that goto done marks done as a
        // NameLabel; the table would take goto alone and leave done as a Name. Brackets keep
        // reserved words as names, since [order] is consumed in one match. Hex and the float forms
        // precede the integer rule, or 0x1F and 12.5 would break after the leading digits, and .5
        // must be tried before the dot is taken as Punctuation. The label rule comes before Name,
        // which would take done from done: and leave the colon.
        return Rules{
            {"root", {
                {R"(\s+)", TextWhitespace},
                {R"(--(?m).*?$\n?)", CommentSingle},
                {R"(/\*)", CommentMultiline, Push("multiline-comments")},
                {R"(')", LiteralStringSingle, Push("string")},
                {R"(")", LiteralStringName, Push("quoted-ident")},
                {Words("", "", kTsqlOperators), Operator},
                {Words("", R"(\b)", kTsqlOperatorWords), OperatorWord},
                {Words("", R"(\b)", kTsqlTypes), NameClass},
                {Words("", R"(\b)", kTsqlFunctions), NameFunction},
                {R"((goto)(\s+)(\w+\b))", ByGroups(Keyword, TextWhitespace, NameLabel)},
                {Words("", R"(\b)", kTsqlKeywords), Keyword},
                {R"((\[)([^]]+)(\]))", ByGroups(Operator, Name, Operator)},
                {R"(0x[0-9a-f]+)", LiteralNumberHex},
                {R"([0-9]+\.[0-9]*(e[+-]?[0-9]+)?)", LiteralNumberFloat},
                {R"(\.[0-9]+(e[+-]?[0-9]+)?)", LiteralNumberFloat},
                {R"([0-9]+e[+-]?[0-9]+)", LiteralNumberFloat},
                {R"([0-9]+)", LiteralNumberInteger},
                {R"([;(),.])", Punctuation},
                {R"(@@\w+)", NameBuiltin},
                {R"(@\w+)", NameVariable},
                {R"((\w+)(:))", ByGroups(NameLabel, Punctuation)},
                {R"(#?#?\w+)", Name},
                {R"(\?)", NameVariableMagic},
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
        };
      }));
}

}  // namespace tintel::lexers::t
