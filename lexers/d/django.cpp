/*
 * Registers a lexer for Django and Jinja templates. "root" looks for a brace that opens markup; {{
 * pushes "var" and {% with a word pushes "block", and both return at their closing marker. The two
 * share "varnames" for the names, filters, strings and operators in between.
 */
#include "lexers/d/d.h"
#include "tintel/tintel.h"

namespace tintel::lexers::d {

const Lexer* DjangoJinja = nullptr;

void initDjango(internal::Registry& r) {
  // Text outside the markup is Other, for a caller that delegates it.
  DjangoJinja = r.Register(MustNewLexer(
      Config{.Name = "Django/Jinja",
             .Aliases = {"django", "jinja"},
             .MimeTypes = {"application/x-django-templating", "application/x-jinja"},
             .DotAll = true},
      [] {
        // The comment and raw rules come before the general {% rule and take everything up to the
        // first end tag, so markup in their bodies isn't read as tags. The filter rule comes
        // before it too, to type the filter's name as a NameFunction. In "var" and "block" the
        // closing marker is tried before "varnames", whose operators include - and } and would
        // split it. {{ a|b }} gives {{, a as a variable, | and b as an operator and a function,
        // then }}, with the spaces as Text.
        return Rules{
            {"root", {
                {R"([^{]+)", Other},
                {R"(\{\{)", CommentPreproc, Push("var")},
                {R"(\{[*#].*?[*#]\})", Comment},
                {R"((\{%)(-?\s*)(comment)(\s*-?)(%\})(.*?)(\{%)(-?\s*)(endcomment)(\s*-?)(%\}))", ByGroups(CommentPreproc, Text, Keyword, Text, CommentPreproc, Comment, CommentPreproc, Text, Keyword, Text, CommentPreproc)},
                {R"((\{%)(-?\s*)(raw)(\s*-?)(%\})(.*?)(\{%)(-?\s*)(endraw)(\s*-?)(%\}))", ByGroups(CommentPreproc, Text, Keyword, Text, CommentPreproc, Text, CommentPreproc, Text, Keyword, Text, CommentPreproc)},
                {R"((\{%)(-?\s*)(filter)(\s+)([a-zA-Z_]\w*))", ByGroups(CommentPreproc, Text, Keyword, Text, NameFunction), Push("block")},
                {R"((\{%)(-?\s*)([a-zA-Z_]\w*))", ByGroups(CommentPreproc, Text, Keyword), Push("block")},
                {R"(\{)", Other},
            }},
            {"varnames", {
                {R"((\|)(\s*)([a-zA-Z_]\w*))", ByGroups(Operator, Text, NameFunction)},
                {R"((is)(\s+)(not)?(\s+)?([a-zA-Z_]\w*))", ByGroups(Keyword, Text, Keyword, Text, NameFunction)},
                {R"((_|true|false|none|True|False|None)\b)", KeywordPseudo},
                {R"((in|as|reversed|recursive|not|and|or|is|if|else|import|with(?:(?:out)?\s*context)?|scoped|ignore\s+missing)\b)", Keyword},
                {R"((loop|block|super|forloop)\b)", NameBuiltin},
                {R"([a-zA-Z_][\w-]*)", NameVariable},
                {R"(\.\w+)", NameVariable},
                {R"(:?"(\\\\|\\"|[^"])*")", LiteralStringDouble},
                {R"(:?'(\\\\|\\'|[^'])*')", LiteralStringSingle},
                {R"(([{}()\[\]+\-*/,:~]|[><=]=?))", Operator},
                {R"([0-9](\.[0-9]*)?(eE[+-][0-9])?[flFLdD]?|0[xX][0-9a-fA-F]+[Ll]?)", LiteralNumber},
            }},
            {"var", {
                {R"(\s+)", Text},
                {R"((-?)(\}\}))", ByGroups(Text, CommentPreproc), Pop(1)},
                Include("varnames"),
            }},
            {"block", {
                {R"(\s+)", Text},
                {R"((-?)(%\}))", ByGroups(Text, CommentPreproc), Pop(1)},
                Include("varnames"),
                {R"(.)", Punctuation},
            }},
        };
      }));
}

}  // namespace tintel::lexers::d
