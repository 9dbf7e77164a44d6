/*
 * Builds the Kotlin lexer from a table of states with ordered regular expressions and hands it to
 * the registry. Scanning starts in root; words such as class, package, val or fun, with the white
 * space after them, push a state whose single rule colours the name that follows and pops back to
 * root. The name rules are joined at run time, because their middle part comes from
 * kotlinIdentifier().
 */
#include <string>

#include "lexers/k/k.h"
#include "tintel/tintel.h"

namespace tintel::lexers::k {

// Null until initKotlin has run.
const Lexer* Kotlin = nullptr;

namespace {

// The pieces a name rule is joined from: opening, the identifier fragment,
// closing. "property" and "function" close with a blank inside the last
// bracket expression, so a backticked name there may hold blanks.
constexpr std::string_view kNameOpen = "(@?[";
constexpr std::string_view kNameClose = "]*`)";
constexpr std::string_view kNameCloseBlank = " ]*`)";

// The opening leaves a bracket expression open and both closings begin by ending one, so the
// fragment between them has to start and finish inside brackets. No piece is a valid pattern
// alone.
std::string name(std::string_view close) {
  return std::string(kNameOpen) + kotlinIdentifier() + std::string(close);
}

}  // namespace

void initKotlin(internal::Registry& r) {
  Kotlin = r.Register(MustNewLexer(
      Config{
          .Name = "Kotlin",
          .Aliases = {"kotlin"},
          .Filenames = {"*.kt"},
          .MimeTypes = {"text/x-kotlin"},
          .DotAll = true,
      },
      [] {
        // The first rule that matches wins. "companion object" stands before the class rule, since
        // that would push "class" and demand a name which a companion may lack. The triple quote
        // precedes the single one, or """a""" would start with the empty string "". DotAll lets
        // the block comment span lines, which is why the // rule says [^\n] instead of a dot.
        return Rules{
            {"root", {
                {R"(^\s*\[.*?\])", NameAttribute},
                {R"([^\S\n]+)", Text},
                {R"(\\\n)", Text},
                {R"(//[^\n]*\n?)", CommentSingle},
                {R"(/[*].*?[*]/)", CommentMultiline},
                {R"(\n)", Text},
                {R"(::|!!|\?[:.])", Operator},
                {R"([~!%^&*()+=|\[\]:;,.<>/?-])", Punctuation},
                {R"([{}])", Punctuation},
                {R"("""[^"]*""")", LiteralString},
                {R"("(\\\\|\\"|[^"\n])*["\n])", LiteralString},
                {R"('\\.'|'[^\\]')", LiteralStringChar},
                {R"(0[xX][0-9a-fA-F]+[Uu]?[Ll]?|[0-9]+(\.[0-9]*)?([eE][+-][0-9]+)?[fF]?[Uu]?[Ll]?)", LiteralNumber},
                {R"((companion)(\s+)(object))", ByGroups(Keyword, Text, Keyword)},
                {R"((class|interface|object)(\s+))", ByGroups(Keyword, Text), Push("class")},
                {R"((package|import)(\s+))", ByGroups(Keyword, Text), Push("package")},
                {R"((val|var)(\s+))", ByGroups(Keyword, Text), Push("property")},
                {R"((fun)(\s+)(<[^>]*>\s+)?)", ByGroups(Keyword, Text, Text), Push("function")},
                {R"((abstract|actual|annotation|as|break|by|catch|class|companion|const|constructor|continue|crossinline|data|do|dynamic|else|enum|expect|external|false|final|finally|for|fun|get|if|import|in|infix|inline|inner|interface|internal|is|lateinit|noinline|null|object|open|operator|out|override|package|private|protected|public|reified|return|sealed|set|super|suspend|tailrec|this|throw|true|try|val|var|vararg|when|where|while)\b)", Keyword},
                {name(kNameClose), Name},
            }},
            {"package", {
                {R"(\S+)", NameNamespace, Pop(1)},
            }},
            {"class", {
                {name(kNameClose), NameClass, Pop(1)},
            }},
            {"property", {
                {name(kNameCloseBlank), NameProperty, Pop(1)},
            }},
            {"function", {
                {name(kNameCloseBlank), NameFunction, Pop(1)},
            }},
        };
      }));
}

}  // namespace tintel::lexers::k
