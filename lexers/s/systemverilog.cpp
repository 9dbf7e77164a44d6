/*
 * Tokenises SystemVerilog source, starting in a root state whose rules are tried in order until
 * one matches. Line-anchored rules for macros, packages and imports come first, then comments,
 * literals and operators, and last the word tables with the general name rule behind them.
 * Strings, macro bodies and import targets have states of their own that pop back to root.
 * initSystemverilog builds the lexer from these rules and must run before the Systemverilog
 * pointer is of use.
 */
#include "lexers/s/s.h"
#include "tintel/tintel.h"

namespace tintel::lexers::s {

// Null until initSystemverilog assigns it.
const Lexer* Systemverilog = nullptr;

namespace {

// Compiler directives, net and variable types, key words and system tasks,
// each in its order.
constexpr std::string_view svDirectives[] = {  // 22
    "`__FILE__", "`__LINE__", "`begin_keywords", "`celldefine", "`default_nettype", "`define",
    "`else", "`elsif", "`end_keywords", "`endcelldefine", "`endif", "`ifdef", "`ifndef", "`include",
    "`line", "`nounconnected_drive", "`pragma", "`resetall", "`timescale", "`unconnected_drive",
    "`undef", "`undefineall",
};
// Many of these words, such as bit, int, logic and wire, are also in svKeywords. Root tries this
// table first, so they become KeywordType; with the two rules swapped they would turn into plain
// Keyword.
constexpr std::string_view svTypes[] = {  // 24
    "byte", "shortint", "int", "longint", "integer", "time", "bit", "logic", "reg", "supply0",
    "supply1", "tri", "triand", "trior", "tri0", "tri1", "trireg", "uwire", "wire", "wand", "wor",
    "shortreal", "real", "realtime",
};
// The closing \b treats the underscore as part of a word, so always does not match the front of
// always_comb and the longer entry is found. The table is tried before the label rule: "default:"
// gives a Keyword and an Operator, while "done:" becomes one NameLabel.
constexpr std::string_view svKeywords[] = {  // 244
    "accept_on", "alias", "always", "always_comb", "always_ff", "always_latch", "and", "assert",
    "assign", "assume", "automatic", "before", "begin", "bind", "bins", "binsof", "bit", "break",
    "buf", "bufif0", "bufif1", "byte", "case", "casex", "casez", "cell", "chandle", "checker",
    "class", "clocking", "cmos", "config", "const", "constraint", "context", "continue", "cover",
    "covergroup", "coverpoint", "cross", "deassign", "default", "defparam", "design", "disable",
    "dist", "do", "edge", "else", "end", "endcase", "endchecker", "endclass", "endclocking",
    "endconfig", "endfunction", "endgenerate", "endgroup", "endinterface", "endmodule",
    "endpackage", "endprimitive", "endprogram", "endproperty", "endsequence", "endspecify",
    "endtable", "endtask", "enum", "event", "eventually", "expect", "export", "extends", "extern",
    "final", "first_match", "for", "force", "foreach", "forever", "fork", "forkjoin", "function",
    "generate", "genvar", "global", "highz0", "highz1", "if", "iff", "ifnone", "ignore_bins",
    "illegal_bins", "implies", "import", "incdir", "include", "initial", "inout", "input", "inside",
    "instance", "int", "integer", "interface", "intersect", "join", "join_any", "join_none",
    "large", "let", "liblist", "library", "local", "localparam", "logic", "longint", "macromodule",
    "matches", "medium", "modport", "module", "nand", "negedge", "new", "nexttime", "nmos", "nor",
    "noshowcancelled", "not", "notif0", "notif1", "null", "or", "output", "package", "packed",
    "parameter", "pmos", "posedge", "primitive", "priority", "program", "property", "protected",
    "pull0", "pull1", "pulldown", "pullup", "pulsestyle_ondetect", "pulsestyle_onevent", "pure",
    "rand", "randc", "randcase", "randsequence", "rcmos", "real", "realtime", "ref", "reg",
    "reject_on", "release", "repeat", "restrict", "return", "rnmos", "rpmos", "rtran", "rtranif0",
    "rtranif1", "s_always", "s_eventually", "s_nexttime", "s_until", "s_until_with", "scalared",
    "sequence", "shortint", "shortreal", "showcancelled", "signed", "small", "solve", "specify",
    "specparam", "static", "string", "strong", "strong0", "strong1", "struct", "super", "supply0",
    "supply1", "sync_accept_on", "sync_reject_on", "table", "tagged", "task", "this", "throughout",
    "time", "timeprecision", "timeunit", "tran", "tranif0", "tranif1", "tri", "tri0", "tri1",
    "triand", "trior", "trireg", "type", "typedef", "union", "unique", "unique0", "unsigned",
    "until", "until_with", "untyped", "use", "uwire", "var", "vectored", "virtual", "void", "wait",
    "wait_order", "wand", "weak", "weak0", "weak1", "while", "wildcard", "wire", "with", "within",
    "wor", "xnor", "xor",
};
// The entries are plain text, so Words has to treat their $ literally and not as the end-of-line
// anchor. A system call that is not listed, such as $clog2, falls to the last rule of root and
// becomes a Name. That rule would stop at the second $ of $value$plusargs, which is matched whole
// only through this table.
constexpr std::string_view svSystemTasks[] = {  // 76
    "$display", "$displayb", "$displayh", "$displayo", "$dumpall", "$dumpfile", "$dumpflush",
    "$dumplimit", "$dumpoff", "$dumpon", "$dumpports", "$dumpportsall", "$dumpportsflush",
    "$dumpportslimit", "$dumpportsoff", "$dumpportson", "$dumpvars", "$fclose", "$fdisplay",
    "$fdisplayb", "$fdisplayh", "$fdisplayo", "$feof", "$ferror", "$fflush", "$fgetc", "$fgets",
    "$finish", "$fmonitor", "$fmonitorb", "$fmonitorh", "$fmonitoro", "$fopen", "$fread", "$fscanf",
    "$fseek", "$fstrobe", "$fstrobeb", "$fstrobeh", "$fstrobeo", "$ftell", "$fwrite", "$fwriteb",
    "$fwriteh", "$fwriteo", "$monitor", "$monitorb", "$monitorh", "$monitoro", "$monitoroff",
    "$monitoron", "$plusargs", "$random", "$readmemb", "$readmemh", "$rewind", "$sformat",
    "$sformatf", "$sscanf", "$strobe", "$strobeb", "$strobeh", "$strobeo", "$swrite", "$swriteb",
    "$swriteh", "$swriteo", "$test", "$ungetc", "$value$plusargs", "$write", "$writeb", "$writeh",
    "$writememb", "$writememh", "$writeo",
};

}  // namespace

// Registers the lexer and publishes the returned pointer; a second call would replace it.
void initSystemverilog(internal::Registry& r) {
  // EnsureNL matters to the // comment rule, which matches only if it reaches a newline. Without
  // one at the end of the input, a comment on the last line would fall apart into two Operator
  // slashes and ordinary tokens.
  Systemverilog = r.Register(MustNewLexer(
      Config{.Name = "systemverilog",
             .Aliases = {"systemverilog", "sv"},
             .Filenames = {"*.sv", "*.svh"},
             .MimeTypes = {"text/x-systemverilog"},
             .EnsureNL = true},
      [] {
        // A newline is matched alone before \s+, which would also swallow the next line's
        // indentation and leave the ^ rules no line start to match. The "DPI-C" import comes
        // before the plain one, because the import state accepts only a name such as pkg::*. Sized
        // literals precede plain integers, so 8'hFF stays one token. In macro, a newline after a
        // backslash must be tested before the popping newline, or a continued definition would end
        // on its first line. The label rule refuses a second colon, which keeps pkg::item from
        // starting with a label.
        return Rules{
            {"root", {
                {R"(^\s*`define)", CommentPreproc, Push("macro")},
                {R"(^(\s*)(package)(\s+))", ByGroups(Text, KeywordNamespace, Text)},
                {R"re(^(\s*)(import)(\s+)("DPI(?:-C)?")(\s+))re",
                 ByGroups(Text, KeywordNamespace, Text, LiteralString, Text)},
                {R"(^(\s*)(import)(\s+))", ByGroups(Text, KeywordNamespace, Text), Push("import")},
                {R"(\n)", Text},
                {R"(\s+)", Text},
                {R"(\\\n)", Text},
                {R"(/(\\\n)?/(\n|(.|\n)*?[^\\]\n))", CommentSingle},
                {R"(/(\\\n)?[*](.|\n)*?[*](\\\n)?/)", CommentMultiline},
                {R"([{}#@])", Punctuation},
                {R"re(L?")re", LiteralString, Push("string")},
                {R"(L?'(\\.|\\[0-7]{1,3}|\\x[a-fA-F0-9]{1,2}|[^\\\'\n])')", LiteralStringChar},
                {R"((\d+\.\d*|\.\d+|\d+)[eE][+-]?\d+[lL]?)", LiteralNumberFloat},
                {R"((\d+\.\d*|\.\d+|\d+[fF])[fF]?)", LiteralNumberFloat},
                // Based literals: an optional size, the base letter, digits of
                // that base; the size belongs to the number.
                {R"([0-9]*'h[0-9a-fA-F]+)", LiteralNumberHex},
                {R"([0-9]*'b[01]+)", LiteralNumberBin},
                {R"([0-9]*'d[0-9]+)", LiteralNumberInteger},
                {R"([0-9]*'o[0-7]+)", LiteralNumberOct},
                {R"(\'[01xz])", LiteralNumber},
                {R"(\d+[Ll]?)", LiteralNumberInteger},
                {R"(\*/)", Error},
                {R"([~!%^&*+=|?:<>/-])", Operator},
                {R"([()\[\],.;\'])", Punctuation},
                {Words("", R"(\b)", svDirectives), CommentPreproc},
                {R"(`[a-zA-Z_]\w*)", NameConstant},
                {Words("", R"(\b)", svTypes), KeywordType},
                {Words("", R"(\b)", svKeywords), Keyword},
                {Words("", R"(\b)", svSystemTasks), NameBuiltin},
                {R"([a-zA-Z_]\w*:(?!:))", NameLabel},
                {R"(\$?[a-zA-Z_]\w*)", Name},
            }},
            {"string", {
                {R"(")", LiteralString, Pop(1)},
                {R"re(\\([\\abfnrtv"\']|x[a-fA-F0-9]{2,4}|[0-7]{1,3}))re", LiteralStringEscape},
                {R"re([^\\"\n]+)re", LiteralString},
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

}  // namespace tintel::lexers::s
