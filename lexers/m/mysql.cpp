/*
 * Builds the MySQL lexer. Root reads the statements and hands over to three side states, for
 * comments, single-quoted strings and double-quoted strings. Each is entered by its opening mark
 * and left by its closing one, so the text inside is not tested against the keyword rules. A
 * comment state pushes itself again at an inner opening, which lets the state stack count the
 * depth. An unclosed string or comment runs to the end of the text.
 */
#include <string_view>

#include "lexers/m/m.h"
#include "tintel/tintel.h"

namespace tintel::lexers::m {

const Lexer* MySQL = nullptr;

namespace {

// The keywords, one static pattern.
constexpr const char* mysqlKeywords =
    R"(\b(add|all|alter|analyze|and|as|asc|asensitive|before|between|bigint|binary|)"
    R"(blob|both|by|call|cascade|case|change|char|character|check|collate|column|)"
    R"(condition|constraint|continue|convert|create|cross|current_date|current_time|)"
    R"(current_timestamp|current_user|cursor|database|databases|day_hour|)"
    R"(day_microsecond|day_minute|day_second|dec|decimal|declare|default|delayed|)"
    R"(delete|desc|describe|deterministic|distinct|distinctrow|div|double|drop|dual|)"
    R"(each|else|elseif|enclosed|escaped|exists|exit|explain|fetch|flush|float|float4|)"
    R"(float8|for|force|foreign|from|fulltext|grant|group|having|high_priority|)"
    R"(hour_microsecond|hour_minute|hour_second|if|ignore|in|index|infile|inner|inout|)"
    R"(insensitive|insert|int|int1|int2|int3|int4|int8|integer|interval|into|is|)"
    R"(iterate|join|key|keys|kill|leading|leave|left|like|limit|lines|load|localtime|)"
    R"(localtimestamp|lock|long|loop|low_priority|match|minute_microsecond|)"
    R"(minute_second|mod|modifies|natural|no_write_to_binlog|not|numeric|on|optimize|)"
    R"(option|optionally|or|order|out|outer|outfile|precision|primary|procedure|purge|)"
    R"(raid0|read|reads|real|references|regexp|release|rename|repeat|replace|require|)"
    R"(restrict|return|revoke|right|rlike|schema|schemas|second_microsecond|select|)"
    R"(sensitive|separator|set|show|smallint|soname|spatial|specific|sql|)"
    R"(sql_big_result|sql_calc_found_rows|sql_small_result|sqlexception|sqlstate|)"
    R"(sqlwarning|ssl|starting|straight_join|table|terminated|then|to|trailing|trigger|)"
    R"(undo|union|unique|unlock|unsigned|update|usage|use|using|utc_date|utc_time|)"
    R"(utc_timestamp|values|varying|when|where|while|with|write|x509|xor|year_month|)"
    R"(zerofill)\b)";

}  // namespace

// The patterns are written in lower case and rely on CaseInsensitive to match SELECT as well as
// select. Two dashes open a comment only when a blank follows, so 5--1 is read as a number, two
// operators and a number.
void initMysql(internal::Registry& r) {
  MySQL = r.Register(MustNewLexer(
      Config{
          .Name = "MySQL",
          .Aliases = {"mysql"},
          .Filenames = {"*.sql"},
          .MimeTypes = {"text/x-mysql"},
          .CaseInsensitive = true,
          .NotMultiline = true,
      },
      [] {
        // Order settles words that fit several rules. int is in both the type rule and the keyword
        // list, and becomes a KeywordType because types come first; for varchar(20) that rule
        // takes the bracket too, with an empty Text group between. Keywords precede function
        // names, so if( stays a Keyword while count( gives a NameFunction. Inside a string the
        // doubled quote is tried before the single one: 'it''s' stays one string, where the
        // reverse order would close it in the middle.
        return Rules{
            {"root", {
                {R"(\s+)", Text},
                {R"((#|--\s+).*\n?)", CommentSingle},
                {R"(/\*)", CommentMultiline, Push("multiline-comments")},
                {R"([0-9]+)", LiteralNumberInteger},
                {R"([0-9]*\.[0-9]+(e[+-][0-9]+))", LiteralNumberFloat},
                {R"(((?:_[a-z0-9]+)?)('))", ByGroups(LiteralStringAffix, LiteralStringSingle), Push("string")},
                {R"(((?:_[a-z0-9]+)?)("))", ByGroups(LiteralStringAffix, LiteralStringDouble), Push("double-string")},
                {R"(@[a-z0-9]*[._]*[a-z0-9]*)", NameVariable},
                {R"([+*/<>=~!@#%^&|`?-])", Operator},
                {R"(\b(tinyint|smallint|mediumint|int|integer|bigint|date|datetime|time|bit|bool|tinytext|mediumtext|longtext|text|tinyblob|mediumblob|longblob|blob|float|double|double\s+precision|real|numeric|dec|decimal|timestamp|year|char|varchar|varbinary|varcharacter|enum|set)(\b\s*)(\()?)", ByGroups(KeywordType, Text, Punctuation)},
                {mysqlKeywords, Keyword},
                {R"(\b(auto_increment|engine|charset|tables)\b)", KeywordPseudo},
                {R"((true|false|null))", NameConstant},
                {R"(([a-z_]\w*)(\s*)(\())", ByGroups(NameFunction, Text, Punctuation)},
                {R"([a-z_]\w*)", Name},
                {R"([;:()\[\],.])", Punctuation},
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
            {"double-string", {
                {R"([^"]+)", LiteralStringDouble},
                {R"("")", LiteralStringDouble},
                {R"(")", LiteralStringDouble, Pop(1)},
            }},
        };
      }));
}

}  // namespace tintel::lexers::m
