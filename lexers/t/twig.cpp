/*
 * Defines the Twig template lexer and registers it. Text outside delimiters stays Other in root;
 * `{{` pushes var, `{%` followed by a word pushes tag, and each pops at its own closing delimiter.
 * Both include varnames for the expression inside, a state no rule pushes by itself. Rules are
 * tried from the top of a state, so their order is part of the meaning.
 */
#include "lexers/t/t.h"
#include "tintel/tintel.h"

namespace tintel::lexers::t {

// Null until initTwig has run.
const Lexer* Twig = nullptr;

void initTwig(internal::Registry& r) {
  // DotAll lets `.` cross line ends, which comments and raw or verbatim bodies spanning several
  // lines need.
  Twig = r.Register(MustNewLexer(
      Config{
          .Name = "Twig",
          .Aliases = {"twig"},
          .MimeTypes = {"application/x-twig"},
          .DotAll = true,
      },
      [] {
        // The raw, verbatim and filter rules stay above the general `{%` rule, which matches them
        // too and would lex a raw body as template code. A raw tag with no endraw does fall
        // through to it. Inner groups are non-capturing because ByGroups pairs types with groups
        // by number. In var and tag the closing rule comes before varnames, whose operators
        // include `-`, `}` and `%`, so `-}}` pops instead of giving operators.
        return Rules{
            {"root", {
                {R"([^{]+)", Other},
                {R"(\{\{)", CommentPreproc, Push("var")},
                {R"(\{\#.*?\#\})", Comment},
                {R"((\{%)(-?\s*)(raw)(\s*-?)(%\})(.*?)(\{%)(-?\s*)(endraw)(\s*-?)(%\}))",
                 ByGroups(CommentPreproc, Text, Keyword, Text, CommentPreproc, Other,
                          CommentPreproc, Text, Keyword, Text, CommentPreproc)},
                {R"((\{%)(-?\s*)(verbatim)(\s*-?)(%\})(.*?)(\{%)(-?\s*)(endverbatim)(\s*-?)(%\}))",
                 ByGroups(CommentPreproc, Text, Keyword, Text, CommentPreproc, Other,
                          CommentPreproc, Text, Keyword, Text, CommentPreproc)},
                {R"((\{%)(-?\s*)(filter)(\s+)((?:[\\_a-z]|[^\x00-\x7f])(?:[\\\w-]|[^\x00-\x7f])*))",
                 ByGroups(CommentPreproc, Text, Keyword, Text, NameFunction), Push("tag")},
                {R"((\{%)(-?\s*)([a-zA-Z_]\w*))",
                 ByGroups(CommentPreproc, Text, Keyword), Push("tag")},
                {R"(\{)", Other},
            }},
            {"varnames", {
                {R"((\|)(\s*)((?:[\\_a-z]|[^\x00-\x7f])(?:[\\\w-]|[^\x00-\x7f])*))",
                 ByGroups(Operator, Text, NameFunction)},
                {R"((is)(\s+)(not)?(\s*)((?:[\\_a-z]|[^\x00-\x7f])(?:[\\\w-]|[^\x00-\x7f])*))",
                 ByGroups(Keyword, Text, Keyword, Text, NameFunction)},
                {R"((?i)(true|false|none|null)\b)", KeywordPseudo},
                {R"((in|not|and|b-and|or|b-or|b-xor|isif|elseif|else|importconstant|defined|divisibleby|empty|even|iterable|odd|sameasmatches|starts\s+with|ends\s+with)\b)",
                 Keyword},
                {R"((loop|block|parent)\b)", NameBuiltin},
                {R"((?:[\\_a-z]|[^\x00-\x7f])(?:[\\\w-]|[^\x00-\x7f])*)", NameVariable},
                {R"(\.(?:[\\_a-z]|[^\x00-\x7f])(?:[\\\w-]|[^\x00-\x7f])*)", NameVariable},
                {R"(\.[0-9]+)", LiteralNumber},
                {R"(:?"(\\\\|\\"|[^"])*")", LiteralStringDouble},
                {R"(:?'(\\\\|\\'|[^'])*')", LiteralStringSingle},
                {R"(([{}()\[\]+\-*/,:~%]|\.\.|\?|:|\*\*|\/\/|!=|[><=]=?))", Operator},
                {R"([0-9](\.[0-9]*)?(eE[+-][0-9])?[flFLdD]?|0[xX][0-9a-fA-F]+[Ll]?)",
                 LiteralNumber},
            }},
            {"var", {
                {R"(\s+)", Text},
                {R"((-?)(\}\}))", ByGroups(Text, CommentPreproc), Pop(1)},
                Include("varnames"),
            }},
            {"tag", {
                {R"(\s+)", Text},
                {R"((-?)(%\}))", ByGroups(Text, CommentPreproc), Pop(1)},
                Include("varnames"),
                {R"(.)", Punctuation},
            }},
        };
      }));
}

}  // namespace tintel::lexers::t
