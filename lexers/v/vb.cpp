/*
 * Builds the VB.net lexer from a table of regular-expression rules and registers it. Lexing starts
 * in "root", where the first rule that matches at a position wins, so the order of the rules is
 * part of the grammar. Keywords such as Sub, Class, Imports and End push a state that decides how
 * the next words are classed, and that state pops itself when it is done. Strings have their own
 * state, because a doubled quote inside one must not end it.
 */
#include "lexers/v/v.h"
#include "tintel/tintel.h"

namespace tintel::lexers::v {

// Null until initVBNet has run, so nothing may lex through it before the registry is built.
const Lexer* VBNet = nullptr;

void initVBNet(internal::Registry& r) {
  // CaseInsensitive reaches the whole table: "rem" also finds REM, and "&H[0-9a-f]+" takes "&H1F".
  VBNet = r.Register(MustNewLexer(
      Config{.Name = "VB.net",
             .Aliases = {"vb.net", "vbnet"},
             .Filenames = {"*.vb", "*.bas"},
             .MimeTypes = {"text/x-vbnet", "text/x-vba"},
             .CaseInsensitive = true},
      [] {
        // Order settles the overlaps. Floats precede integers, or "1." would split into 1 and a
        // dot. The "Option Strict On" rule precedes the word list, which also holds Option. "_\n"
        // precedes the name rule, which would take the "_" alone. "Single" is in the word list and
        // among the types, and is a Keyword because the list comes first. After End, the state
        // "end" takes Sub itself; root's rule would push "funcname" and make the next line's first
        // word a function name. For "End If", Default pops without taking text and root reads the
        // If.
        return Rules{
            {"root", {
                {R"(^\s*<.*?>)", NameAttribute},
                {R"(\s+)", Text},
                {R"(rem\b.*?\n)", Comment},
                {R"('.*?\n)", Comment},
                {R"(#If\s.*?\sThen|#ElseIf\s.*?\sThen|#Else|#End\s+If|#Const|#ExternalSource.*?\n|#End\s+ExternalSource|#Region.*?\n|#End\s+Region|#ExternalChecksum)",
                 CommentPreproc},
                {R"(#.*?#)", LiteralDate},
                {R"((\d+\.\d*|\d*\.\d+)(F[+-]?[0-9]+)?)", LiteralNumberFloat},
                {R"(\d+([SILDFR]|US|UI|UL)?)", LiteralNumberInteger},
                {R"(&H[0-9a-f]+([SILDFR]|US|UI|UL)?)", LiteralNumberInteger},
                {R"(&O[0-7]+([SILDFR]|US|UI|UL)?)", LiteralNumberInteger},
                {R"([(){}!#,.:])", Punctuation},
                {R"(Option\s+(Strict|Explicit|Compare)\s+(On|Off|Binary|Text))",
                 KeywordDeclaration},
                {Words(R"((?<!\.))", R"(\b)", {
                  "AddHandler", "Alias", "ByRef", "ByVal", "Call", "Case", "Catch", "CBool",
                  "CByte", "CChar", "CDate", "CDec", "CDbl", "CInt", "CLng", "CObj", "Continue",
                  "CSByte", "CShort", "CSng", "CStr", "CType", "CUInt", "CULng", "CUShort",
                  "Declare", "Default", "Delegate", "DirectCast", "Do", "Each", "Else", "ElseIf",
                  "EndIf", "Erase", "Error", "Event", "Exit", "False", "Finally", "For", "Friend",
                  "Get", "Global", "GoSub", "GoTo", "Handles", "If", "Implements", "Inherits",
                  "Interface", "Let", "Lib", "Loop", "Me", "MustInherit", "MustOverride", "MyBase",
                  "MyClass", "Narrowing", "New", "Next", "Not", "Nothing", "NotInheritable",
                  "NotOverridable", "Of", "On", "Operator", "Option", "Optional", "Overloads",
                  "Overridable", "Overrides", "ParamArray", "Partial", "Private", "Protected",
                  "Public", "RaiseEvent", "ReadOnly", "ReDim", "RemoveHandler", "Resume", "Return",
                  "Select", "Set", "Shadows", "Shared", "Single", "Static", "Step", "Stop",
                  "SyncLock", "Then", "Throw", "To", "True", "Try", "TryCast", "Wend", "Using",
                  "When", "While", "Widening", "With", "WithEvents", "WriteOnly",
                 }),
                 Keyword},
                {R"((?<!\.)End\b)", Keyword, Push("end")},
                {R"((?<!\.)(Dim|Const)\b)", Keyword},
                {R"((?<!\.)(Function|Sub|Property)(\s+))",
                 ByGroups(Keyword, Text), Push("funcname")},
                {R"((?<!\.)(Class|Structure|Enum)(\s+))",
                 ByGroups(Keyword, Text), Push("classname")},
                {R"((?<!\.)(Module|Namespace|Imports)(\s+))",
                 ByGroups(Keyword, Text), Push("namespace")},
                {R"((?<!\.)(Boolean|Byte|Char|Date|Decimal|Double|Integer|Long|Object|SByte|Short|Single|String|Variant|UInteger|ULong|UShort)\b)",
                 KeywordType},
                {R"((?<!\.)(AddressOf|And|AndAlso|As|GetType|In|Is|IsNot|Like|Mod|Or|OrElse|TypeOf|Xor)\b)",
                 OperatorWord},
                {R"(&=|[*]=|/=|\\=|\^=|\+=|-=|<<=|>>=|<<|>>|:=|<=|>=|<>|[-&*/\\^+=<>\[\]])",
                 Operator},
                {R"(")", LiteralString, Push("string")},
                {R"(_\n)", Text},
                {R"([_\w][\w]*)", Name},
            }},
            {"string", {
                {R"("")", LiteralString},
                {R"("C?)", LiteralString, Pop(1)},
                {R"([^"]+)", LiteralString},
            }},
            {"funcname", {
                {R"([_\w][\w]*)", NameFunction, Pop(1)},
            }},
            {"classname", {
                {R"([_\w][\w]*)", NameClass, Pop(1)},
            }},
            {"namespace", {
                {R"([_\w][\w]*)", NameNamespace},
                {R"(\.)", NameNamespace},
                Default(Pop(1)),
            }},
            {"end", {
                {R"(\s+)", Text},
                {R"((Function|Sub|Property|Class|Structure|Enum|Module|Namespace)\b)",
                 Keyword, Pop(1)},
                Default(Pop(1)),
            }},
        };
      }));
}

}  // namespace tintel::lexers::v
