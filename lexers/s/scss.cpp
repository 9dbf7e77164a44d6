/*
 * Defines the SCSS lexer by joining its own states to rules shared with Sass. From "root", an
 * at-rule, a variable or a declaration leads into "value" or "for", and what no other rule takes
 * is read as a selector. Braces are not counted: "{", "}" and ";" alike end a selector or value
 * and return to the state beneath, so nested blocks are read from "root" again.
 */
#include "lexers/s/s.h"
#include "lexers/s/sass.h"
#include "tintel/tintel.h"

namespace tintel::lexers::s {

const Lexer* Scss = nullptr;

void initScss(internal::Registry& r) {
  Scss = r.Register(MustNewLexer(
      Config{.Name = "SCSS",
             .Aliases = {"scss"},
             .Filenames = {"*.scss"},
             .MimeTypes = {"text/x-scss"},
             .CaseInsensitive = true,
             .DotAll = true,
             .NotMultiline = true},
      [] {
        // The general @[\w-]+ rule follows the named at-rules, which it would otherwise swallow.
        // Default consumes nothing, so a lone "}" in "root" enters "selector", is matched there
        // and pops straight back.
        Rules rules{
            {"root", {
                {R"(\s+)", Text},
                {R"(//.*?\n)", CommentSingle},
                {R"(/\*.*?\*/)", CommentMultiline},
                {R"(@import)", Keyword, Push("value")},
                {R"(@for)", Keyword, Push("for")},
                {R"(@(debug|warn|if|while))", Keyword, Push("value")},
                {R"((@mixin)( [\w-]+))", ByGroups(Keyword, NameFunction), Push("value")},
                {R"((@include)( [\w-]+))", ByGroups(Keyword, NameDecorator), Push("value")},
                {R"(@extend)", Keyword, Push("selector")},
                {R"((@media)(\s+))", ByGroups(Keyword, Text), Push("value")},
                {R"(@[\w-]+)", Keyword, Push("selector")},
                {R"((\$[\w-]*\w)([ \t]*:))", ByGroups(NameVariable, Operator), Push("value")},
                // A declaration: a name and ":" whose value ends at ";" or "}"
                // before any "{", which a selector such as "a:hover {" has.
                {R"(([\w-]+)([ \t]*:)(?=[^{};]*[;}]))", ByGroups(NameAttribute, Operator),
                 Push("value")},
                Default(Push("selector")),
            }},
            {"attr", {
                {R"(#\{)", LiteralStringInterpol, Push("interpolation")},
                {R"([^\s:="\[]+)", NameAttribute},
                {R"([ \t]*:)", Operator, Push("value")},
                Default(Pop(1)),
            }},
            {"inline-comment", {
                {R"((\\#|#(?=[^{])|\*(?=[^/])|[^#*])+)", CommentMultiline},
                {R"(#\{)", LiteralStringInterpol, Push("interpolation")},
                {R"(\*/)", Comment, Pop(1)},
            }},
            {"selector", {
                {R"([ \t]+)", Text},
                {R"(\:)", NameDecorator, Push("pseudo-class")},
                {R"(\.)", NameClass, Push("class")},
                {R"(#\{)", LiteralStringInterpol, Push("interpolation")},
                {R"(\#)", NameNamespace, Push("id")},
                {R"([\w-]+)", NameTag},
                {R"(&)", Keyword},
                {R"([~^*!&\[\]()<>|+=@:,./?-])", Operator},
                {R"(")", LiteralStringDouble, Push("string-double")},
                {R"(')", LiteralStringSingle, Push("string-single")},
                {R"(\n)", Text},
                {R"([;{}])", Punctuation, Pop(1)},
            }},
        };
        std::vector<Rule> value = sassValueRules();
        // A newline is plain text here and does not leave the state, so a value may run over
        // several lines until ";" or a brace.
        value.push_back({R"(\n)", Text});
        value.push_back({R"([;{}])", Punctuation, Pop(1)});
        rules["value"] = std::move(value);
        // The table above pushes "interpolation", "class", "id", "for" and other states it does
        // not define; without this call those names would lead nowhere.
        addSassSharedStates(rules);
        return rules;
      }));
}

}  // namespace tintel::lexers::s
