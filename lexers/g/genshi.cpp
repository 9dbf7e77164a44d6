/*
 * Builds three lexers for Genshi templates from two state tables: one for the text syntax, whose
 * directives sit on lines starting with "#", and one for markup, shared by two lexers. Lexing
 * starts in "root", and rules push and pop states as directives, tags and attribute values open
 * and close. Expressions and directive arguments go to the Python lexer, while plain template text
 * comes out as Other. initGenshi registers the lexers and stores the results in the globals.
 */
#include "lexers/g/g.h"
#include "lexers/p/p.h"
#include "tintel/tintel.h"

namespace tintel::lexers::g {

// Null until initGenshi runs; a copy of one of these three pointers taken before that stays null.
const Lexer* GenshiText = nullptr;
const Lexer* GenshiHTMLTemplate = nullptr;
const Lexer* Genshi = nullptr;

namespace {

using p::Python;

// The "##" rule must precede the "#" rule, or a comment line would open a directive. In "  #if x"
// the indent is Text, "#" is CommentPreproc, and "directive" lexes "if x" as Python and pops.
// "choose" with an argument is tried before the bare word, so "x" in "choose x" still reaches
// Python.
Rules genshiTextRules() {
  return Rules{
      {"root", {
          {R"([^#$\s]+)", Other},
          {R"(^(\s*)(##.*)$)", ByGroups(Text, Comment)},
          {R"(^(\s*)(#))", ByGroups(Text, CommentPreproc), Push("directive")},
          Include("variable"),
          {R"([#$\s])", Other},
      }},
      {"directive", {
          {R"(\n)", Text, Pop(1)},
          {R"((?:def|for|if)\s+.*)", Using(Python), Pop(1)},
          {R"((choose|when|with)([^\S\n]+)(.*))", ByGroups(Keyword, Text, Using(Python)), Pop(1)},
          {R"((choose|otherwise)\b)", Keyword, Pop(1)},
          {R"((end\w*)([^\S\n]*)(.*))", ByGroups(Keyword, Text, Comment), Pop(1)},
      }},
      // "$$" is an escaped dollar, so no substitution starts after a "$".
      {"variable", {
          {R"((?<!\$)(\$\{)(.+?)(\}))", ByGroups(CommentPreproc, Using(Python), CommentPreproc)},
          {R"((?<!\$)(\$)([a-zA-Z_][\w.]*))", NameVariable},
      }},
  };
}

// The markup rules of "Genshi HTML" and "Genshi"; each lexer builds its own copy.
Rules genshiMarkupRules() {
  // Specific rules come first: the general tag rule would also match "<py:if", and the general
  // attribute rule "py:if=". For <p py:if="x">, "<p" enters "tag", "py:if=" enters "pyattr", the
  // quoted x is lexed as Python and pops, and ">" returns to "root". A closing quote leads back to
  // "attr", whose last rule can match nothing at all; that empty match is what returns to "tag"
  // before a space or ">".
  return Rules{
      {"root", {
          {R"([^<$]+)", Other},
          {R"((<\?python)(.*?)(\?>))", ByGroups(CommentPreproc, Using(Python), CommentPreproc)},
          // Script and style bodies are left whole, substitutions included.
          {R"(<\s*(script|style)\s*.*?>.*?<\s*/\1\s*>)", Other},
          {R"(<\s*py:[a-zA-Z0-9]+)", NameTag, Push("pytag")},
          {R"(<\s*[a-zA-Z0-9:.]+)", NameTag, Push("tag")},
          Include("variable"),
          {R"([<$])", Other},
      }},
      // In a "py:" element every attribute value is Python.
      {"pytag", {
          {R"(\s+)", Text},
          {R"([\w:-]+\s*=)", NameAttribute, Push("pyattr")},
          {R"(/?\s*>)", NameTag, Pop(1)},
      }},
      {"pyattr", {
          {R"((")(.*?)("))", ByGroups(LiteralString, Using(Python), LiteralString), Pop(1)},
          {R"((')(.*?)('))", ByGroups(LiteralString, Using(Python), LiteralString), Pop(1)},
          {R"([^\s>]+)", LiteralString, Pop(1)},
      }},
      {"tag", {
          {R"(\s+)", Text},
          {R"(py:[\w-]+\s*=)", NameAttribute, Push("pyattr")},
          {R"([\w:-]+\s*=)", NameAttribute, Push("attr")},
          {R"(/?\s*>)", NameTag, Pop(1)},
      }},
      {"attr", {
          {R"(")", LiteralString, Push("attr-dstring")},
          {R"(')", LiteralString, Push("attr-sstring")},
          {R"([^\s>]*)", LiteralString, Pop(1)},
      }},
      {"attr-dstring", {
          {R"(")", LiteralString, Pop(1)},
          Include("strings"),
          {R"(')", LiteralString},
      }},
      {"attr-sstring", {
          {R"(')", LiteralString, Pop(1)},
          Include("strings"),
          {R"(")", LiteralString},
      }},
      {"strings", {
          {R"([^"'$]+)", LiteralString},
          Include("variable"),
      }},
      {"variable", {
          {R"((?<!\$)(\$\{)(.+?)(\}))", ByGroups(CommentPreproc, Using(Python), CommentPreproc)},
          {R"((?<!\$)(\$)([a-zA-Z_][\w\.]*))", NameVariable},
      }},
  };
}

}  // namespace

void initGenshi(internal::Registry& r) {
  // DotAll and NotMultiline stay unset here: ".*" has to stop at the line end, and "^" has to
  // match at the start of every line for directives to be found.
  GenshiText = r.Register(MustNewLexer(
      Config{.Name = "Genshi Text",
             .Aliases = {"genshitext"},
             .MimeTypes = {"application/x-genshi-text", "text/x-genshi"}},
      genshiTextRules));
  // DotAll lets Python blocks, script bodies and quoted Python values run over several lines. The
  // markup rules use no "^" or "$" anchors, so they do not depend on line mode.
  GenshiHTMLTemplate = r.Register(MustNewLexer(
      Config{.Name = "Genshi HTML",
             .Aliases = {"html+genshi", "html+kid"},
             .MimeTypes = {"text/html+genshi"},
             .DotAll = true,
             .NotMultiline = true},
      genshiMarkupRules));
  // Same rules and flags as "Genshi HTML"; the two differ in name, aliases and MIME types, and
  // this one claims "*.kid".
  Genshi = r.Register(MustNewLexer(
      Config{.Name = "Genshi",
             .Aliases = {"genshi", "kid", "xml+genshi", "xml+kid"},
             .Filenames = {"*.kid"},
             .MimeTypes = {"application/x-genshi", "application/x-kid"},
             .DotAll = true,
             .NotMultiline = true},
      genshiMarkupRules));
}

}  // namespace tintel::lexers::g
