/*
 * Builds and registers a syntax highlighter for NASM assembly. Rules are tried in order within a
 * state: root classifies the first word of a line, then usually pushes a state for the operands
 * that lasts to the line end. Lines starting with % go to a preprocessor state instead. The
 * whitespace and punctuation states hold shared rules and are reached only through Include.
 */
#include "lexers/n/n.h"
#include "tintel/tintel.h"

namespace tintel::lexers::n {

// Null until initNasm runs.
const Lexer* Nasm = nullptr;

void initNasm(internal::Registry& r) {
  // CaseInsensitive lets the upper-case directive list match `section` and the a-z classes match
  // `MOV`.
  Nasm = r.Register(MustNewLexer(
      Config{.Name = "NASM",
             .Aliases = {"nasm"},
             .Filenames = {"*.asm", "*.ASM"},
             .MimeTypes = {"text/x-nasm"},
             .CaseInsensitive = true},
      [] {
        // In `mov eax, 10h`, mov becomes NameFunction and pushes instruction-args, eax meets the
        // register rule before the general identifier rule, and 10h is taken as hex before the
        // decimal rule could split it. The newline rule there must stay ahead of the whitespace
        // include, whose own newline rule does not pop; otherwise the next line would be read as
        // operands.
        return Rules{
            {"root", {
                {R"(^\s*%)", CommentPreproc, Push("preproc")},
                Include("whitespace"),
                {R"([a-z$._?][\w$.?#@~]*:)", NameLabel},
                {R"(([a-z$._?][\w$.?#@~]*)(\s+)(equ))",
                 ByGroups(NameConstant, KeywordDeclaration, KeywordDeclaration),
                 Push("instruction-args")},
                {R"(BITS|USE16|USE32|SECTION|SEGMENT|ABSOLUTE|EXTERN|GLOBAL|ORG|ALIGN|STRUC|ENDSTRUC|COMMON|CPU|GROUP|UPPERCASE|IMPORT|EXPORT|LIBRARY|MODULE)",
                 Keyword, Push("instruction-args")},
                {R"((?:res|d)[bwdqt]|times)", KeywordDeclaration, Push("instruction-args")},
                {R"([a-z$._?][\w$.?#@~]*)", NameFunction, Push("instruction-args")},
                {R"([\r\n]+)", Text},
            }},
            {"instruction-args", {
                {R"("(\\"|[^"\n])*"|'(\\'|[^'\n])*'|`(\\`|[^`\n])*`)", LiteralString},
                {R"((?:0x[0-9a-f]+|\$0[0-9a-f]*|[0-9]+[0-9a-f]*h))", LiteralNumberHex},
                {R"([0-7]+q)", LiteralNumberOct},
                {R"([01]+b)", LiteralNumberBin},
                {R"([0-9]+\.e?[0-9]+)", LiteralNumberFloat},
                {R"([0-9]+)", LiteralNumberInteger},
                Include("punctuation"),
                {R"(r[0-9][0-5]?[bwd]|[a-d][lh]|[er]?[a-d]x|[er]?[sb]p|[er]?[sd]i|[c-gs]s|st[0-7]|mm[0-7]|cr[0-4]|dr[0-367]|tr[3-7])",
                 NameBuiltin},
                {R"([a-z$._?][\w$.?#@~]*)", NameVariable},
                {R"([\r\n]+)", Text, Pop(1)},
                Include("whitespace"),
            }},
            {"preproc", {
                {R"([^;\n]+)", CommentPreproc},
                {R"(;.*?\n)", CommentSingle, Pop(1)},
                {R"(\n)", CommentPreproc, Pop(1)},
            }},
            {"whitespace", {
                {R"(\n)", Text},
                {R"([ \t]+)", Text},
                {R"(;.*)", CommentSingle},
            }},
            {"punctuation", {
                {R"([,():\[\]]+)", Punctuation},
                {R"([&|^<>+*/%~-]+)", Operator},
                {R"([$]+)", KeywordConstant},
                {R"(seg|wrt|strict)", OperatorWord},
                {R"(byte|[dq]?word)", KeywordType},
            }},
        };
      }));
}

}  // namespace tintel::lexers::n
