/*
 * Registers a lexer for assembly source, written as a small state machine of regex rules. In root,
 * the first word of a statement is sorted into label, directive, prefix or instruction. Directives
 * and instructions push a state that colours their operands, and a newline rule there pops back to
 * root.
 */
#include "lexers/g/g.h"
#include "tintel/tintel.h"

namespace tintel::lexers::g {

// Null until initGas has run, so read it only after that.
const Lexer* Gas = nullptr;

void initGas(internal::Registry& r) {
  Gas = r.Register(MustNewLexer(
      Config{.Name = "GAS",
             .Aliases = {"gas", "asm"},
             .Filenames = {"*.s", "*.S"},
             .MimeTypes = {"text/x-gas"}},
      [] {
        // Order decides the token: ".L1:" must meet the label rule before the directive rule,
        // which would take ".L1" and push directive-args. In both argument states the [\r\n]+ rule
        // stands before the whitespace include, whose \n rule would consume the break without
        // popping. In instruction-args, "401136 <main+0x1a>" needs the seven-group rule, since "+"
        // is not a name character.
        return Rules{
            {"root", {
                Include("whitespace"),
                {R"((?:[a-zA-Z$_][\w$.@-]*|\.[\w$.@-]+):)", NameLabel},
                {R"(\.(?:[a-zA-Z$_][\w$.@-]*|\.[\w$.@-]+))", NameAttribute, Push("directive-args")},
                {R"(lock|rep(n?z)?|data\d+)", NameAttribute},
                {R"((?:[a-zA-Z$_][\w$.@-]*|\.[\w$.@-]+))", NameFunction, Push("instruction-args")},
            }},
            {"directive-args", {
                {R"((?:[a-zA-Z$_][\w$.@-]*|\.[\w$.@-]+))", NameConstant},
                {R"("(\\"|[^"])*")", LiteralString},
                {R"(@(?:[a-zA-Z$_][\w$.@-]*|\.[\w$.@-]+))", NameAttribute},
                {R"((?:0[xX][a-zA-Z0-9]+|\d+))", LiteralNumberInteger},
                {R"([\r\n]+)", Text, Pop(1)},
                Include("punctuation"),
                Include("whitespace"),
            }},
            {"instruction-args", {
                {R"(([a-z0-9]+)( )(<)((?:[a-zA-Z$_][\w$.@-]*|\.[\w$.@-]+))(>))",
                 ByGroups(LiteralNumberHex, Text, Punctuation, NameConstant, Punctuation)},
                {R"(([a-z0-9]+)( )(<)((?:[a-zA-Z$_][\w$.@-]*|\.[\w$.@-]+))([-+])((?:0[xX][a-zA-Z0-9]+|\d+))(>))",
                 ByGroups(LiteralNumberHex, Text, Punctuation, NameConstant, Punctuation,
                          LiteralNumberInteger, Punctuation)},
                {R"((?:[a-zA-Z$_][\w$.@-]*|\.[\w$.@-]+))", NameConstant},
                {R"((?:0[xX][a-zA-Z0-9]+|\d+))", LiteralNumberInteger},
                {R"(%(?:[a-zA-Z$_][\w$.@-]*|\.[\w$.@-]+))", NameVariable},
                {R"([\r\n]+)", Text, Pop(1)},
                Include("punctuation"),
                Include("whitespace"),
            }},
            {"whitespace", {
                {R"(\n)", Text},
                {R"(\s+)", Text},
                {R"([;#].*?\n)", Comment},
            }},
            {"punctuation", {
                {R"([-*,.()\[\]!:]+)", Punctuation},
            }},
        };
      }));
}

}  // namespace tintel::lexers::g
