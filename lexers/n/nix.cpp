/*
 * Builds the Nix lexer as a stack of named states, in which a matching rule gives the token type
 * and may push or pop a state. "root" holds the expression syntax, and the states for brackets,
 * scopes and interpolation include it behind their own closing rules, so expressions nest inside
 * parentheses, lists, braces and strings. Rules are tried from top to bottom, so the order of
 * rules and includes decides what a text becomes. Nix stays null until initNix has run.
 */
#include <string_view>

#include "lexers/n/n.h"
#include "tintel/tintel.h"

namespace tintel::lexers::n {

const Lexer* Nix = nullptr;

namespace {

// "let" and "in" are left out because they also change state: "let" is matched in "root" and "in"
// in "scope". With kWordEnd behind the word, "with-x" is not cut after "with" but reaches "id" as
// one Name.
constexpr std::string_view nixKeywords[] = {"rec", "inherit", "with", "if", "then", "else",
                                            "assert"};

// No context is looked at: "map" is a NameBuiltin in "x.map" too, while "mapAttrs" fails at
// kWordEnd and becomes one Name.
constexpr std::string_view nixBuiltins[] = {
    "abort", "baseNameOf", "builtins", "currentTime", "dependencyClosure", "derivation", "dirOf",
    "fetchTarball", "filterSource", "getAttr", "getEnv", "hasAttr", "isNull", "map", "removeAttrs",
    "toString", "toXML",
};

constexpr std::string_view nixConstants[] = {"true", "false", "null"};

// The longer of two operators with a common start comes first.
constexpr std::string_view nixOperators[] = {"@",  ".",  "?",  "++", "+", "!=", "!", "//", "==",
                                             "&&", "||", "->", "<=", "<", ">=", ">", "*"};

// Operators only inside braces and "let" blocks.
constexpr std::string_view nixScopeOperators[] = {"=", "?", ","};

// A word ends where no character a name may go on with follows.
constexpr std::string_view kWordEnd = R"((?![a-zA-Z0-9_'-]))";

}  // namespace

// Words with a meaning of their own are tried before "id", which would take them as plain names.
// URIs and paths come before it too: "x:y" is one LiteralStringDoc, while "x: y" starts with the
// Name "x". "a/b" is a path, so a division needs a blank on both sides: in "a / b" the text " / "
// is one Operator, which works only because "space" comes after "operators".
void initNix(internal::Registry& r) {
  Nix = r.Register(MustNewLexer(
      Config{.Name = "Nix",
             .Aliases = {"nixos", "nix"},
             .Filenames = {"*.nix"},
             .MimeTypes = {"text/x-nix"}},
      [] {
        // In "scope", the rule for "in" must precede the included root, where "id" would read it
        // as a Name. For "let x = { a = 1; }; in x", "let" pushes a scope and "{" a second; "}"
        // pops that one and "in" the first. A "{" inside "interpol" pushes a scope as well, so the
        // "}" of an attribute set does not end the interpolation. In "istring" the escapes stand
        // before the closing "''", with which they all begin, and "$$" is taken as a pair, so
        // "$${x}" stays text.
        return Rules{
            {"root", {
                Include("keywords"),
                Include("builtins"),
                Include("literals"),
                Include("operators"),
                {R"(#.*$)", CommentSingle},
                {R"(/\*)", CommentMultiline, Push("comment")},
                {R"(\()", Punctuation, Push("paren")},
                {R"(\[)", Punctuation, Push("list")},
                {R"(")", LiteralStringDouble, Push("qstring")},
                {R"('')", LiteralStringSingle, Push("istring")},
                {R"({)", Punctuation, Push("scope")},
                {R"(let(?![a-zA-Z0-9_'-]))", Keyword, Push("scope")},
                Include("id"),
                Include("space"),
            }},
            {"keywords", {
                {R"(import(?![a-zA-Z0-9_'-]))", KeywordNamespace},
                {Words("", kWordEnd, nixKeywords), Keyword},
            }},
            {"builtins", {
                {R"(throw(?![a-zA-Z0-9_'-]))", NameException},
                {Words("", kWordEnd, nixBuiltins), NameBuiltin},
            }},
            {"literals", {
                {Words("", kWordEnd, nixConstants), NameConstant},
                Include("uri"),
                Include("path"),
                Include("int"),
                Include("float"),
            }},
            {"operators", {
                {R"( [/-] )", Operator},
                {R"((\.)(\${))", ByGroups(Operator, LiteralStringInterpol), Push("interpol")},
                {R"((\?)(\s*)(\${))", ByGroups(Operator, Text, LiteralStringInterpol),
                 Push("interpol")},
                {Words("", "", nixOperators), Operator},
                {R"([;:])", Punctuation},
            }},
            {"comment", {
                {R"(\*/)", CommentMultiline, Pop(1)},
                {R"(.|\n)", CommentMultiline},
            }},
            {"paren", {
                {R"(\))", Punctuation, Pop(1)},
                Include("root"),
            }},
            {"list", {
                {R"(\])", Punctuation, Pop(1)},
                Include("root"),
            }},
            {"qstring", {
                {R"(")", LiteralStringDouble, Pop(1)},
                {R"(\${)", LiteralStringInterpol, Push("interpol")},
                {R"(\\.)", LiteralStringEscape},
                {R"(.|\n)", LiteralStringDouble},
            }},
            {"istring", {
                {R"(''\$)", LiteralStringEscape},
                {R"(''')", LiteralStringEscape},
                {R"(''\\.)", LiteralStringEscape},
                {R"('')", LiteralStringSingle, Pop(1)},
                {R"(\${)", LiteralStringInterpol, Push("interpol")},
                {R"(\$.)", LiteralStringSingle},
                {R"(.|\n)", LiteralStringSingle},
            }},
            // Ends at whichever of "}:", "}" or "in" comes first.
            {"scope", {
                {R"(}:)", Punctuation, Pop(1)},
                {R"(})", Punctuation, Pop(1)},
                {R"(in(?![a-zA-Z0-9_'-]))", Keyword, Pop(1)},
                {R"(\${)", LiteralStringInterpol, Push("interpol")},
                Include("root"),
                {Words("", "", nixScopeOperators), Operator},
            }},
            {"interpol", {
                {R"(})", LiteralStringInterpol, Pop(1)},
                Include("root"),
            }},
            {"id", {
                {R"([a-zA-Z_][a-zA-Z0-9_'-]*)", Name},
            }},
            {"uri", {
                {R"([a-zA-Z][a-zA-Z0-9+.-]*:[a-zA-Z0-9%/?:@&=+$,_.!~*'-]+)", LiteralStringDoc},
            }},
            {"path", {
                {R"([a-zA-Z0-9._+-]*(/[a-zA-Z0-9._+-]+)+)", LiteralStringRegex},
                {R"(~(/[a-zA-Z0-9._+-]+)+/?)", LiteralStringRegex},
                {R"(<[a-zA-Z0-9._+-]+(/[a-zA-Z0-9._+-]+)*>)", LiteralStringRegex},
            }},
            {"int", {
                {R"(-?[0-9]+(?![a-zA-Z0-9_'-]))", LiteralNumberInteger},
            }},
            {"float", {
                {R"(-?(([1-9][0-9]*\.[0-9]*)|(0?\.[0-9]+))([Ee][+-]?[0-9]+)?(?![a-zA-Z0-9_'-]))",
                 LiteralNumberFloat},
            }},
            {"space", {
                {R"([ \t\r\n]+)", Text},
            }},
        };
      }));
}

}  // namespace tintel::lexers::n
