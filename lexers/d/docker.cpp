#include "lexers/b/b.h"
#include "lexers/d/d.h"
#include "lexers/j/j.h"
#include "tintel/tintel.h"

namespace tintel::lexers::d {

const Lexer* Docker = nullptr;

void initDocker(internal::Registry& r) {
  // Instruction words are keywords; bracketed lists go to JSON and the
  // rest of most instructions to the shell lexer.
  Docker = r.Register(MustNewLexer(
      Config{.Name = "Docker",
             .Aliases = {"docker", "dockerfile"},
             .Filenames = {"Dockerfile", "*.docker"},
             .MimeTypes = {"text/x-dockerfile-config"},
             .CaseInsensitive = true},
      [] {
        return Rules{
            {"root", {
                {R"(#.*)", Comment},
                {R"((ONBUILD)((?:\s*\\?\s*)))", ByGroups(Keyword, Using(b::Bash))},
                {R"((HEALTHCHECK)((?:(?:\s*\\?\s*)--\w+=\w+(?:\s*\\?\s*))*))", ByGroups(Keyword, Using(b::Bash))},
                {R"((VOLUME|ENTRYPOINT|CMD|SHELL)((?:\s*\\?\s*))(\[.*?\]))", ByGroups(Keyword, Using(b::Bash), Using(j::JSON))},
                {R"((LABEL|ENV|ARG)((?:(?:\s*\\?\s*)\w+=\w+(?:\s*\\?\s*))*))", ByGroups(Keyword, Using(b::Bash))},
                {R"(((?:FROM|MAINTAINER|EXPOSE|WORKDIR|USER|STOPSIGNAL)|VOLUME)\b(.*))", ByGroups(Keyword, LiteralString)},
                {R"(((?:RUN|CMD|ENTRYPOINT|ENV|ARG|LABEL|ADD|COPY)))", Keyword},
                // Lines continued with a backslash go to the shell together.
                {R"((.*\\\n)*.+)", Using(b::Bash)},
            }},
        };
      }));
}

}  // namespace tintel::lexers::d
