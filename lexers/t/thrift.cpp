/*
 * Registers a lexer for Thrift interface definitions. Tokens come from a root state that includes
 * small rule groups for whitespace, comments, keywords and numbers. A declaration word or an
 * opening quote pushes a short-lived state, which handles what follows and then pops back to root.
 * The return type in front of a function name goes through the root rules a second time, so its
 * words get the same tokens as elsewhere.
 */
#include "lexers/t/t.h"
#include "tintel/tintel.h"

namespace tintel::lexers::t {

// Null until initThrift stores the pointer that Register returns, so code that reads it must run
// after that call.
const Lexer* Thrift = nullptr;

// Combined merges the escape rules with the rules of one quote style, so both apply while the
// string is open. The text patterns exclude the backslash, which leaves it to the escape rule:
// "a\n" gives the opening quote, a, the escape, and the closing quote that pops. The namespace and
// class states take a single name and pop. When no such name follows, their Default pops without
// consuming anything, so root carries on at the same position.
void initThrift(internal::Registry& r) {
  Thrift = r.Register(MustNewLexer(
      Config{
          .Name = "Thrift",
          .Aliases = {"thrift"},
          .Filenames = {"*.thrift"},
          .MimeTypes = {"application/x-thrift"},
      },
      [] {
        // The function rule must precede the keywords. On i32 add( it sends i32 back through root,
        // then marks add as NameFunction and ( as Operator; had i32 been taken first, add would
        // have no type word before it and would become a Name. The lazy repetition grows until a
        // name followed by ( fits, so oneway void ping( passes both leading words to root. Float
        // and hex rules come before the integer rule, or 1.5 and 0x1F would stop after the first
        // digit. The trailing \b lets include_dir fall through to Name.
        return Rules{
            {"root", {
                Include("whitespace"),
                Include("comments"),
                {R"(")", LiteralStringDouble, Combined("stringescape", "dqs")},
                {R"(\')", LiteralStringSingle, Combined("stringescape", "sqs")},
                {R"((namespace)(\s+))", ByGroups(KeywordNamespace, TextWhitespace),
                 Push("namespace")},
                {R"((enum|union|struct|service|exception)(\s+))",
                 ByGroups(KeywordDeclaration, TextWhitespace), Push("class")},
                {R"(((?:(?:[^\W\d]|\$)[\w.\[\]$<>]*\s+)+?)((?:[^\W\d]|\$)[\w$]*)(\s*)(\())",
                 ByGroups(UsingSelf("root"), NameFunction, Text, Operator)},
                Include("keywords"),
                Include("numbers"),
                {R"([&=])", Operator},
                {R"([:;,{}()<>\[\]])", Punctuation},
                {R"([a-zA-Z_](\.\w|\w)*)", Name},
            }},
            {"whitespace", {
                {R"(\n)", TextWhitespace},
                {R"(\s+)", TextWhitespace},
            }},
            {"comments", {
                {R"(#.*$)", Comment},
                {R"(//.*?\n)", Comment},
                {R"(/\*[\w\W]*?\*/)", CommentMultiline},
            }},
            {"stringescape", {
                {R"re(\\([\\nrt"\']))re", LiteralStringEscape},
            }},
            {"dqs", {
                {R"(")", LiteralStringDouble, Pop(1)},
                {R"re([^\\"\n]+)re", LiteralStringDouble},
            }},
            {"sqs", {
                {R"(')", LiteralStringSingle, Pop(1)},
                {R"([^\\\'\n]+)", LiteralStringSingle},
            }},
            {"namespace", {
                {R"([a-z*](\.\w|\w)*)", NameNamespace, Pop(1)},
                Default(Pop(1)),
            }},
            {"class", {
                {R"([a-zA-Z_]\w*)", NameClass, Pop(1)},
                Default(Pop(1)),
            }},
            {"keywords", {
                {R"((async|oneway|extends|throws|required|optional)\b)", Keyword},
                {R"((true|false)\b)", KeywordConstant},
                {R"((const|typedef)\b)", KeywordDeclaration},
                {Words("", R"(\b)",
                       {"cpp_namespace", "cpp_include", "cpp_type", "java_package",
                        "cocoa_prefix", "csharp_namespace", "delphi_namespace", "php_namespace",
                        "py_module", "perl_package", "ruby_namespace", "smalltalk_category",
                        "smalltalk_prefix", "xsd_all", "xsd_optional", "xsd_nillable",
                        "xsd_namespace", "xsd_attrs", "include"}),
                 KeywordNamespace},
                {Words("", R"(\b)",
                       {"void", "bool", "byte", "i16", "i32", "i64", "double", "string",
                        "binary", "map", "list", "set", "slist", "senum"}),
                 KeywordType},
                {Words(R"(\b)", R"(\b)",
                       {"BEGIN",        "END",         "__CLASS__",  "__DIR__",    "__FILE__",
                        "__FUNCTION__", "__LINE__",    "__METHOD__", "__NAMESPACE__",
                        "abstract",     "alias",       "and",        "args",       "as",
                        "assert",       "begin",       "break",      "case",       "catch",
                        "class",        "clone",       "continue",   "declare",    "def",
                        "default",      "del",         "delete",     "do",         "dynamic",
                        "elif",         "else",        "elseif",     "elsif",      "end",
                        "enddeclare",   "endfor",      "endforeach", "endif",      "endswitch",
                        "endwhile",     "ensure",      "except",     "exec",       "finally",
                        "float",        "for",         "foreach",    "function",   "global",
                        "goto",         "if",          "implements", "import",     "in",
                        "inline",       "instanceof",  "interface",  "is",         "lambda",
                        "module",       "native",      "new",        "next",       "nil",
                        "not",          "or",          "pass",       "public",     "print",
                        "private",      "protected",   "raise",      "redo",       "rescue",
                        "retry",        "register",    "return",     "self",       "sizeof",
                        "static",       "super",       "switch",     "synchronized", "then",
                        "this",         "throw",       "transient",  "try",        "undef",
                        "unless",       "unsigned",    "until",      "use",        "var",
                        "virtual",      "volatile",    "when",       "while",      "with",
                        "xor",          "yield"}),
                 KeywordReserved},
            }},
            {"numbers", {
                {R"([+-]?(\d+\.\d+([eE][+-]?\d+)?|\.?\d+[eE][+-]?\d+))", LiteralNumberFloat},
                {R"([+-]?0x[0-9A-Fa-f]+)", LiteralNumberHex},
                {R"([+-]?[0-9]+)", LiteralNumberInteger},
            }},
        };
      }));
}

}  // namespace tintel::lexers::t
