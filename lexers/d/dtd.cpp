/*
 * Registers a lexer for XML document type definitions. "root" recognises the start of a
 * declaration and pushes the state for its kind, which reads up to ">" and pops. White space,
 * references, comments, operators and quoted strings may appear in all of these, so they sit in
 * "common", which each includes first.
 */
#include "lexers/d/d.h"
#include "tintel/tintel.h"

namespace tintel::lexers::d {

const Lexer* Dtd = nullptr;

void initDtd(internal::Registry& r) {
  Dtd = r.Register(MustNewLexer(
      Config{.Name = "DTD",
             .Aliases = {"dtd"},
             .Filenames = {"*.dtd"},
             .MimeTypes = {"application/xml-dtd"},
             .DotAll = true},
      [] {
        // In the attribute types a longer word stands before its own prefix: with ID first, IDREFS
        // would give ID and then REFS as a name. The name patterns leave out operators and ">", so
        // <!ELEMENT a (b|c)*> gives a, (, b, |, c, ), * and a ">" that pops. A comment pops back
        // to the declaration it interrupted; its text stops at each hyphen so that --> is tried
        // before a single -. <!DOCTYPE and <![ push no state, so "root" takes their ] and >
        // itself.
        return Rules{
            {"root", {
                Include("common"),
                {R"((<!ELEMENT)(\s+)(\S+))", ByGroups(Keyword, Text, NameTag), Push("element")},
                {R"((<!ATTLIST)(\s+)(\S+))", ByGroups(Keyword, Text, NameTag), Push("attlist")},
                {R"((<!ENTITY)(\s+)(\S+))", ByGroups(Keyword, Text, NameEntity), Push("entity")},
                {R"((<!NOTATION)(\s+)(\S+))", ByGroups(Keyword, Text, NameTag), Push("notation")},
                {R"((<!\[)([^\[\s]+)(\s*)(\[))", ByGroups(Keyword, NameEntity, Text, Keyword)},
                {R"((<!DOCTYPE)(\s+)([^>\s]+))", ByGroups(Keyword, Text, NameTag)},
                {R"(PUBLIC|SYSTEM)", KeywordConstant},
                {R"([\[\]>])", Keyword},
            }},
            {"common", {
                {R"(\s+)", Text},
                {R"((%|&)[^;]*;)", NameEntity},
                {R"(<!--)", Comment, Push("comment")},
                {R"([(|)*,?+])", Operator},
                {R"("[^"]*")", LiteralStringDouble},
                {R"(\'[^\']*\')", LiteralStringSingle},
            }},
            {"comment", {
                {R"([^-]+)", Comment},
                {R"(-->)", Comment, Pop(1)},
                {R"(-)", Comment},
            }},
            {"element", {
                Include("common"),
                {R"(EMPTY|ANY|#PCDATA)", KeywordConstant},
                {R"([^>\s|()?+*,]+)", NameTag},
                {R"(>)", Keyword, Pop(1)},
            }},
            {"attlist", {
                Include("common"),
                {R"(CDATA|IDREFS|IDREF|ID|NMTOKENS|NMTOKEN|ENTITIES|ENTITY|NOTATION)", KeywordConstant},
                {R"(#REQUIRED|#IMPLIED|#FIXED)", KeywordConstant},
                {R"(xml:space|xml:lang)", KeywordReserved},
                {R"([^>\s|()?+*,]+)", NameAttribute},
                {R"(>)", Keyword, Pop(1)},
            }},
            {"entity", {
                Include("common"),
                {R"(SYSTEM|PUBLIC|NDATA)", KeywordConstant},
                {R"([^>\s|()?+*,]+)", NameEntity},
                {R"(>)", Keyword, Pop(1)},
            }},
            {"notation", {
                Include("common"),
                {R"(SYSTEM|PUBLIC)", KeywordConstant},
                {R"([^>\s|()?+*,]+)", NameAttribute},
                {R"(>)", Keyword, Pop(1)},
            }},
        };
      }));
}

}  // namespace tintel::lexers::d
