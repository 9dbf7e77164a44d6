/*
 * Builds the Crystal lexer as a table of named states and registers it. Root handles plain code
 * and includes the strings state, whose rules push a further state for each literal that can nest
 * or interpolate. Interpolations, macros and attributes include root in turn, so code inside them
 * is lexed like code outside. The states for bracketed percent literals are alike but for the
 * bracket, so addPercentLiterals generates them and crystalRules adds them to the table before
 * returning it.
 */
#include "lexers/c/c.h"
#include "tintel/tintel.h"

namespace tintel::lexers::c {

// Null until initCrystal has run.
const Lexer* Crystal = nullptr;

namespace {

// Words that introduce a name, such as def, class and module, are not listed: they have rules of
// their own that go on to lex the name. The \b behind this list keeps "do" from matching the start
// of "double".
constexpr std::string_view keywords[] = {  // 34
    "abstract", "asm", "as", "begin", "break", "case", "do", "else", "elsif", "end", "ensure",
    "extend", "ifdef", "if", "include", "instance_sizeof", "next", "of", "pointerof", "private",
    "protected", "rescue", "return", "require", "sizeof", "super", "then", "typeof", "unless",
    "until", "when", "while", "with", "yield",
};

constexpr std::string_view constants[] = {  // 3
    "true", "false", "nil",
};

constexpr std::string_view pseudoBuiltins[] = {  // 14
    "debugger", "record", "pp", "assert_responds_to", "spawn", "parallel", "getter", "setter",
    "property", "delegate", "def_hash", "def_equals", "def_equals_and_hash", "forward_missing_to",
};

// The rule for this list has a lookbehind that refuses a match right after a dot. In "x.print" the
// method rule takes the dot and the word together, and "print" comes out as a Name.
constexpr std::string_view builtins[] = {  // 69
    "Object", "Value", "Struct", "Reference", "Proc", "Class", "Nil", "Symbol", "Enum", "Void",
    "Bool", "Number", "Int", "Int8", "Int16", "Int32", "Int64", "UInt8", "UInt16", "UInt32",
    "UInt64", "Float", "Float32", "Float64", "Char", "String", "Pointer", "Slice", "Range",
    "Exception", "Regex", "Mutex", "StaticArray", "Array", "Hash", "Set", "Tuple", "Deque", "Box",
    "Process", "File", "Dir", "Time", "Channel", "Concurrent", "Scheduler", "abort", "at_exit",
    "caller", "delay", "exit", "fork", "future", "get_stack_top", "gets", "lazy", "loop", "main",
    "p", "print", "printf", "puts", "raise", "rand", "read_line", "sleep", "sprintf", "system",
    "with_color",
};

// Operator method names, after "." and in symbols.
constexpr std::string_view operators[] = {  // 29
    "!=", "!~", "!", "%", "&&", "&", "**", "*", "+", "-", "/", "<=>", "<<", "<=", "<", "===", "==",
    "=~", "=", ">=", ">>", ">", "[]=", "[]?", "[]", "^", "||", "|", "~",
};

// One bracket pair of the percent literals, as patterns: the escape of the
// "-intp-string" state, the escape of the other two, the brackets, a lone
// special character and a run of plain ones.
struct Brackets {
  // First part of the three state names: "cb" gives cb-intp-string, cb-string and cb-regex.
  const char* prefix;
  // Covers only a backslash before the opening bracket. Escapes such as \n come from the included
  // string-intp-escaped state.
  const char* escapeIntp;
  // Covers a backslash before another backslash or before either bracket.
  const char* escape;
  // Pushes the current state once more, so that nested pairs are counted.
  const char* open;
  // The regex state appends a flag class to this pattern, so it must stay valid with more text
  // behind it.
  const char* close;
  // One character out of the set that run leaves out. It is tried after the escapes and brackets,
  // so it picks up what they refused, such as a "#" that starts no interpolation.
  const char* lone;
  // Must be the exact complement of the set in lone. Together they cover every character; one that
  // is missing from both would match no rule in the state.
  const char* run;
};

// Adds three states to rules and replaces any that already have these names. The opening mark,
// such as "%w(", has been consumed by the rule in strings that pushed the state, so the first
// closing bracket at depth 1 ends the literal.
void addPercentLiterals(Rules& rules, const Brackets& b) {
  // A std::string, because two C strings cannot be joined with +.
  const std::string p = b.prefix;
  // The escape and the include must come before lone. Otherwise lone would take the backslash of
  // "\{" by itself and the brace would open a level, and it would take the "#" of an interpolation
  // as plain text.
  rules[p + "-intp-string"] = {
      {b.escapeIntp, LiteralStringOther},
      {b.open, LiteralStringOther, Push()},
      {b.close, LiteralStringOther, Pop(1)},
      Include("string-intp-escaped"),
      {b.lone, LiteralStringOther},
      {b.run, LiteralStringOther},
  };
  // Nothing is included here, so "#{" is ordinary text. In "%w(a (b) c)" the inner bracket raises
  // the depth from 1 to 2, the next ")" brings it back to 1 and the last one leaves the state.
  rules[p + "-string"] = {
      {b.escape, LiteralStringOther},
      {b.open, LiteralStringOther, Push()},
      {b.close, LiteralStringOther, Pop(1)},
      {b.lone, LiteralStringOther},
      {b.run, LiteralStringOther},
  };
  // Includes string-intp without the escapes, so a sequence such as \n keeps the regex type. The
  // flags belong to the closing token: "%r{a}i" ends with "}i".
  rules[p + "-regex"] = {
      {b.escape, LiteralStringRegex},
      {b.open, LiteralStringRegex, Push()},
      {std::string(b.close) + "[imsx]*", LiteralStringRegex, Pop(1)},
      Include("string-intp"),
      {b.lone, LiteralStringRegex},
      {b.run, LiteralStringRegex},
  };
}

}  // namespace

namespace {

// A slash is read by its surroundings. It opens a regex at the start of a line, after certain
// operators and words such as "if", after "(", "," or "[", or after blanks if no blank or "="
// follows: "a /b/" has a regex, "a / b" a division. The number rules also take a following slash
// as an Operator, which makes "1 /2" a division. The three float rules require a fraction, an
// exponent or an f suffix, and precede the integer rule, which would cut 1.5 after the 1.
Rules crystalRules() {
  // States that include root list their own brackets first, since root would take "}" as
  // Punctuation and the state would not end. They push themselves on an inner opening bracket: in
  // "#{ {b} }" the depth goes 1, 2, 1, 0. Default(Pop(1)) leaves funcname and classname without
  // consuming text when no name follows.
  Rules rules{
      {"root", {
          {R"(#.*?$)", CommentSingle},
          {Words("", R"(\b)", keywords), Keyword},
          {Words("", R"(\b)", constants), KeywordConstant},
          {R"((module|lib)(\s+)([a-zA-Z_]\w*(?:::[a-zA-Z_]\w*)*))",
           ByGroups(Keyword, Text, NameNamespace)},
          {R"((def|fun|macro)(\s+)((?:[a-zA-Z_]\w*::)*))", ByGroups(Keyword, Text, NameNamespace),
           Push("funcname")},
          {R"(def(?=[*%&^`~+-/\[<>=]))", Keyword, Push("funcname")},
          {R"((class|struct|union|type|alias|enum)(\s+)((?:[a-zA-Z_]\w*::)*))",
           ByGroups(Keyword, Text, NameNamespace), Push("classname")},
          {R"((self|out|uninitialized)\b|(is_a|responds_to)\?)", KeywordPseudo},
          {Words("", R"(\b)", pseudoBuiltins), NameBuiltinPseudo},
          {R"(getter[!?]|property[!?]|__(DIR|FILE|LINE)__\b)", NameBuiltinPseudo},
          {Words(R"((?<!\.))", R"(\b)", builtins), NameBuiltin},
          {R"re((?<!\w)(<<-?)(["`\']?)([a-zA-Z_]\w*)(\2)(.*?\n))re", LiteralStringHeredoc},
          {R"re((<<-?)("|\')()(\2)(.*?\n))re", LiteralStringHeredoc},
          {R"(__END__)", CommentPreproc, Push("end-part")},
          {R"((?:^|(?<=[=<>~!:])|(?<=(?:\s|;)when\s)|(?<=(?:\s|;)or\s)|(?<=(?:\s|;)and\s)|(?<=\.index\s)|(?<=\.scan\s)|(?<=\.sub\s)|(?<=\.sub!\s)|(?<=\.gsub\s)|(?<=\.gsub!\s)|(?<=\.match\s)|(?<=(?:\s|;)if\s)|(?<=(?:\s|;)elsif\s)|(?<=^when\s)|(?<=^index\s)|(?<=^scan\s)|(?<=^sub\s)|(?<=^gsub\s)|(?<=^sub!\s)|(?<=^gsub!\s)|(?<=^match\s)|(?<=^if\s)|(?<=^elsif\s))(\s*)(/))",
           ByGroups(Text, LiteralStringRegex), Push("multiline-regex")},
          {R"((?<=\(|,|\[)/)", LiteralStringRegex, Push("multiline-regex")},
          {R"((\s+)(/)(?![\s=]))", ByGroups(Text, LiteralStringRegex), Push("multiline-regex")},
          {R"((0o[0-7]+(?:_[0-7]+)*(?:_?[iu][0-9]+)?)\b(\s*)([/?])?)",
           ByGroups(LiteralNumberOct, Text, Operator)},
          {R"((0x[0-9A-Fa-f]+(?:_[0-9A-Fa-f]+)*(?:_?[iu][0-9]+)?)\b(\s*)([/?])?)",
           ByGroups(LiteralNumberHex, Text, Operator)},
          {R"((0b[01]+(?:_[01]+)*(?:_?[iu][0-9]+)?)\b(\s*)([/?])?)",
           ByGroups(LiteralNumberBin, Text, Operator)},
          {R"(((?:0(?![0-9])|[1-9][\d_]*)(?:\.\d[\d_]*)(?:e[+-]?[0-9]+)?(?:_?f[0-9]+)?)(\s*)([/?])?)",
           ByGroups(LiteralNumberFloat, Text, Operator)},
          {R"(((?:0(?![0-9])|[1-9][\d_]*)(?:\.\d[\d_]*)?(?:e[+-]?[0-9]+)(?:_?f[0-9]+)?)(\s*)([/?])?)",
           ByGroups(LiteralNumberFloat, Text, Operator)},
          {R"(((?:0(?![0-9])|[1-9][\d_]*)(?:\.\d[\d_]*)?(?:e[+-]?[0-9]+)?(?:_?f[0-9]+))(\s*)([/?])?)",
           ByGroups(LiteralNumberFloat, Text, Operator)},
          {R"((0\b|[1-9][\d]*(?:_\d+)*(?:_?[iu][0-9]+)?)\b(\s*)([/?])?)",
           ByGroups(LiteralNumberInteger, Text, Operator)},
          {R"(@@[a-zA-Z_]\w*)", NameVariableClass},
          {R"(@[a-zA-Z_]\w*)", NameVariableInstance},
          {R"(\$\w+)", NameVariableGlobal},
          {R"re(\$[!@&`\'+~=/\\,;.<>_*$?:"^-])re", NameVariableGlobal},
          {R"(\$-[0adFiIlpvw])", NameVariableGlobal},
          {R"(::)", Operator},
          Include("strings"),
          {R"re(\?(\\[MC]-)*(\\([\\befnrtv#"\']|x[a-fA-F0-9]{1,2}|[0-7]{1,3})|\S)(?!\w))re",
           LiteralStringChar},
          {R"([A-Z][A-Z_]+\b)", NameConstant},
          {R"(\{%)", LiteralStringInterpol, Push("in-macro-control")},
          {R"(\{\{)", LiteralStringInterpol, Push("in-macro-expr")},
          {R"((@\[)(\s*)([A-Z]\w*))", ByGroups(Operator, Text, NameDecorator), Push("in-attr")},
          {Words(R"((\.|::))", "", operators), ByGroups(Operator, NameOperator)},
          {R"((\.|::)([a-zA-Z_]\w*[!?]?|[*%&^`~+\-/\[<>=]))", ByGroups(Operator, Name)},
          {R"([a-zA-Z_]\w*(?:[!?](?!=))?)", Name},
          {R"((\[|\]\??|\*\*|<=>?|>=|<<?|>>?|=~|===|!~|&&?|\|\||\.{1,3}))", Operator},
          {R"([-+/*%=<>&!^|~]=?)", Operator},
          {R"([(){};,/?:\\])", Punctuation},
          {R"(\s+)", Text},
      }},
      {"funcname", {
          {R"((?:([a-zA-Z_]\w*)(\.))?([a-zA-Z_]\w*[!?]?|\*\*?|[-+]@?|[/%&|^`~]|\[\]=?|<<|>>|<=?>|>=?|===?))",
           ByGroups(NameClass, Operator, NameFunction), Pop(1)},
          Default(Pop(1)),
      }},
      {"classname", {
          {R"([A-Z_]\w*)", NameClass},
          {R"((\()(\s*)([A-Z_]\w*)(\s*)(\)))", ByGroups(Punctuation, Text, NameClass, Text, Punctuation)},
          Default(Pop(1)),
      }},
      {"in-intp", {
          {R"(\{)", LiteralStringInterpol, Push()},
          {R"(\})", LiteralStringInterpol, Pop(1)},
          Include("root"),
      }},
      {"string-intp", {
          {R"(#\{)", LiteralStringInterpol, Push("in-intp")},
      }},
      {"string-escaped", {
          {R"re(\\([\\befnstv#"\']|x[a-fA-F0-9]{1,2}|[0-7]{1,3}))re", LiteralStringEscape},
      }},
      {"string-intp-escaped", {
          Include("string-intp"),
          Include("string-escaped"),
      }},
      {"multiline-regex", {
          Include("string-intp"),
          {R"(\\\\)", LiteralStringRegex},
          {R"(\\/)", LiteralStringRegex},
          {R"([\\#])", LiteralStringRegex},
          {R"([^\\/#]+)", LiteralStringRegex},
          {R"(/[imsx]*)", LiteralStringRegex, Pop(1)},
      }},
      {"end-part", {
          {R"(.+)", CommentPreproc, Pop(1)},
      }},
      {"in-macro-control", {
          {R"(\{%)", LiteralStringInterpol, Push()},
          {R"(%\})", LiteralStringInterpol, Pop(1)},
          {R"(for\b|in\b)", Keyword},
          Include("root"),
      }},
      {"in-macro-expr", {
          {R"(\{\{)", LiteralStringInterpol, Push()},
          {R"(\}\})", LiteralStringInterpol, Pop(1)},
          Include("root"),
      }},
      {"in-attr", {
          {R"(\[)", Operator, Push()},
          {R"(\])", Operator, Pop(1)},
          Include("root"),
      }},
      {"strings", {
          {R"(\:@{0,2}[a-zA-Z_]\w*[!?]?)", LiteralStringSymbol},
          {Words(R"(\:@{0,2})", "", operators), LiteralStringSymbol},
          {R"(:'(\\\\|\\'|[^'])*')", LiteralStringSymbol},
          {R"('(\\\\|\\'|[^']|\\[^'\\]+)')", LiteralStringChar},
          {R"(:")", LiteralStringSymbol, Push("simple-sym")},
          {R"(([a-zA-Z_]\w*)(:)(?!:))", ByGroups(LiteralStringSymbol, Punctuation)},
          {R"(")", LiteralStringDouble, Push("simple-string")},
          {R"((?<!\.)`)", LiteralStringBacktick, Push("simple-backtick")},
          {R"(%\{)", LiteralStringOther, Push("cb-intp-string")},
          {R"(%[wi]\{)", LiteralStringOther, Push("cb-string")},
          {R"(%r\{)", LiteralStringRegex, Push("cb-regex")},
          {R"(%\[)", LiteralStringOther, Push("sb-intp-string")},
          {R"(%[wi]\[)", LiteralStringOther, Push("sb-string")},
          {R"(%r\[)", LiteralStringRegex, Push("sb-regex")},
          {R"(%\()", LiteralStringOther, Push("pa-intp-string")},
          {R"(%[wi]\()", LiteralStringOther, Push("pa-string")},
          {R"(%r\()", LiteralStringRegex, Push("pa-regex")},
          {R"(%<)", LiteralStringOther, Push("ab-intp-string")},
          {R"(%[wi]<)", LiteralStringOther, Push("ab-string")},
          {R"(%r<)", LiteralStringRegex, Push("ab-regex")},
          {R"((%r([\W_]))((?:\\\2|(?!\2).)*)(\2[imsx]*))", LiteralString},
          {R"((%[wi]([\W_]))((?:\\\2|(?!\2).)*)(\2))", LiteralString},
          // The delimiter (group 3) lies inside the literal (group 2): it gets
          // no token of its own, or its text would be written twice.
          {R"((?<=[-+/*%=<>&!^|~,(])(\s*)(%([\t ])(?:(?:\\\3|(?!\3).)*)\3))",
           ByGroups(Text, LiteralStringOther, nullptr)},
          {R"(^(\s*)(%([\t ])(?:(?:\\\3|(?!\3).)*)\3))", ByGroups(Text, LiteralStringOther, nullptr)},
      }},
      {"simple-string", {
          Include("string-intp-escaped"),
          {R"([^\\"#]+)", LiteralStringDouble},
          {R"([\\#])", LiteralStringDouble},
          {R"(")", LiteralStringDouble, Pop(1)},
      }},
      {"simple-sym", {
          Include("string-escaped"),
          {R"([^\\"#]+)", LiteralStringSymbol},
          {R"([\\#])", LiteralStringSymbol},
          {R"(")", LiteralStringSymbol, Pop(1)},
      }},
      {"simple-backtick", {
          Include("string-intp-escaped"),
          {R"([^\\`#]+)", LiteralStringBacktick},
          {R"([\\#])", LiteralStringBacktick},
          {R"(`)", LiteralStringBacktick, Pop(1)},
      }},
  };
  // The prefixes must agree with the Push targets in strings, where "%{" goes to cb-intp-string,
  // "%w{" to cb-string and "%r{" to cb-regex. The four calls use different prefixes, so their
  // order does not matter.
  addPercentLiterals(rules, {"cb", R"(\\[\{])", R"(\\[\\{}])", R"(\{)", R"(\})", R"([\\#{}])",
                             R"([^\\#{}]+)"});
  addPercentLiterals(rules, {"sb", R"(\\[\[])", R"(\\[\\\[\]])", R"(\[)", R"(\])",
                             R"([\\#\[\]])", R"([^\\#\[\]]+)"});
  // The brackets are escaped in open and close because a bare parenthesis would start or end a
  // group in the pattern.
  addPercentLiterals(rules, {"pa", R"(\\[\(])", R"(\\[\\()])", R"(\()", R"(\))", R"([\\#()])",
                             R"([^\\#()]+)"});
  // Angle brackets have no special meaning when they stand alone in a pattern, so open and close
  // need no backslash.
  addPercentLiterals(rules, {"ab", R"(\\[<])", R"(\\[\\<>])", R"(<)", R"(>)", R"([\\#<>])",
                             R"([^\\#<>]+)"});
  // The table now holds 28 states: 16 written out above and 12 generated.
  return rules;
}

}  // namespace

// With DotAll a dot matches a newline too. The end-part state relies on this to take everything
// after __END__ as one token. It is also why the comment and heredoc rules use the lazy ".*?": a
// greedy one would run on past the end of the line.
void initCrystal(internal::Registry& r) {
  Crystal = r.Register(MustNewLexer(
      Config{.Name = "Crystal",
             .Aliases = {"cr", "crystal"},
             .Filenames = {"*.cr"},
             .MimeTypes = {"text/x-crystal"},
             .DotAll = true},
      crystalRules));
}

}  // namespace tintel::lexers::c
