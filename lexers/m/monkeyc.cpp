/*
 * Builds the MonkeyC lexer and publishes it through a pointer once the registry has taken it.
 * Scanning starts in root and tries its rules from the top; a using, class, function or module
 * word with a blank after it switches to a small state that reads the name that follows. That
 * state consumes names and little else, and gives control back to root at the first character it
 * cannot take.
 */
#include <string_view>

#include "lexers/m/m.h"
#include "tintel/tintel.h"

namespace tintel::lexers::m {

const Lexer* MonkeyC = nullptr;

namespace {

// Words joins these with an empty prefix and a \b suffix, so null is a constant while nullable
// falls through to a plain name.
constexpr std::string_view monkeycConstants[] = {
    "NaN", "null", "true", "false",
};

}  // namespace

void initMonkeyc(internal::Registry& r) {
  MonkeyC = r.Register(MustNewLexer(
      Config{
          .Name = "MonkeyC",
          .Aliases = {"monkeyc"},
          .Filenames = {"*.mc"},
          .MimeTypes = {"text/x-monkeyc"},
      },
      [] {
        return Rules{
            {"root", {
                {R"([^\S\n]+)", Text},
                {R"(\n)", Text},
                {R"(//(\n|[\w\W]*?[^\\]\n))", CommentSingle},
                {R"(/(\\\n)?[*][\w\W]*?[*](\\\n)?/)", CommentMultiline},
                {R"(/(\\\n)?[*][\w\W]*)", CommentMultiline},
                {R"(:[a-zA-Z_][\w_\.]*)", LiteralStringSymbol},
                {R"([{}\[\]\(\),;:\.])", Punctuation},
                {R"([&~\|\^!+\-*\/%=?])", Operator},
                {R"(=>|[+-]=|&&|\|\||>>|<<|[<>]=?|[!=]=)", Operator},
                {R"(\b(and|or|instanceof|has|extends|new))", OperatorWord},
                {Words("", R"(\b)", monkeycConstants), KeywordConstant},
                {R"((using)((?:\s|\\\\s)+))", ByGroups(KeywordNamespace, Text), Push("import")},
                {R"((class)((?:\s|\\\\s)+))", ByGroups(KeywordDeclaration, Text), Push("class")},
                {R"((function)((?:\s|\\\\s)+))", ByGroups(KeywordDeclaration, Text), Push("function")},
                {R"((module)((?:\s|\\\\s)+))", ByGroups(KeywordDeclaration, Text), Push("module")},
                {R"(\b(if|else|for|switch|case|while|break|continue|default|do|try|catch|finally|return|throw|extends|function)\b)", Keyword},
                {R"(\b(const|enum|hidden|public|protected|private|static)\b)", KeywordType},
                {R"(\bvar\b)", KeywordDeclaration},
                {R"(\b(Activity(Monitor|Recording)?|Ant(Plus)?|Application|Attention|Background|Communications|Cryptography|FitContributor|Graphics|Gregorian|Lang|Math|Media|Persisted(Content|Locations)|Position|Properties|Sensor(History|Logging)?|Storage|StringUtil|System|Test|Time(r)?|Toybox|UserProfile|WatchUi|Rez|Drawables|Strings|Fonts|method)\b)", NameBuiltin},
                {R"(\b(me|self|\$)\b)", NameBuiltinPseudo},
                {R"("(\\\\|\\"|[^"])*")", LiteralStringDouble},
                {R"('(\\\\|\\'|[^''])*')", LiteralStringSingle},
                {R"(-?(0x[0-9a-fA-F]+l?))", LiteralNumberHex},
                {R"(-?([0-9]+(\.[0-9]+[df]?|[df]))\b)", LiteralNumberFloat},
                {R"(-?([0-9]+l?))", LiteralNumberInteger},
                {R"([a-zA-Z_]\w*)", Name},
            }},
            {"import", {
                {R"(([a-zA-Z_][\w_\.]*)(?:(\s+)(as)(\s+)([a-zA-Z_][\w_]*))?)", ByGroups(NameNamespace, Text, KeywordNamespace, Text, NameNamespace)},
                Default(Pop(1)),
            }},
            {"class", {
                {R"(([a-zA-Z_][\w_\.]*)(?:(\s+)(extends)(\s+)([a-zA-Z_][\w_\.]*))?)", ByGroups(NameClass, Text, KeywordDeclaration, Text, NameClass)},
                Default(Pop(1)),
            }},
            {"function", {
                {R"(initialize)", NameFunctionMagic},
                {R"([a-zA-Z_][\w_\.]*)", NameFunction},
                Default(Pop(1)),
            }},
            {"module", {
                {R"([a-zA-Z_][\w_\.]*)", NameNamespace},
                Default(Pop(1)),
            }},
        };
      }));
}

}  // namespace tintel::lexers::m
