/*
 * Builds the Objective-C lexer on top of the C family's states. objcStatements supplies the
 * language's own forms, which go ahead of C's literals, operators and names; initObjectivec then
 * puts a method head in front of "root" and adds states for class names, instance variables,
 * method signatures and boxed literals. Rules are tried in order, so the added forms win by
 * standing before the C rules that could read the same text.
 */
#include <string_view>

#include "lexers/c/cfamily.h"
#include "lexers/o/o.h"
#include "tintel/tintel.h"

namespace tintel::lexers::o {

const Lexer* ObjectiveC = nullptr;

namespace {

// A "\b" follows the word, so "in" does not take the start of "index". No context is looked at: a
// variable called "copy" is a Keyword too.
constexpr std::string_view objcKeywords[] = {
    "@selector", "@private", "@protected", "@public", "@encode", "@synchronized", "@try", "@throw",
    "@catch", "@finally", "@end", "@property", "@synthesize", "__bridge", "__bridge_transfer",
    "__autoreleasing", "__block", "__weak", "__strong", "weak", "strong", "copy", "retain",
    "assign", "unsafe_unretained", "atomic", "nonatomic", "readonly", "readwrite", "setter",
    "getter", "typeof", "in", "out", "inout", "release", "class", "@dynamic", "@optional",
    "@required", "@autoreleasepool",
};

constexpr std::string_view objcTypes[] = {
    "id", "instancetype", "Class", "IMP", "SEL", "BOOL", "IBOutlet", "IBAction", "unichar",
};

// The language's own forms, tried before the C ones.
std::vector<Rule> objcStatements() {
  // Longer forms stand before their own beginnings: "@1.5e3" must meet the exponent rule first, or
  // the plain float rule would stop at "@1.5", and "@0x1F" must meet the hex rule before the
  // decimal one, which would take "@0". The bare "@" is last and takes what is left. "#pop" leaves
  // the current state before the name state is entered, so a later Pop(1) returns to the state
  // below it.
  return {
      {R"(@")", LiteralString, Push("string")},
      {R"(@(YES|NO))", LiteralNumber},
      {R"(@'(\\.|\\[0-7]{1,3}|\\x[a-fA-F0-9]{1,2}|[^\\\'\n])')", LiteralStringChar},
      {R"(@(\d+\.\d*|\.\d+|\d+)[eE][+-]?\d+[lL]?)", LiteralNumberFloat},
      {R"(@(\d+\.\d*|\.\d+|\d+[fF])[fF]?)", LiteralNumberFloat},
      {R"(@0x[0-9a-fA-F]+[Ll]?)", LiteralNumberHex},
      {R"(@0[0-7]+[Ll]?)", LiteralNumberOct},
      {R"(@\d+[Ll]?)", LiteralNumberInteger},
      {R"(@\()", Literal, Push("literal_number")},
      {R"(@\[)", Literal, Push("literal_array")},
      {R"(@\{)", Literal, Push("literal_dictionary")},
      {Words("", R"(\b)", objcKeywords), Keyword},
      {Words("", R"(\b)", objcTypes), KeywordType},
      {R"(@(true|false|YES|NO)\n)", NameBuiltin},
      {R"((YES|NO|nil|self|super)\b)", NameBuiltin},
      {R"((Boolean|UInt8|SInt8|UInt16|SInt16|UInt32|SInt32)\b)", KeywordType},
      {R"((TRUE|FALSE)\b)", NameBuiltin},
      {R"((@interface|@implementation)(\s+))", ByGroups(Keyword, Text),
       Push("#pop", "oc_classname")},
      {R"((@class|@protocol)(\s+))", ByGroups(Keyword, Text),
       Push("#pop", "oc_forward_classname")},
      {R"(@)", Punctuation},
  };
}

}  // namespace

void initObjectivec(internal::Registry& r) {
  ObjectiveC = r.Register(MustNewLexer(
      Config{.Name = "Objective-C",
             .Aliases = {"objective-c", "objectivec", "obj-c", "objc"},
             .Filenames = {"*.m", "*.h"},
             .MimeTypes = {"text/x-objective-c"}},
      [] {
        using namespace c;
        // C's states, with Objective-C's forms in front of C's statements.
        Rules rules = CFamilyRules(Cat({
            objcStatements(),
            CStringLiterals(),
            CFloats(),
            CIntegers(),
            COperators(),
            {CKeywords(),
             {R"((bool|int|long|float|short|double|char|unsigned|signed|void)\b)", KeywordType}},
            CReserved(),
            CNames(),
        }));
        // A method head comes before everything C reads at a line start.
        std::vector<Rule>& root = rules["root"];
        // The "^" keeps the minus in "a - b" out of this rule, and "\(.*?\)" stops at the first
        // ")". Only the first selector part is matched: for "- (void)set:(int)a" the head ends
        // after "set:" and "method" reads the rest.
        root.insert(root.begin(),
                    Rule(R"(^([-+])(\s*)(\(.*?\))?(\s*)([a-zA-Z$_][\w$]*:?))",
                         ByGroups(Punctuation, Text, UsingSelf("root"), Text, NameFunction),
                         Push("method")));
        // Each shape comes twice, with the "{" form first. For "Foo : NSObject {" the shorter rule
        // would match as well and pop with the brace unread, so "oc_ivars" would not be entered.
        // The bare name is last because it matches the start of the other shapes.
        rules["oc_classname"] = {
            {R"(([a-zA-Z$_][\w$]*)(\s*:\s*)([a-zA-Z$_][\w$]*)?(\s*)(\{))",
             ByGroups(NameClass, Text, NameClass, Text, Punctuation), Push("#pop", "oc_ivars")},
            {R"(([a-zA-Z$_][\w$]*)(\s*:\s*)([a-zA-Z$_][\w$]*)?)",
             ByGroups(NameClass, Text, NameClass), Pop(1)},
            {R"(([a-zA-Z$_][\w$]*)(\s*)(\([a-zA-Z$_][\w$]*\))(\s*)(\{))",
             ByGroups(NameClass, Text, NameLabel, Text, Punctuation), Push("#pop", "oc_ivars")},
            {R"(([a-zA-Z$_][\w$]*)(\s*)(\([a-zA-Z$_][\w$]*\)))",
             ByGroups(NameClass, Text, NameLabel), Pop(1)},
            {R"(([a-zA-Z$_][\w$]*)(\s*)(\{))", ByGroups(NameClass, Text, Punctuation),
             Push("#pop", "oc_ivars")},
            {R"(([a-zA-Z$_][\w$]*))", NameClass, Pop(1)},
        };
        // One more state per comma: the last name pops one.
        rules["oc_forward_classname"] = {
            {R"(([a-zA-Z$_][\w$]*)(\s*,\s*))", ByGroups(NameClass, Text),
             Push("oc_forward_classname")},
            {R"(([a-zA-Z$_][\w$]*)(\s*;?))", ByGroups(NameClass, Text), Pop(1)},
        };
        // Push() enters the same state again, so the "}" of a struct among the variables pops one
        // level and not the whole block.
        rules["oc_ivars"] = {
            Include("whitespace"),
            Include("statements"),
            {R"(;)", Punctuation},
            {R"(\{)", Punctuation, Push()},
            {R"(\})", Punctuation, Pop(1)},
        };
        // "{" pushes "function" on top of this state, so control comes back here after the body.
        // Default then pops without taking text at the first thing no rule fits, such as the "-"
        // of the next method, which "root" can match.
        rules["method"] = {
            Include("whitespace"),
            {R"(,)", Punctuation},
            {R"(\.\.\.)", Punctuation},
            {R"((\(.*?\))(\s*)([a-zA-Z$_][\w$]*))",
             ByGroups(UsingSelf("root"), Text, NameVariable)},
            {R"([a-zA-Z$_][\w$]*:)", NameFunction},
            {R"(;)", Punctuation, Pop(1)},
            {R"(\{)", Punctuation, Push("function")},
            Default(Pop(1)),
        };
        // The closing ")" is a Literal but inner ones are Punctuation, so inner pairs get their
        // own state: in "@((a) + 1)" the first ")" pops "literal_number_inner" and the second ends
        // the literal.
        rules["literal_number"] = {
            {R"(\()", Punctuation, Push("literal_number_inner")},
            {R"(\))", Literal, Pop(1)},
            Include("statement"),
        };
        rules["literal_number_inner"] = {
            {R"(\()", Punctuation, Push()},
            {R"(\))", Punctuation, Pop(1)},
            Include("statement"),
        };
        // The same scheme for brackets lets a message send such as "[a b]" stand inside the array.
        rules["literal_array"] = {
            {R"(\[)", Punctuation, Push("literal_array_inner")},
            {R"(\])", Literal, Pop(1)},
            Include("statement"),
        };
        rules["literal_array_inner"] = {
            {R"(\[)", Punctuation, Push()},
            {R"(\])", Punctuation, Pop(1)},
            Include("statement"),
        };
        // Braces are not counted: the first "}" closes the dictionary.
        rules["literal_dictionary"] = {
            {R"(\})", Literal, Pop(1)},
            Include("statement"),
        };
        return rules;
      }));
}

}  // namespace tintel::lexers::o
