/*
 * Builds the Verilog lexer from a table of rules and registers it. Lexing starts in "root", where
 * the first matching rule wins; a quote leads to "string", a `define to "macro" and an import at
 * the start of a line to "import". These states return with Pop(1), at the closing quote, at the
 * end of the definition or after the package name. A string also ends at a line break that has no
 * backslash before it: no rule of "string" takes the break, so lexing resumes in root, which makes
 * it Text.
 */
#include "lexers/v/v.h"
#include "tintel/tintel.h"

namespace tintel::lexers::v {

// Null until initVerilog has run; afterwards it points to the same lexer that the registry's
// lookups return.
const Lexer* Verilog = nullptr;

// Case stays significant here, unlike in VB.net. The based-literal rules know only lower-case base
// letters, so "8'HFF" is not one number but 8, an apostrophe and the name HFF.
void initVerilog(internal::Registry& r) {
  // EnsureNL gives the text a final line break when it lacks one. The rules for "//" comments, in
  // root and in "macro", must end on a break; without it a last line "// note" would come out as
  // two "/" operators, a blank and a name. The added break is lexed like any other and appears in
  // the tokens.
  Verilog = r.Register(MustNewLexer(
      Config{.Name = "verilog",
             .Aliases = {"verilog", "v"},
             .Filenames = {"*.v"},
             .MimeTypes = {"text/x-verilog"},
             .EnsureNL = true},
      [] {
        return Rules{
            {"root", {
                {R"(^\s*`define)", CommentPreproc, Push("macro")},
                {R"(\n)", Text},
                {R"(\s+)", Text},
                {R"(\\\n)", Text},
                {R"(/(\\\n)?/(\n|(.|\n)*?[^\\]\n))", CommentSingle},
                {R"(/(\\\n)?[*](.|\n)*?[*](\\\n)?/)", CommentMultiline},
                {R"([{}#@])", Punctuation},
                {R"(L?")", LiteralString, Push("string")},
                {R"(L?'(\\.|\\[0-7]{1,3}|\\x[a-fA-F0-9]{1,2}|[^\\\'\n])')", LiteralStringChar},
                {R"((\d+\.\d*|\.\d+|\d+)[eE][+-]?\d+[lL]?)", LiteralNumberFloat},
                {R"((\d+\.\d*|\.\d+|\d+[fF])[fF]?)", LiteralNumberFloat},
                // Based literals: an optional decimal size, an apostrophe, the
                // base letter and digits of that base; the size is part of the
                // token ("8'hFF").
                {R"([0-9]*'h[0-9a-fA-F]+)", LiteralNumberHex},
                {R"([0-9]*'b[01]+)", LiteralNumberBin},
                {R"([0-9]*'d[0-9]+)", LiteralNumberInteger},
                {R"([0-9]*'o[0-7]+)", LiteralNumberOct},
                {R"(\'[01xz])", LiteralNumber},
                {R"(\d+[Ll]?)", LiteralNumberInteger},
                {R"(\*/)", Error},
                {R"([~!%^&*+=|?:<>/-])", Operator},
                {R"([()\[\],.;\'])", Punctuation},
                {Words("`", R"(\b)", {
                    "accelerate", "autoexpand_vectornets", "celldefine", "default_nettype", "else",
                    "elsif", "endcelldefine", "endif", "endprotect", "endprotected",
                    "expand_vectornets", "ifdef", "ifndef", "include", "noaccelerate",
                    "noexpand_vectornets", "noremove_gatenames", "noremove_netnames",
                    "nounconnected_drive", "protect", "protected", "remove_gatenames",
                    "remove_netnames", "resetall", "timescale", "unconnected_drive", "undef",
                 }),
                 CommentPreproc},
                {R"(`[a-zA-Z_]\w*)", NameConstant},
                {R"(^(\s*)(package)(\s+))", ByGroups(Text, KeywordNamespace, Text)},
                {R"(^(\s*)(import)(\s+))", ByGroups(Text, KeywordNamespace, Text), Push("import")},
                {Words("", R"(\b)", {
                    "always", "always_comb", "always_ff", "always_latch", "and", "assign",
                    "automatic", "begin", "break", "buf", "bufif0", "bufif1", "case", "casex",
                    "casez", "cmos", "const", "continue", "deassign", "default", "defparam",
                    "disable", "do", "edge", "else", "end", "endcase", "endfunction", "endgenerate",
                    "endmodule", "endpackage", "endprimitive", "endspecify", "endtable", "endtask",
                    "enum", "event", "final", "for", "force", "forever", "fork", "function",
                    "generate", "genvar", "highz0", "highz1", "if", "initial", "inout", "input",
                    "integer", "join", "large", "localparam", "macromodule", "medium", "module",
                    "nand", "negedge", "nmos", "nor", "not", "notif0", "notif1", "or", "output",
                    "packed", "parameter", "pmos", "posedge", "primitive", "pull0", "pull1",
                    "pulldown", "pullup", "rcmos", "ref", "release", "repeat", "return", "rnmos",
                    "rpmos", "rtran", "rtranif0", "rtranif1", "scalared", "signed", "small",
                    "specify", "specparam", "strength", "string", "strong0", "strong1", "struct",
                    "table", "task", "tran", "tranif0", "tranif1", "type", "typedef", "unsigned",
                    "var", "vectored", "void", "wait", "weak0", "weak1", "while", "xnor", "xor",
                 }),
                 Keyword},
                {Words(R"(\$)", R"(\b)", {
                    "bits", "bitstoreal", "bitstoshortreal", "countdrivers", "display", "fclose",
                    "fdisplay", "finish", "floor", "fmonitor", "fopen", "fstrobe", "fwrite",
                    "getpattern", "history", "incsave", "input", "itor", "key", "list", "log",
                    "monitor", "monitoroff", "monitoron", "nokey", "nolog", "printtimescale",
                    "random", "readmemb", "readmemh", "realtime", "realtobits", "reset",
                    "reset_count", "reset_value", "restart", "rtoi", "save", "scale", "scope",
                    "shortrealtobits", "showscopes", "showvariables", "showvars", "sreadmemb",
                    "sreadmemh", "stime", "stop", "strobe", "time", "timeformat", "write",
                 }),
                 NameBuiltin},
                {Words("", R"(\b)", {
                    "byte", "shortint", "int", "longint", "integer", "time", "bit", "logic", "reg",
                    "supply0", "supply1", "tri", "triand", "trior", "tri0", "tri1", "trireg",
                    "uwire", "wire", "wand", "wor", "shortreal", "real", "realtime",
                 }),
                 KeywordType},
                {R"([a-zA-Z_]\w*:(?!:))", NameLabel},
                {R"(\$?[a-zA-Z_]\w*)", Name},
            }},
            {"string", {
                {R"(")", LiteralString, Pop(1)},
                {R"(\\([\\abfnrtv"\']|x[a-fA-F0-9]{2,4}|[0-7]{1,3}))", LiteralStringEscape},
                {R"([^\\"\n]+)", LiteralString},
                {R"(\\\n)", LiteralString},
                {R"(\\)", LiteralString},
            }},
            {"macro", {
                {R"([^/\n]+)", CommentPreproc},
                {R"(/[*](.|\n)*?[*]/)", CommentMultiline},
                {R"(//.*?\n)", CommentSingle, Pop(1)},
                {R"(/)", CommentPreproc},
                {R"((?<=\\)\n)", CommentPreproc},
                {R"(\n)", CommentPreproc, Pop(1)},
            }},
            {"import", {
                {R"([\w:]+\*?)", NameNamespace, Pop(1)},
            }},
        };
      }));
}

}  // namespace tintel::lexers::v
