/*
 * Builds the Python lexer from three pieces and registers it. pythonRoot supplies the start state
 * and pythonQuotedStates the states for text inside quotes; pythonRules adds the word lists,
 * numbers, names and import handling, then joins everything into one table. The pieces refer to
 * each other by state name alone: root pushes quoted states defined in another function, and those
 * include the strings-single and strings-double states that pythonRules defines. Renaming a state
 * therefore means changing it in all the functions that mention it.
 */
#include "lexers/p/p.h"
#include "tintel/tintel.h"

namespace tintel::lexers::p {

// Null until initPython stores the registered lexer.
const Lexer* Python = nullptr;

// The escape and quoted-string states, the same in Python and Python 3.
Rules pythonQuotedStates() {
  // The closing quote has to be the first rule in each quoted state, because the included
  // strings-* states accept a quote as ordinary text. In tdqs that fallback is useful: a lone "
  // inside a triple-quoted string is just text. The strings-* rules match no bare newline, so the
  // triple-quoted states add one, whereas dqs and sqs accept a newline only after a backslash.
  // stringescape is kept separate so that raw strings can do without it. The caller's table must
  // define strings-single and strings-double.
  return Rules{
      {"stringescape", {
          {R"(\\([\\abfnrtv"\']|\n|N\{.*?\}|u[a-fA-F0-9]{4}|U[a-fA-F0-9]{8}|x[a-fA-F0-9]{2}|[0-7]{1,3}))",
           LiteralStringEscape},
      }},
      {"dqs", {
          {R"(")", LiteralStringDouble, Pop(1)},
          {R"(\\\\|\\"|\\\n)", LiteralStringEscape},
          Include("strings-double"),
      }},
      {"sqs", {
          {R"(')", LiteralStringSingle, Pop(1)},
          {R"(\\\\|\\'|\\\n)", LiteralStringEscape},
          Include("strings-single"),
      }},
      {"tdqs", {
          {R"(""")", LiteralStringDouble, Pop(1)},
          Include("strings-double"),
          {R"(\n)", LiteralStringDouble},
      }},
      {"tsqs", {
          {R"(''')", LiteralStringSingle, Pop(1)},
          Include("strings-single"),
          {R"(\n)", LiteralStringSingle},
      }},
  };
}

// The start state, the same in Python and Python 3 but for Python's
// backtick strings.
std::vector<Rule> pythonRoot(bool backticks) {
  // The docstring rules are anchored with ^ and take the indentation themselves, so they must come
  // before the whitespace rule, which would otherwise consume it and leave the anchor unmatched. A
  // triple-quoted string after "x = " does not meet the anchor and falls to the string rules
  // further down. The hashbang rule precedes the general comment rule, which would match it too.
  // "def", "class", "from" and "import" require whitespace after them, so "define" stays a Name;
  // that whitespace may include a backslash continuation.
  std::vector<Rule> root{
      {R"(\n)", Text},
      {R"(^(\s*)([rRuUbB]{0,2})("""(?:.|\n)*?"""))",
       ByGroups(Text, LiteralStringAffix, LiteralStringDoc)},
      {R"(^(\s*)([rRuUbB]{0,2})('''(?:.|\n)*?'''))",
       ByGroups(Text, LiteralStringAffix, LiteralStringDoc)},
      {R"([^\S\n]+)", Text},
      {R"(\A#!.+$)", CommentHashbang},
      {R"(#.*$)", CommentSingle},
      {R"([]{}:(),;[])", Punctuation},
      {R"(\\\n)", Text},
      {R"(\\)", Text},
      {R"((in|is|and|or|not)\b)", OperatorWord},
      {R"(!=|==|<<|>>|[-~+/*%=<>&^|.])", Operator},
      Include("keywords"),
      {R"((def)((?:\s|\\\s)+))", ByGroups(Keyword, Text), Push("funcname")},
      {R"((class)((?:\s|\\\s)+))", ByGroups(Keyword, Text), Push("classname")},
      {R"((from)((?:\s|\\\s)+))", ByGroups(KeywordNamespace, Text), Push("fromimport")},
      {R"((import)((?:\s|\\\s)+))", ByGroups(KeywordNamespace, Text), Push("import")},
      Include("builtins"),
      Include("magicfuncs"),
      Include("magicvars"),
  };
  // Whoever passes true must also define a "backtick" state, as pythonRules does; with false, root
  // makes no reference to it.
  if (backticks) root.push_back(Include("backtick"));
  // Prefixes containing r use a plain Push, leaving backslash sequences such as \d as text; the
  // others use Combined to add the stringescape rules. Thus b"\x41" gives the affix b, the quote,
  // and \x41 as one escape. Triple quotes are listed before single ones in both groups, since """
  // would otherwise read as an empty string followed by a new opening quote. The name state comes
  // after all of them, or the prefix in r"..." would be taken as an identifier.
  root.insert(root.end(), {
      {R"(([rR]|[uUbB][rR]|[rR][uUbB])("""))",
       ByGroups(LiteralStringAffix, LiteralStringDouble), Push("tdqs")},
      {R"(([rR]|[uUbB][rR]|[rR][uUbB])('''))",
       ByGroups(LiteralStringAffix, LiteralStringSingle), Push("tsqs")},
      {R"(([rR]|[uUbB][rR]|[rR][uUbB])("))",
       ByGroups(LiteralStringAffix, LiteralStringDouble), Push("dqs")},
      {R"(([rR]|[uUbB][rR]|[rR][uUbB])('))",
       ByGroups(LiteralStringAffix, LiteralStringSingle), Push("sqs")},
      {R"(([uUbB]?)("""))",
       ByGroups(LiteralStringAffix, LiteralStringDouble), Combined("stringescape", "tdqs")},
      {R"(([uUbB]?)('''))",
       ByGroups(LiteralStringAffix, LiteralStringSingle), Combined("stringescape", "tsqs")},
      {R"(([uUbB]?)("))",
       ByGroups(LiteralStringAffix, LiteralStringDouble), Combined("stringescape", "dqs")},
      {R"(([uUbB]?)('))",
       ByGroups(LiteralStringAffix, LiteralStringSingle), Combined("stringescape", "sqs")},
      Include("name"),
      Include("numbers"),
  });
  return root;
}

// Returns a complete, newly built table on each call; nothing is shared between calls.
Rules pythonRules() {
  // In funcname, magicfuncs matches without popping: after "def __init__" the state remains until
  // "(" reaches Default, which pops and leaves "(" for root. The import state loops over names,
  // "as" and commas, so "import os.path as p, sys" stays there until the line ends, while
  // fromimport leaves at the word "import". The (?<!\.) prefix keeps attributes out of builtins,
  // making open in "f.open" a plain Name. The strings-* text runs stop at "%", so "%5.2f" or
  // "%(name)s" can become an interpolation token.
  Rules rules{
      {"root", pythonRoot(true)},
      {"keywords", {
          {Words("", R"(\b)", {
              "assert", "break", "continue", "del", "elif", "else", "except", "exec",
              "finally", "for", "global", "if", "lambda", "pass", "print", "raise", "return",
              "try", "while", "yield", "yield from", "as", "with"}), Keyword},
      }},
      {"builtins", {
          {Words(R"((?<!\.))", R"(\b)", {
              "__import__", "abs", "all", "any", "apply", "basestring", "bin", "bool",
              "buffer", "bytearray", "bytes", "callable", "chr", "classmethod", "cmp",
              "coerce", "compile", "complex", "delattr", "dict", "dir", "divmod", "enumerate",
              "eval", "execfile", "exit", "file", "filter", "float", "frozenset", "getattr",
              "globals", "hasattr", "hash", "hex", "id", "input", "int", "intern",
              "isinstance", "issubclass", "iter", "len", "list", "locals", "long", "map",
              "max", "min", "next", "object", "oct", "open", "ord", "pow", "property", "range",
              "raw_input", "reduce", "reload", "repr", "reversed", "round", "set", "setattr",
              "slice", "sorted", "staticmethod", "str", "sum", "super", "tuple", "type",
              "unichr", "unicode", "vars", "xrange", "zip"}), NameBuiltin},
          {R"((?<!\.)(self|None|Ellipsis|NotImplemented|False|True|cls)\b)", NameBuiltinPseudo},
          {Words(R"((?<!\.))", R"(\b)", {
              "ArithmeticError", "AssertionError", "AttributeError", "BaseException",
              "DeprecationWarning", "EOFError", "EnvironmentError", "Exception",
              "FloatingPointError", "FutureWarning", "GeneratorExit", "IOError", "ImportError",
              "ImportWarning", "IndentationError", "IndexError", "KeyError",
              "KeyboardInterrupt", "LookupError", "MemoryError", "NameError", "NotImplemented",
              "NotImplementedError", "OSError", "OverflowError", "OverflowWarning",
              "PendingDeprecationWarning", "ReferenceError", "RuntimeError", "RuntimeWarning",
              "StandardError", "StopIteration", "SyntaxError", "SyntaxWarning", "SystemError",
              "SystemExit", "TabError", "TypeError", "UnboundLocalError", "UnicodeDecodeError",
              "UnicodeEncodeError", "UnicodeError", "UnicodeTranslateError", "UnicodeWarning",
              "UserWarning", "ValueError", "VMSError", "Warning", "WindowsError",
              "ZeroDivisionError"}), NameException},
      }},
      {"magicfuncs", {
          {Words("", R"(\b)", {
              "__abs__", "__add__", "__and__", "__call__", "__cmp__", "__coerce__",
              "__complex__", "__contains__", "__del__", "__delattr__", "__delete__",
              "__delitem__", "__delslice__", "__div__", "__divmod__", "__enter__", "__eq__",
              "__exit__", "__float__", "__floordiv__", "__ge__", "__get__", "__getattr__",
              "__getattribute__", "__getitem__", "__getslice__", "__gt__", "__hash__",
              "__hex__", "__iadd__", "__iand__", "__idiv__", "__ifloordiv__", "__ilshift__",
              "__imod__", "__imul__", "__index__", "__init__", "__instancecheck__", "__int__",
              "__invert__", "__iop__", "__ior__", "__ipow__", "__irshift__", "__isub__",
              "__iter__", "__itruediv__", "__ixor__", "__le__", "__len__", "__long__",
              "__lshift__", "__lt__", "__missing__", "__mod__", "__mul__", "__ne__", "__neg__",
              "__new__", "__nonzero__", "__oct__", "__op__", "__or__", "__pos__", "__pow__",
              "__radd__", "__rand__", "__rcmp__", "__rdiv__", "__rdivmod__", "__repr__",
              "__reversed__", "__rfloordiv__", "__rlshift__", "__rmod__", "__rmul__",
              "__rop__", "__ror__", "__rpow__", "__rrshift__", "__rshift__", "__rsub__",
              "__rtruediv__", "__rxor__", "__set__", "__setattr__", "__setitem__",
              "__setslice__", "__str__", "__sub__", "__subclasscheck__", "__truediv__",
              "__unicode__", "__xor__"}), NameFunctionMagic},
      }},
      {"magicvars", {
          {Words("", R"(\b)", {
              "__bases__", "__class__", "__closure__", "__code__", "__defaults__", "__dict__",
              "__doc__", "__file__", "__func__", "__globals__", "__metaclass__", "__module__",
              "__mro__", "__name__", "__self__", "__slots__", "__weakref__"}), NameVariableMagic},
      }},
      {"numbers", {
          {R"((\d+\.\d*|\d*\.\d+)([eE][+-]?[0-9]+)?j?)", LiteralNumberFloat},
          {R"(\d+[eE][+-]?[0-9]+j?)", LiteralNumberFloat},
          {R"(0[0-7]+j?)", LiteralNumberOct},
          {R"(0[bB][01]+)", LiteralNumberBin},
          {R"(0[xX][a-fA-F0-9]+)", LiteralNumberHex},
          {R"(\d+L)", LiteralNumberIntegerLong},
          {R"(\d+j?)", LiteralNumberInteger},
      }},
      {"backtick", {
          {R"(`.*?`)", LiteralStringBacktick},
      }},
      {"name", {
          {R"(@[\w.]+)", NameDecorator},
          {R"([a-zA-Z_]\w*)", Name},
      }},
      {"funcname", {
          Include("magicfuncs"),
          {R"([a-zA-Z_]\w*)", NameFunction, Pop(1)},
          Default(Pop(1)),
      }},
      {"classname", {
          {R"([a-zA-Z_]\w*)", NameClass, Pop(1)},
      }},
      {"import", {
          {R"((?:[ \t]|\\\n)+)", Text},
          {R"(as\b)", KeywordNamespace},
          {R"(,)", Operator},
          {R"([a-zA-Z_][\w.]*)", NameNamespace},
          Default(Pop(1)),
      }},
      {"fromimport", {
          {R"((?:[ \t]|\\\n)+)", Text},
          {R"(import\b)", KeywordNamespace, Pop(1)},
          {R"(None\b)", NameBuiltinPseudo, Pop(1)},
          {R"([a-zA-Z_.][\w.]*)", NameNamespace},
          Default(Pop(1)),
      }},
      {"strings-single", {
          {R"(%(\(\w+\))?[-#0 +]*([0-9]+|[*])?(\.([0-9]+|[*]))?[hlL]?[E-GXc-giorsux%])",
           LiteralStringInterpol},
          {R"([^\\\'"%\n]+)", LiteralStringSingle},
          {R"([\'"\\])", LiteralStringSingle},
          {R"(%)", LiteralStringSingle},
      }},
      {"strings-double", {
          {R"(%(\(\w+\))?[-#0 +]*([0-9]+|[*])?(\.([0-9]+|[*]))?[hlL]?[E-GXc-giorsux%])",
           LiteralStringInterpol},
          {R"([^\\\'"%\n]+)", LiteralStringDouble},
          {R"([\'"\\])", LiteralStringDouble},
          {R"(%)", LiteralStringDouble},
      }},
  };
  // Adds the targets that root pushes, such as dqs and tdqs. The two tables have no state name in
  // common, so the merge never has to choose between two definitions; keep it that way when adding
  // states.
  rules.merge(pythonQuotedStates());
  return rules;
}

// Passes pythonRules itself as the source of the rules, not a table built here.
void initPython(internal::Registry& r) {
  const Config config{
      .Name = "Python",
      .Aliases = {"python", "py", "sage"},
      .Filenames = {"*.py", "*.pyw", "*.sc", "SConstruct", "SConscript", "*.tac", "*.sage"},
      .MimeTypes = {"text/x-python", "application/x-python"},
  };
  Python = r.Register(MustNewLexer(config, pythonRules));
}

}  // namespace tintel::lexers::p
