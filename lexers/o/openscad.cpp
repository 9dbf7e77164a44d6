/*
 * Builds the lexer for .scad sources from a table of regular-expression rules and registers it.
 * The rules of a state are tried from the top and the first match wins, so the order of the table
 * is part of the behaviour. Lexing starts in "root"; `use` or `include` followed by white space
 * pushes "includes", which takes a `<...>` file name and pops at the first text that is not one.
 */
#include <string_view>

#include "lexers/o/o.h"
#include "tintel/tintel.h"

namespace tintel::lexers::o {

// Null until initOpenscad has run, so it must not be read before the registry is filled.
const Lexer* OpenSCAD = nullptr;

namespace {

// Used with an empty prefix and a `\b` suffix: `PI` matches, but `PIx` does not and falls through
// to the Name rule.
constexpr std::string_view openscadConstants[] = {"PI", "undef"};

}  // namespace

void initOpenscad(internal::Registry& r) {
  OpenSCAD = r.Register(MustNewLexer(
      Config{.Name = "OpenSCAD",
             .Aliases = {"openscad"},
             .Filenames = {"*.scad"},
             .MimeTypes = {"text/x-scad"}},
      [] {
        // The closed comment rule must precede the one that runs to the end of the text, or each
        // comment would swallow the rest of the file. The `module` and `function` rules precede
        // the keyword list: `moduleX` gives `module`, an empty Text and `X`, while in `function
        // (x)` no name can follow and the keyword rule takes the word.
        return Rules{
            {"root", {
                {R"([^\S\n]+)", Text},
                {R"(\n)", Text},
                {R"(//(\n|[\w\W]*?[^\\]\n))", CommentSingle},
                {R"(/(\\\n)?[*][\w\W]*?[*](\\\n)?/)", CommentMultiline},
                {R"(/(\\\n)?[*][\w\W]*)", CommentMultiline},
                {R"([{}\[\]\(\),;:])", Punctuation},
                {R"([*!#%\-+=?/])", Operator},
                {R"(<|<=|==|!=|>=|>|&&|\|\|)", Operator},
                {R"(\$(f[asn]|t|vp[rtd]|children))", NameVariableMagic},
                {Words("", R"(\b)", openscadConstants), KeywordConstant},
                {R"((use|include)((?:\s|\\\\s)+))", ByGroups(KeywordNamespace, Text),
                 Push("includes")},
                {R"((module)(\s*)([^\s\(]+))", ByGroups(KeywordNamespace, Text, NameNamespace)},
                {R"((function)(\s*)([^\s\(]+))", ByGroups(KeywordDeclaration, Text, NameFunction)},
                {R"(\b(true|false)\b)", Literal},
                {R"(\b(function|module|include|use|for|intersection_for|if|else|return)\b)",
                 Keyword},
                {R"(\b(circle|square|polygon|text|sphere|cube|cylinder|polyhedron|translate|rotate|scale|resize|mirror|multmatrix|color|offset|hull|minkowski|union|difference|intersection|abs|sign|sin|cos|tan|acos|asin|atan|atan2|floor|round|ceil|ln|log|pow|sqrt|exp|rands|min|max|concat|lookup|str|chr|search|version|version_num|norm|cross|parent_module|echo|import|import_dxf|dxf_linear_extrude|linear_extrude|rotate_extrude|surface|projection|render|dxf_cross|dxf_dim|let|assign|len)\b)",
                 NameBuiltin},
                {R"(\bchildren\b)", NameBuiltinPseudo},
                {R"("(\\\\|\\"|[^"])*")", LiteralStringDouble},
                {R"(-?\d+(\.\d+)?(e[+-]?\d+)?)", LiteralNumber},
                {R"([a-zA-Z_]\w*)", Name},
            }},
            // The file name of a use or include statement, if one follows.
            {"includes", {
                {R"((<)([^>]*)(>))", ByGroups(Punctuation, CommentPreprocFile, Punctuation)},
                Default(Pop(1)),
            }},
        };
      }));
}

}  // namespace tintel::lexers::o
