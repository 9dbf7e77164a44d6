/*
 * Splits BlitzBasic text into tokens and registers the lexer that does so. Nearly all the work is
 * done in one root state, where the first rule that matches wins, so the order of the rules
 * decides what a word is. Only a string literal has a state of its own, entered at its opening
 * quote and left at its closing one.
 */
#include "lexers/b/b.h"
#include "tintel/tintel.h"

namespace tintel::lexers::b {

// Null until initBlitz has run, then the pointer that Register returned.
const Lexer* Blitzbasic = nullptr;

// The last root rule takes any name as a variable, so the rules for operators, constants and
// keywords must come before it. New, Goto, Function and Type appear twice: first with the name
// that follows them, to give that name its own type, then in the keyword list for where no such
// name follows. The word operators stand before the call rule, so `Abs(x)` starts with an Operator
// and not a function name.
void initBlitz(internal::Registry& r) {
  // ByGroups pairs its types with the capture groups by position, so a group added to a pattern
  // needs a type at the same place. `Foo.Bar(` gives function Foo, the dot, class Bar and the
  // parenthesis. A name takes its ".Type" in the same match, which keeps that part from being read
  // as a `.label`. The float rules refuse a second dot, so `1..2` starts with the integer 1. In a
  // string, the doubled quote is tried before the closing one, so `"a""b"` stays one literal.
  Blitzbasic = r.Register(MustNewLexer(
      Config{.Name = "BlitzBasic",
             .Aliases = {"blitzbasic", "b3d", "bplus"},
             .Filenames = {"*.bb", "*.decls"},
             .MimeTypes = {"text/x-bb"},
             .CaseInsensitive = true},
      [] { return Rules{
          {"root", {
              {R"([ \t]+)", Text},
              {R"(;.*?\n)", CommentSingle},
              {R"(")", LiteralStringDouble, Push("string")},
              {R"([0-9]+\.[0-9]*(?!\.))", LiteralNumberFloat},
              {R"(\.[0-9]+(?!\.))", LiteralNumberFloat},
              {R"([0-9]+)", LiteralNumberInteger},
              {R"(\$[0-9a-f]+)", LiteralNumberHex},
              {R"(\%[10]+)", LiteralNumberBin},
              {Words(R"(\b)", R"(\b)", {"Shl", "Shr", "Sar", "Mod", "Or", "And", "Not", "Abs", "Sgn", "Handle", "Int", "Float", "Str", "First", "Last", "Before", "After"}), Operator},
              {R"(([+\-*/~=<>^]))", Operator},
              {R"([(),:\[\]\\])", Punctuation},
              {R"(\.([ \t]*)([a-z]\w*))", NameLabel},
              {R"(\b(New)\b([ \t]+)([a-z]\w*))", ByGroups(KeywordReserved, Text, NameClass)},
              {R"(\b(Gosub|Goto)\b([ \t]+)([a-z]\w*))", ByGroups(KeywordReserved, Text, NameLabel)},
              {R"(\b(Object)\b([ \t]*)([.])([ \t]*)([a-z]\w*)\b)", ByGroups(Operator, Text, Punctuation, Text, NameClass)},
              {R"(\b([a-z]\w*)(?:([ \t]*)(@{1,2}|[#$%])|([ \t]*)([.])([ \t]*)(?:([a-z]\w*)))?\b([ \t]*)(\())", ByGroups(NameFunction, Text, KeywordType, Text, Punctuation, Text, NameClass, Text, Punctuation)},
              {R"(\b(Function)\b([ \t]+)([a-z]\w*)(?:([ \t]*)(@{1,2}|[#$%])|([ \t]*)([.])([ \t]*)(?:([a-z]\w*)))?)", ByGroups(KeywordReserved, Text, NameFunction, Text, KeywordType, Text, Punctuation, Text, NameClass)},
              {R"(\b(Type)([ \t]+)([a-z]\w*))", ByGroups(KeywordReserved, Text, NameClass)},
              {R"(\b(Pi|True|False|Null)\b)", KeywordConstant},
              {R"(\b(Local|Global|Const|Field|Dim)\b)", KeywordDeclaration},
              {Words(R"(\b)", R"(\b)", {"End", "Return", "Exit", "Chr", "Len", "Asc", "New", "Delete", "Insert", "Include", "Function", "Type", "If", "Then", "Else", "ElseIf", "EndIf", "For", "To", "Next", "Step", "Each", "While", "Wend", "Repeat", "Until", "Forever", "Select", "Case", "Default", "Goto", "Gosub", "Data", "Read", "Restore"}), KeywordReserved},
              {R"(([a-z]\w*)(?:([ \t]*)(@{1,2}|[#$%])|([ \t]*)([.])([ \t]*)(?:([a-z]\w*)))?)", ByGroups(NameVariable, Text, KeywordType, Text, Punctuation, Text, NameClass)},
          }},
          {"string", {
              {R"("")", LiteralStringDouble},
              {R"("C?)", LiteralStringDouble, Pop(1)},
              {R"([^"]+)", LiteralStringDouble},
          }},
      }; }));
}

}  // namespace tintel::lexers::b
