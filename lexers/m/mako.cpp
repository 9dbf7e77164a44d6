#include "lexers/m/m.h"
#include "lexers/p/p.h"
#include "tintel/tintel.h"

namespace tintel::lexers::m {

const Lexer* Mako = nullptr;

namespace {

// Template text up to the next construct, a backslash-newline or the end, in
// free-spacing form; its indentation and comments are part of the pattern.
// The text takes a run of blanks that begins with a newline in one step where
// no end below can hold inside the run: where a character other than a blank
// or "%" follows it, or where it runs to the end of the text (then up to the
// text's final newline, where "\Z" holds, if it has one). Taken a character
// at a time, such a run was read again to its end at each of its lines, by
// the look for a line of blanks and "%".
constexpr const char* makoText = R"re((?sx)
                ((?:\n(?>\s*)(?=[^\s%]) | \n\s*(?=\n\z) | \n\s*\z | .)+?)
                                     # anything, followed by:
                (?:
                 (?<=\n)(?=%|\#\#) | # an eval or comment line
                 (?=\#\*) |          # multiline comment
                 (?=</?%) |          # a python block
                                     # call start or end
                 (?=\$\{) |          # a substitution
                 (?<=\n)(?=\s*%) |
                                     # - don't consume
                 (\\\n) |            # an escaped newline
                 \Z                  # end of string
                )
            )re";

}  // namespace

void initMako(internal::Registry& r) {
  Mako = r.Register(MustNewLexer(
      Config{.Name = "Mako", .Aliases = {"mako"}, .Filenames = {"*.mao"}, .MimeTypes = {"application/x-mako"}},
      [] {
        return Rules{
            {"root", {
                {R"((\s*)(%)(\s*end(?:\w+))(\n|\Z))", ByGroups(Text, CommentPreproc, Keyword, Other)},
                {R"((\s*)(%)([^\n]*)(\n|\Z))", ByGroups(Text, CommentPreproc, Using(p::Python), Other)},
                {R"((\s*)(##[^\n]*)(\n|\Z))", ByGroups(Text, CommentPreproc, Other)},
                {R"((?s)<%doc>.*?</%doc>)", CommentPreproc},
                {R"((<%)([\w.:]+))", ByGroups(CommentPreproc, NameBuiltin), Push("tag")},
                {R"((</%)([\w.:]+)(>))", ByGroups(CommentPreproc, NameBuiltin, CommentPreproc)},
                // The trailing "(?s)" applies to nothing: a block closes on its line.
                {R"((<%(?:!?))(.*?)(%>)(?s))", ByGroups(CommentPreproc, Using(p::Python), CommentPreproc)},
                {R"((\$\{)(.*?)(\}))", ByGroups(CommentPreproc, Using(p::Python), CommentPreproc)},
                {makoText, ByGroups(Other, Operator)},
            }},
            {"tag", {
                {R"(((?:\w+)\s*=)(\s*)(".*?"))", ByGroups(NameAttribute, Text, LiteralString)},
                {R"(/?\s*>)", CommentPreproc, Pop(1)},
                {R"(\s+)", Text},
            }},
        };
      }));
}

}  // namespace tintel::lexers::m
