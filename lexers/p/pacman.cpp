/*
 * Registers the PacmanConf lexer: one state whose rules are tried in order, with a single dot at
 * the end for whatever the others leave, except a newline, which the dot does not match.
 */
#include "lexers/p/p.h"
#include "tintel/tintel.h"

namespace tintel::lexers::p {

const Lexer* Pacmanconf = nullptr;

void initPacman(internal::Registry& r) {
  Pacmanconf = r.Register(MustNewLexer(
      Config{.Name = "PacmanConf", .Aliases = {"pacmanconf"}, .Filenames = {"pacman.conf"}},
      [] { return Rules{
          {"root", {
              {R"(#.*$)", CommentSingle},
              {R"(^\s*\[.*?\]\s*$)", Keyword},
              {R"((\w+)(\s*)(=))", ByGroups(NameAttribute, Text, Operator)},
              {R"(^(\s*)(\w+)(\s*)$)", ByGroups(Text, NameAttribute, Text)},
              {Words("", R"(\b)", {"$repo", "$arch", "%o", "%u"}), NameVariable},
              {R"(.)", Text},
          }},
      }; }));
}

}  // namespace tintel::lexers::p
