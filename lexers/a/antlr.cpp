/*
 * Splits ANTLR grammars into tokens with a stack of states. The root state reads the grammar
 * header and the named blocks, and takes other identifiers as the start of a rule. A rule is read
 * in two stages, first what precedes its colon and then its alternatives up to the semicolon.
 * Embedded code in braces and arguments in square brackets have states of their own, entered from
 * several places, and popping them returns to whichever state was interrupted.
 */
#include "lexers/a/a.h"
#include "tintel/tintel.h"

namespace tintel::lexers::a {

// Null until initAntlr stores the registered lexer here.
const Lexer* ANTLR = nullptr;

// A rule name pushes "rule-alts" and then "rule-prelims" on top of it, so the order of the two
// names matters. With fragment ID returns [int x] : 'a' ; the prelims state reads returns and the
// bracketed argument, the colon pops it, the alternatives state then sees 'a' as a LiteralString,
// and the semicolon pops back to root.
void initAntlr(internal::Registry& r) {
  // Specific rules must stay above general ones: the rule-name pattern in root would also match
  // options, tokens, scope and catch. In "exception" the newline rule precedes \s, which would
  // otherwise take the newline and keep the state open. In "action" an inner { pushes the state
  // again, so each } closes one level, and strings and comments are consumed whole so that a brace
  // inside them does not count. A $ is kept out of the plain run so that $x.text splits into
  // variable, dot and property.
  ANTLR = r.Register(MustNewLexer(
      Config{.Name = "ANTLR",
             .Aliases = {"antlr"}},
      [] { return Rules{
          {"whitespace", {
              {R"(\s+)", TextWhitespace},
          }},
          {"comments", {
              {R"(//.*$)", Comment},
              {R"(/\*(.|\n)*?\*/)", Comment},
          }},
          {"root", {
              Include("whitespace"),
              Include("comments"),
              {R"((lexer|parser|tree)?(\s*)(grammar\b)(\s*)([A-Za-z]\w*)(;))", ByGroups(Keyword, TextWhitespace, Keyword, TextWhitespace, NameClass, Punctuation)},
              {R"(options\b)", Keyword, Push("options")},
              {R"(tokens\b)", Keyword, Push("tokens")},
              {R"((scope)(\s*)([A-Za-z]\w*)(\s*)(\{))", ByGroups(Keyword, TextWhitespace, NameVariable, TextWhitespace, Punctuation), Push("action")},
              {R"((catch|finally)\b)", Keyword, Push("exception")},
              {R"((@[A-Za-z]\w*)(\s*)(::)?(\s*)([A-Za-z]\w*)(\s*)(\{))", ByGroups(NameLabel, TextWhitespace, Punctuation, TextWhitespace, NameLabel, TextWhitespace, Punctuation), Push("action")},
              {R"(((?:protected|private|public|fragment)\b)?(\s*)([A-Za-z]\w*)(!)?)", ByGroups(Keyword, TextWhitespace, NameLabel, Punctuation), Push("rule-alts", "rule-prelims")},
          }},
          {"exception", {
              {R"(\n)", TextWhitespace, Pop(1)},
              {R"(\s)", TextWhitespace},
              Include("comments"),
              {R"(\[)", Punctuation, Push("nested-arg-action")},
              {R"(\{)", Punctuation, Push("action")},
          }},
          {"rule-prelims", {
              Include("whitespace"),
              Include("comments"),
              {R"(returns\b)", Keyword},
              {R"(\[)", Punctuation, Push("nested-arg-action")},
              {R"(\{)", Punctuation, Push("action")},
              {R"((throws)(\s+)([A-Za-z]\w*))", ByGroups(Keyword, TextWhitespace, NameLabel)},
              {R"((,)(\s*)([A-Za-z]\w*))", ByGroups(Punctuation, TextWhitespace, NameLabel)},
              {R"(options\b)", Keyword, Push("options")},
              {R"((scope)(\s+)(\{))", ByGroups(Keyword, TextWhitespace, Punctuation), Push("action")},
              {R"((scope)(\s+)([A-Za-z]\w*)(\s*)(;))", ByGroups(Keyword, TextWhitespace, NameLabel, TextWhitespace, Punctuation)},
              {R"((@[A-Za-z]\w*)(\s*)(\{))", ByGroups(NameLabel, TextWhitespace, Punctuation), Push("action")},
              {R"(:)", Punctuation, Pop(1)},
          }},
          {"rule-alts", {
              Include("whitespace"),
              Include("comments"),
              {R"(options\b)", Keyword, Push("options")},
              {R"(:)", Punctuation},
              {R"('(\\\\|\\'|[^'])*')", LiteralString},
              {R"("(\\\\|\\"|[^"])*")", LiteralString},
              {R"(<<([^>]|>[^>])>>)", LiteralString},
              {R"(\$?[A-Z_]\w*)", NameConstant},
              {R"(\$?[a-z_]\w*)", NameVariable},
              {R"((\+|\||->|=>|=|\(|\)|\.\.|\.|\?|\*|\^|!|\#|~))", Operator},
              {R"(,)", Punctuation},
              {R"(\[)", Punctuation, Push("nested-arg-action")},
              {R"(\{)", Punctuation, Push("action")},
              {R"(;)", Punctuation, Pop(1)},
          }},
          {"tokens", {
              Include("whitespace"),
              Include("comments"),
              {R"(\{)", Punctuation},
              {R"(([A-Z]\w*)(\s*)(=)?(\s*)(\'(?:\\\\|\\\'|[^\']*)\')?(\s*)(;))", ByGroups(NameLabel, TextWhitespace, Punctuation, TextWhitespace, LiteralString, TextWhitespace, Punctuation)},
              {R"(\})", Punctuation, Pop(1)},
          }},
          {"options", {
              Include("whitespace"),
              Include("comments"),
              {R"(\{)", Punctuation},
              {R"(([A-Za-z]\w*)(\s*)(=)(\s*)([A-Za-z]\w*|\'(?:\\\\|\\\'|[^\']*)\'|[0-9]+|\*)(\s*)(;))", ByGroups(NameVariable, TextWhitespace, Punctuation, TextWhitespace, Text, TextWhitespace, Punctuation)},
              {R"(\})", Punctuation, Pop(1)},
          }},
          {"action", {
              {R"(([^${}\'"/\\]+|"(\\\\|\\"|[^"])*"|'(\\\\|\\'|[^'])*'|//.*$\n?|/\*(.|\n)*?\*/|/(?!\*)(\\\\|\\/|[^/])*/|\\(?!%)|/)+)", Other},
              {R"((\\)(%))", ByGroups(Punctuation, Other)},
              {R"((\$[a-zA-Z]+)(\.?)(text|value)?)", ByGroups(NameVariable, Punctuation, NameProperty)},
              {R"(\{)", Punctuation, Push()},
              {R"(\})", Punctuation, Pop(1)},
          }},
          {"nested-arg-action", {
              {R"(([^$\[\]\'"/]+|"(\\\\|\\"|[^"])*"|'(\\\\|\\'|[^'])*'|//.*$\n?|/\*(.|\n)*?\*/|/(?!\*)(\\\\|\\/|[^/])*/|/)+)", Other},
              {R"(\[)", Punctuation, Push()},
              {R"(\])", Punctuation, Pop(1)},
              {R"((\$[a-zA-Z]+)(\.?)(text|value)?)", ByGroups(NameVariable, Punctuation, NameProperty)},
              {R"((\\\\|\\\]|\\\[|[^\[\]])+)", Other},
          }},
      }; }));
}

}  // namespace tintel::lexers::a
