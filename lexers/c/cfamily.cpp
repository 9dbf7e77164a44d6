/*
 * Builds the rows and states from which C-like lexers are put together. A caller joins runs of
 * rows with Cat and hands them to CFamilyRules, where both "statement" and "function" include
 * them. Rows are tried from the top, so the order of the runs is part of the grammar: floats go
 * before integers, and prefixed strings and keywords before CNames, whose last row takes any word.
 * Some rows push states by name, and those states must exist in the finished map.
 */
#include "lexers/c/cfamily.h"

#include <utility>

namespace tintel::lexers::c {
namespace {

// Stored without the leading "__", which CReserved puts in front: "int8" here matches "__int8" in
// the source.
constexpr std::string_view vendorWords[] = {
    "asm",   "int8",     "based", "except",  "int16", "stdcall",    "cdecl",       "fastcall",
    "int32", "declspec", "finally", "int64", "try",   "leave",      "wchar_t",     "w64",
    "unaligned", "raise", "noop", "identifier", "forceinline", "assume"};

}  // namespace

// The order counts, since a user may take only a leading part: the first 36 words end with
// "final". Put a new word after that point and raise the array size in both declarations.
const std::array<std::string_view, 42> CppKeywords = {
    "catch", "const_cast", "delete", "dynamic_cast", "explicit", "export", "friend", "mutable",
    "namespace", "new", "operator", "private", "protected", "public", "reinterpret_cast",
    "restrict", "static_cast", "template", "this", "throw", "throws", "try", "typeid",
    "typename", "using", "virtual", "constexpr", "nullptr", "decltype", "thread_local",
    "alignas", "alignof", "static_assert", "noexcept", "override", "final", "concept",
    "requires", "consteval", "co_await", "co_return", "co_yield"};

// Duplicate rows are kept, and the earlier one wins.
std::vector<Rule> Cat(std::initializer_list<std::vector<Rule>> runs) {
  std::vector<Rule> out;
  for (const auto& run : runs) out.insert(out.end(), run.begin(), run.end());
  return out;
}

// The string row takes only the opening quote and leaves the rest to the "string" state. A
// character constant is matched whole: for '\101' the first alternative takes "\1", finds no
// closing quote and gives way to the octal one.
std::vector<Rule> CStringLiterals() {
  return {
      {R"((L?)("))", ByGroups(LiteralStringAffix, LiteralString), Push("string")},
      {R"((L?)(')(\\.|\\[0-7]{1,3}|\\x[a-fA-F0-9]{1,2}|[^\\\'\n])('))",
       ByGroups(LiteralStringAffix, LiteralStringChar, LiteralStringChar, LiteralStringChar)},
  };
}

// The exponent form comes first, otherwise "1.5e3" would end after "1.5" and leave "e3" as a name.
// Bare digits need an "f" here, so "42" falls through to CIntegers.
std::vector<Rule> CFloats() {
  return {
      {R"((\d+\.\d*|\.\d+|\d+)[eE][+-]?\d+[LlUu]*)", LiteralNumberFloat},
      {R"((\d+\.\d*|\.\d+|\d+[fF])[fF]?)", LiteralNumberFloat},
  };
}

// Decimal comes last because it would take the "0" of "0x1F" or all of "017". A lone "0" is
// decimal, as the octal row wants another digit.
std::vector<Rule> CIntegers() {
  return {
      {R"(0x[0-9a-fA-F]+[LlUu]*)", LiteralNumberHex},
      {R"(0[0-7]+[LlUu]*)", LiteralNumberOct},
      {R"(\d+[LlUu]*)", LiteralNumberInteger},
  };
}

std::vector<Rule> COperators() {
  return {
      {R"(\*/)", Error},
      {R"([~!%^&*+=|?:<>/-])", Operator},
      {R"([()\[\],.])", Punctuation},
  };
}

// The closing "\b" keeps "do" from matching the start of "double".
Rule CKeywords() {
  return {Words("", R"(\b)",
                {"asm", "auto", "break", "case", "const", "continue", "default", "do", "else",
                 "enum", "extern", "for", "goto", "if", "register", "restricted", "return",
                 "sizeof", "static", "struct", "switch", "typedef", "union", "volatile", "while"}),
          Keyword};
}

std::vector<Rule> CReserved(bool withWcharT) {
  std::vector<std::string_view> vendor;
  // With wchar_t left out, "__wchar_t" matches nothing here and is left to later rows.
  for (auto w : vendorWords)
    if (withWcharT || w != "wchar_t") vendor.push_back(w);
  return {
      {Words("", R"(\b)",
             {"inline", "_inline", "__inline", "naked", "restrict", "thread", "typename"}),
       KeywordReserved},
      {R"((__m(128i|128d|128|64))\b)", KeywordReserved},
      {Words("__", R"(\b)", vendor), KeywordReserved},
  };
}

// The "(?!:)" keeps the "std" of "std::cout" from being taken as a label.
std::vector<Rule> CNames() {
  return {
      {R"((true|false|NULL)\b)", NameBuiltin},
      {R"(([a-zA-Z_]\w*)(\s*)(:)(?!:))", ByGroups(NameLabel, Text, Punctuation)},
      {R"([a-zA-Z_]\w*)", Name},
  };
}

// The back-reference makes a raw string end only at its own delimiter: in R"x(a)"b)x" the inner )"
// is content, because no "x" stands between the two characters.
std::vector<Rule> CppStringPrefixes() {
  return {
      {R"re((R)(")([^\\()\s]{0,16})(\()((?:.|\n)*?)(\)\3)("))re",
       ByGroups(LiteralStringAffix, LiteralString, LiteralStringDelimiter,
                LiteralStringDelimiter, LiteralString, LiteralStringDelimiter, LiteralString)},
      {R"((u8|u|U)("))", ByGroups(LiteralStringAffix, LiteralString), Push("string")},
  };
}

// "root" tries a function header ending in "{", then one ending in ";", and otherwise enters
// "statement" without consuming anything. In "function" each "{" pushes and each "}" pops, so the
// outermost brace returns to "root". In "macro" a newline after a backslash stays in the state,
// and the row for it must precede the one that pops.
Rules CFamilyRules(std::vector<Rule> statements) {
  return Rules{
      {"whitespace", {
          {R"(^#if\s+0)", CommentPreproc, Push("if0")},
          {R"(^#)", CommentPreproc, Push("macro")},
          {R"(^(\s*(?:/[*].*?[*]/\s*)?)(#if\s+0))", ByGroups(UsingSelf("root"), CommentPreproc),
           Push("if0")},
          {R"(^(\s*(?:/[*].*?[*]/\s*)?)(#))", ByGroups(UsingSelf("root"), CommentPreproc),
           Push("macro")},
          {R"(\n)", Text},
          {R"(\s+)", Text},
          {R"(\\\n)", Text},
          {R"(//(\n|[\w\W]*?[^\\]\n))", CommentSingle},
          {R"(/(\\\n)?[*][\w\W]*?[*](\\\n)?/)", CommentMultiline},
          {R"(/(\\\n)?[*][\w\W]*)", CommentMultiline},
      }},
      {"statements", std::move(statements)},
      {"root", {
          Include("whitespace"),
          {R"(((?:[\w*\s])+?(?:\s|[*]))([a-zA-Z_]\w*)(\s*\([^;]*?\))([^;{]*)(\{))",
           ByGroups(UsingSelf("root"), NameFunction, UsingSelf("root"), UsingSelf("root"),
                    Punctuation),
           Push("function")},
          {R"(((?:[\w*\s])+?(?:\s|[*]))([a-zA-Z_]\w*)(\s*\([^;]*?\))([^;]*)(;))",
           ByGroups(UsingSelf("root"), NameFunction, UsingSelf("root"), UsingSelf("root"),
                    Punctuation)},
          Default(Push("statement")),
      }},
      {"statement", {
          Include("whitespace"),
          Include("statements"),
          {R"([{}])", Punctuation},
          {R"(;)", Punctuation, Pop(1)},
      }},
      {"function", {
          Include("whitespace"),
          Include("statements"),
          {R"(;)", Punctuation},
          {R"(\{)", Punctuation, Push()},
          {R"(\})", Punctuation, Pop(1)},
      }},
      {"string", {
          {R"(")", LiteralString, Pop(1)},
          {R"(\\([\\abfnrtv"\']|x[a-fA-F0-9]{2,4}|u[a-fA-F0-9]{4}|U[a-fA-F0-9]{8}|[0-7]{1,3}))",
           LiteralStringEscape},
          {R"([^\\"\n]+)", LiteralString},
          {R"(\\\n)", LiteralString},
          {R"(\\)", LiteralString},
      }},
      {"macro", {
          {R"((include)(\s*(?:/[*].*?[*]/\s*)?)([^\n]+))",
           ByGroups(CommentPreproc, Text, CommentPreprocFile)},
          {R"([^/\n]+)", CommentPreproc},
          {R"(/[*](.|\n)*?[*]/)", CommentMultiline},
          {R"(//.*?\n)", CommentSingle, Pop(1)},
          {R"(/)", CommentPreproc},
          {R"((?<=\\)\n)", CommentPreproc},
          {R"(\n)", CommentPreproc, Pop(1)},
      }},
      {"if0", {
          {R"(^\s*#if.*?(?<!\\)\n)", CommentPreproc, Push()},
          {R"(^\s*#el(?:se|if).*\n)", CommentPreproc, Pop(1)},
          {R"(^\s*#endif.*?(?<!\\)\n)", CommentPreproc, Pop(1)},
          {R"(.*?\n)", Comment},
      }},
  };
}

}  // namespace tintel::lexers::c
