/*
 * Registers an Ada lexer whose states follow declarations: subprograms, types, arrays, records,
 * packages, imports and end clauses. Keywords in root push a state, and a closing token such as a
 * semicolon or parenthesis pops it. Most of these states list their own rules first and then
 * include root, so ordinary tokens still work inside them and nested declarations can push further
 * states. Number and attribute rules live in separate states that root includes.
 */
#include <string_view>

#include "lexers/a/a.h"
#include "tintel/tintel.h"

namespace tintel::lexers::a {

// Stays null until initAda assigns the registry's result, so initialization has to come before any
// use.
const Lexer* Ada = nullptr;

// Changes to pushes and pops must keep the stack balanced. In "type R is record X : Integer; end
// record;", record pushes record_def above type_def, so the semicolon after Integer is plain
// punctuation from root. Then "end record" pops back to type_def, and the last semicolon leaves
// it. The "end record" rule must stay ahead of the included root rules, whose own end rule would
// push the end state instead.
void initAda(internal::Registry& r) {
  // Matched with a word boundary on both sides, and only after more specific root rules. Words
  // that also appear in those take the earlier type: null becomes KeywordConstant and or becomes
  // OperatorWord. Static storage lets the captureless lambda refer to the array.
  static constexpr std::string_view reserved[] = {
      "abort", "abs", "abstract", "accept", "access", "aliased", "all", "array", "at", "begin",
      "body", "case", "constant", "declare", "delay", "delta", "digits", "do", "else", "elsif",
      "end", "entry", "exception", "exit", "interface", "for", "goto", "if", "is", "limited",
      "loop", "new", "null", "of", "or", "others", "out", "overriding", "pragma", "protected",
      "raise", "range", "record", "renames", "requeue", "return", "reverse", "select", "separate",
      "subtype", "synchronized", "task", "tagged", "terminate", "then", "type", "until", "when",
      "while", "xor"
  };

  // Push("#pop", x) replaces the current state. In "procedure Put (X : Integer);" the parenthesis
  // swaps subprogram for formal_part, so its closing partner returns straight to root. A type's
  // discriminant list uses a plain push instead, because type_def must continue afterwards. Arrays
  // swap too, so one semicolon ends both the array and the type. In package, "is new" is tried
  // before "is": an instantiation stays in the state until its semicolon, while a plain "is"
  // leaves at once. CaseInsensitive lets 16#FF# match the lowercase hex class.
  Ada = r.Register(MustNewLexer(
      Config{.Name = "Ada",
             .Aliases = {"ada", "ada95", "ada2005"},
             .Filenames = {"*.adb", "*.ads", "*.ada"},
             .MimeTypes = {"text/x-ada"},
             .CaseInsensitive = true},
      [] { return Rules{
          {"root", {
              {R"([^\S\n]+)", Text},
              {R"(--.*?\n)", CommentSingle},
              {R"(function|procedure|entry)", KeywordDeclaration, Push("subprogram")},
              {R"((subtype|type)(\s+)(\w+))", ByGroups(KeywordDeclaration, Text, KeywordType), Push("type_def")},
              {R"(task|protected)", KeywordDeclaration},
              {R"((subtype)(\s+))", ByGroups(KeywordDeclaration, Text)},
              {R"((end)(\s+))", ByGroups(KeywordReserved, Text), Push("end")},
              {R"((pragma)(\s+)(\w+))", ByGroups(KeywordReserved, Text, CommentPreproc)},
              {R"((true|false|null)\b)", KeywordConstant},
              {Words("", R"(\b)", {"Address", "Byte", "Boolean", "Character", "Controlled", "Count", "Cursor", "Duration", "File_Mode", "File_Type", "Float", "Generator", "Integer", "Long_Float", "Long_Integer", "Long_Long_Float", "Long_Long_Integer", "Natural", "Positive", "Reference_Type", "Short_Float", "Short_Integer", "Short_Short_Float", "Short_Short_Integer", "String", "Wide_Character", "Wide_String"}), KeywordType},
              {R"((and(\s+then)?|in|mod|not|or(\s+else)|rem)\b)", OperatorWord},
              {R"(generic|private)", KeywordDeclaration},
              {R"(package)", KeywordDeclaration, Push("package")},
              {R"(array\b)", KeywordReserved, Push("array_def")},
              {R"((with|use)(\s+))", ByGroups(KeywordNamespace, Text), Push("import")},
              {R"((\w+)(\s*)(:)(\s*)(constant))", ByGroups(NameConstant, Text, Punctuation, Text, KeywordReserved)},
              {R"(<<\w+>>)", NameLabel},
              {R"((\w+)(\s*)(:)(\s*)(declare|begin|loop|for|while))", ByGroups(NameLabel, Text, Punctuation, Text, KeywordReserved)},
              {Words(R"(\b)", R"(\b)", reserved), KeywordReserved},
              {R"("[^"]*")", LiteralString},
              Include("attribute"),
              Include("numbers"),
              {R"('[^']')", LiteralStringChar},
              {R"((\w+)(\s*|[(,]))", ByGroups(Name, UsingSelf("root"))},
              {R"((<>|=>|:=|[()|:;,.']))", Punctuation},
              {R"([*<>+=/&-])", Operator},
              {R"(\n+)", Text},
          }},
          {"numbers", {
              {R"([0-9_]+#[0-9a-f]+#)", LiteralNumberHex},
              {R"([0-9_]+\.[0-9_]*)", LiteralNumberFloat},
              {R"([0-9_]+)", LiteralNumberInteger},
          }},
          {"attribute", {
              {R"((')(\w+))", ByGroups(Punctuation, NameAttribute)},
          }},
          {"subprogram", {
              {R"(\()", Punctuation, Push("#pop", "formal_part")},
              {R"(;)", Punctuation, Pop(1)},
              {R"(is\b)", KeywordReserved, Pop(1)},
              {R"("[^"]+"|\w+)", NameFunction},
              Include("root"),
          }},
          {"end", {
              {R"((if|case|record|loop|select))", KeywordReserved},
              {R"("[^"]+"|[\w.]+)", NameFunction},
              {R"(\s+)", Text},
              {R"(;)", Punctuation, Pop(1)},
          }},
          {"type_def", {
              {R"(;)", Punctuation, Pop(1)},
              {R"(\()", Punctuation, Push("formal_part")},
              {R"(with|and|use)", KeywordReserved},
              {R"(array\b)", KeywordReserved, Push("#pop", "array_def")},
              {R"(record\b)", KeywordReserved, Push("record_def")},
              {R"((null record)(;))", ByGroups(KeywordReserved, Punctuation), Pop(1)},
              Include("root"),
          }},
          {"array_def", {
              {R"(;)", Punctuation, Pop(1)},
              {R"((\w+)(\s+)(range))", ByGroups(KeywordType, Text, KeywordReserved)},
              Include("root"),
          }},
          {"record_def", {
              {R"(end record)", KeywordReserved, Pop(1)},
              Include("root"),
          }},
          {"import", {
              {R"([\w.]+)", NameNamespace, Pop(1)},
              Default(Pop(1)),
          }},
          {"formal_part", {
              {R"(\))", Punctuation, Pop(1)},
              {R"(\w+)", NameVariable},
              {R"(,|:[^=])", Punctuation},
              Include("root"),
          }},
          {"package", {
              {R"(body)", KeywordDeclaration},
              {R"(is\s+new|renames)", KeywordReserved},
              {R"(is)", KeywordReserved, Pop(1)},
              {R"(;)", Punctuation, Pop(1)},
              {R"(\()", Punctuation, Push("package_instantiation")},
              {R"(([\w.]+))", NameClass},
              Include("root"),
          }},
          {"package_instantiation", {
              {R"(("[^"]+"|\w+)(\s+)(=>))", ByGroups(NameVariable, Text, Punctuation)},
              {R"([\w.\'"])", Text},
              {R"(\))", Punctuation, Pop(1)},
              Include("root"),
          }},
      }; }));
}

}  // namespace tintel::lexers::a
