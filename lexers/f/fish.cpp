/*
 * Builds the lexer for fish shell scripts from a table of regular expressions grouped into states,
 * and stores it in the unit's exported pointer. The root state only joins three others, so their
 * order decides which rule sees a character first. Double quotes and arithmetic push states of
 * their own and pop back when they are closed.
 */
#include "lexers/f/f.h"
#include "tintel/tintel.h"

namespace tintel::lexers::f {

// Stays null until initFish has run.
const Lexer* Fish = nullptr;

void initFish(internal::Registry& r) {
  Fish = r.Register(MustNewLexer(
      Config{.Name = "Fish",
             .Aliases = {"fish", "fishshell"},
             .Filenames = {"*.fish", "*.load"},
             .MimeTypes = {"application/x-fish"}},
      [] {
        // The first double-quote rule in "data" takes a whole string only if it holds no bare "$".
        // For "a$b" in quotes it fails, so the lone quote pushes "string", "a" is a literal, "$b"
        // comes from "interp" and the last quote pops. In "interp" the math rule must precede the
        // variable rule, whose "." would take "$(" and leave a bracket behind. In "math", "))"
        // must precede "root", which would take each bracket singly.
        return Rules{
            {"root", {
                Include("basic"),
                Include("data"),
                Include("interp"),
            }},
            {"interp", {
                {R"(\$\(\()", Keyword, Push("math")},
                {R"(\$#?(\w+|.))", NameVariable},
            }},
            {"basic", {
                {R"(\b(begin|end|if|else|while|break|for|in|return|function|block|case|continue|switch|not|and|or|set|echo|exit|pwd|true|false|cd|count|test)(\s*)\b)", ByGroups(Keyword, Text)},
                {R"(\b(alias|bg|bind|breakpoint|builtin|command|commandline|complete|contains|dirh|dirs|emit|eval|exec|fg|fish|fish_config|fish_indent|fish_pager|fish_prompt|fish_right_prompt|fish_update_completions|fishd|funced|funcsave|functions|help|history|isatty|jobs|math|mimedb|nextd|open|popd|prevd|psub|pushd|random|read|set_color|source|status|trap|type|ulimit|umask|vared|fc|getopts|hash|kill|printf|time|wait)\s*\b(?!\.))", NameBuiltin},
                {R"(#.*\n)", Comment},
                {R"(\\[\w\W])", LiteralStringEscape},
                {R"((\b\w+)(\s*)(=))", ByGroups(NameVariable, Text, Operator)},
                {R"([\[\]()=])", Operator},
                {R"(<<-?\s*(\'?)\\?(\w+)[\w\W]+?\2)", LiteralString},
            }},
            {"data", {
                {R"((?s)\$?"(\\\\|\\[0-7]+|\\.|[^"\\$])*")", LiteralStringDouble},
                {R"(")", LiteralStringDouble, Push("string")},
                {R"((?s)\$'(\\\\|\\[0-7]+|\\.|[^'\\])*')", LiteralStringSingle},
                {R"((?s)'.*?')", LiteralStringSingle},
                {R"(;)", Punctuation},
                {R"(&|\||\^|<|>)", Operator},
                {R"(\s+)", Text},
                {R"(\d+(?= |\Z))", LiteralNumber},
                {R"([^=\s\[\]{}()$"\'`\\<&|;]+)", Text},
            }},
            {"string", {
                {R"(")", LiteralStringDouble, Pop(1)},
                {R"((?s)(\\\\|\\[0-7]+|\\.|[^"\\$])+)", LiteralStringDouble},
                Include("interp"),
            }},
            {"math", {
                {R"(\)\))", Keyword, Pop(1)},
                {R"([-+*/%^|&]|\*\*|\|\|)", Operator},
                {R"(\d+#\d+)", LiteralNumber},
                {R"(\d+#(?! ))", LiteralNumber},
                {R"(\d+)", LiteralNumber},
                Include("root"),
            }},
        };
      }));
}

}  // namespace tintel::lexers::f
