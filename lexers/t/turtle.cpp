/*
 * Registers a lexer for Turtle, a text format for RDF graphs. Statements are lexed in root, where
 * an opening quote pushes one of four string states, one per delimiter. The closing quote pushes
 * end-of-string, which looks for a language tag or datatype and then drops both states at once,
 * back to root. A backslash detours through string-escape for a single character, so an escaped
 * quote does not close the string.
 */
#include "lexers/t/t.h"
#include "tintel/tintel.h"

namespace tintel::lexers::t {

const Lexer* Turtle = nullptr;

namespace {

// The text of a long string up to its closing delimiter: a run that stops
// before a backslash (an escape, lexed by its own rule), before the next three
// quotes in a row, or at the end of the text.
constexpr const char* kTripleDoubleContent = R"((?:(?!""")[^\\])+)";
// The lookahead is tested before each character, so one or two quotes in a row are still content:
// it''s is taken as a single run.
constexpr const char* kTripleSingleContent = R"((?:(?!''')[^\\])+)";

}  // namespace

// Pop(2) is needed because end-of-string lies on top of the string state that pushed it; Pop(1)
// would land back inside the string. For "chat"@fr the second quote pushes end-of-string, @
// becomes Operator and fr GenericEmph, and both states go. With no suffix, Default does the same
// pop without consuming text.
void initTurtle(internal::Registry& r) {
  Turtle = r.Register(MustNewLexer(
      Config{
          .Name = "Turtle",
          .Aliases = {"turtle"},
          .Filenames = {"*.ttl"},
          .MimeTypes = {"text/turtle", "application/x-turtle"},
          .CaseInsensitive = true,
          .NotMultiline = true,
      },
      [] {
        // Three quotes are tried before one, or """ would open and close an empty string and then
        // open another. The lone a counts as KeywordType only with whitespace on both sides, which
        // the lookarounds check without consuming it. The dot that ends a prefix or base line is
        // optional.
        return Rules{
            {"root", {
                {R"(\s+)", TextWhitespace},
                {R"((@base|BASE)(\s+)(<[^<>"{}|^`\\\x00-\x20]*>)(\s*)(\.?))",
                 ByGroups(Keyword, TextWhitespace, NameVariable, TextWhitespace, Punctuation)},
                {R"((@prefix|PREFIX)(\s+)((?:[a-z][\w-]*)?\:)(\s+)(<[^<>"{}|^`\\\x00-\x20]*>)(\s*)(\.?))",
                 ByGroups(Keyword, TextWhitespace, NameNamespace, TextWhitespace, NameVariable,
                          TextWhitespace, Punctuation)},
                {R"((?<=\s)a(?=\s))", KeywordType},
                {R"((<[^<>"{}|^`\\\x00-\x20]*>))", NameVariable},
                {R"(((?:[a-z][\w-]*)?\:)([a-z][\w-]*))", ByGroups(NameNamespace, NameTag)},
                {R"(#[^\n]+)", Comment},
                {R"(\b(true|false)\b)", Literal},
                {R"([+\-]?\d*\.\d+)", LiteralNumberFloat},
                {R"([+\-]?\d*(?:\.\d+)?E[+\-]?\d+)", LiteralNumberFloat},
                {R"([+\-]?\d+)", LiteralNumberInteger},
                {R"([\[\](){}.;,:^])", Punctuation},
                {R"(""")", LiteralString, Push("triple-double-quoted-string")},
                {R"(")", LiteralString, Push("single-double-quoted-string")},
                {R"(''')", LiteralString, Push("triple-single-quoted-string")},
                {R"(')", LiteralString, Push("single-single-quoted-string")},
            }},
            {"triple-double-quoted-string", {
                {R"(""")", LiteralString, Push("end-of-string")},
                {kTripleDoubleContent, LiteralString},
                {R"(\\)", LiteralString, Push("string-escape")},
            }},
            {"single-double-quoted-string", {
                {R"(")", LiteralString, Push("end-of-string")},
                {R"([^"\\\n]+)", LiteralString},
                {R"(\\)", LiteralString, Push("string-escape")},
            }},
            {"triple-single-quoted-string", {
                {R"(''')", LiteralString, Push("end-of-string")},
                {kTripleSingleContent, LiteralString},
                {R"(\\)", LiteralString, Push("string-escape")},
            }},
            {"single-single-quoted-string", {
                {R"(')", LiteralString, Push("end-of-string")},
                {R"([^'\\\n]+)", LiteralString},
                {R"(\\)", LiteralString, Push("string-escape")},
            }},
            {"string-escape", {
                {R"(.)", LiteralString, Pop(1)},
            }},
            {"end-of-string", {
                {R"((@)([a-z]+(?:-[a-z0-9]+)*))", ByGroups(Operator, GenericEmph), Pop(2)},
                {R"((\^\^)(<[^<>"{}|^`\\\x00-\x20]*>))", ByGroups(Operator, GenericEmph), Pop(2)},
                {R"((\^\^)((?:[a-z][\w-]*)?\:)([a-z][\w-]*))",
                 ByGroups(Operator, GenericEmph, GenericEmph), Pop(2)},
                Default(Pop(2)),
            }},
        };
      }));
}

}  // namespace tintel::lexers::t
