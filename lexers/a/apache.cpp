/*
 * Splits Apache configuration text into tokens, one directive at a time. The root state reads
 * comments, section tags and directive names, and a name followed by blanks hands the rest of its
 * line to "value", which pops at the line's end.
 */
#include "lexers/a/a.h"
#include "tintel/tintel.h"

namespace tintel::lexers::a {

const Lexer* Apacheconf = nullptr;

void initApache(internal::Registry& r) {
  Apacheconf = r.Register(MustNewLexer(
      Config{.Name = "ApacheConf",
             .Aliases = {"apacheconf", "aconf", "apache"},
             .Filenames = {".htaccess", "apache.conf", "apache2.conf"},
             .MimeTypes = {"text/x-apacheconf"},
             .CaseInsensitive = true},
      [] { return Rules{
          {"root", {
              {R"(\s+)", Text},
              {R"((#.*?)$)", Comment},
              {R"((<[^\s>]+)(?:(\s+)(.*?))?(>))", ByGroups(NameTag, Text, LiteralString, NameTag)},
              {R"(([a-z]\w*)(\s+))", ByGroups(NameBuiltin, Text), Push("value")},
              {R"(\.+)", Text},
          }},
          {"value", {
              {R"(\\\n)", Text},
              {R"($)", Text, Pop(1)},
              {R"(\\)", Text},
              {R"([^\S\n]+)", Text},
              {R"(\d+\.\d+\.\d+\.\d+(?:/\d+)?)", LiteralNumber},
              {R"(\d+)", LiteralNumber},
              {R"(/([a-z0-9][\w./-]+))", LiteralStringOther},
              {R"((on|off|none|any|all|double|email|dns|min|minimal|os|productonly|full|emerg|alert|crit|error|warn|notice|info|debug|registry|script|inetd|standalone|user|group)\b)", Keyword},
              {R"re("([^"\\]*(?:\\.[^"\\]*)*)")re", LiteralStringDouble},
              {R"([^\s"\\]+)", Text},
          }},
      }; }));
}

}  // namespace tintel::lexers::a
