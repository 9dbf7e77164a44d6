/*
 * Registers lexers for Go source and for Go templates, the latter as plain text and combined with
 * HTML. The two template lexers share one rule table, which marks everything outside the actions
 * as Other; the HTML variant passes that text to the HTML lexer. The Go lexer uses the text
 * template lexer in turn for the bodies of raw strings, so the template lexer is registered first.
 * A small analyser scores how likely a text is to be Go.
 */
#include <string_view>

#include "lexers/g/g.h"
#include "lexers/h/h.h"
#include "tintel/tintel.h"

namespace tintel::lexers::g {

// These three are null until initGo runs. GoTextTemplate is also read by the Go rules below.
const Lexer* GoHTMLTemplate = nullptr;
const Lexer* GoTextTemplate = nullptr;
const Lexer* Go = nullptr;

// Scores by plain substring search, so a match inside a comment or string counts too. "package
// main" alone gives 0.1, the same text with "fmt.Println" gives 0.5, and "fmt." without "package "
// gives 0.
float goAnalyser(std::string_view text) {
  const bool package = text.find("package ") != std::string_view::npos;
  if (package && text.find("fmt.") != std::string_view::npos) return 0.5f;
  return package ? 0.1f : 0.0f;
}

namespace {

constexpr std::string_view goKeywords[] = {
    "break", "default", "select", "case", "defer", "go", "else", "goto", "switch", "fallthrough",
    "if", "range", "continue", "for", "return",
};

// Types and built-in functions: a builtin when "(" follows at once.
constexpr std::string_view goBuiltins[] = {
    "uint", "uint8", "uint16", "uint32", "uint64", "int", "int8", "int16", "int32", "int64",
    "float", "float32", "float64", "complex64", "complex128", "byte", "rune", "string", "bool",
    "error", "uintptr", "print", "println", "panic", "recover", "close", "complex", "real", "imag",
    "len", "cap", "append", "copy", "delete", "new", "make",
};

// Tried after goBuiltins, which repeats these names: "string(b)" gives NameBuiltin and "(", while
// the "string" in "var s string" falls through to KeywordType. A new type that can also be used as
// a conversion belongs in both lists.
constexpr std::string_view goTypes[] = {
    "uint", "uint8", "uint16", "uint32", "uint64", "int", "int8", "int16", "int32", "int64",
    "float", "float32", "float64", "complex64", "complex128", "byte", "rune", "string", "bool",
    "error", "uintptr",
};

// The template rules of "Go HTML Template" and "Go Text Template"; each lexer
// builds its own copy. Text outside the actions is Other.
Rules goTemplateRules() {
  // "(" pushes a "subexpression" and ")" pops one, so nesting is tracked by the state stack and
  // "}}" closes the action only once the parentheses are balanced. In "{{if (eq .A 1)}}", "("
  // pushes, "eq" is a Keyword, ".A" a NameAttribute and "1" an integer, ")" pops back to
  // "template", and "}}" returns to "root". "expression" is never pushed; it is included by both
  // states so that they accept the same operands.
  return Rules{
      {"root", {
          {R"({{[-]?)", CommentPreproc, Push("template")},
          {R"([^{]+)", Other},
          {R"({)", Other},
      }},
      {"template", {
          {R"([-]?}})", CommentPreproc, Pop(1)},
          {R"(/\*.*?\*/)", Comment},
          {R"(\()", Operator, Push("subexpression")},
          {R"("(\\\\|\\"|[^"])*")", LiteralString},
          Include("expression"),
      }},
      {"subexpression", {
          {R"(\))", Operator, Pop(1)},
          Include("expression"),
      }},
      {"expression", {
          {R"(\s+)", TextWhitespace},
          {R"(\()", Operator, Push("subexpression")},
          {R"((range|if|else|while|with|template|end|true|false|nil|and|call|html|index|js|len|not|or|print|printf|println|urlquery|eq|ne|lt|le|gt|ge)\b)", Keyword},
          {R"(\||:=)", Operator},
          {R"([$]?[^\W\d]\w*)", NameOther},
          {R"([$]?\.(?:[^\W\d]\w*)?)", NameAttribute},
          {R"("(\\\\|\\"|[^"])*")", LiteralString},
          {R"(\d+i)", LiteralNumber},
          {R"(\d+\.\d*([Ee][-+]\d+)?i)", LiteralNumber},
          {R"(\.\d+([Ee][-+]\d+)?i)", LiteralNumber},
          {R"(\d+[Ee][-+]\d+i)", LiteralNumber},
          {R"(\d+(\.\d+[eE][+\-]?\d+|\.\d*|[eE][+\-]?\d+))", LiteralNumberFloat},
          {R"(\.\d+([eE][+\-]?\d+)?)", LiteralNumberFloat},
          {R"(0[0-7]+)", LiteralNumberOct},
          {R"(0[xX][0-9a-fA-F]+)", LiteralNumberHex},
          {R"((0|[1-9][0-9]*))", LiteralNumberInteger},
          {R"('(\\['"\\abfnrtv]|\\x[0-9a-fA-F]{2}|\\[0-7]{1,3}|\\u[0-9a-fA-F]{4}|\\U[0-9a-fA-F]{8}|[^\\])')", LiteralStringChar},
          {R"(`[^`]*`)", LiteralString},
      }},
  };
}

}  // namespace

void initGo(internal::Registry& r) {
  // HTML lexes what the template rules leave as Other.
  GoHTMLTemplate = r.Register(DelegatingLexer(
      h::HTML,
      MustNewLexer(Config{.Name = "Go HTML Template", .Aliases = {"go-html-template"}},
                   goTemplateRules)));
  // Must be assigned before Go is built, since the Go rules wrap this pointer for raw strings.
  GoTextTemplate = r.Register(MustNewLexer(
      Config{.Name = "Go Text Template", .Aliases = {"go-text-template"}}, goTemplateRules));

  auto go = MustNewLexer(
      Config{.Name = "Go",
             .Aliases = {"go", "golang"},
             .Filenames = {"*.go"},
             .MimeTypes = {"text/x-gosrc"}},
      [] {
        // Raw strings often hold templates: their actions keep the template
        // types, the rest of the body becomes string text.
        LexerRef rawString =
            TypeRemappingLexer(GoTextTemplate, TypeMapping{{Other, LiteralString, {}}});
        // Order decides between overlapping rules. Imaginary numbers come before floats and floats
        // before integers, so "1.5i" stays whole. Builtins come before the general call rule,
        // which makes "len(" a NameBuiltin and "foo(" a NameFunction. Longer operators come first,
        // so "<<=" is not cut to "<<"; a single "=" or "<" is left to Punctuation. In a raw string
        // holding a {{.X}} b, the plain parts become LiteralString, while "{{", ".X" and "}}" keep
        // their template types.
        return Rules{
            {"root", {
                {R"(\n)", Text},
                {R"(\s+)", Text},
                {R"(\\\n)", Text},
                {R"(//(.*?)\n)", CommentSingle},
                {R"(/(\\\n)?[*](.|\n)*?[*](\\\n)?/)", CommentMultiline},
                {R"((import|package)\b)", KeywordNamespace},
                {R"((var|func|struct|map|chan|type|interface|const)\b)", KeywordDeclaration},
                {Words("", R"(\b)", goKeywords), Keyword},
                {R"((true|false|iota|nil)\b)", KeywordConstant},
                {Words("", R"(\b(\())", goBuiltins), ByGroups(NameBuiltin, Punctuation)},
                {Words("", R"(\b)", goTypes), KeywordType},
                {R"(\d+i)", LiteralNumber},
                {R"(\d+\.\d*([Ee][-+]\d+)?i)", LiteralNumber},
                {R"(\.\d+([Ee][-+]\d+)?i)", LiteralNumber},
                {R"(\d+[Ee][-+]\d+i)", LiteralNumber},
                {R"(\d+(\.\d+[eE][+\-]?\d+|\.\d*|[eE][+\-]?\d+))", LiteralNumberFloat},
                {R"(\.\d+([eE][+\-]?\d+)?)", LiteralNumberFloat},
                {R"(0[0-7]+)", LiteralNumberOct},
                {R"(0[xX][0-9a-fA-F]+)", LiteralNumberHex},
                {R"((0|[1-9][0-9]*))", LiteralNumberInteger},
                {R"('(\\['"\\abfnrtv]|\\x[0-9a-fA-F]{2}|\\[0-7]{1,3}|\\u[0-9a-fA-F]{4}|\\U[0-9a-fA-F]{8}|[^\\])')", LiteralStringChar},
                {R"((`)([^`]*)(`))", ByGroups(LiteralString, Using(rawString), LiteralString)},
                {R"("(\\\\|\\"|[^"])*")", LiteralString},
                {R"((<<=|>>=|<<|>>|<=|>=|&\^=|&\^|\+=|-=|\*=|/=|%=|&=|\|=|&&|\|\||<-|\+\+|--|==|!=|:=|\.\.\.|[+\-*/%&]))", Operator},
                {R"(([a-zA-Z_]\w*)(\s*)(\())", ByGroups(NameFunction, UsingSelf("root"), Punctuation)},
                {R"([|^<>=!()\[\]{}.,;:])", Punctuation},
                {R"([^\W\d]\w*)", NameOther},
            }},
        };
      });
  // Set before the move below, after which "go" must no longer be used.
  go->SetAnalyser(goAnalyser);
  Go = r.Register(std::move(go));
}

}  // namespace tintel::lexers::g
