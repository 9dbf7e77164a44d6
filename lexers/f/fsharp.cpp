/*
 * Builds the F# lexer, whose root state hands nested constructs to states of their own: dotted
 * paths, comments and three kinds of string. The string and comment states are pushed by an
 * opening mark and popped by the closing one. A comment can push itself and the string states, so
 * the depth of the stack follows the nesting of the source. The escape rules are not entered as a
 * state but included by "string". A ".fs" file goes to Forth, which is registered earlier, so this
 * lexer is reached by "fsharp", its MIME type or ".fsi".
 */
#include "lexers/f/f.h"
#include "tintel/tintel.h"

namespace tintel::lexers::f {

const Lexer* Fsharp = nullptr;

void initFsharp(internal::Registry& r) {
  // CaseInsensitive is not set here, unlike for Forth and Fortran, and must not be: the rules tell
  // the path "List." from the type "list" by the capital letter.
  Fsharp = r.Register(MustNewLexer(
      Config{.Name = "FSharp",
             .Aliases = {"fsharp"},
             .Filenames = {"*.fs", "*.fsi"},
             .MimeTypes = {"text/x-fsharp"}},
      [] {
        // Longer openings stand before shorter ones: "///" before "//", and the triple quote
        // before the single one, or it would open a plain string. "System.IO.File" pushes "dotted"
        // at "System"; "IO" is a namespace too, as a dot follows it, and "File" is a name and
        // pops. Default pops without taking text when no other rule fits. In "(* a (* b *) c *)"
        // the bare Push() enters "comment" a second time, so the first "*)" returns to the outer
        // comment. A "*)" inside a string in a comment closes nothing.
        return Rules{
            {"escape-sequence", {
                {R"(\\[\\"\'ntbrafv])", LiteralStringEscape},
                {R"(\\[0-9]{3})", LiteralStringEscape},
                {R"(\\u[0-9a-fA-F]{4})", LiteralStringEscape},
                {R"(\\U[0-9a-fA-F]{8})", LiteralStringEscape},
            }},
            {"root", {
                {R"(\s+)", Text},
                {R"(\(\)|\[\])", NameBuiltinPseudo},
                {R"(\b(?<!\.)([A-Z][\w\']*)(?=\s*\.))", NameNamespace, Push("dotted")},
                {R"(\b([A-Z][\w\']*))", Name},
                {R"(///.*?\n)", LiteralStringDoc},
                {R"(//.*?\n)", CommentSingle},
                {R"(\(\*(?!\)))", Comment, Push("comment")},
                {R"(@")", LiteralString, Push("lstring")},
                {R"(""")", LiteralString, Push("tqs")},
                {R"(")", LiteralString, Push("string")},
                {R"(\b(open|module)(\s+)([\w.]+))", ByGroups(Keyword, Text, NameNamespace)},
                {R"(\b(let!?)(\s+)(\w+))", ByGroups(Keyword, Text, NameVariable)},
                {R"(\b(type)(\s+)(\w+))", ByGroups(Keyword, Text, NameClass)},
                {R"(\b(member|override)(\s+)(\w+)(\.)(\w+))", ByGroups(Keyword, Text, Name, Punctuation, NameFunction)},
                {R"(\b(abstract|as|assert|base|begin|class|default|delegate|do!|do|done|downcast|downto|elif|else|end|exception|extern|false|finally|for|function|fun|global|if|inherit|inline|interface|internal|in|lazy|let!|let|match|member|module|mutable|namespace|new|null|of|open|override|private|public|rec|return!|return|select|static|struct|then|to|true|try|type|upcast|use!|use|val|void|when|while|with|yield!|yield|atomic|break|checked|component|const|constraint|constructor|continue|eager|event|external|fixed|functor|include|method|mixin|object|parallel|process|protected|pure|sealed|tailcall|trait|virtual|volatile)\b)", Keyword},
                {R"(``([^`\n\r\t]|`[^`\n\r\t])+``)", Name},
                {R"(#[ \t]*(if|endif|else|line|nowarn|light|\d+)\b.*?\n)", CommentPreproc},
                {R"([~?][a-z][\w\']*:)", NameVariable},
                {R"((!=|#|&&|&|\(|\)|\*|\+|,|-\.|->|-|\.\.|\.|::|:=|:>|:|;;|;|<-|<\]|<|>\]|>|\?\?|\?|\[<|\[\||\[|\]|_|`|\{|\|\]|\||\}|~|<@@|<@|=|@>|@@>))", Operator},
                {R"(([=<>@^|&+\*/$%-]|[!?~])?[!$%&*+\./:<=>?@^|~-])", Operator},
                {R"(\b(and|or|not)\b)", OperatorWord},
                {R"(\b(sbyte|byte|char|nativeint|unativeint|float32|single|float|double|int8|uint8|int16|uint16|int32|uint32|int64|uint64|decimal|unit|bool|string|list|exn|obj|enum)\b)", KeywordType},
                {R"([^\W\d][\w']*)", Name},
                {R"(0[xX][\da-fA-F][\da-fA-F_]*[uU]?[yslLn]?[fF]?)", LiteralNumberHex},
                {R"(0[oO][0-7][0-7_]*[uU]?[yslLn]?)", LiteralNumberOct},
                {R"(0[bB][01][01_]*[uU]?[yslLn]?)", LiteralNumberBin},
                {R"(-?\d[\d_]*(\.[\d_]*)?([eE][+\-]?\d[\d_]*)[fFmM]?)", LiteralNumberFloat},
                {R"(\d[\d_]*[uU]?[yslLnQRZINGmM]?)", LiteralNumberInteger},
                {R"('(?:(\\[\\\"'ntbr ])|(\\[0-9]{3})|(\\x[0-9a-fA-F]{2}))'B?)", LiteralStringChar},
                {R"('.')", LiteralStringChar},
                {R"(')", Keyword},
            }},
            {"dotted", {
                {R"(\s+)", Text},
                {R"(\.)", Punctuation},
                {R"([A-Z][\w\']*(?=\s*\.))", NameNamespace},
                {R"([A-Z][\w\']*)", Name, Pop(1)},
                {R"([a-z_][\w\']*)", Name, Pop(1)},
                Default(Pop(1)),
            }},
            {"comment", {
                {R"([^(*)@"]+)", Comment},
                {R"(\(\*)", Comment, Push()},
                {R"(\*\))", Comment, Pop(1)},
                {R"(@")", LiteralString, Push("lstring")},
                {R"(""")", LiteralString, Push("tqs")},
                {R"(")", LiteralString, Push("string")},
                {R"([(*)@])", Comment},
            }},
            {"string", {
                {R"([^\\"]+)", LiteralString},
                Include("escape-sequence"),
                {R"(\\\n)", LiteralString},
                {R"("B?)", LiteralString, Pop(1)},
            }},
            {"lstring", {
                {R"([^"]+)", LiteralString},
                {R"("")", LiteralString},
                {R"("B?)", LiteralString, Pop(1)},
            }},
            {"tqs", {
                {R"([^"]+)", LiteralString},
                {R"("""B?)", LiteralString, Pop(1)},
                {R"(")", LiteralString},
            }},
        };
      }));
}

}  // namespace tintel::lexers::f
