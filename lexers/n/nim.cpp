/*
 * Highlights Nim source. Root recognises comments, operators, words and the start of literals, and
 * pushes a small state for whatever needs context: the name after proc, the body of a string or
 * character, or the tail of a number. Those states pop on a closing delimiter, a matched name or,
 * for number tails, the first text that does not fit. The strings and nl states are only included
 * by the quoted-string states.
 */
#include "lexers/n/n.h"
#include "tintel/tintel.h"

namespace tintel::lexers::n {

// Null before initNim has run.
const Lexer* Nim = nullptr;

// Builds the lexer, hands it to the registry and keeps the pointer that Register returns; a second
// call would build another lexer and replace the pointer.
void initNim(internal::Registry& r) {
  // Nim ignores underscores and mostly ignores case in identifiers. The `_?` between letters in
  // the word lists covers the first, so `re_turn` is a keyword, and CaseInsensitive covers the
  // second; it also lets the a-f digit classes accept `0xFF`.
  Nim = r.Register(MustNewLexer(
      Config{.Name = "Nim",
             .Aliases = {"nim", "nimrod"},
             .Filenames = {"*.nim", "*.nimrod"},
             .MimeTypes = {"text/x-nim"},
             .CaseInsensitive = true},
      [] {
        // Order decides ties: `and` and `div` are in both word lists and become OperatorWord
        // because that rule is first. `proc add` pushes funcname, but the lookahead rejects `proc
        // (`, which becomes a plain keyword. In `1.5e3'f32`, root takes 1 and pushes two states
        // with float-number on top; that takes .5 and e3, pops, and float-suffix takes 'f32. The
        // int-suffix state likewise keeps the quote in `255'i8` from opening a character literal.
        // In rdqs a quote closes the string only if no other quote follows, since a doubled quote
        // is an escape.
        return Rules{
            {"root", {
                {R"(#\[[\s\S]*?\]#)", CommentMultiline},
                {R"(##.*$)", LiteralStringDoc},
                {R"(#.*$)", Comment},
                {R"([*=><+\-/@$~&%!?|\\\[\]])", Operator},
                {R"(\.\.|\.|,|\[\.|\.\]|\{\.|\.\}|\(\.|\.\)|\{|\}|\(|\)|:|\^|`|;)", Punctuation},
                {R"re((?:[\w]+)")re", LiteralString, Push("rdqs")},
                {R"(""")", LiteralString, Push("tdqs")},
                {R"(")", LiteralString, Push("dqs")},
                {R"(')", LiteralStringChar, Push("chars")},
                {R"((a_?n_?d_?|o_?r_?|n_?o_?t_?|x_?o_?r_?|s_?h_?l_?|s_?h_?r_?|d_?i_?v_?|m_?o_?d_?|i_?n_?|n_?o_?t_?i_?n_?|i_?s_?|i_?s_?n_?o_?t_?)\b)",
                 OperatorWord},
                {R"((p_?r_?o_?c_?\s)(?![(\[\]]))", Keyword, Push("funcname")},
                {R"((a_?d_?d_?r_?|a_?n_?d_?|a_?s_?|a_?s_?m_?|a_?t_?o_?m_?i_?c_?|b_?i_?n_?d_?|b_?l_?o_?c_?k_?|b_?r_?e_?a_?k_?|c_?a_?s_?e_?|c_?a_?s_?t_?|c_?o_?n_?c_?e_?p_?t_?|c_?o_?n_?s_?t_?|c_?o_?n_?t_?i_?n_?u_?e_?|c_?o_?n_?v_?e_?r_?t_?e_?r_?|d_?e_?f_?e_?r_?|d_?i_?s_?c_?a_?r_?d_?|d_?i_?s_?t_?i_?n_?c_?t_?|d_?i_?v_?|d_?o_?|e_?l_?i_?f_?|e_?l_?s_?e_?|e_?n_?d_?|e_?n_?u_?m_?|e_?x_?c_?e_?p_?t_?|e_?x_?p_?o_?r_?t_?|f_?i_?n_?a_?l_?l_?y_?|f_?o_?r_?|f_?u_?n_?c_?|i_?f_?|i_?n_?|y_?i_?e_?l_?d_?|i_?n_?t_?e_?r_?f_?a_?c_?e_?|i_?s_?|i_?s_?n_?o_?t_?|i_?t_?e_?r_?a_?t_?o_?r_?|l_?e_?t_?|m_?a_?c_?r_?o_?|m_?e_?t_?h_?o_?d_?|m_?i_?x_?i_?n_?|m_?o_?d_?|n_?o_?t_?|n_?o_?t_?i_?n_?|o_?b_?j_?e_?c_?t_?|o_?f_?|o_?r_?|o_?u_?t_?|p_?r_?o_?c_?|p_?t_?r_?|r_?a_?i_?s_?e_?|r_?e_?f_?|r_?e_?t_?u_?r_?n_?|s_?h_?a_?r_?e_?d_?|s_?h_?l_?|s_?h_?r_?|s_?t_?a_?t_?i_?c_?|t_?e_?m_?p_?l_?a_?t_?e_?|t_?r_?y_?|t_?u_?p_?l_?e_?|t_?y_?p_?e_?|w_?h_?e_?n_?|w_?h_?i_?l_?e_?|w_?i_?t_?h_?|w_?i_?t_?h_?o_?u_?t_?|x_?o_?r_?)\b)",
                 Keyword},
                {R"((f_?r_?o_?m_?|i_?m_?p_?o_?r_?t_?|i_?n_?c_?l_?u_?d_?e_?)\b)", KeywordNamespace},
                {R"((v_?a_?r)\b)", KeywordDeclaration},
                {R"((i_?n_?t_?|i_?n_?t_?8_?|i_?n_?t_?1_?6_?|i_?n_?t_?3_?2_?|i_?n_?t_?6_?4_?|f_?l_?o_?a_?t_?|f_?l_?o_?a_?t_?3_?2_?|f_?l_?o_?a_?t_?6_?4_?|b_?o_?o_?l_?|c_?h_?a_?r_?|r_?a_?n_?g_?e_?|a_?r_?r_?a_?y_?|s_?e_?q_?|s_?e_?t_?|s_?t_?r_?i_?n_?g_?)\b)",
                 KeywordType},
                {R"((n_?i_?l_?|t_?r_?u_?e_?|f_?a_?l_?s_?e_?)\b)", KeywordPseudo},
                {R"(\b_\b)", Name},
                {R"(\b((?![_\d])\w)(((?!_)\w)|(_(?!_)\w))*)", Name},
                {R"([0-9][0-9_]*(?=([e.]|\'f(32|64))))", LiteralNumberFloat,
                 Push("float-suffix", "float-number")},
                {R"(0x[a-f0-9][a-f0-9_]*)", LiteralNumberHex, Push("int-suffix")},
                {R"(0b[01][01_]*)", LiteralNumberBin, Push("int-suffix")},
                {R"(0o[0-7][0-7_]*)", LiteralNumberOct, Push("int-suffix")},
                {R"([0-9][0-9_]*)", LiteralNumberInteger, Push("int-suffix")},
                {R"(\s+)", Text},
                {R"(.+$)", Error},
            }},
            {"chars", {
                {R"(\\([\\abcefnrtvl"\']|x[a-f0-9]{2}|[0-9]{1,3}))", LiteralStringEscape},
                {R"(')", LiteralStringChar, Pop(1)},
                {R"(.)", LiteralStringChar},
            }},
            {"strings", {
                {R"((?<!\$)\$(\d+|#|\w+)+)", LiteralStringInterpol},
                {R"([^\\\'"$\n]+)", LiteralString},
                {R"([\'"\\])", LiteralString},
                {R"(\$)", LiteralString},
            }},
            {"dqs", {
                {R"(\\([\\abcefnrtvl"\']|\n|x[a-f0-9]{2}|[0-9]{1,3}))", LiteralStringEscape},
                {R"(")", LiteralString, Pop(1)},
                Include("strings"),
            }},
            {"rdqs", {
                {R"("(?!"))", LiteralString, Pop(1)},
                {R"("")", LiteralStringEscape},
                Include("strings"),
            }},
            {"tdqs", {
                {R"("""(?!"))", LiteralString, Pop(1)},
                Include("strings"),
                Include("nl"),
            }},
            {"funcname", {
                {R"(((?![\d_])\w)(((?!_)\w)|(_(?!_)\w))*)", NameFunction, Pop(1)},
                {R"(`.+`)", NameFunction, Pop(1)},
            }},
            {"nl", {
                {R"(\n)", LiteralString},
            }},
            {"float-number", {
                {R"(\.(?!\.)[0-9_]*)", LiteralNumberFloat},
                {R"(e[+-]?[0-9][0-9_]*)", LiteralNumberFloat},
                Default(Pop(1)),
            }},
            {"float-suffix", {
                {R"(\'f(32|64))", LiteralNumberFloat},
                Default(Pop(1)),
            }},
            {"int-suffix", {
                {R"(\'i(32|64))", LiteralNumberIntegerLong},
                {R"(\'i(8|16))", LiteralNumberInteger},
                Default(Pop(1)),
            }},
        };
      }));
}

}  // namespace tintel::lexers::n
