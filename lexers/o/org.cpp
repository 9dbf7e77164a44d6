/*
 * Lexes Org text with two rule states and registers the result. "root" tries rules anchored at
 * line starts, for headings, list items, blocks, drawers and planning lines, and ends by including
 * "inline", which finds emphasis, links and footnotes and otherwise takes one character at a time.
 * List items pass the rest of their line through "inline" alone, so that line rules are not
 * applied inside them. Source and export blocks are matched whole, and orgBlock hands their body
 * to the lexer the block names.
 */
#include "lexers/o/o.h"
#include "tintel/tintel.h"

namespace tintel::lexers::o {

// Null until initOrg has run; the pointer kept is the one that lookups in the registry return.
const Lexer* Org = nullptr;

namespace {

// A source or export block: the body (group 4) is lexed by the lexer its
// language name (group 2) finds. An empty body is not handed over: a lexer
// that ensures a final newline would add one the text does not hold.
template <typename... E>
Emitter orgBlock(E... emitters) {
  // The numbers 2 and 4 refer to groups of the caller's pattern: a rule that uses orgBlock must
  // keep the language name second and the body fourth, and pass one emitter per group, five in
  // both uses here. The name is known only while text is lexed, so languages registered after Org
  // can be found too. If the lookup fails, the body gets its own emitter: one Text token for
  // `nosuchlang`.
  Emitter lexed = UsingByGroup(internal::Get, 2, 4, emitters...);
  // Takes the same emitter list as above, so that an empty body gives the same token types as an
  // unknown language, with an empty Text in fourth place.
  Emitter plain = ByGroups(emitters...);
  // Both emitters are captured by copy, because the returned emitter is used long after this call
  // has ended.
  return EmitterFunc([lexed, plain](const Groups& groups, const Lexer& lexer) {
    // Only a body of no characters counts as empty; a single blank line is "\n" and still goes to
    // the named lexer.
    return (groups[4].empty() ? plain : lexed).Emit(groups, lexer);
  });
}

}  // namespace

void initOrg(internal::Registry& r) {
  Org = r.Register(MustNewLexer(
      Config{.Name = "Org Mode",
             .Aliases = {"org", "orgmode"},
             .Filenames = {"*.org"},
             .MimeTypes = {"text/org"}},
      [] {
        return Rules{
            {"root", {
                {R"(^# .*$)", Comment},
                // Headings: one asterisk, or two and more.
                {R"(^(\*)( COMMENT)( .*)$)", ByGroups(GenericHeading, NameEntity, GenericStrong)},
                {R"(^(\*\*+)( COMMENT)( .*)$)", ByGroups(GenericSubheading, NameEntity, Text)},
                {R"(^(\*)( DONE)( .*)$)",
                 ByGroups(GenericHeading, LiteralStringRegex, GenericStrong)},
                {R"(^(\*\*+)( DONE)( .*)$)", ByGroups(GenericSubheading, LiteralStringRegex, Text)},
                {R"(^(\*)( TODO)( .*)$)", ByGroups(GenericHeading, Error, GenericStrong)},
                {R"(^(\*\*+)( TODO)( .*)$)", ByGroups(GenericSubheading, Error, Text)},
                {R"(^(\*)( .+?)( :[a-zA-Z0-9_@:]+:)$)",
                 ByGroups(GenericHeading, GenericStrong, GenericEmph)},
                {R"(^(\*)( .+)$)", ByGroups(GenericHeading, GenericStrong)},
                {R"(^(\*\*+)( .+?)( :[a-zA-Z0-9_@:]+:)$)",
                 ByGroups(GenericSubheading, Text, GenericEmph)},
                {R"(^(\*\*+)( .+)$)", ByGroups(GenericSubheading, Text)},
                // List items: checkbox, description, plain, numbered.
                {R"(^( *)([+-] )(\[[ X]\])( .+)$)",
                 ByGroups(Text, Keyword, Keyword, UsingSelf("inline"))},
                {R"(^( +)(\* )(\[[ X]\])( .+)$)",
                 ByGroups(Text, Keyword, Keyword, UsingSelf("inline"))},
                {R"(^( *)([+-] )([^ \n]+ ::)( .+)$)",
                 ByGroups(Text, Keyword, Keyword, UsingSelf("inline"))},
                {R"(^( +)(\* )([^ \n]+ ::)( .+)$)",
                 ByGroups(Text, Keyword, Keyword, UsingSelf("inline"))},
                {R"(^( *)([+-] )(.+)$)", ByGroups(Text, Keyword, UsingSelf("inline"))},
                {R"(^( +)(\* )(.+)$)", ByGroups(Text, Keyword, UsingSelf("inline"))},
                {R"(^( *)([0-9]+[.)])( \[@[0-9]+\])( .+)$)",
                 ByGroups(Text, Keyword, GenericEmph, UsingSelf("inline"))},
                {R"(^( *)([0-9]+[.)])( .+)$)", ByGroups(Text, Keyword, UsingSelf("inline"))},
                // Blocks, each matched whole.
                {R"((?i)^( *#\+begin: )([^ ]+)([\w\W]*?\n)([\w\W]*?)(^ *#\+end: *$))",
                 ByGroups(Comment, CommentSpecial, Comment, UsingSelf("inline"), Comment)},
                {R"((?i)^( *#\+begin_comment *\n)([\w\W]*?)(^ *#\+end_comment *$))",
                 ByGroups(Comment, Comment, Comment)},
                {R"((?i)^( *#\+begin_src )([^ \n]+)(.*?\n)([\w\W]*?)(^ *#\+end_src *$))",
                 orgBlock(Comment, CommentSpecial, Comment, Text, Comment)},
                {R"((?i)^( *#\+begin_export )(\w+)( *\n)([\w\W]*?)(^ *#\+end_export *$))",
                 orgBlock(Comment, CommentSpecial, Text, Text, Comment)},
                {R"((?i)^( *#\+begin_)(\w+)( *\n)([\w\W]*?)(^ *#\+end_\2)( *$))",
                 ByGroups(Comment, Comment, Text, Text, Comment, Text)},
                {R"(^(#\+\w+)(:.*)$)", ByGroups(CommentSpecial, Comment)},
                // Drawers.
                {R"((?i)^( *:\w+: *\n)([\w\W]*?)(^ *:end: *$))",
                 ByGroups(Comment, CommentSpecial, Comment)},
                {R"(^(.*)(\\\\)$)", ByGroups(UsingSelf("inline"), Operator)},
                {R"((?i)^( *(?:DEADLINE|SCHEDULED): )(<[^<>]+?> *)$)",
                 ByGroups(Comment, CommentSpecial)},
                {R"((?i)^( *CLOSED: )(\[[^][]+?\] *)$)", ByGroups(Comment, CommentSpecial)},
                Include("inline"),
            }},
            {"inline", {
                {R"((\s*)(\*[^ \n*][^*]+?[^ \n*]\*)((?=\W|\n|$)))",
                 ByGroups(Text, GenericStrong, Text)},
                {R"((\s*)(/[^/]+?/)((?=\W|\n|$)))", ByGroups(Text, GenericEmph, Text)},
                {R"((\s*)(=[^\n=]+?=)((?=\W|\n|$)))", ByGroups(Text, NameClass, Text)},
                {R"((\s*)(~[^\n~]+?~)((?=\W|\n|$)))", ByGroups(Text, NameClass, Text)},
                {R"((\s*)(\+[^+]+?\+)((?=\W|\n|$)))", ByGroups(Text, GenericDeleted, Text)},
                {R"((\s*)(_[^_]+?_)((?=\W|\n|$)))", ByGroups(Text, GenericUnderline, Text)},
                {R"((<)([^<>]+?)(>))", ByGroups(Text, LiteralString, Text)},
                {R"([{]{3}[^}]+[}]{3})", NameBuiltin},
                {R"(([^[])(\[fn:)([^]]+?)(\])([^]]))",
                 ByGroups(Text, NameBuiltinPseudo, LiteralString, NameBuiltinPseudo, Text)},
                {R"((\[\[)([^][]+?)(\]\[)([^][]+)(\]\]))",
                 ByGroups(Text, NameAttribute, Text, NameTag, Text)},
                {R"((\[\[)([^][]+?)(\]\]))", ByGroups(Text, NameAttribute, Text)},
                {R"((<<)([^<>]+?)(>>))", ByGroups(Text, NameAttribute, Text)},
                {R"(^( *)(\|[ -].*?[ -]\|)$)", ByGroups(Text, LiteralString)},
                {R"(\n)", Text},
                {R"(.)", Text},
            }},
        };
      }));
}

}  // namespace tintel::lexers::o
