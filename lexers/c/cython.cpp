/*
 * Builds and registers the Cython lexer as a set of named states, each an ordered list of
 * patterns. Lexing starts in "root", which pulls in shared states with Include and pushes another
 * state after words such as def, cdef, class, import or an opening quote; that state pops back
 * once it has its name or closing quote. The three word lists become single patterns through
 * Words. Order decides between rules that match at the same place, so moving one can change tokens
 * without any pattern being edited.
 */
#include "lexers/c/c.h"
#include "tintel/tintel.h"

namespace tintel::lexers::c {

// Stays null until initCython has run, so code that compares or uses it must come after
// registration.
const Lexer* Cython = nullptr;

namespace {

// Holds the words that need no state of their own. Words like def, cdef, class, from and import
// are left out because "root" includes this list before the rules that push "funcname", "cdef",
// "classname", "fromimport" and "import": listed here, they would be taken as plain Keyword and
// the name after them would lose its type.
constexpr std::string_view keywords[] = {  // 29
    "assert", "break", "by", "continue", "ctypedef", "del", "elif", "else", "except", "except?",
    "exec", "finally", "for", "fused", "gil", "global", "if", "include", "lambda", "nogil", "pass",
    "print", "raise", "return", "try", "while", "yield", "as", "with",
};

// Matched only when no point stands directly before the word, and only as a whole word. In "x.len"
// the lookbehind fails after the point, so len falls through to the "name" state and becomes Name,
// while a bare len is NameBuiltin. The keywords have no such check: print in "x.print" is still
// Keyword.
constexpr std::string_view builtins[] = {  // 79
    "__import__", "abs", "all", "any", "apply", "basestring", "bin", "bool", "buffer", "bytearray",
    "bytes", "callable", "chr", "classmethod", "cmp", "coerce", "compile", "complex", "delattr",
    "dict", "dir", "divmod", "enumerate", "eval", "execfile", "exit", "file", "filter", "float",
    "frozenset", "getattr", "globals", "hasattr", "hash", "hex", "id", "input", "int", "intern",
    "isinstance", "issubclass", "iter", "len", "list", "locals", "long", "map", "max", "min",
    "next", "object", "oct", "open", "ord", "pow", "property", "range", "raw_input", "reduce",
    "reload", "repr", "reversed", "round", "set", "setattr", "slice", "sorted", "staticmethod",
    "str", "sum", "super", "tuple", "type", "unichr", "unicode", "unsigned", "vars", "xrange",
    "zip",
};

// Tried last in the "builtins" state. NotImplemented also stands in the pseudo-builtin rule just
// before, which wins, so it comes out as NameBuiltinPseudo. NotImplementedError gets past that
// rule, since no word boundary follows its first fourteen letters, and is found here as
// NameException.
constexpr std::string_view exceptions[] = {  // 48
    "ArithmeticError", "AssertionError", "AttributeError", "BaseException", "DeprecationWarning",
    "EOFError", "EnvironmentError", "Exception", "FloatingPointError", "FutureWarning",
    "GeneratorExit", "IOError", "ImportError", "ImportWarning", "IndentationError", "IndexError",
    "KeyError", "KeyboardInterrupt", "LookupError", "MemoryError", "NameError", "NotImplemented",
    "NotImplementedError", "OSError", "OverflowError", "OverflowWarning",
    "PendingDeprecationWarning", "ReferenceError", "RuntimeError", "RuntimeWarning",
    "StandardError", "StopIteration", "SyntaxError", "SyntaxWarning", "SystemError", "SystemExit",
    "TabError", "TypeError", "UnboundLocalError", "UnicodeDecodeError", "UnicodeEncodeError",
    "UnicodeError", "UnicodeTranslateError", "UnicodeWarning", "UserWarning", "ValueError",
    "Warning", "ZeroDivisionError",
};

}  // namespace

// Several rules in "root" depend on their place. The docstring rules come before the blank-eating
// rule, which would otherwise take the indentation their ^ needs. The cast rule comes before the
// operators, so "<int>" yields Punctuation, KeywordType, Punctuation. Triple quotes come before
// single ones, or three quotes would open and close short strings. Prefixes with r push the bare
// string state; the others combine it with "stringescape", so \t is an escape in "a\t" but
// ordinary string text in r"a\t".
void initCython(internal::Registry& r) {
  // In the "cdef" state a name is a type until one is followed by "(", ":", "#", "=" or the end,
  // which is then the declared name and pops. For "cdef int x = 1", int is followed by x and
  // becomes KeywordType, x is followed by "=" and becomes NameFunction, and "root" takes over at
  // "=". A name before a comma is also NameFunction but stays in the state, so further names can
  // follow.
  Cython = r.Register(MustNewLexer(
      Config{.Name = "Cython",
             .Aliases = {"cython", "pyx", "pyrex"},
             .Filenames = {"*.pyx", "*.pxd", "*.pxi"},
             .MimeTypes = {"text/x-cython", "application/x-cython"}},
      [] { return Rules{
          {"root", {
              {R"(\n)", Text},
              {R"re(^(\s*)("""(?:.|\n)*?"""))re", ByGroups(Text, LiteralStringDoc)},
              {R"(^(\s*)('''(?:.|\n)*?'''))", ByGroups(Text, LiteralStringDoc)},
              {R"([^\S\n]+)", Text},
              {R"(#.*$)", Comment},
              {R"([]{}:(),;[])", Punctuation},
              {R"(\\\n)", Text},
              {R"(\\)", Text},
              {R"((in|is|and|or|not)\b)", OperatorWord},
              {R"((<)([a-zA-Z0-9.?]+)(>))", ByGroups(Punctuation, KeywordType, Punctuation)},
              {R"(!=|==|<<|>>|[-~+/*%=<>&^|.?])", Operator},
              {R"((from)(\d+)(<=)(\s+)(<)(\d+)(:))",
               ByGroups(Keyword, LiteralNumberInteger, Operator, Name, Operator, Name, Punctuation)},
              Include("keywords"),
              {R"((def|property)(\s+))", ByGroups(Keyword, Text), Push("funcname")},
              {R"((cp?def)(\s+))", ByGroups(Keyword, Text), Push("cdef")},
              {R"((cdef)(:))", ByGroups(Keyword, Punctuation)},
              {R"((class|struct)(\s+))", ByGroups(Keyword, Text), Push("classname")},
              {R"((from)(\s+))", ByGroups(Keyword, Text), Push("fromimport")},
              {R"((c?import)(\s+))", ByGroups(Keyword, Text), Push("import")},
              Include("builtins"),
              Include("backtick"),
              {R"re((?:[rR]|[uU][rR]|[rR][uU])""")re", LiteralString, Push("tdqs")},
              {R"((?:[rR]|[uU][rR]|[rR][uU])''')", LiteralString, Push("tsqs")},
              {R"re((?:[rR]|[uU][rR]|[rR][uU])")re", LiteralString, Push("dqs")},
              {R"((?:[rR]|[uU][rR]|[rR][uU])')", LiteralString, Push("sqs")},
              {R"re([uU]?""")re", LiteralString, Combined("stringescape", "tdqs")},
              {R"([uU]?''')", LiteralString, Combined("stringescape", "tsqs")},
              {R"re([uU]?")re", LiteralString, Combined("stringescape", "dqs")},
              {R"([uU]?')", LiteralString, Combined("stringescape", "sqs")},
              Include("name"),
              Include("numbers"),
          }},
          {"keywords", {
              {Words("", R"(\b)", keywords), Keyword},
              {R"((DEF|IF|ELIF|ELSE)\b)", CommentPreproc},
          }},
          {"builtins", {
              {Words(R"((?<!\.))", R"(\b)", builtins), NameBuiltin},
              {R"((?<!\.)(self|None|Ellipsis|NotImplemented|False|True|NULL)\b)", NameBuiltinPseudo},
              {Words(R"((?<!\.))", R"(\b)", exceptions), NameException},
          }},
          {"numbers", {
              {R"((\d+\.?\d*|\d*\.\d+)([eE][+-]?[0-9]+)?)", LiteralNumberFloat},
          }},
          {"backtick", {
              {R"(`.*?`)", LiteralStringBacktick},
          }},
          {"name", {
              {R"(@\w+)", NameDecorator},
              {R"([a-zA-Z_]\w*)", Name},
          }},
          {"funcname", {
              {R"([a-zA-Z_]\w*)", NameFunction, Pop(1)},
          }},
          {"cdef", {
              {R"((public|readonly|extern|api|inline)\b)", KeywordReserved},
              {R"((struct|enum|union|class)\b)", Keyword},
              {R"(([a-zA-Z_]\w*)(\s*)(?=[(:#=]|$))", ByGroups(NameFunction, Text), Pop(1)},
              {R"(([a-zA-Z_]\w*)(\s*)(,))", ByGroups(NameFunction, Text, Punctuation)},
              {R"(from\b)", Keyword, Pop(1)},
              {R"(as\b)", Keyword},
              {R"(:)", Punctuation, Pop(1)},
              {R"((?=["\']))", Text, Pop(1)},
              {R"([a-zA-Z_]\w*)", KeywordType},
              {R"(.)", Text},
          }},
          {"classname", {
              {R"([a-zA-Z_]\w*)", NameClass, Pop(1)},
          }},
          {"import", {
              {R"((\s+)(as)(\s+))", ByGroups(Text, Keyword, Text)},
              {R"([a-zA-Z_][\w.]*)", NameNamespace},
              {R"((\s*)(,)(\s*))", ByGroups(Text, Operator, Text)},
              Default(Pop(1)),
          }},
          {"fromimport", {
              {R"((\s+)(c?import)\b)", ByGroups(Text, Keyword), Pop(1)},
              {R"([a-zA-Z_.][\w.]*)", NameNamespace},
              Default(Pop(1)),
          }},
          {"stringescape", {
              {R"re(\\([\\abfnrtv"\']|\n|N\{.*?\}|u[a-fA-F0-9]{4}|U[a-fA-F0-9]{8}|x[a-fA-F0-9]{2}|[0-7]{1,3}))re",
               LiteralStringEscape},
          }},
          {"strings", {
              {R"(%(\([a-zA-Z0-9]+\))?[-#0 +]*([0-9]+|[*])?(\.([0-9]+|[*]))?[hlL]?[E-GXc-giorsux%])",
               LiteralStringInterpol},
              {R"([^\\\'"%\n]+)", LiteralString},
              {R"([\'"\\])", LiteralString},
              {R"(%)", LiteralString},
          }},
          {"nl", {
              {R"(\n)", LiteralString},
          }},
          {"dqs", {
              {R"(")", LiteralString, Pop(1)},
              {R"(\\\\|\\"|\\\n)", LiteralStringEscape},
              Include("strings"),
          }},
          {"sqs", {
              {R"(')", LiteralString, Pop(1)},
              {R"(\\\\|\\'|\\\n)", LiteralStringEscape},
              Include("strings"),
          }},
          {"tdqs", {
              {R"re(""")re", LiteralString, Pop(1)},
              Include("strings"),
              Include("nl"),
          }},
          {"tsqs", {
              {R"(''')", LiteralString, Pop(1)},
              Include("strings"),
              Include("nl"),
          }},
      }; }));
}

}  // namespace tintel::lexers::c
