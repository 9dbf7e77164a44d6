/*
 * Registers the HTML lexer, which hands the contents of script and style elements to the
 * JavaScript and CSS lexers. Opening one of these elements pushes its content state with "tag"
 * above it, so attributes are read up to ">" before the embedded text begins. Attribute values get
 * a state of their own that ends after one value.
 */
#include "lexers/c/c.h"
#include "lexers/h/h.h"
#include "lexers/j/j.h"
#include "tintel/tintel.h"

namespace tintel::lexers::h {

// Null until initHTML has run.
const Lexer* HTML = nullptr;

void initHTML(internal::Registry& r) {
  // Order matters here. "<!--" precedes the general "<!" rule, which would end a comment at its
  // first ">". The script and style rules precede the general tag rule, which would leave their
  // contents to be read as HTML. In the content states the closing tag comes first, or on a page
  // with two scripts the lazy rule could run from one closing tag to the next. DotAll lets that
  // rule cross newlines.
  HTML = r.Register(MustNewLexer(
      Config{.Name = "HTML",
             .Aliases = {"html"},
             .Filenames = {"*.html", "*.htm", "*.xhtml", "*.xslt"},
             .MimeTypes = {"text/html", "application/xhtml+xml"},
             .CaseInsensitive = true,
             .DotAll = true,
             .NotMultiline = true},
      [] { return Rules{
          {"root", {
              {R"([^<&]+)", Text},
              {R"(&\S*?;)", NameEntity},
              {R"(\<\!\[CDATA\[.*?\]\]\>)", CommentPreproc},
              {R"(<!--)", Comment, Push("comment")},
              {R"(<\?.*?\?>)", CommentPreproc},
              {R"(<![^>]*>)", CommentPreproc},
              {R"((<)(\s*)(script)(\s*))", ByGroups(Punctuation, Text, NameTag, Text), Push("script-content", "tag")},
              {R"((<)(\s*)(style)(\s*))", ByGroups(Punctuation, Text, NameTag, Text), Push("style-content", "tag")},
              {R"((<)(\s*)([\w:.-]+))", ByGroups(Punctuation, Text, NameTag), Push("tag")},
              {R"((<)(\s*)(/)(\s*)([\w:.-]+)(\s*)(>))", ByGroups(Punctuation, Text, Punctuation, Text, NameTag, Text, Punctuation)},
          }},
          {"comment", {
              {R"([^-]+)", Comment},
              {R"(-->)", Comment, Pop(1)},
              {R"(-)", Comment},
          }},
          {"tag", {
              {R"(\s+)", Text},
              {R"(([\w:-]+\s*)(=)(\s*))", ByGroups(NameAttribute, Operator, Text), Push("attr")},
              {R"([\w:-]+)", NameAttribute},
              {R"((/?)(\s*)(>))", ByGroups(Punctuation, Text, Punctuation), Pop(1)},
          }},
          {"script-content", {
              {R"((<)(\s*)(/)(\s*)(script)(\s*)(>))", ByGroups(Punctuation, Text, Punctuation, Text, NameTag, Text, Punctuation), Pop(1)},
              {R"(.+?(?=<\s*/\s*script\s*>))", Using(j::Javascript)},
          }},
          {"style-content", {
              {R"((<)(\s*)(/)(\s*)(style)(\s*)(>))", ByGroups(Punctuation, Text, Punctuation, Text, NameTag, Text, Punctuation), Pop(1)},
              {R"(.+?(?=<\s*/\s*style\s*>))", Using(c::CSS)},
          }},
          {"attr", {
              {R"(".*?")", LiteralString, Pop(1)},
              {R"('.*?')", LiteralString, Pop(1)},
              {R"([^\s>]+)", LiteralString, Pop(1)},
          }},
      }; }));
}

}  // namespace tintel::lexers::h
