/*
 * Registers a Matlab lexer whose "root" state handles ordinary code and pushes a side state for
 * quoted strings, block comments and function headers. Each side state leaves by a single pop,
 * back to "root". Whether a quote is a transpose operator or the start of a string is settled by
 * looking at the character before it.
 */
#include <string_view>

#include "lexers/m/m.h"
#include "tintel/tintel.h"

namespace tintel::lexers::m {

// Set by initMatlab; null before that call.
const Lexer* Matlab = nullptr;

namespace {

// Tried before the built-ins, so `end`, which is in both lists, comes out as a keyword. The word
// boundary added after the list rejects `end` in `endpoint`, and makes `else` give way to `elseif`
// although it is listed first.
constexpr std::string_view matlabKeywords[] = {
    "break", "case", "catch", "classdef", "continue", "else", "elseif", "end", "enumerated",
    "events", "for", "function", "global", "if", "methods", "otherwise", "parfor", "persistent",
    "properties", "return", "spmd", "switch", "try", "while",
};

// The built-in functions, one static pattern.
constexpr const char* matlabBuiltins =
    R"((sin|sind|sinh|asin|asind|asinh|cos|cosd|cosh|acos|acosd|acosh|tan|tand|tanh|)"
    R"(atan|atand|atan2|atanh|sec|secd|sech|asec|asecd|asech|csc|cscd|csch|acsc|acscd|)"
    R"(acsch|cot|cotd|coth|acot|acotd|acoth|hypot|exp|expm1|log|log1p|log10|log2|pow2|)"
    R"(realpow|reallog|realsqrt|sqrt|nthroot|nextpow2|abs|angle|complex|conj|imag|real|)"
    R"(unwrap|isreal|cplxpair|fix|floor|ceil|round|mod|rem|sign|airy|besselj|bessely|)"
    R"(besselh|besseli|besselk|beta|betainc|betaln|ellipj|ellipke|erf|erfc|erfcx|)"
    R"(erfinv|expint|gamma|gammainc|gammaln|psi|legendre|cross|dot|factor|isprime|)"
    R"(primes|gcd|lcm|rat|rats|perms|nchoosek|factorial|cart2sph|cart2pol|pol2cart|)"
    R"(sph2cart|hsv2rgb|rgb2hsv|zeros|ones|eye|repmat|rand|randn|linspace|logspace|)"
    R"(freqspace|meshgrid|accumarray|size|length|ndims|numel|disp|isempty|isequal|)"
    R"(isequalwithequalnans|cat|reshape|diag|blkdiag|tril|triu|fliplr|flipud|flipdim|)"
    R"(rot90|find|end|sub2ind|ind2sub|bsxfun|ndgrid|permute|ipermute|shiftdim|)"
    R"(circshift|squeeze|isscalar|isvector|ans|eps|realmax|realmin|pi|i|inf|nan|isnan|)"
    R"(isinf|isfinite|j|why|compan|gallery|hadamard|hankel|hilb|invhilb|magic|pascal|)"
    R"(rosser|toeplitz|vander|wilkinson)\b)";

}  // namespace

void initMatlab(internal::Registry& r) {
  // The pattern `*.m` is also claimed by Mason, which sets a priority of 0.1 to stay behind; this
  // lexer sets none of its own.
  Matlab = r.Register(MustNewLexer(
      Config{
          .Name = "Matlab",
          .Aliases = {"matlab"},
          .Filenames = {"*.m"},
          .MimeTypes = {"text/matlab"},
      },
      [] {
        // `%{` with nothing but blanks after it opens a block comment and must be tried before the
        // `%` line comment, which would swallow it. A line-leading `function` must come before the
        // keyword list, or "deffunc" would not be entered; there `r = f(x)` marks `f` as the
        // function, and a header without parentheses falls to the second rule. After a word
        // character, `)`, `]` or `.`, a quote is an operator, as in `a'`; elsewhere it opens a
        // string. So `'it''s'` is read as two adjacent strings, since the second opening quote
        // follows a quote.
        return Rules{
            {"root", {
                {R"(\n)", Text},
                {R"(^!.*)", LiteralStringOther},
                {R"(%\{\s*\n)", CommentMultiline, Push("blockcomment")},
                {R"(%.*$)", Comment},
                {R"(^\s*function)", Keyword, Push("deffunc")},
                {Words("", R"(\b)", matlabKeywords), Keyword},
                {matlabBuiltins, NameBuiltin},
                {R"(\.\.\..*$)", Comment},
                {R"(-|==|~=|<|>|<=|>=|&&|&|~|\|\|?)", Operator},
                {R"(\.\*|\*|\+|\.\^|\.\\|\.\/|\/|\\)", Operator},
                {R"(\[|\]|\(|\)|\{|\}|:|@|\.|,)", Punctuation},
                {R"(=|:|;)", Punctuation},
                {R"((?<=[\w)\].])\'+)", Operator},
                {R"((\d+\.\d*|\d*\.\d+)([eEf][+-]?[0-9]+)?)", LiteralNumberFloat},
                {R"(\d+[eEf][+-]?[0-9]+)", LiteralNumberFloat},
                {R"(\d+)", LiteralNumberInteger},
                {R"((?<![\w)\].])\')", LiteralString, Push("string")},
                {R"([a-zA-Z_]\w*)", Name},
                {R"(.)", Text},
            }},
            {"string", {
                {R"([^\']*\')", LiteralString, Pop(1)},
            }},
            {"blockcomment", {
                {R"(^\s*%\})", CommentMultiline, Pop(1)},
                {R"(^.*\n)", CommentMultiline},
                {R"(.)", CommentMultiline},
            }},
            {"deffunc", {
                {R"((\s*)(?:(.+)(\s*)(=)(\s*))?(.+)(\()(.*)(\))(\s*))", ByGroups(TextWhitespace, Text, TextWhitespace, Punctuation, TextWhitespace, NameFunction, Punctuation, Text, Punctuation, TextWhitespace), Pop(1)},
                {R"((\s*)([a-zA-Z_]\w*))", ByGroups(Text, NameFunction), Pop(1)},
            }},
        };
      }));
}

}  // namespace tintel::lexers::m
