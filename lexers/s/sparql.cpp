/*
 * Builds the SPARQL lexer, composing its name patterns from shared character classes before the
 * rules are made. "root" reads everything outside strings. An opening quote pushes the state for
 * its kind of string, and a backslash there pushes "string-escape" for a single escape. The
 * closing quote does not pop but pushes "end-of-string", which looks for a language tag or "^^"
 * and then drops both states, so that lexing goes on in "root".
 */
#include <string>

#include "lexers/s/s.h"
#include "tintel/tintel.h"

namespace tintel::lexers::s {

const Lexer* Sparql = nullptr;

void initSparql(internal::Registry& r) {
  Sparql = r.Register(MustNewLexer(
      Config{.Name = "SPARQL",
             .Aliases = {"sparql"},
             .Filenames = {"*.rq", "*.sparql"},
             .MimeTypes = {"application/sparql-query"}},
      [] {
        // Class members of the name patterns: the characters of each range
        // stand as themselves.
        const std::string sparqlLetter =
            "a-zA-Z\u00C0-\u00D6\u00D8-\u00F6\u00F8-\u02FF\u0370-\u037D\u037F-\u1FFF"
            "\u200C-\u200D\u2070-\u218F\u2C00-\u2FEF\u3001-\uD7FF\uF900-\uFDCF\uFDF0-\uFFFD";
        // Characters a name may contain but not start with: the patterns below use them only in
        // the classes after the first character.
        const std::string sparqlMark = "\u00B7\u0300-\u036F\u203F-\u2040";
        // The hyphen is escaped so that the class holds a literal "-" and not a range starting at
        // "_". The variable rule builds its own class without it, so "?a-1" is the variable "?a"
        // followed by the number "-1".
        const std::string sparqlNameChar = sparqlLetter + R"(_\-0-9)" + sparqlMark;
        // "%" and two hexadecimal digits, or a backslash and a character of the class.
        const std::string sparqlLocalEscape =
            R"re((?:%[0-9A-Fa-f][0-9A-Fa-f])|(?:\\[ _~.\-!$&"()*+,;=/?#@%]))re";
        // Longer forms stand before their beginnings: "from named" before "from", three quotes
        // before one, and the exponent form before the plain decimal, or "1.5e3" would stop after
        // "1.5". The "<...>" rule precedes the operators and allows no space inside, so the "<" in
        // "?a < 5" is still an operator. Names may contain dots but not end in one: "_:b1." leaves
        // its dot to the punctuation rule. For "a"@en the closing quote enters "end-of-string",
        // "@en" matches and Pop(2) returns to "root"; with no suffix, Default does the same
        // without reading any text.
        return Rules{
            {"root", {
                {R"(\s+)", Text},
                {R"(((?i)select|construct|describe|ask|where|filter|group\s+by|minus|distinct|reduced|from\s+named|from|order\s+by|desc|asc|limit|offset|bindings|load|clear|drop|create|add|move|copy|insert\s+data|delete\s+data|delete\s+where|delete|insert|using\s+named|using|graph|default|named|all|optional|service|silent|bind|union|not\s+in|in|as|having|to|prefix|base)\b)", Keyword},
                {R"((a)\b)", Keyword},
                {R"re((<(?:[^<>"{}|^`\\\x00-\x20])*>))re", NameLabel},
                {"(_:[0-9" + sparqlLetter + "_](?:[" + sparqlNameChar + ".]*[" + sparqlNameChar +
                     "])?)",
                 NameLabel},
                {"[?$][0-9" + sparqlLetter + "_][" + sparqlLetter + "_0-9" + sparqlMark + "]*",
                 NameVariable},
                {"([" + sparqlLetter + "](?:[" + sparqlNameChar + ".]*[" + sparqlNameChar +
                     R"(])?)?(\:)((?:[)" + sparqlLetter + "_:0-9]|" + sparqlLocalEscape +
                     ")(?:(?:[" + sparqlNameChar + ".:]|" + sparqlLocalEscape + ")*(?:[" +
                     sparqlNameChar + ":]|" + sparqlLocalEscape + "))?)?",
                 ByGroups(NameNamespace, Punctuation, NameTag)},
                {R"(((?i)str|lang|langmatches|datatype|bound|iri|uri|bnode|rand|abs|ceil|floor|round|concat|strlen|ucase|lcase|encode_for_uri|contains|strstarts|strends|strbefore|strafter|year|month|day|hours|minutes|seconds|timezone|tz|now|md5|sha1|sha256|sha384|sha512|coalesce|if|strlang|strdt|sameterm|isiri|isuri|isblank|isliteral|isnumeric|regex|substr|replace|exists|not\s+exists|count|sum|min|max|avg|sample|group_concat|separator)\b)", NameFunction},
                {R"((true|false))", KeywordConstant},
                {R"([+\-]?(\d+\.\d*[eE][+-]?\d+|\.?\d+[eE][+-]?\d+))", LiteralNumberFloat},
                {R"([+\-]?(\d+\.\d*|\.\d+))", LiteralNumberFloat},
                {R"([+\-]?\d+)", LiteralNumberInteger},
                {R"((\|\||&&|=|\*|\-|\+|/|!=|<=|>=|!|<|>))", Operator},
                {R"([(){}.;,:^\[\]])", Punctuation},
                {R"(#[^\n]*)", Comment},
                {R"re(""")re", LiteralString, Push("triple-double-quoted-string")},
                {R"(")", LiteralString, Push("single-double-quoted-string")},
                {R"(''')", LiteralString, Push("triple-single-quoted-string")},
                {R"(')", LiteralString, Push("single-single-quoted-string")},
            }},
            {"triple-double-quoted-string", {
                {R"re(""")re", LiteralString, Push("end-of-string")},
                // Any run without a backslash, up to the closing quotes.
                {R"re((?:(?!""")[^\\])+)re", LiteralString},
                {R"(\\)", LiteralString, Push("string-escape")},
            }},
            {"single-double-quoted-string", {
                {R"(")", LiteralString, Push("end-of-string")},
                {R"re([^"\\\n]+)re", LiteralString},
                {R"(\\)", LiteralString, Push("string-escape")},
            }},
            {"triple-single-quoted-string", {
                {R"(''')", LiteralString, Push("end-of-string")},
                {R"((?:(?!''')[^\\])+)", LiteralString},
                {R"(\\)", LiteralStringEscape, Push("string-escape")},
            }},
            {"single-single-quoted-string", {
                {R"(')", LiteralString, Push("end-of-string")},
                {R"([^'\\\n]+)", LiteralString},
                {R"(\\)", LiteralString, Push("string-escape")},
            }},
            {"string-escape", {
                {R"(u[0-9A-Fa-f]{4})", LiteralStringEscape, Pop(1)},
                {R"(U[0-9A-Fa-f]{8})", LiteralStringEscape, Pop(1)},
                {R"(.)", LiteralStringEscape, Pop(1)},
            }},
            {"end-of-string", {
                {R"((@)([a-zA-Z]+(?:-[a-zA-Z0-9]+)*))", ByGroups(Operator, NameFunction), Pop(2)},
                {R"(\^\^)", Operator, Pop(2)},
                Default(Pop(2)),
            }},
        };
      }));
}

}  // namespace tintel::lexers::s
