/*
 * Tokenises VHDL with a table of regular expressions and hands the resulting lexer to the
 * registry. Root tries its rules in order at the current position and splices in the types,
 * keywords and numbers states as shared lists instead of entering them. The one state it enters is
 * endblock, which runs from an end followed by white space to the next semicolon and reads plain
 * names there as class names.
 */
#include "lexers/v/v.h"
#include "tintel/tintel.h"

namespace tintel::lexers::v {

// Null until initVHDL has stored what the registry returned, so code that dereferences it must run
// after registration.
const Lexer* VHDL = nullptr;

void initVHDL(internal::Registry& r) {
  // CaseInsensitive lets the lower-case patterns below match ENTITY or Entity as well, and the
  // upper-case ones match x"1f" and 2e3. Without it each word list would cover one spelling only.
  VHDL = r.Register(MustNewLexer(
      Config{.Name = "VHDL",
             .Aliases = {"vhdl"},
             .Filenames = {"*.vhdl", "*.vhd"},
             .MimeTypes = {"text/x-vhdl"},
             .CaseInsensitive = true},
      [] {
        // Order decides where two rules fit the same text. 'U' is tried as a character before the
        // attribute rule, which would take 'U and leave the closing quote. In use
        // ieee.std_logic_1164.all the name keeps its last dot and all stays a keyword; the plain
        // use rule, if tried earlier, would swallow all. 16#ff# and 1.5E3 come before plain
        // digits, which would stop at 16 and 1. In "end architecture rtl;" endblock yields a
        // keyword and a class name, then the semicolon pops. A bare "end;" has no white space, so
        // it never enters endblock.
        return Rules{
            {"root", {
                {R"(\n)", Text},
                {R"(\s+)", Text},
                {R"(\\\n)", Text},
                {R"(--.*?$)", CommentSingle},
                {R"('(U|X|0|1|Z|W|L|H|-)')", LiteralStringChar},
                {R"([~!%^&*+=|?:<>/-])", Operator},
                {R"('[a-z_]\w*)", NameAttribute},
                {R"([()\[\],.;\'])", Punctuation},
                {R"("[^\n\\"]*")", LiteralString},
                {R"((library)(\s+)([a-z_]\w*))", ByGroups(Keyword, Text, NameNamespace)},
                {R"((use)(\s+)(entity))", ByGroups(Keyword, Text, Keyword)},
                {R"((use)(\s+)([a-z_][\w.]*\.)(all))",
                 ByGroups(Keyword, Text, NameNamespace, Keyword)},
                {R"((use)(\s+)([a-z_][\w.]*))", ByGroups(Keyword, Text, NameNamespace)},
                {R"((std|ieee)(\.[a-z_]\w*))", ByGroups(NameNamespace, NameNamespace)},
                {Words("", R"(\b)", {"std", "ieee", "work"}), NameNamespace},
                {R"((entity|component)(\s+)([a-z_]\w*))", ByGroups(Keyword, Text, NameClass)},
                {R"((architecture|configuration)(\s+)([a-z_]\w*)(\s+)(of)(\s+)([a-z_]\w*)(\s+)(is))",
                 ByGroups(Keyword, Text, NameClass, Text, Keyword, Text, NameClass, Text, Keyword)},
                {R"(([a-z_]\w*)(:)(\s+)(process|for))",
                 ByGroups(NameClass, Operator, Text, Keyword)},
                {R"((end)(\s+))", ByGroups(Keyword, Text), Push("endblock")},
                Include("types"),
                Include("keywords"),
                Include("numbers"),
                {R"([a-z_]\w*)", Name},
            }},
            {"endblock", {
                Include("keywords"),
                {R"([a-z_]\w*)", NameClass},
                {R"((\s+))", Text},
                {R"(;)", Punctuation, Pop(1)},
            }},
            {"types", {
                {Words("", R"(\b)", {
                    "boolean", "bit", "character", "severity_level", "integer", "time",
                    "delay_length", "natural", "positive", "string", "bit_vector", "file_open_kind",
                    "file_open_status", "std_ulogic", "std_ulogic_vector", "std_logic",
                    "std_logic_vector", "signed", "unsigned",
                 }),
                 KeywordType},
            }},
            {"keywords", {
                {Words("", R"(\b)", {
                    "abs", "access", "after", "alias", "all", "and", "architecture", "array",
                    "assert", "attribute", "begin", "block", "body", "buffer", "bus", "case",
                    "component", "configuration", "constant", "disconnect", "downto", "else",
                    "elsif", "end", "entity", "exit", "file", "for", "function", "generate",
                    "generic", "group", "guarded", "if", "impure", "in", "inertial", "inout", "is",
                    "label", "library", "linkage", "literal", "loop", "map", "mod", "nand", "new",
                    "next", "nor", "not", "null", "of", "on", "open", "or", "others", "out",
                    "package", "port", "postponed", "procedure", "process", "pure", "range",
                    "record", "register", "reject", "rem", "return", "rol", "ror", "select",
                    "severity", "signal", "shared", "sla", "sll", "sra", "srl", "subtype", "then",
                    "to", "transport", "type", "units", "until", "use", "variable", "wait", "when",
                    "while", "with", "xnor", "xor",
                 }),
                 Keyword},
            }},
            {"numbers", {
                {R"(\d{1,2}#[0-9a-f_]+#?)", LiteralNumberInteger},
                {R"((\d+\.\d*|\.\d+|\d+)E[+-]?\d+)", LiteralNumberFloat},
                {R"(\d+)", LiteralNumberInteger},
                {R"(X"[0-9a-f_]+")", LiteralNumberHex},
                {R"(O"[0-7_]+")", LiteralNumberOct},
                {R"(B"[01_]+")", LiteralNumberBin},
            }},
        };
      }));
}

}  // namespace tintel::lexers::v
