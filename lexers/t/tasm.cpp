/*
 * Registers the TASM lexer, a state machine that works line by line. Root reads the first word of
 * a statement as a label, directive, declaration or instruction; all but the label open
 * "instruction-args", which lasts until a line end that is not continued. Lines starting with "%"
 * go through "preproc" instead.
 */
#include "lexers/t/t.h"
#include "tintel/tintel.h"

namespace tintel::lexers::t {

// Null until initTasm has run.
const Lexer* Tasm = nullptr;

void initTasm(internal::Registry& r) {
  Tasm = r.Register(MustNewLexer(
      Config{
          .Name = "TASM",
          .Aliases = {"tasm"},
          .Filenames = {"*.asm", "*.ASM", "*.tasm"},
          .MimeTypes = {"text/x-tasm"},
          .CaseInsensitive = true,
      },
      [] {
        // Within a state the first matching rule wins. Labels come before directives, so "sizes:"
        // is not cut after "size". The "%" rule precedes "whitespace", which would otherwise take
        // the indent and leave "%" away from the line start that ^ needs. In "instruction-args"
        // the popping newline rule must stay ahead of "whitespace", whose own newline rule does
        // not pop. A backslash followed by a comment takes its newline in the same match, so the
        // operands continue on the next line.
        return Rules{
            {"root", {
                {R"(^\s*%)", CommentPreproc, Push("preproc")},
                Include("whitespace"),
                {R"([@a-z$._?][\w$.?#@~]*:)", NameLabel},
                {R"(BITS|USE16|USE32|SECTION|SEGMENT|ABSOLUTE|EXTERN|GLOBAL|ORG|ALIGN|STRUC|ENDSTRUC|ENDS|COMMON|CPU|GROUP|UPPERCASE|INCLUDE|EXPORT|LIBRARY|MODULE|PROC|ENDP|USES|ARG|DATASEG|UDATASEG|END|IDEAL|P386|MODEL|ASSUME|CODESEG|SIZE)",
                 Keyword, Push("instruction-args")},
                {R"(([@a-z$._?][\w$.?#@~]*)(\s+)(db|dd|dw|T[A-Z][a-z]+))",
                 ByGroups(NameConstant, KeywordDeclaration, KeywordDeclaration),
                 Push("instruction-args")},
                {R"((?:res|d)[bwdqt]|times)", KeywordDeclaration, Push("instruction-args")},
                {R"([@a-z$._?][\w$.?#@~]*)", NameFunction, Push("instruction-args")},
            }},
            {"instruction-args", {
                {R"re("(\\"|[^"\n])*"|'(\\'|[^'\n])*'|`(\\`|[^`\n])*`)re", LiteralString},
                {R"((?:0x[0-9a-f]+|\$0[0-9a-f]*|[0-9]+[0-9a-f]*h))", LiteralNumberHex},
                {R"([0-7]+q)", LiteralNumberOct},
                {R"([01]+b)", LiteralNumberBin},
                {R"([0-9]+\.e?[0-9]+)", LiteralNumberFloat},
                {R"([0-9]+)", LiteralNumberInteger},
                Include("punctuation"),
                {R"(r[0-9][0-5]?[bwd]|[a-d][lh]|[er]?[a-d]x|[er]?[sb]p|[er]?[sd]i|[c-gs]s|st[0-7]|mm[0-7]|cr[0-4]|dr[0-367]|tr[3-7])",
                 NameBuiltin},
                {R"([@a-z$._?][\w$.?#@~]*)", NameVariable},
                {R"((\\\s*)(;.*)([\r\n]))", ByGroups(Text, CommentSingle, Text)},
                {R"([\r\n]+)", Text, Pop(1)},
                Include("whitespace"),
            }},
            {"preproc", {
                {R"([^;\n]+)", CommentPreproc},
                {R"(;.*?\n)", CommentSingle, Pop(1)},
                {R"(\n)", CommentPreproc, Pop(1)},
            }},
            {"whitespace", {
                {R"([\n\r])", Text},
                {R"(\\[\n\r])", Text},
                {R"([ \t]+)", Text},
                {R"(;.*)", CommentSingle},
            }},
            {"punctuation", {
                {R"([,():\[\]]+)", Punctuation},
                {R"([&|^<>+*=/%~-]+)", Operator},
                {R"([$]+)", KeywordConstant},
                {R"(seg|wrt|strict)", OperatorWord},
                {R"(byte|[dq]?word)", KeywordType},
            }},
        };
      }));
}

}  // namespace tintel::lexers::t
