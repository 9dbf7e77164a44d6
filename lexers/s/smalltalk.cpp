/*
 * Defines the Smalltalk lexer around two alternating states. "root" waits for an object, and once
 * one is read it pushes "afterobject", where names are messages. A unary message stays there,
 * since its result can receive another; a keyword or binary message pops, because an argument must
 * follow. The remaining states are mostly shared groups pulled in through Include, plus block
 * parameters and literal arrays.
 */
#include "lexers/s/s.h"
#include "tintel/tintel.h"

namespace tintel::lexers::s {

// Null until initSmalltalk has stored the registered lexer.
const Lexer* Smalltalk = nullptr;

// Tracing "a foo: b + 3.": a is a NameVariable and pushes "afterobject"; foo: is a NameFunction
// and pops; b pushes again, + pops, 3 pushes, and the full stop pops back to "root". The (?!:) in
// the variable rule keeps a selector such as foo: from being read as a variable. A "]" leaves
// "afterobject" in place, because a finished block is itself an object that can be sent a message.
void initSmalltalk(internal::Registry& r) {
  // The ")" that closes a literal array pushes "root" and "afterobject" on top of "parenth"
  // instead of popping it. The array then counts as an object, and the next pop lands in "root",
  // not back among the array's elements. An inner array uses "inner_parenth", whose ")" simply
  // pops. In the file-out rules ByGroups gives one token type to each capturing group, in order,
  // so an optional part such as (?: class)? is kept non-capturing; "squeak fileout" comes before
  // "whitespaces", so that a quoted comment ending in ! becomes one Keyword.
  Smalltalk = r.Register(MustNewLexer(
      Config{.Name = "Smalltalk",
             .Aliases = {"smalltalk", "squeak", "st"},
             .Filenames = {"*.st"},
             .MimeTypes = {"text/x-smalltalk"}},
      [] {
        // "root" expects an object, "afterobject" the messages sent to it.
        return Rules{
            {"root", {
                {R"((<)(\w+:)(.*?)(>))", ByGroups(Text, Keyword, Text, Text)},
                Include("squeak fileout"),
                Include("whitespaces"),
                Include("method definition"),
                {R"((\|)([\w\s]*)(\|))", ByGroups(Operator, NameVariable, Operator)},
                Include("objects"),
                {R"(\^|:=|_)", Operator},
                {R"([\]({}.;!])", Text},
            }},
            {"method definition", {
                {R"(([a-zA-Z]+\w*:)(\s*)(\w+))", ByGroups(NameFunction, Text, NameVariable)},
                {R"(^(\b[a-zA-Z]+\w*\b)(\s*)$)", ByGroups(NameFunction, Text)},
                {R"(^([-+*/\\~<>=|&!?,@%]+)(\s*)(\w+)(\s*)$)",
                 ByGroups(NameFunction, Text, NameVariable, Text)},
            }},
            {"blockvariables", {
                Include("whitespaces"),
                {R"((:)(\s*)(\w+))", ByGroups(Operator, Text, NameVariable)},
                {R"(\|)", Operator, Pop(1)},
                Default(Pop(1)),
            }},
            {"literals", {
                {R"('(''|[^'])*')", LiteralString, Push("afterobject")},
                {R"(\$.)", LiteralStringChar, Push("afterobject")},
                {R"(#\()", LiteralStringSymbol, Push("parenth")},
                {R"(\))", Text, Push("afterobject")},
                {R"((\d+r)?-?\d+(\.\d+)?(e-?\d+)?)", LiteralNumber, Push("afterobject")},
            }},
            {"_parenth_helper", {
                Include("whitespaces"),
                {R"((\d+r)?-?\d+(\.\d+)?(e-?\d+)?)", LiteralNumber},
                {R"([-+*/\\~<>=|&#!?,@%\w:]+)", LiteralStringSymbol},
                {R"('(''|[^'])*')", LiteralString},
                {R"(\$.)", LiteralStringChar},
                {R"(#*\()", LiteralStringSymbol, Push("inner_parenth")},
            }},
            {"parenth", {
                {R"(\))", LiteralStringSymbol, Push("root", "afterobject")},
                Include("_parenth_helper"),
            }},
            {"inner_parenth", {
                {R"(\))", LiteralStringSymbol, Pop(1)},
                Include("_parenth_helper"),
            }},
            {"whitespaces", {
                {R"(\s+)", Text},
                {R"re("(""|[^"])*")re", Comment},
            }},
            {"objects", {
                {R"(\[)", Text, Push("blockvariables")},
                {R"(\])", Text, Push("afterobject")},
                {R"(\b(self|super|true|false|nil|thisContext)\b)", NameBuiltinPseudo,
                 Push("afterobject")},
                {R"(\b[A-Z]\w*(?!:)\b)", NameClass, Push("afterobject")},
                {R"(\b[a-z]\w*(?!:)\b)", NameVariable, Push("afterobject")},
                {R"re(#("(""|[^"])*"|[-+*/\\~<>=|&!?,@%]+|[\w:]+))re", LiteralStringSymbol,
                 Push("afterobject")},
                Include("literals"),
            }},
            {"afterobject", {
                {R"(! !$)", Keyword, Pop(1)},
                Include("whitespaces"),
                {R"(\b(ifTrue:|ifFalse:|whileTrue:|whileFalse:|timesRepeat:))", NameBuiltin,
                 Pop(1)},
                {R"(\b(new\b(?!:)))", NameBuiltin},
                {R"(:=|_)", Operator, Pop(1)},
                {R"(\b[a-zA-Z]+\w*:)", NameFunction, Pop(1)},
                {R"(\b[a-zA-Z]+\w*)", NameFunction},
                {R"(\w+:?|[-+*/\\~<>=|&!?,@%]+)", NameFunction, Pop(1)},
                {R"(\.)", Punctuation, Pop(1)},
                {R"(;)", Punctuation},
                {R"([\])}])", Text},
                {R"([\[({])", Text, Pop(1)},
            }},
            {"squeak fileout", {
                {R"re(^"(""|[^"])*"!)re", Keyword},
                {R"(^'(''|[^'])*'!)", Keyword},
                {R"(^(!)(\w+)( commentStamp: )(.*?)( prior: .*?!\n)(.*?)(!))",
                 ByGroups(Keyword, NameClass, Keyword, LiteralString, Keyword, Text, Keyword)},
                {R"(^(!)(\w+(?: class)?)( methodsFor: )('(?:''|[^'])*')(.*?!))",
                 ByGroups(Keyword, NameClass, Keyword, LiteralString, Keyword)},
                {R"(^(\w+)( subclass: )(#\w+)(\s+instanceVariableNames: )(.*?)(\s+classVariableNames: )(.*?)(\s+poolDictionaries: )(.*?)(\s+category: )(.*?)(!))",
                 ByGroups(NameClass, Keyword, LiteralStringSymbol, Keyword, LiteralString, Keyword,
                          LiteralString, Keyword, LiteralString, Keyword, LiteralString, Keyword)},
                {R"(^(\w+(?: class)?)(\s+instanceVariableNames: )(.*?)(!))",
                 ByGroups(NameClass, Keyword, LiteralString, Keyword)},
                {R"((!\n)(\].*)(! !)$)", ByGroups(Keyword, Text, Keyword)},
                {R"(! !$)", Keyword},
            }},
        };
      }));
}

}  // namespace tintel::lexers::s
