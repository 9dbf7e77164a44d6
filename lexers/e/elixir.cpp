/*
 * Registers a lexer for Elixir source, built as a stack of states over a few shared patterns for
 * names, modules, atoms and operators. The root state handles ordinary code and is included again
 * inside tuples, maps and string interpolation, so nested code gets the same rules at each depth.
 * Strings, quoted atoms, heredocs and sigils push states of their own and pop at their closing
 * mark. Those that interpolate send "#{" to interpol_string, which runs root until the matching
 * "}".
 */
#include <string>

#include "lexers/e/e.h"
#include "tintel/tintel.h"

namespace tintel::lexers::e {

// Null until initElixir has run, so a copy taken earlier stays null.
const Lexer* Elixir = nullptr;

// Each sigil opener chooses a body state by delimiter and letter case: "~s(" goes to pa-intp, with
// escapes and interpolation, and "~S(" to pa-no-intp, without them. Both still consume a backslash
// pair whole, so an escaped delimiter does not close. Delimiters are not counted: the first bare
// one ends the sigil and takes the letters after it, as in "~r/ab/i". For triple quotes Push names
// two states, the last one on top, so the body pops into the end state, which takes trailing
// letters or leaves by Default.
void initElixir(internal::Registry& r) {
  // The rules are handed over as a lambda that captures nothing and builds its pattern strings as
  // locals, so it stays valid after initElixir has returned.
  Elixir = r.Register(MustNewLexer(
      Config{.Name = "Elixir",
             .Aliases = {"elixir", "ex", "exs"},
             .Filenames = {"*.ex", "*.exs"},
             .MimeTypes = {"text/x-elixir"}},
      [] {
        // A lower-case name with at most one closing "!" or "?", as in "empty?", or a literal
        // "...". The outer (?:...) holds the alternatives together when the string is joined to
        // others, and adds no capture group; an extra one would shift the groups that ByGroups
        // pairs with token types. A word such as "def" matches here too and comes out as plain
        // Name.
        const std::string name = R"((?:\.\.\.|[a-z_]\w*[!?]?))";
        // Dotted parts are taken together only while each starts with a capital: "Foo.Bar.baz"
        // gives "Foo.Bar" as one class name, then "." as an operator and "baz" as a name. In root
        // an optional "%" in front is split off as punctuation, so "%User{" yields "%", "User" and
        // a "{" that pushes tuple.
        const std::string moduleName = R"([A-Z]\w*(?:\.[A-Z]\w*)*)";
        // Symbols that can stand as atoms after ":" or as keys before it. The longer "%{}" comes
        // before "%" because the first alternative that fits wins: ":%{}" is one symbol, not ":%"
        // and a pair of braces. In root these are tried before the general atom rule, which would
        // cut ":<<>>" down to ":<".
        const std::string specialAtomName = R"((?:\.\.\.|<<>>|%\{\}|%|\{\}))";
        // The operators, three-character ones first.
        const std::string operators3 = R"(\<\<\<|\>\>\>|\|\|\||\&\&\&|\^\^\^|\~\~\~|\=\=\=|\!\=\=|\~\>\>|\<\~\>|\|\~\>|\<\|\>)";
        // Holds "|", "." and "=" as well, placed after the longer operators here that begin with
        // them, so "|>" is one token and not "|" and ">". In root this set runs after operators3,
        // which keeps "~>>" whole instead of "~>" and ">".
        const std::string operators2 = R"(\=\=|\!\=|\<\=|\>\=|\&\&|\|\||\<\>|\+\+|\-\-|\|\>|\=\~|\-\>|\<\-|\||\.|\=|\~\>|\<\~)";
        // In root the punctuation rule and the rule for "&" with a digit sit between operators2
        // and this set. That makes "<<" one punctuation token, not two "<" operators, and "&1" one
        // NameEntity, not "&" and an integer.
        const std::string operators1 = R"(\<|\>|\+|\-|\*|\/|\!|\^|\&)";
        // Longest first again: ":===" becomes one atom, where operators2 in front would stop at
        // ":==". The string has bare "|" at its top level, so the atom and key rules that use it
        // must wrap it in (?:...). Elsewhere root uses the three sets as separate rules, so that
        // others can be tried between them.
        const std::string operators = operators3 + "|" + operators2 + "|" + operators1;
        // No root rule begins with "}", so map_key and tuple can include root first and close
        // last. Each "{" in code pushes a state, which is how "#{ {1, 2} }" works: the first "}"
        // pops tuple and the second ends the interpolation. Heredoc text stops at each newline so
        // that the closing rule, which must match at a line start, gets its turn there. Longer
        // forms go first: triple quotes before a single one, and "0x1F" before integers, which
        // would take just the "0".
        return Rules{
            {"root", {
                {R"(\s+)", Text},
                {R"(#.*$)", CommentSingle},
                {R"((\?)(\\x\{)([\da-fA-F]+)(\}))", ByGroups(LiteralStringChar, LiteralStringEscape, LiteralNumberHex, LiteralStringEscape)},
                {R"((\?)(\\x[\da-fA-F]{1,2}))", ByGroups(LiteralStringChar, LiteralStringEscape)},
                {R"((\?)(\\[abdefnrstv]))", ByGroups(LiteralStringChar, LiteralStringEscape)},
                {R"(\?\\?.)", LiteralStringChar},
                {R"(:::)", LiteralStringSymbol},
                {R"(::)", Operator},
                {R"(:)" + specialAtomName, LiteralStringSymbol},
                {R"(:(?:)" + name + "|" + moduleName + "|(?:" + operators + "))", LiteralStringSymbol},
                {R"(:")", LiteralStringSymbol, Push("string_double_atom")},
                {R"(:')", LiteralStringSymbol, Push("string_single_atom")},
                {"(" + specialAtomName + "|(?:" + name + "|" + moduleName + "|(?:" + operators + ")))" + R"((:)(?=\s|\n))", ByGroups(LiteralStringSymbol, Punctuation)},
                {"@" + name, NameAttribute},
                {name, Name},
                {R"((%?)()" + moduleName + ")", ByGroups(Punctuation, NameClass)},
                {operators3, Operator},
                {operators2, Operator},
                {R"(\\\\|\<\<|\>\>|\=\>|\(|\)|\:|\;|\,|\[|\])", Punctuation},
                {R"(&\d)", NameEntity},
                {operators1, Operator},
                {R"(0b[01](_?[01])*)", LiteralNumberBin},
                {R"(0o[0-7](_?[0-7])*)", LiteralNumberOct},
                {R"(0x[\da-fA-F](_?[\dA-Fa-f])*)", LiteralNumberHex},
                {R"(\d(_?\d)*\.\d(_?\d)*([eE][-+]?\d(_?\d)*)?)", LiteralNumberFloat},
                {R"(\d(_?\d)*)", LiteralNumberInteger},
                {R"("""\s*)", LiteralStringHeredoc, Push("heredoc_double")},
                {R"('''\s*$)", LiteralStringHeredoc, Push("heredoc_single")},
                {R"(")", LiteralStringDouble, Push("string_double")},
                {R"(')", LiteralStringSingle, Push("string_single")},
                Include("sigils"),
                {R"(%\{)", Punctuation, Push("map_key")},
                {R"(\{)", Punctuation, Push("tuple")},
            }},
            {"heredoc_double", {
                {R"(^\s*""")", LiteralStringHeredoc, Pop(1)},
                Include("heredoc_interpol"),
            }},
            {"heredoc_single", {
                {R"(^\s*''')", LiteralStringHeredoc, Pop(1)},
                Include("heredoc_interpol"),
            }},
            {"heredoc_interpol", {
                {R"([^#\\\n]+)", LiteralStringHeredoc},
                Include("escapes"),
                {R"(\\.)", LiteralStringHeredoc},
                {R"(\n+)", LiteralStringHeredoc},
                Include("interpol"),
            }},
            {"heredoc_no_interpol", {
                {R"([^\\\n]+)", LiteralStringHeredoc},
                {R"(\\.)", LiteralStringHeredoc},
                {R"(\n+)", LiteralStringHeredoc},
            }},
            {"escapes", {
                {R"((\\x\{)([\da-fA-F]+)(\}))", ByGroups(LiteralStringEscape, LiteralNumberHex, LiteralStringEscape)},
                {R"((\\x[\da-fA-F]{1,2}))", LiteralStringEscape},
                {R"((\\[abdefnrstv]))", LiteralStringEscape},
            }},
            {"interpol", {
                {R"(#\{)", LiteralStringInterpol, Push("interpol_string")},
            }},
            {"interpol_string", {
                {R"(\})", LiteralStringInterpol, Pop(1)},
                Include("root"),
            }},
            {"map_key", {
                Include("root"),
                {R"(\})", Punctuation, Pop(1)},
            }},
            {"tuple", {
                Include("root"),
                {R"(\})", Punctuation, Pop(1)},
            }},
            {"string_double", {
                {R"([^#"\\]+)", LiteralStringDouble},
                Include("escapes"),
                {R"(\\.)", LiteralStringDouble},
                {R"(("))", ByGroups(LiteralStringDouble), Pop(1)},
                Include("interpol"),
            }},
            {"string_single", {
                {R"([^#'\\]+)", LiteralStringSingle},
                Include("escapes"),
                {R"(\\.)", LiteralStringSingle},
                {R"(('))", ByGroups(LiteralStringSingle), Pop(1)},
                Include("interpol"),
            }},
            {"string_double_atom", {
                {R"([^#"\\]+)", LiteralStringSymbol},
                Include("escapes"),
                {R"(\\.)", LiteralStringSymbol},
                {R"(("))", ByGroups(LiteralStringSymbol), Pop(1)},
                Include("interpol"),
            }},
            {"string_single_atom", {
                {R"([^#'\\]+)", LiteralStringSymbol},
                Include("escapes"),
                {R"(\\.)", LiteralStringSymbol},
                {R"(('))", ByGroups(LiteralStringSymbol), Pop(1)},
                Include("interpol"),
            }},
            {"sigils", {
                {R"((~[a-z])("""))", ByGroups(LiteralStringOther, LiteralStringHeredoc), Push("triquot-end", "triquot-intp")},
                {R"((~[A-Z])("""))", ByGroups(LiteralStringOther, LiteralStringHeredoc), Push("triquot-end", "triquot-no-intp")},
                {R"((~[a-z])('''))", ByGroups(LiteralStringOther, LiteralStringHeredoc), Push("triapos-end", "triapos-intp")},
                {R"((~[A-Z])('''))", ByGroups(LiteralStringOther, LiteralStringHeredoc), Push("triapos-end", "triapos-no-intp")},
                {R"(~[a-z]\{)", LiteralStringOther, Push("cb-intp")},
                {R"(~[A-Z]\{)", LiteralStringOther, Push("cb-no-intp")},
                {R"(~[a-z]\[)", LiteralStringOther, Push("sb-intp")},
                {R"(~[A-Z]\[)", LiteralStringOther, Push("sb-no-intp")},
                {R"(~[a-z]\()", LiteralStringOther, Push("pa-intp")},
                {R"(~[A-Z]\()", LiteralStringOther, Push("pa-no-intp")},
                {R"(~[a-z]<)", LiteralStringOther, Push("ab-intp")},
                {R"(~[A-Z]<)", LiteralStringOther, Push("ab-no-intp")},
                {R"(~[a-z]/)", LiteralStringOther, Push("slas-intp")},
                {R"(~[A-Z]/)", LiteralStringOther, Push("slas-no-intp")},
                {R"(~[a-z]\|)", LiteralStringOther, Push("pipe-intp")},
                {R"(~[A-Z]\|)", LiteralStringOther, Push("pipe-no-intp")},
                {R"(~[a-z]")", LiteralStringOther, Push("quot-intp")},
                {R"(~[A-Z]")", LiteralStringOther, Push("quot-no-intp")},
                {R"(~[a-z]')", LiteralStringOther, Push("apos-intp")},
                {R"(~[A-Z]')", LiteralStringOther, Push("apos-no-intp")},
            }},
            {"triquot-end", {
                {R"([a-zA-Z]+)", LiteralStringOther, Pop(1)},
                Default(Pop(1)),
            }},
            {"triquot-intp", {
                {R"(^\s*""")", LiteralStringHeredoc, Pop(1)},
                Include("heredoc_interpol"),
            }},
            {"triquot-no-intp", {
                {R"(^\s*""")", LiteralStringHeredoc, Pop(1)},
                Include("heredoc_no_interpol"),
            }},
            {"triapos-end", {
                {R"([a-zA-Z]+)", LiteralStringOther, Pop(1)},
                Default(Pop(1)),
            }},
            {"triapos-intp", {
                {R"(^\s*''')", LiteralStringHeredoc, Pop(1)},
                Include("heredoc_interpol"),
            }},
            {"triapos-no-intp", {
                {R"(^\s*''')", LiteralStringHeredoc, Pop(1)},
                Include("heredoc_no_interpol"),
            }},
            {"cb-intp", {
                {R"([^#\}\\]+)", LiteralStringOther},
                Include("escapes"),
                {R"(\\.)", LiteralStringOther},
                {R"(\}[a-zA-Z]*)", LiteralStringOther, Pop(1)},
                Include("interpol"),
            }},
            {"cb-no-intp", {
                {R"([^\}\\]+)", LiteralStringOther},
                {R"(\\.)", LiteralStringOther},
                {R"(\}[a-zA-Z]*)", LiteralStringOther, Pop(1)},
            }},
            {"sb-intp", {
                {R"([^#\]\\]+)", LiteralStringOther},
                Include("escapes"),
                {R"(\\.)", LiteralStringOther},
                {R"(\][a-zA-Z]*)", LiteralStringOther, Pop(1)},
                Include("interpol"),
            }},
            {"sb-no-intp", {
                {R"([^\]\\]+)", LiteralStringOther},
                {R"(\\.)", LiteralStringOther},
                {R"(\][a-zA-Z]*)", LiteralStringOther, Pop(1)},
            }},
            {"pa-intp", {
                {R"([^#\)\\]+)", LiteralStringOther},
                Include("escapes"),
                {R"(\\.)", LiteralStringOther},
                {R"(\)[a-zA-Z]*)", LiteralStringOther, Pop(1)},
                Include("interpol"),
            }},
            {"pa-no-intp", {
                {R"([^\)\\]+)", LiteralStringOther},
                {R"(\\.)", LiteralStringOther},
                {R"(\)[a-zA-Z]*)", LiteralStringOther, Pop(1)},
            }},
            {"ab-intp", {
                {R"([^#>\\]+)", LiteralStringOther},
                Include("escapes"),
                {R"(\\.)", LiteralStringOther},
                {R"(>[a-zA-Z]*)", LiteralStringOther, Pop(1)},
                Include("interpol"),
            }},
            {"ab-no-intp", {
                {R"([^>\\]+)", LiteralStringOther},
                {R"(\\.)", LiteralStringOther},
                {R"(>[a-zA-Z]*)", LiteralStringOther, Pop(1)},
            }},
            {"slas-intp", {
                {R"([^#/\\]+)", LiteralStringOther},
                Include("escapes"),
                {R"(\\.)", LiteralStringOther},
                {R"(/[a-zA-Z]*)", LiteralStringOther, Pop(1)},
                Include("interpol"),
            }},
            {"slas-no-intp", {
                {R"([^/\\]+)", LiteralStringOther},
                {R"(\\.)", LiteralStringOther},
                {R"(/[a-zA-Z]*)", LiteralStringOther, Pop(1)},
            }},
            {"pipe-intp", {
                {R"([^#\|\\]+)", LiteralStringOther},
                Include("escapes"),
                {R"(\\.)", LiteralStringOther},
                {R"(\|[a-zA-Z]*)", LiteralStringOther, Pop(1)},
                Include("interpol"),
            }},
            {"pipe-no-intp", {
                {R"([^\|\\]+)", LiteralStringOther},
                {R"(\\.)", LiteralStringOther},
                {R"(\|[a-zA-Z]*)", LiteralStringOther, Pop(1)},
            }},
            {"quot-intp", {
                {R"([^#"\\]+)", LiteralStringOther},
                Include("escapes"),
                {R"(\\.)", LiteralStringOther},
                {R"("[a-zA-Z]*)", LiteralStringOther, Pop(1)},
                Include("interpol"),
            }},
            {"quot-no-intp", {
                {R"([^"\\]+)", LiteralStringOther},
                {R"(\\.)", LiteralStringOther},
                {R"("[a-zA-Z]*)", LiteralStringOther, Pop(1)},
            }},
            {"apos-intp", {
                {R"([^#'\\]+)", LiteralStringOther},
                Include("escapes"),
                {R"(\\.)", LiteralStringOther},
                {R"('[a-zA-Z]*)", LiteralStringOther, Pop(1)},
                Include("interpol"),
            }},
            {"apos-no-intp", {
                {R"([^'\\]+)", LiteralStringOther},
                {R"(\\.)", LiteralStringOther},
                {R"('[a-zA-Z]*)", LiteralStringOther, Pop(1)},
            }},
        };
      }));
}

}  // namespace tintel::lexers::e
