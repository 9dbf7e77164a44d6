/*
 * Tokenises YAML line content without tracking indentation or nesting. Root is the only state
 * entered; value and whitespace are lists of rules spliced into it.
 */
#include "lexers/y/y.h"
#include "tintel/tintel.h"

namespace tintel::lexers::y {

const Lexer* YAML = nullptr;

void initYAML(internal::Registry& r) {
  YAML = r.Register(MustNewLexer(
      Config{.Name = "YAML",
             .Aliases = {"yaml"},
             .Filenames = {"*.yaml", "*.yml"},
             .MimeTypes = {"text/x-yaml"}},
      [] {
        // Dates come before numbers, which would take just the year of 2001-12-14, and the bare
        // word rule ends the value list because it would also match true or 12. White space is
        // taken first, so the final dot in root picks up whatever single character is left, such
        // as a brace, as Text instead of an Error.
        return Rules{
            {"root", {
                Include("whitespace"),
                {R"(#.*)", Comment},
                {R"(!![^\s]+)", CommentPreproc},
                {R"(&[^\s]+)", CommentPreproc},
                {R"(\*[^\s]+)", CommentPreproc},
                {R"(^%include\s+[^\n\r]+)", CommentPreproc},
                {R"(([>|+-]\s+)(\s+)((?:(?:.*?$)(?:[\n\r]*?)?)*))",
                 ByGroups(LiteralStringDoc, LiteralStringDoc, LiteralStringDoc)},
                Include("value"),
                {R"([?:,\[\]])", Punctuation},
                {R"(.)", Text},
            }},
            {"value", {
                {Words("", R"(\b)", {"true", "false", "null"}), KeywordConstant},
                {R"("(?:\\.|[^"])*")", LiteralStringDouble},
                {R"('(?:\\.|[^'])*')", LiteralStringSingle},
                {R"(\d\d\d\d-\d\d-\d\d([T ]\d\d:\d\d:\d\d(\.\d+)?(Z|\s+[-+]\d+)?)?)", LiteralDate},
                {R"(\b[+\-]?(0x[\da-f]+|0o[0-7]+|(\d+\.?\d*|\.?\d+)(e[\+\-]?\d+)?|\.inf|\.nan)\b)",
                 LiteralNumber},
                {R"(\b[\w]+\b)", Text},
            }},
            {"whitespace", {
                {R"(\s+)", TextWhitespace},
            }},
        };
      }));
}

}  // namespace tintel::lexers::y
