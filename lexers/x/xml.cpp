/*
 * Tokenises XML with a root state for text and markup and three states below it. A comment opener
 * enters comment; an element name enters tag, which enters attr after an equals sign and gets
 * control back after one value.
 */
#include "lexers/x/x.h"
#include "tintel/tintel.h"

namespace tintel::lexers::x {

const Lexer* XML = nullptr;

void initXML(internal::Registry& r) {
  // DotAll lets CDATA sections, processing instructions and quoted values run over several lines.
  XML = r.Register(MustNewLexer(
      Config{.Name = "XML",
             .Aliases = {"xml"},
             .Filenames = {"*.xml", "*.xsl", "*.rss", "*.xslt", "*.xsd", "*.wsdl", "*.wsf",
                           "*.svg"},
             .MimeTypes = {"text/xml", "application/xml", "image/svg+xml", "application/rss+xml",
                           "application/atom+xml"},
             .DotAll = true},
      [] {
        // CDATA and comment openers come before the general <! rule, which ends at the first >: it
        // would cut <![CDATA[<b>]]> short after <b>. In attr the unquoted form is last, or 'c d'
        // would end at the blank.
        return Rules{
            {"root", {
                {R"([^<&]+)", Text},
                {R"(&\S*?;)", NameEntity},
                {R"(\<\!\[CDATA\[.*?\]\]\>)", CommentPreproc},
                {R"(<!--)", Comment, Push("comment")},
                {R"(<\?.*?\?>)", CommentPreproc},
                {R"(<![^>]*>)", CommentPreproc},
                {R"(<\s*[\w:.-]+)", NameTag, Push("tag")},
                {R"(<\s*/\s*[\w:.-]+\s*>)", NameTag},
            }},
            {"comment", {
                {R"([^-]+)", Comment},
                {R"(-->)", Comment, Pop(1)},
                {R"(-)", Comment},
            }},
            {"tag", {
                {R"(\s+)", Text},
                {R"([\w.:-]+\s*=)", NameAttribute, Push("attr")},
                {R"(/?\s*>)", NameTag, Pop(1)},
            }},
            {"attr", {
                {R"(\s+)", Text},
                {R"(".*?")", LiteralString, Pop(1)},
                {R"('.*?')", LiteralString, Pop(1)},
                {R"([^\s>]+)", LiteralString, Pop(1)},
            }},
        };
      }));
}

}  // namespace tintel::lexers::x
