/*
 * Builds the lexer for Dart source and adds it to the registry. Reading starts in "root"; a class
 * name, an import line and each kind of non-raw string push a state of their own, which pops when
 * its closing text is found. In a state the first rule that matches wins, so the order of rules
 * matters throughout.
 */
#include "lexers/d/d.h"
#include "tintel/tintel.h"

namespace tintel::lexers::d {

// Null until initDart has run.
const Lexer* Dart = nullptr;

void initDart(internal::Registry& r) {
  Dart = r.Register(MustNewLexer(
      Config{.Name = "Dart",
             .Aliases = {"dart"},
             .Filenames = {"*.dart"},
             .MimeTypes = {"text/x-dart"},
             .DotAll = true},
      [] {
        // Longer forms come before shorter ones: r""" before r", """ before ", hex before decimal,
        // "part of" before "part". With " first, """ would read as an empty string and a new
        // opening quote. Raw strings are matched whole before the Name rule can take their r. In
        // the other string states the plain run stops at "$", then string_common tries $name and
        // ${...}, and a leftover "$" is plain text. 'a${b}' gives the quote, a, ${, b read by
        // "root", } and the quote. A ${...} ends at the first }.
        return Rules{
            {"root", {
                Include("string_literal"),
                {R"(#!(.*?)$)", CommentPreproc},
                {R"(\b(import|export)\b)", Keyword, Push("import_decl")},
                {R"(\b(library|source|part of|part)\b)", Keyword},
                {R"([^\S\n]+)", Text},
                {R"(//.*?\n)", CommentSingle},
                {R"(/\*.*?\*/)", CommentMultiline},
                {R"(\b(class)\b(\s+))", ByGroups(KeywordDeclaration, Text), Push("class")},
                {R"(\b(assert|break|case|catch|continue|default|do|else|finally|for|if|in|is|new|return|super|switch|this|throw|try|while)\b)", Keyword},
                {R"(\b(abstract|async|await|const|extends|factory|final|get|implements|native|operator|set|static|sync|typedef|var|with|yield)\b)", KeywordDeclaration},
                {R"(\b(bool|double|dynamic|int|num|Object|String|void)\b)", KeywordType},
                {R"(\b(false|null|true)\b)", KeywordConstant},
                {R"([~!%^&*+=|?:<>/-]|as\b)", Operator},
                {R"([a-zA-Z_$]\w*:)", NameLabel},
                {R"([a-zA-Z_$]\w*)", Name},
                {R"([(){}\[\],.;])", Punctuation},
                {R"(0[xX][0-9a-fA-F]+)", LiteralNumberHex},
                {R"(\d+(\.\d*)?([eE][+-]?\d+)?)", LiteralNumber},
                {R"(\.\d+([eE][+-]?\d+)?)", LiteralNumber},
                {R"(\n)", Text},
            }},
            {"class", {
                {R"([a-zA-Z_$]\w*)", NameClass, Pop(1)},
            }},
            {"import_decl", {
                Include("string_literal"),
                {R"(\s+)", Text},
                {R"(\b(as|show|hide)\b)", Keyword},
                {R"([a-zA-Z_$]\w*)", Name},
                {R"(\,)", Punctuation},
                {R"(\;)", Punctuation, Pop(1)},
            }},
            {"string_literal", {
                {R"re(r"""([\w\W]*?)""")re", LiteralStringDouble},
                {R"(r'''([\w\W]*?)''')", LiteralStringSingle},
                {R"re(r"(.*?)")re", LiteralStringDouble},
                {R"(r'(.*?)')", LiteralStringSingle},
                {R"(""")", LiteralStringDouble, Push("string_double_multiline")},
                {R"(''')", LiteralStringSingle, Push("string_single_multiline")},
                {R"(")", LiteralStringDouble, Push("string_double")},
                {R"(')", LiteralStringSingle, Push("string_single")},
            }},
            {"string_common", {
                {R"(\\(x[0-9A-Fa-f]{2}|u[0-9A-Fa-f]{4}|u\{[0-9A-Fa-f]*\}|[a-z'\"$\\]))", LiteralStringEscape},
                {R"((\$)([a-zA-Z_]\w*))", ByGroups(LiteralStringInterpol, Name)},
                {R"((\$\{)(.*?)(\}))", ByGroups(LiteralStringInterpol, UsingSelf("root"), LiteralStringInterpol)},
            }},
            {"string_double", {
                {R"(")", LiteralStringDouble, Pop(1)},
                {R"([^"$\\\n]+)", LiteralStringDouble},
                Include("string_common"),
                {R"(\$+)", LiteralStringDouble},
            }},
            {"string_double_multiline", {
                {R"(""")", LiteralStringDouble, Pop(1)},
                {R"([^"$\\]+)", LiteralStringDouble},
                Include("string_common"),
                {R"((\$|\")+)", LiteralStringDouble},
            }},
            {"string_single", {
                {R"(')", LiteralStringSingle, Pop(1)},
                {R"([^'$\\\n]+)", LiteralStringSingle},
                Include("string_common"),
                {R"(\$+)", LiteralStringSingle},
            }},
            {"string_single_multiline", {
                {R"(''')", LiteralStringSingle, Pop(1)},
                {R"([^\'$\\]+)", LiteralStringSingle},
                Include("string_common"),
                {R"((\$|\')+)", LiteralStringSingle},
            }},
        };
      }));
}

}  // namespace tintel::lexers::d
