#include "lexers/h/h.h"
#include "lexers/m/m.h"
#include "lexers/p/p.h"
#include "tintel/tintel.h"

namespace tintel::lexers::m {

const Lexer* Mason = nullptr;

namespace {

// HTML text up to the next construct, a backslash-newline or the end, in
// free-spacing form; its indentation and comments are part of the pattern.
constexpr const char* masonText = R"re((?sx)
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

void initMason(internal::Registry& r) {
  Mason = r.Register(MustNewLexer(
      Config{
          .Name = "Mason",
          .Aliases = {"mason"},
          .Filenames = {"*.m", "*.mhtml", "*.mc", "*.mi", "autohandler", "dhandler"},
          .MimeTypes = {"application/x-mason"},
          // Below every other lexer: the patterns it shares go to the others.
          .Priority = 0.1f,
      },
      [] {
        // Each trailing "(?s)" applies to nothing: these constructs close on their line.
        // The two blocks closed by a back-reference look for their "</%" first,
        // and the component calls for their "&>": without it, every end tried
        // for the second group read the rest of the text (or line) again, and
        // one try cost the square of it.
        return Rules{
            {"root", {
                {R"(\s+)", Text},
                {R"((<%doc>)(.*?)(</%doc>)(?s))", ByGroups(NameTag, CommentMultiline, NameTag)},
                {R"((<%(?:def|method))(?=[\s\S]*?</%)(\s*)(.*?)(>)(.*?)(</%\2\s*>)(?s))",
                 ByGroups(NameTag, Text, NameFunction, NameTag, UsingSelf("root"), NameTag)},
                {R"((<%(?=.*?</%)\w+)(.*?)(>)(.*?)(</%\2\s*>)(?s))",
                 ByGroups(NameTag, NameFunction, NameTag, Using(p::Perl), NameTag)},
                {R"((<&[^|])(?=.*?&>)(.*?)(,.*?)?(&>)(?s))", ByGroups(NameTag, NameFunction, Using(p::Perl), NameTag)},
                {R"((<&\|)(?=.*?&>)(.*?)(,.*?)?(&>)(?s))", ByGroups(NameTag, NameFunction, Using(p::Perl), NameTag)},
                {R"(</&>)", NameTag},
                {R"((<%!?)(.*?)(%>)(?s))", ByGroups(NameTag, Using(p::Perl), NameTag)},
                {R"((?<=^)#[^\n]*(\n|\Z))", Comment},
                {R"((?<=^)(%)([^\n]*)(\n|\Z))", ByGroups(NameTag, Using(p::Perl), Other)},
                {masonText, ByGroups(Using(h::HTML), Operator)},
            }},
        };
      }));
}

}  // namespace tintel::lexers::m
