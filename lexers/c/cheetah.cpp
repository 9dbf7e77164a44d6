#include "lexers/c/c.h"
#include "lexers/p/p.h"
#include "tintel/tintel.h"

namespace tintel::lexers::c {

const Lexer* Cheetah = nullptr;

void initCheetah(internal::Registry& r) {
  // Template text up to the next directive, comment or placeholder; the
  // blanks and comments are part of the pattern as the engine receives it.
  // The look-ahead for "#" reads nothing after it: the letters it may be
  // followed by are no condition, and reading them at every character of a
  // run of directives cost time with the square of the run's length.
  const char* const text = R"re((?sx)
                (.+?)               # anything, followed by:
                (?:
                 (?=\#)           | # an eval comment
                 (?=\$[a-zA-Z_{]) | # a substitution
                 \Z                 # end of string
                )
            )re";
  Cheetah = r.Register(MustNewLexer(
      Config{.Name = "Cheetah",
             .Aliases = {"cheetah", "spitfire"},
             .Filenames = {"*.tmpl", "*.spt"},
             .MimeTypes = {"application/x-cheetah", "application/x-spitfire"}},
      [=] { return Rules{
          {"root", {
              {R"((##[^\n]*)$)", ByGroups(Comment)},
              {R"(#[*](.|\n)*?[*]#)", Comment},
              {R"(#end[^#\n]*(?:#|$))", CommentPreproc},
              {R"(#slurp$)", CommentPreproc},
              {R"((#[a-zA-Z]+)([^#\n]*)(#|$))",
               ByGroups(CommentPreproc, Using(p::Python), CommentPreproc)},
              {R"((\$)([a-zA-Z_][\w.]*\w))", ByGroups(CommentPreproc, Using(p::Python))},
              {R"((\$\{!?)(.*?)(\})(?s))",
               ByGroups(CommentPreproc, Using(p::Python), CommentPreproc)},
              {text, Other},
          }},
      }; }));
}

}  // namespace tintel::lexers::c
