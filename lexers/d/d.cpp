/*
 * Builds and registers the lexer for D source. Nearly all the work happens in the root state;
 * "class" and "import" are entered after their keyword and left again once a single name has been
 * taken. The words before a declared function name are sent through root a second time, so that
 * they get the types they would have elsewhere.
 */
#include "lexers/d/d.h"
#include "tintel/tintel.h"

namespace tintel::lexers::d {

// Null until initD has run.
const Lexer* D = nullptr;

// Must run before D is used. EnsureNL matters to the "//" rule, which matches through the line
// break and would fail on a comment that ends the text.
void initD(internal::Registry& r) {
  D = r.Register(MustNewLexer(
      Config{.Name = "D",
             .Aliases = {"d"},
             .Filenames = {"*.d", "*.di"},
             .MimeTypes = {"text/x-d"},
             .EnsureNL = true},
      [] {
        // The first matching rule wins, so order carries meaning. Statement keywords come before
        // the declaration rule: in "return foo(x)" the word "return" is gone before that rule
        // could take it for a type. Declaration words and types come after it, so "static int
        // foo(" matches as a whole, and its first group "static int " is lexed again. That group
        // cannot hold a "(", so the second pass never meets the declaration rule again. Floats
        // precede the integer forms, which would stop at the point, and the general Name rule
        // follows every keyword list.
        return Rules{
            {"root", {
                {R"([^\S\n]+)", Text},
                {R"(//.*?\n)", CommentSingle},
                {R"(/\*.*?\*/)", CommentMultiline},
                {R"(/\+.*?\+/)", CommentMultiline},
                {R"((asm|assert|body|break|case|cast|catch|continue|default|debug|delete|deprecated|do|else|finally|for|foreach|foreach_reverse|goto|if|in|invariant|is|macro|mixin|new|out|pragma|return|super|switch|this|throw|try|version|while|with)\b)", Keyword},
                {R"(__(FILE|FILE_FULL_PATH|MODULE|LINE|FUNCTION|PRETTY_FUNCTION|DATE|EOF|TIME|TIMESTAMP|VENDOR|VERSION)__\b)", NameBuiltin},
                {R"(__(traits|vector|parameters)\b)", NameBuiltin},
                // A declaration: its leading words are lexed again, so keywords and types keep their types.
                {R"(((?:(?:[^\W\d]|\$)[\w.\[\]$<>]*\s+)+?)((?:[^\W\d]|\$)[\w$]*)(\s*)(\())", ByGroups(UsingSelf("root"), NameFunction, Text, Operator)},
                {R"(@[\w.]*)", NameDecorator},
                {R"((abstract|auto|alias|align|const|delegate|enum|export|final|function|inout|lazy|nothrow|override|package|private|protected|public|pure|static|synchronized|template|volatile|__gshared)\b)", KeywordDeclaration},
                {R"((void|bool|byte|ubyte|short|ushort|int|uint|long|ulong|cent|ucent|float|double|real|ifloat|idouble|ireal|cfloat|cdouble|creal|char|wchar|dchar|string|wstring|dstring)\b)", KeywordType},
                {R"((module)(\s+))", ByGroups(KeywordNamespace, Text), Push("import")},
                {R"((true|false|null)\b)", KeywordConstant},
                {R"((class|interface|struct|template|union)(\s+))", ByGroups(KeywordDeclaration, Text), Push("class")},
                {R"((import)(\s+))", ByGroups(KeywordNamespace, Text), Push("import")},
                {R"([qr]?"(\\\\|\\"|[^"])*"[cwd]?)", LiteralString},
                {R"((`)([^`]*)(`)[cwd]?)", LiteralString},
                {R"('\\.'|'[^\\]'|'\\u[0-9a-fA-F]{4}')", LiteralStringChar},
                {R"((\.)((?:[^\W\d]|\$)[\w$]*))", ByGroups(Operator, NameAttribute)},
                {R"(^\s*([^\W\d]|\$)[\w$]*:)", NameLabel},
                {R"(([0-9][0-9_]*\.([0-9][0-9_]*)?|\.[0-9][0-9_]*)([eE][+\-]?[0-9][0-9_]*)?[fFL]?i?|[0-9][eE][+\-]?[0-9][0-9_]*[fFL]?|[0-9]([eE][+\-]?[0-9][0-9_]*)?[fFL]|0[xX]([0-9a-fA-F][0-9a-fA-F_]*\.?|([0-9a-fA-F][0-9a-fA-F_]*)?\.[0-9a-fA-F][0-9a-fA-F_]*)[pP][+\-]?[0-9][0-9_]*[fFL]?)", LiteralNumberFloat},
                {R"(0[xX][0-9a-fA-F][0-9a-fA-F_]*[lL]?)", LiteralNumberHex},
                {R"(0[bB][01][01_]*[lL]?)", LiteralNumberBin},
                {R"(0[0-7_]+[lL]?)", LiteralNumberOct},
                {R"(0|[1-9][0-9_]*[lL]?)", LiteralNumberInteger},
                {R"(([~^*!%&\[\](){}<>|+=:;,./?-]|q{))", Operator},
                {R"(([^\W\d]|\$)[\w$]*)", Name},
                {R"(\n)", Text},
            }},
            {"class", {
                {R"(([^\W\d]|\$)[\w$]*)", NameClass, Pop(1)},
            }},
            {"import", {
                {R"([\w.]+\*?)", NameNamespace, Pop(1)},
            }},
        };
      }));
}

}  // namespace tintel::lexers::d
