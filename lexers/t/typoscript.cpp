/*
 * Registers the TypoScript lexer and two helpers that it hands parts of its input to. A tag in
 * angle brackets goes to the HTML data lexer, and the parenthesised body after _CSS_DEFAULT_STYLE
 * goes to the CSS data lexer. All three are flat: no rule pushes a state, so what a piece of text
 * becomes depends on the rule order alone. The main lexer's root is a list of includes, and that
 * list sets the order between its groups of rules.
 */
#include "lexers/t/t.h"
#include "tintel/tintel.h"

namespace tintel::lexers::t {

// Null until initTypoScript has run. The main lexer's html state reads this pointer and the next
// one when its rules are built, so both must be set by then.
const Lexer* TypoScriptCSSData = nullptr;
const Lexer* TypoScriptHTMLData = nullptr;
const Lexer* Typoscript = nullptr;

// The two data lexers come first: TypoScript's rules embed them.
void initTypoScript(internal::Registry& r) {
  // Without DotAll, `.` stops at a line end, so the `(.*)` groups around a marker reach no further
  // than its line.
  TypoScriptCSSData = r.Register(MustNewLexer(
      Config{.Name = "TypoScriptCssData", .Aliases = {"typoscriptcssdata"}},
      [] {
        // The marker rule comes first and takes the rest of the line with it: `a ###X### b` gives
        // LiteralString, NameConstant, LiteralString. In `{$plugin.tx.color}` the third group
        // takes `plugin.tx.` and the fourth `color`, both NameConstant. The brace rules must
        // precede the last rule, whose class also contains braces. The comment rule refuses a `#`
        // followed by three or six hex digits, so a colour such as `#fff` does not start a
        // comment.
        return Rules{
            {"root", {
                {R"((.*)(###\w+###)(.*))", ByGroups(LiteralString, NameConstant, LiteralString)},
                {R"((\{)(\$)((?:[\w\-]+\.)*)([\w\-]+)(\}))",
                 ByGroups(LiteralStringSymbol, Operator, NameConstant, NameConstant,
                          LiteralStringSymbol)},
                {R"((.*)(\{)([\w\-]+)(\s*:\s*)([\w\-]+)(\})(.*))",
                 ByGroups(LiteralString, LiteralStringSymbol, NameConstant, Operator, NameConstant,
                          LiteralStringSymbol, LiteralString)},
                {R"(\s+)", Text},
                {R"(/\*(?:(?!\*/).)*\*/)", Comment},
                {R"((?<!(#|\'|"))(?:#(?!(?:[a-fA-F0-9]{6}|[a-fA-F0-9]{3}))[^\n#]+|//[^\n]*))",
                 Comment},
                {R"([<>,:=.*%+|])", LiteralString},
                {R"([\w"\-!/&;(){}]+)", LiteralString},
            }},
        };
      }));

  // This lexer shares the marker and brace rules with the CSS one but has no comment rules. A `#`
  // simply joins the run of plain characters, as in a link to `#top`.
  TypoScriptHTMLData = r.Register(MustNewLexer(
      Config{.Name = "TypoScriptHtmlData", .Aliases = {"typoscripthtmldata"}},
      [] {
        // INCLUDE_TYPOSCRIPT and the EXT, FILE and LLL prefixes are tried before the general runs,
        // which would otherwise take those words as plain strings. A prefixed reference ends
        // before a closing brace, a double quote or a line end.
        return Rules{
            {"root", {
                {R"((INCLUDE_TYPOSCRIPT))", NameClass},
                {R"((EXT|FILE|LLL):[^}\n"]*)", LiteralString},
                {R"((.*)(###\w+###)(.*))", ByGroups(LiteralString, NameConstant, LiteralString)},
                {R"((\{)(\$)((?:[\w\-]+\.)*)([\w\-]+)(\}))",
                 ByGroups(LiteralStringSymbol, Operator, NameConstant, NameConstant,
                          LiteralStringSymbol)},
                {R"((.*)(\{)([\w\-]+)(\s*:\s*)([\w\-]+)(\})(.*))",
                 ByGroups(LiteralString, LiteralStringSymbol, NameConstant, Operator, NameConstant,
                          LiteralStringSymbol, LiteralString)},
                {R"(\s+)", Text},
                {R"([<>,:=.*%+|])", LiteralString},
                {R"([\w"\-!/&;(){}#]+)", LiteralString},
            }},
        };
      }));

  // DotAll is needed here for block comments that span lines. Rules that must stay on one line
  // exclude the newline in their own character classes instead.
  Typoscript = r.Register(MustNewLexer(
      Config{
          .Name = "TypoScript",
          .Aliases = {"typoscript"},
          .Filenames = {"*.ts", "*.txt"},
          .MimeTypes = {"text/x-typoscript"},
          .DotAll = true,
      },
      [] {
        // `page = PAGE` gives NameBuiltin, Operator and NameClass with blanks as Text between.
        // Constants precede structure, which would take their brace alone, and html precedes
        // keywords, which also list _CSS_DEFAULT_STYLE. The CSS body stops before a newline and
        // `)`, left to whitespace and structure. Keyword lists closed by a lookahead may hold a
        // short word before a longer one; the ACT, GMENU and TMENU lists have none, so there the
        // longer word must come first. The other state stays last because its run also takes
        // digits and slashes.
        return Rules{
            {"root", {
                Include("comment"),
                Include("constant"),
                Include("html"),
                Include("label"),
                Include("whitespace"),
                Include("keywords"),
                Include("punctuation"),
                Include("operator"),
                Include("structure"),
                Include("literal"),
                Include("other"),
            }},
            {"keywords", {
                {R"((\[)(?i)(browser|compatVersion|dayofmonth|dayofweek|dayofyear|device|ELSE|END|GLOBAL|globalString|globalVar|hostname|hour|IP|language|loginUser|loginuser|minute|month|page|PIDinRootline|PIDupinRootline|system|treeLevel|useragent|userFunc|usergroup|version)([^\]]*)(\]))",
                 ByGroups(LiteralStringSymbol, NameConstant, Text, LiteralStringSymbol)},
                {R"((?=[\w\-])(HTMLparser|HTMLparser_tags|addParams|cache|encapsLines|filelink|if|imageLinkWrap|imgResource|makelinks|numRows|numberFormat|parseFunc|replacement|round|select|split|stdWrap|strPad|tableStyle|tags|textStyle|typolink)(?![\w\-]))",
                 NameFunction},
                // The blanks before the word are read once: "\s*<?\s+"
                // could split a run of them in every way, each failing
                // alike, and "^\s*" gave some back only to fail at a blank.
                {R"((?:(=?(?:\s++(?:<\s++)?|<\s++)|^\s*+))(cObj|field|config|content|constants|FEData|file|frameset|includeLibs|lib|page|plugin|register|resources|sitemap|sitetitle|styles|temp|tt_[^:.\s]*|types|xmlnews|INCLUDE_TYPOSCRIPT|_CSS_DEFAULT_STYLE|_DEFAULT_PI_VARS|_LOCAL_LANG)(?![\w\-]))",
                 ByGroups(Operator, NameBuiltin)},
                {R"((?=[\w\-])(CASE|CLEARGIF|COA|COA_INT|COBJ_ARRAY|COLUMNS|CONTENT|CTABLE|EDITPANEL|FILE|FILES|FLUIDTEMPLATE|FORM|HMENU|HRULER|HTML|IMAGE|IMGTEXT|IMG_RESOURCE|LOAD_REGISTER|MEDIA|MULTIMEDIA|OTABLE|PAGE|QTOBJECT|RECORDS|RESTORE_REGISTER|SEARCHRESULT|SVG|SWFOBJECT|TEMPLATE|TEXT|USER|USER_INT)(?![\w\-]))",
                 NameClass},
                {R"((?=[\w\-])(ACTIFSUBRO|ACTIFSUB|ACTRO|ACT|CURIFSUBRO|CURIFSUB|CURRO|CUR|IFSUBRO|IFSUB|NO|SPC|USERDEF1RO|USERDEF1|USERDEF2RO|USERDEF2|USRRO|USR))",
                 NameClass},
                {R"((?=[\w\-])(GMENU_FOLDOUT|GMENU_LAYERS|GMENU|IMGMENUITEM|IMGMENU|JSMENUITEM|JSMENU|TMENUITEM|TMENU_LAYERS|TMENU))",
                 NameClass},
                {R"((?=[\w\-])(PHP_SCRIPT(_EXT|_INT)?))", NameClass},
                {R"((?=[\w\-])(userFunc)(?![\w\-]))", NameFunction},
            }},
            {"whitespace", {
                {R"(\s+)", Text},
            }},
            {"html", {
                {R"(<\S[^\n>]*>)", Using(TypoScriptHTMLData)},
                {R"(&[^;\n]*;)", LiteralString},
                {R"((_CSS_DEFAULT_STYLE)(\s*)(\()(?s)(.*(?=\n\))))",
                 ByGroups(NameClass, Text, LiteralStringSymbol, Using(TypoScriptCSSData))},
            }},
            {"literal", {
                {R"(0x[0-9A-Fa-f]+t?)", LiteralNumberHex},
                {R"([0-9]+)", LiteralNumberInteger},
                {R"((###\w+###))", NameConstant},
            }},
            {"label", {
                {R"((EXT|FILE|LLL):[^}\n"]*)", LiteralString},
                {R"((?![^\w\-])([\w\-]+(?:/[\w\-]+)+/?)(\S*\n))",
                 ByGroups(LiteralString, LiteralString)},
            }},
            {"punctuation", {
                {R"([,.])", Punctuation},
            }},
            {"operator", {
                {R"([<>,:=.*%+|])", Operator},
            }},
            {"structure", {
                {R"([{}()\[\]\\])", LiteralStringSymbol},
            }},
            {"constant", {
                {R"((\{)(\$)((?:[\w\-]+\.)*)([\w\-]+)(\}))",
                 ByGroups(LiteralStringSymbol, Operator, NameConstant, NameConstant,
                          LiteralStringSymbol)},
                {R"((\{)([\w\-]+)(\s*:\s*)([\w\-]+)(\}))",
                 ByGroups(LiteralStringSymbol, NameConstant, Operator, NameConstant,
                          LiteralStringSymbol)},
                {R"((#[a-fA-F0-9]{6}\b|#[a-fA-F0-9]{3}\b))", LiteralStringChar},
            }},
            {"comment", {
                {R"((?<!(#|\'|"))(?:#(?!(?:[a-fA-F0-9]{6}|[a-fA-F0-9]{3}))[^\n#]+|//[^\n]*))",
                 Comment},
                {R"(/\*(?:(?!\*/).)*\*/)", Comment},
                {R"((\s*#\s*\n))", Comment},
            }},
            {"other", {
                {R"([\w"\-!/&;]+)", Text},
            }},
        };
      }));
}

}  // namespace tintel::lexers::t
