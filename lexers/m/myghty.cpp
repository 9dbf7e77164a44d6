#include "lexers/m/m.h"
#include "lexers/p/p.h"
#include "tintel/tintel.h"

namespace tintel::lexers::m {

const Lexer* Myghty = nullptr;

namespace {

// Template text up to the next construct, a backslash-newline or the end, in
// free-spacing form; its indentation and comments are part of the pattern.
constexpr const char* myghtyText = R"re((?sx)
                 (.+?)               # anything, followed by:
                 (?:
                  (?<=\n)(?=[%#]) |  # an eval or comment line
                  (?=</?[%&]) |      # a substitution or block or
                                     # call start or end
                                     # - don't consume
                  (\\\n) |           # an escaped newline
                  \Z                 # end of string
                 ))re";

}  // namespace

void initMyghty(internal::Registry& r) {
  Myghty = r.Register(MustNewLexer(
      Config{
          .Name = "Myghty",
          .Aliases = {"myghty"},
          .Filenames = {"*.myt", "autodelegate"},
          .MimeTypes = {"application/x-myghty"},
      },
      [] {
        // Each trailing "(?s)" applies to nothing: these constructs close on their line.
        // The blocks closed by a back-reference look for their "</%" first, and
        // the component calls for their "&>", as Mason's do (see there).
        return Rules{
            {"root", {
                {R"(\s+)", Text},
                {R"((<%(?:def|method))(?=[\s\S]*?</%)(\s*)(.*?)(>)(.*?)(</%\2\s*>)(?s))",
                 ByGroups(NameTag, Text, NameFunction, NameTag, UsingSelf("root"), NameTag)},
                {R"((<%(?=.*?</%)\w+)(.*?)(>)(.*?)(</%\2\s*>)(?s))",
                 ByGroups(NameTag, NameFunction, NameTag, Using(p::Python), NameTag)},
                {R"((<&[^|])(?=.*?&>)(.*?)(,.*?)?(&>))", ByGroups(NameTag, NameFunction, Using(p::Python), NameTag)},
                {R"((<&\|)(?=.*?&>)(.*?)(,.*?)?(&>)(?s))", ByGroups(NameTag, NameFunction, Using(p::Python), NameTag)},
                {R"(</&>)", NameTag},
                {R"((<%!?)(.*?)(%>)(?s))", ByGroups(NameTag, Using(p::Python), NameTag)},
                {R"((?<=^)#[^\n]*(\n|\Z))", Comment},
                {R"((?<=^)(%)([^\n]*)(\n|\Z))", ByGroups(NameTag, Using(p::Python), Other)},
                {myghtyText, ByGroups(Other, Operator)},
            }},
        };
      }));
}

}  // namespace tintel::lexers::m
