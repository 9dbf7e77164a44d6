/*
 * Tokenises Vue sources by laying a few markup states over the JavaScript lexer's own. A tag name
 * enters the tag state, an attribute's equals sign enters attr, and a brace there enters
 * expression, which includes root again, so both script and nested markup work inside braces.
 */
#include "lexers/j/j.h"
#include "lexers/v/v.h"
#include "tintel/tintel.h"

namespace tintel::lexers::v {

const Lexer* Vue = nullptr;

void initVue(internal::Registry& r) {
  // DotAll lets a dot match a newline, so quoted attribute values may span lines. It holds for the
  // whole lexer, the borrowed JavaScript states included.
  Vue = r.Register(MustNewLexer(
      Config{.Name = "vue",
             .Aliases = {"vue", "vuejs"},
             .Filenames = {"*.vue"},
             .MimeTypes = {"text/x-vue", "application/x-vue"},
             .DotAll = true},
      [] {
        // The JavaScript states in a table of this lexer's own, markup first.
        Rules rules = j::javascriptStates();
        std::vector<Rule>& root = rules.at("root");
        // It has to go in at the front: rules are tried in order, so <div is offered to the tag
        // rules before a JavaScript rule can take the bracket.
        root.insert(root.begin(), Include("vue"));
        // Push() with no name enters expression once more, so braces balance: in a={ {b} } the two
        // closing braces pop two levels and land in attr. Default then leaves attr without
        // consuming anything, which also covers an unquoted value such as the y of x=y, read back
        // in tag as a name.
        rules.insert({
            {"vue", {
                {R"((<)([\w]+))", ByGroups(Punctuation, NameTag), Push("tag")},
                {R"((<)(/)([\w]+)(>))", ByGroups(Punctuation, Punctuation, NameTag, Punctuation)},
            }},
            {"tag", {
                {R"(\s+)", Text},
                {R"((-)([\w]+))", NameTag},
                {R"((@[\w]+)(="[\S]+")(>))", ByGroups(NameTag, LiteralString, Punctuation)},
                {R"((@[\w]+)(="[\S]+"))", ByGroups(NameTag, LiteralString)},
                {R"((@[\S]+)(="[\S]+"))", ByGroups(NameTag, LiteralString)},
                {R"((:[\S]+)(="[\S]+"))", ByGroups(NameTag, LiteralString)},
                {R"((:))", Operator},
                {R"((v-b-[\S]+))", NameTag},
                {R"((v-[\w]+)(=".+)([:][\w]+)(="[\w]+")(>))",
                 ByGroups(NameTag, LiteralString, NameTag, LiteralString, Punctuation)},
                {R"((v-[\w]+)(="[\S]+")(>))", ByGroups(NameTag, LiteralString, Punctuation)},
                {R"((v-[\w]+)(>))", ByGroups(NameTag, Punctuation)},
                {R"((v-[\w]+)(=".+")(>))", ByGroups(NameTag, LiteralString, Punctuation)},
                {R"((<)([\w]+))", ByGroups(Punctuation, NameTag)},
                {R"((<)(/)([\w]+)(>))", ByGroups(Punctuation, Punctuation, NameTag, Punctuation)},
                {R"(([\w]+\s*)(=)(\s*))", ByGroups(NameAttribute, Operator, Text), Push("attr")},
                {R"([{}]+)", Punctuation},
                {R"([\w\.]+)", NameAttribute},
                {R"((/?)(\s*)(>))", ByGroups(Punctuation, Text, Punctuation), Pop(1)},
            }},
            {"attr", {
                {R"({)", Punctuation, Push("expression")},
                {R"(".*?")", LiteralString, Pop(1)},
                {R"('.*?')", LiteralString, Pop(1)},
                Default(Pop(1)),
            }},
            {"expression", {
                {R"({)", Punctuation, Push()},
                {R"(})", Punctuation, Pop(1)},
                Include("root"),
            }},
        });
        return rules;
      }));
}

}  // namespace tintel::lexers::v
