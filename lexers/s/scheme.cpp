/*
 * Defines the Scheme lexer, which tells the role of a name mostly from the characters just before
 * it. The list of standard procedures is turned into one long alternation by schemeBuiltinPattern
 * and takes its place among the rules of "root", between the quoted names and the general ones.
 * Block comments and commented-out forms have states of their own that count nesting by pushing
 * themselves. initScheme registers the lexer and publishes it in SchemeLang.
 */
#include <string>

#include "lexers/s/s.h"
#include "tintel/tintel.h"

namespace tintel::lexers::s {

// Null until initScheme assigns the registered lexer.
const Lexer* SchemeLang = nullptr;

namespace {

// The procedures of the standard, in their order.
constexpr std::string_view schemeBuiltins[] = {  // 202
    "*", "+", "-", "/", "<", "<=", "=", ">", ">=", "abs", "acos", "angle", "append", "apply",
    "asin", "assoc", "assq", "assv", "atan", "boolean?", "caaaar", "caaadr", "caaar", "caadar",
    "caaddr", "caadr", "caar", "cadaar", "cadadr", "cadar", "caddar", "cadddr", "caddr", "cadr",
    "call-with-current-continuation", "call-with-input-file", "call-with-output-file",
    "call-with-values", "call/cc", "car", "cdaaar", "cdaadr", "cdaar", "cdadar", "cdaddr", "cdadr",
    "cdar", "cddaar", "cddadr", "cddar", "cdddar", "cddddr", "cdddr", "cddr", "cdr", "ceiling",
    "char->integer", "char-alphabetic?", "char-ci<=?", "char-ci<?", "char-ci=?", "char-ci>=?",
    "char-ci>?", "char-downcase", "char-lower-case?", "char-numeric?", "char-ready?", "char-upcase",
    "char-upper-case?", "char-whitespace?", "char<=?", "char<?", "char=?", "char>=?", "char>?",
    "char?", "close-input-port", "close-output-port", "complex?", "cons", "cos",
    "current-input-port", "current-output-port", "denominator", "display", "dynamic-wind",
    "eof-object?", "eq?", "equal?", "eqv?", "eval", "even?", "exact->inexact", "exact?", "exp",
    "expt", "floor", "for-each", "force", "gcd", "imag-part", "inexact->exact", "inexact?",
    "input-port?", "integer->char", "integer?", "interaction-environment", "lcm", "length", "list",
    "list->string", "list->vector", "list-ref", "list-tail", "list?", "load", "log", "magnitude",
    "make-polar", "make-rectangular", "make-string", "make-vector", "map", "max", "member", "memq",
    "memv", "min", "modulo", "negative?", "newline", "not", "null-environment", "null?",
    "number->string", "number?", "numerator", "odd?", "open-input-file", "open-output-file",
    "output-port?", "pair?", "peek-char", "port?", "positive?", "procedure?", "quotient",
    "rational?", "rationalize", "read", "read-char", "real-part", "real?", "remainder", "reverse",
    "round", "scheme-report-environment", "set-car!", "set-cdr!", "sin", "sqrt", "string",
    "string->list", "string->number", "string->symbol", "string-append", "string-ci<=?",
    "string-ci<?", "string-ci=?", "string-ci>=?", "string-ci>?", "string-copy", "string-fill!",
    "string-length", "string-ref", "string-set!", "string<=?", "string<?", "string=?", "string>=?",
    "string>?", "string?", "substring", "symbol->string", "symbol?", "tan", "transcript-off",
    "transcript-on", "truncate", "values", "vector", "vector->list", "vector-fill!",
    "vector-length", "vector-ref", "vector-set!", "vector?", "with-input-from-file",
    "with-output-to-file", "write", "write-char", "zero?",
};

// "(?<=\()(" and each word followed by a blank: a built-in only as the first
// word of a form with an argument. Every character but an ASCII letter or
// digit is escaped, so "*", "+" and "zero?" stand for themselves.
std::string schemeBuiltinPattern() {
  // The lookbehind checks for "(" without consuming it, so the parenthesis keeps its own
  // Punctuation token.
  std::string out = R"((?<=\())";
  out += '(';
  bool first = true;
  for (std::string_view word : schemeBuiltins) {
    // The bar goes between words and not before the first, since an empty alternative would match
    // without consuming a character.
    if (!first) out += '|';
    first = false;
    for (char c : word) {
      // Spelled out as ASCII ranges, the test does not depend on the locale. Letters and digits
      // must stay bare, because a backslash can give them a meaning: \d in front of "isplay" would
      // ask for a digit instead of the "d" of display.
      const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
      if (!alnum) out += '\\';
      out += c;
    }
    // The blank ends the word, which makes the order of the list harmless. For "(<= a b)" the
    // alternative "<" fails at "=" and "<=" goes on to match; "(carry x)" is not cut after "car".
    // The blank becomes part of the NameBuiltin token, and "(newline)", having none, falls to the
    // NameFunction rule.
    out += ' ';
  }
  return out += ')';
}

}  // namespace

void initScheme(internal::Registry& r) {
  SchemeLang = r.Register(MustNewLexer(
      Config{.Name = "Scheme",
             .Aliases = {"scheme", "scm"},
             .Filenames = {"*.scm", "*.ss"},
             .MimeTypes = {"text/x-scheme", "application/x-scheme"}},
      [] {
        // The rules for names run from narrow to wide. After '( or #( a name is a NameVariable, as
        // quoted data is not a call; after any other "(" it is a keyword, a built-in or a
        // NameFunction, and elsewhere a NameVariable. Numbers come before all of these because "-"
        // is also a name character: "-5" is an integer, while the "-" in "(- 5)" reaches the
        // built-ins. "#;(" has already consumed one parenthesis when "commented-form" starts, so
        // in #;(a (b)) the second ")" leads back to "root".
        return Rules{
            {"root", {
                {R"(;.*$)", CommentSingle},
                {R"(#\|)", CommentMultiline, Push("multiline-comment")},
                {R"(#;\s*\()", Comment, Push("commented-form")},
                {R"(#!r6rs)", Comment},
                {R"(\s+)", Text},
                {R"(-?\d+\.\d+)", LiteralNumberFloat},
                {R"(-?\d+)", LiteralNumberInteger},
                {R"re("(\\\\|\\"|[^"])*")re", LiteralString},
                {R"('[\w!$%&*+,/:<=>?@^~|-]+)", LiteralStringSymbol},
                {R"re(#\\([()/'\"._!§$%& ?=+-]|[a-zA-Z0-9]+))re", LiteralStringChar},
                {R"((#t|#f))", NameConstant},
                {R"(('|#|`|,@|,|\.))", Operator},
                {R"((lambda |define |if |else |cond |and |or |case |let |let\* |letrec |begin |do |delay |set\! |\=\> |quote |quasiquote |unquote |unquote\-splicing |define\-syntax |let\-syntax |letrec\-syntax |syntax\-rules ))", Keyword},
                {R"((?<='\()[\w!$%&*+,/:<=>?@^~|-]+)", NameVariable},
                {R"((?<=#\()[\w!$%&*+,/:<=>?@^~|-]+)", NameVariable},
                {schemeBuiltinPattern(), NameBuiltin},
                {R"((?<=\()[\w!$%&*+,/:<=>?@^~|-]+)", NameFunction},
                {R"([\w!$%&*+,/:<=>?@^~|-]+)", NameVariable},
                {R"((\(|\)))", Punctuation},
                {R"((\[|\]))", Punctuation},
            }},
            {"multiline-comment", {
                {R"(#\|)", CommentMultiline, Push()},
                {R"(\|#)", CommentMultiline, Pop(1)},
                {R"([^|#]+)", CommentMultiline},
                {R"([|#])", CommentMultiline},
            }},
            {"commented-form", {
                {R"(\()", Comment, Push()},
                {R"(\))", Comment, Pop(1)},
                {R"([^()]+)", Comment},
            }},
        };
      }));
}

}  // namespace tintel::lexers::s
