/*
 * Highlights nginx configuration by following its nesting on the state stack. A directive name
 * pushes stmt, whose arguments run until a semicolon pops it or an opening brace pushes block;
 * block then accepts directives the same way. The base state holds the shared rules and is only
 * included.
 */
#include "lexers/n/n.h"
#include "tintel/tintel.h"

namespace tintel::lexers::n {

const Lexer* Nginx = nullptr;

void initNginx(internal::Registry& r) {
  Nginx = r.Register(MustNewLexer(
      Config{.Name = "Nginx configuration file",
             .Aliases = {"nginx"},
             .Filenames = {"nginx.conf"},
             .MimeTypes = {"text/x-nginx-conf"}},
      [] {
        // For `server { listen 80; }` the stack grows to root, stmt, block, stmt; the semicolon
        // pops one state and the closing brace two, back to root. In block the brace rule must
        // precede the name rule, which would also match `}`. A top-level include pushes no stmt,
        // so its semicolon falls to the last base rule.
        return Rules{
            {"root", {
                {R"((include)(\s+)([^\s;]+))", ByGroups(Keyword, Text, Name)},
                {R"([^\s;#]+)", Keyword, Push("stmt")},
                Include("base"),
            }},
            // The "}" that closes a block also ends the statement that opened it.
            {"block", {
                {R"(\})", Punctuation, Pop(2)},
                {R"([^\s;#]+)", KeywordNamespace, Push("stmt")},
                Include("base"),
            }},
            {"stmt", {
                {R"(\{)", Punctuation, Push("block")},
                {R"(;)", Punctuation, Pop(1)},
                Include("base"),
            }},
            {"base", {
                {R"(#.*\n)", CommentSingle},
                {R"(on|off)", NameConstant},
                {R"(\$[^\s;#()]+)", NameVariable},
                {R"(([a-z0-9.-]+)(:)([0-9]+))", ByGroups(Name, Punctuation, LiteralNumberInteger)},
                {R"([a-z-]+/[a-z-+]+)", LiteralString},
                {R"([0-9]+[km]?\b)", LiteralNumberInteger},
                {R"((~)(\s*)([^\s{]+))", ByGroups(Punctuation, Text, LiteralStringRegex)},
                {R"([:=~])", Punctuation},
                {R"([^\s;#{}$]+)", LiteralString},
                {R"(\s+)", Text},
                {R"([$;])", Text},
            }},
        };
      }));
}

}  // namespace tintel::lexers::n
