/*
 * Registers a Groovy lexer that leaves "root" at the first position and does its work in "base".
 * The first rule of "base" recognises a method declaration and runs this lexer again, from "root",
 * on the words before the method name. For `def foo(x)` that inner run gets `def `, which has no
 * bracket and so cannot match the same rule again; `foo` becomes NameFunction. "class" and
 * "import" each take one name and pop back to "base".
 */
#include "lexers/g/g.h"
#include "tintel/tintel.h"

namespace tintel::lexers::g {

const Lexer* Groovy = nullptr;

void initGroovy(internal::Registry& r) {
  // DotAll lets "." match a line break, so block comments and triple-quoted strings can span
  // lines; their lazy `.*?` stops them at the first closing mark. "class" and "import" have no
  // whitespace rule, so the rules that push them must take the blanks after the keyword
  // themselves. `import java.util.*` then gives `java.util.*` as one NameNamespace.
  Groovy = r.Register(MustNewLexer(
      Config{.Name = "Groovy",
             .Aliases = {"groovy"},
             .Filenames = {"*.groovy", "*.gradle"},
             .MimeTypes = {"text/x-groovy"},
             .DotAll = true},
      [] {
        // "root" only takes a "#!" first line; the text is lexed in "base".
        return Rules{
            {"root", {
                {R"(#!(.*?)$)", CommentPreproc, Push("base")},
                Default(Push("base")),
            }},
            // Rule 1: a method declaration at a line start; its modifiers and
            // type are lexed by this lexer.
            {"base", {
                {R"(^(\s*(?:[a-zA-Z_][\w.\[\]]*\s+)+?)([a-zA-Z_]\w*)(\s*)(\())", ByGroups(UsingSelf("root"), NameFunction, Text, Operator)},
                {R"([^\S\n]+)", Text},
                {R"(//.*?\n)", CommentSingle},
                {R"(/\*.*?\*/)", CommentMultiline},
                {R"(@[a-zA-Z_][\w.]*)", NameDecorator},
                {R"((as|assert|break|case|catch|continue|default|do|else|finally|for|if|in|goto|instanceof|new|return|switch|this|throw|try|while|in|as)\b)", Keyword},
                {R"((abstract|const|enum|extends|final|implements|native|private|protected|public|static|strictfp|super|synchronized|throws|transient|volatile)\b)", KeywordDeclaration},
                {R"((def|boolean|byte|char|double|float|int|long|short|void)\b)", KeywordType},
                {R"((package)(\s+))", ByGroups(KeywordNamespace, Text)},
                {R"((true|false|null)\b)", KeywordConstant},
                {R"((class|interface)(\s+))", ByGroups(KeywordDeclaration, Text), Push("class")},
                {R"((import)(\s+))", ByGroups(KeywordNamespace, Text), Push("import")},
                {R"(""".*?""")", LiteralStringDouble},
                {R"('''.*?''')", LiteralStringSingle},
                {R"("(\\\\|\\"|[^"])*")", LiteralStringDouble},
                {R"('(\\\\|\\'|[^'])*')", LiteralStringSingle},
                {R"(\$/((?!/\$).)*/\$)", LiteralString},
                {R"(/(\\\\|\\"|[^/])*/)", LiteralString},
                {R"((\.)([a-zA-Z_]\w*))", ByGroups(Operator, NameAttribute)},
                {R"([a-zA-Z_]\w*:)", NameLabel},
                {R"([a-zA-Z_$]\w*)", Name},
                {R"([~^*!%&\[\](){}<>|+=:;,./?-])", Operator},
                {R"([0-9][0-9]*\.[0-9]+([eE][0-9]+)?[fd]?)", LiteralNumberFloat},
                {R"(0x[0-9a-fA-F]+)", LiteralNumberHex},
                {R"([0-9]+L?)", LiteralNumberInteger},
                {R"(\n)", Text},
            }},
            {"class", {
                {R"([a-zA-Z_]\w*)", NameClass, Pop(1)},
            }},
            {"import", {
                {R"([\w.]+\*?)", NameNamespace, Pop(1)},
            }},
        };
      }));
}

}  // namespace tintel::lexers::g
