/*
 * Checks this unit's lexers in three ways: lookups by name, alias, filename or MIME type must give
 * the very Lexer that the p:: pointer holds, listed states must have a fixed number of rules, and
 * short inputs must split into exact tokens. A Case names a lexer, gives an input and lists its
 * tokens in order; the token texts joined together give the input back, so no character may be
 * lost. One test also fixes the order in which the lexers sit in the registry, on which filename
 * ties depend.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lexers/lexers.h"
#include "lexers/p/p.h"
#include "lexers/testing/lexertest.h"

namespace tintel::lexers {
namespace {

using testing::Case;

TEST(PacmanConfTest, Lookups) {
  // The name and the alias differ only in case here; both must lead to one object, since the
  // pointers themselves are compared.
  EXPECT_EQ(Get("PacmanConf"), p::Pacmanconf);
  EXPECT_EQ(Get("pacmanconf"), p::Pacmanconf);
  // The lexer's pattern is the bare pacman.conf, so a match on a full path shows that the
  // directory part is ignored.
  EXPECT_EQ(Registry().Match("/etc/pacman.conf"), p::Pacmanconf);
  // Counting rules catches one dropped or added by an edit even where no token case reaches it.
  testing::ExpectRuleCounts(p::Pacmanconf, {{"root", 6}});
}

TEST(PacmanConfTest, Tokens) {
  // The section rule ends in \s*$, so it may take a newline only if a line end follows. In
  // [options]\n+ the + stops that, the match backs off to the bracket, and the newline is left
  // with no rule to take it: Error. With nothing after the newline, it joins the Keyword. Path
  // characters come out one by one because the last rule is a single dot, and the lone ILoveCandy
  // has empty Text on both sides from its two \s* groups.
  const Case cases[] = {
      {"PacmanConf", "[options]\n+", {{Keyword, "[options]"}, {Error, "\n"}, {Text, "+"}}},
      {"PacmanConf", "[options]\n", {{Keyword, "[options]\n"}}},
      {"PacmanConf", "Include = /etc/%o.conf",
       {{NameAttribute, "Include"}, {Text, " "}, {Operator, "="}, {Text, " "}, {Text, "/"},
        {Text, "e"}, {Text, "t"}, {Text, "c"}, {Text, "/"}, {NameVariable, "%o"}, {Text, "."},
        {Text, "c"}, {Text, "o"}, {Text, "n"}, {Text, "f"}}},
      {"PacmanConf", "ILoveCandy\n+",
       {{Text, ""}, {NameAttribute, "ILoveCandy"}, {Text, ""}, {Error, "\n"}, {Text, "+"}}},
  };
  testing::ExpectCases(cases);
}

TEST(PerlTest, Lookups) {
  EXPECT_EQ(Get("pl"), p::Perl);
  EXPECT_EQ(Registry().Match("x.pl"), p::Perl);  // registered before Prolog
  EXPECT_EQ(Registry().Match("x.t"), p::Perl);
  EXPECT_EQ(Registry().MatchMimeType("application/x-perl"), p::Perl);
  testing::ExpectRuleCounts(p::Perl, {{"balanced-regex", 10}, {"root", 49}, {"format", 2},
                                      {"varname", 5}, {"name", 3}, {"funcname", 5},
                                      {"cb-string", 5}, {"rb-string", 5}, {"sb-string", 5},
                                      {"lt-string", 5}, {"end-part", 1}});
}

// Quote-like operators differ in how they split: s with slashes is one token, s with braces is
// two, one for each bracketed part, and q{ or qq( gives a token for each piece, with inner
// brackets nesting. In q{a{b}c} the first } closes only the inner pair.
TEST(PerlTest, Tokens) {
  // #! is a hashbang at the very start of the input, but after a newline it is a plain comment. In
  // the here-document EOT is a delimiter both times, and everything between is one string token
  // that begins with the rest of the print line. The line holding just a dot ends the format
  // picture, which the 1 after it, lexed as a number, proves. Everything after __END__ is one
  // token.
  const Case cases[] = {
      {"Perl", "#!/usr/bin/perl\n", {{CommentHashbang, "#!/usr/bin/perl"}, {Text, "\n"}}},
      {"Perl", "\n#!/usr/bin/perl", {{Text, "\n"}, {CommentSingle, "#!/usr/bin/perl"}}},
      {"Perl", "my $x = $h{key};",
       {{Keyword, "my"}, {Text, " "}, {NameVariable, "$"}, {NameVariable, "x"}, {Text, " "},
        {Operator, "="}, {Text, " "}, {NameVariable, "$"}, {NameVariable, "h"},
        {Punctuation, "{"}, {Name, ""}, {Name, "key"}, {Punctuation, "}"}, {Punctuation, ";"}}},
      {"Perl", "$Foo::Bar::baz",
       {{NameVariable, "$"}, {NameNamespace, "Foo::"}, {NameNamespace, "Bar::"},
        {NameVariable, "baz"}}},
      {"Perl", "$#a", {{NameVariable, "$#"}, {NameVariable, "a"}}},
      {"Perl", "$^W $_",
       {{NameVariableGlobal, "$^W"}, {Text, " "}, {NameVariable, "$"}, {NameVariable, "_"}}},
      {"Perl", "Foo->new",
       {{Name, ""}, {NameNamespace, "Foo"}, {Operator, "-"}, {Operator, ">"}, {Keyword, "new"}}},
      {"Perl", "s{a}{b}g", {{LiteralStringRegex, "s{a}"}, {LiteralStringRegex, "{b}g"}}},
      {"Perl", "s/a\\/b/c/g", {{LiteralStringRegex, "s/a\\/b/c/g"}}},
      {"Perl", "m{x}i", {{LiteralStringRegex, "m"}, {LiteralStringRegex, "{x}i"}}},
      {"Perl", "$x =~ /y/",
       {{NameVariable, "$"}, {NameVariable, "x"}, {Text, " "}, {Operator, "=~"},
        {LiteralStringRegex, " /y/"}}},
      {"Perl", "print <<\"EOT\";\nhello\nEOT\n",
       {{Keyword, "print"}, {Text, " "}, {LiteralString, "<<"}, {LiteralString, "\""},
        {LiteralStringDelimiter, "EOT"}, {LiteralString, "\";\nhello\n"},
        {LiteralStringDelimiter, "EOT"}, {Text, "\n"}}},
      {"Perl", "q{a{b}c}",
       {{LiteralStringOther, "q{"}, {LiteralStringOther, "a"}, {LiteralStringOther, "{"},
        {LiteralStringOther, "b"}, {LiteralStringOther, "}"}, {LiteralStringOther, "c"},
        {LiteralStringOther, "}"}}},
      // Back in root after the balanced string.
      {"Perl", "qq(a)1",
       {{LiteralStringOther, "qq("}, {LiteralStringOther, "a"}, {LiteralStringOther, ")"},
        {LiteralNumberInteger, "1"}}},
      {"Perl", "qw/x y/", {{LiteralStringOther, "qw/x y/"}}},
      {"Perl", "sub f($$) : lvalue {",
       {{Keyword, "sub"}, {Text, " "}, {NameFunction, "f"}, {Punctuation, "($$)"}, {Text, " "},
        {Punctuation, ": lvalue {"}}},
      {"Perl", "__END__\nfoo\nbar",
       {{CommentPreproc, "__END__"}, {CommentPreproc, "\nfoo\nbar"}}},
      {"Perl", "=pod\n\ndoc\n=cut", {{CommentMultiline, "=pod\n\ndoc\n=cut"}}},
      {"Perl", "format STDOUT =\n@<<< $x\n.\n1",
       {{Keyword, "format"}, {Text, " "}, {Name, "STDOUT"}, {Text, " "}, {Punctuation, "="},
        {Text, "\n"}, {LiteralStringInterpol, "@<<< $x\n"}, {LiteralStringInterpol, ".\n"},
        {LiteralNumberInteger, "1"}}},
      {"Perl", "0x1F 1_000 1.5e3 017",
       {{LiteralNumberHex, "0x1F"}, {Text, " "}, {LiteralNumberInteger, "1_000"}, {Text, " "},
        {LiteralNumberFloat, "1.5e3"}, {Text, " "}, {LiteralNumberOct, "017"}}},
  };
  testing::ExpectCases(cases);
}

// A filename claimed by two lexers goes to the one registered first, as x.pl does above, so a
// changed order can change lookups without breaking a token test.
TEST(UnitPTest, RegistrationOrder) {
  std::vector<std::string> names;
  for (const Lexer* l : Registry().Lexers()) names.push_back(l->Config().Name);
  const std::vector<std::string> want = {
      "PacmanConf", "Perl",       "Pig",        "PkgConfig",      "plaintext",
      "PL/pgSQL",   "PostgreSQL SQL dialect",   "PostScript",     "POVRay",
      "PowerShell", "Prolog",     "Protocol Buffer",              "Puppet",
      "Python",     "Python 3"};
  // Only the run that begins at PacmanConf is compared, so lexers registered before it or after
  // the last wanted name have no effect.
  auto first = std::find(names.begin(), names.end(), want.front());
  ASSERT_NE(first, names.end());
  // The end is clamped to the names left: were only 10 left of the 15 wanted, the range would hold
  // 10 and the comparison fail, rather than run past the end of the vector. std::min needs its
  // type spelled out because size() is unsigned and the iterator difference is signed.
  EXPECT_EQ(std::vector<std::string>(first, first + std::min<std::ptrdiff_t>(
                                                        want.size(), names.end() - first)),
            want);
}

TEST(PigTest, Tokens) {
  EXPECT_EQ(Registry().Match("x.pig"), p::Pig);
  // An Include counts as one rule, not as the rules it pulls in: Pig's root has 13 rules of its
  // own and five Includes, which makes 18.
  testing::ExpectRuleCounts(p::Pig, {{"root", 18}, {"keywords", 1}, {"builtins", 1},
                                     {"types", 1}, {"punct", 1}, {"operators", 3}});
  // PigStorage is not taken for the keyword pig, because the keyword rule wants a word boundary
  // after the word. B; is one Text token: no parenthesis follows B, so it is no function, and the
  // catch-all rule excludes neither letters nor the semicolon. In myUdf (x) the function rule
  // allows the blank before the parenthesis.
  const Case cases[] = {
      {"Pig", "A = LOAD 'data' USING PigStorage(',');",
       {{Text, "A"}, {Text, " "}, {Operator, "="}, {Text, " "}, {Keyword, "LOAD"}, {Text, " "},
        {LiteralString, "'data'"}, {Text, " "}, {Keyword, "USING"}, {Text, " "},
        {NameBuiltin, "PigStorage"}, {Punctuation, "("}, {LiteralString, "','"},
        {Punctuation, ")"}, {Punctuation, ";"}}},
      {"Pig", "1.5e3f 0x1F 10L -- note",
       {{LiteralNumberFloat, "1.5e3f"}, {Text, " "}, {LiteralNumberHex, "0x1F"}, {Text, " "},
        {LiteralNumberInteger, "10L"}, {Text, " "}, {Comment, "-- note"}}},
      {"Pig", "DUMP B;", {{Keyword, "DUMP"}, {Text, " "}, {Text, "B;"}}},
      {"Pig", "myUdf (x)",
       {{NameFunction, "myUdf"}, {Text, " "}, {Punctuation, "("}, {Text, "x"},
        {Punctuation, ")"}}},
  };
  testing::ExpectCases(cases);
}

TEST(PkgConfigTest, Tokens) {
  EXPECT_EQ(Registry().Match("zlib.pc"), p::Pkgconfig);
  testing::ExpectRuleCounts(p::Pkgconfig,
                            {{"root", 6}, {"interp", 2}, {"curly", 2}, {"spvalue", 5}});
  // Root has no rule for a newline, so one reached there is an Error, while spvalue has its own
  // and gives Text. That is why the libdir line ends in Error and the Libs line in Text. The Name
  // line ends in Error again, because the comment rule pops spvalue and the newline is then met in
  // root.
  const Case cases[] = {
      {"PkgConfig", "libdir=${prefix}/lib\n",
       {{NameAttribute, "libdir"}, {Operator, "="}, {LiteralStringInterpol, "${"},
        {NameAttribute, "prefix"}, {LiteralStringInterpol, "}"}, {Text, "/lib"},
        {Error, "\n"}}},
      {"PkgConfig", "Libs: -L${libdir} -lfoo\nx",
       {{NameTag, "Libs"}, {Punctuation, ":"}, {Text, " -L"}, {LiteralStringInterpol, "${"},
        {NameAttribute, "libdir"}, {LiteralStringInterpol, "}"}, {Text, " -lfoo"},
        {Text, "\n"}, {Text, "x"}}},
      {"PkgConfig", "Name: a $$ # c\n",
       {{NameTag, "Name"}, {Punctuation, ":"}, {Text, " a "}, {Text, "$$"}, {Text, " "},
        {CommentSingle, "# c"}, {Error, "\n"}}},
  };
  testing::ExpectCases(cases);
}

TEST(PlaintextTest, Tokens) {
  EXPECT_EQ(Get("no-highlight"), p::Plaintext);
  EXPECT_EQ(Registry().Match("notes.txt"), p::Plaintext);
  // The lexer lists no entry for this name; its *.txt pattern is what catches it.
  EXPECT_EQ(Registry().Match("CMakeLists.txt"), p::Plaintext);
  EXPECT_EQ(Registry().MatchMimeType("text/plain"), p::Plaintext);
  testing::ExpectRuleCounts(p::Plaintext, {{"root", 2}});
  // Each newline is a token of its own, so the blank line shows as two newlines in a row, and
  // indentation stays with the text of its line.
  const Case cases[] = {
      {"plaintext", "def x:\n\n  'y'",
       {{Text, "def x:"}, {Text, "\n"}, {Text, "\n"}, {Text, "  'y'"}}},
  };
  testing::ExpectCases(cases);
}

TEST(PostgresTest, Tokens) {
  EXPECT_EQ(Get("postgres"), p::PostgreSQL);
  EXPECT_EQ(Registry().MatchMimeType("text/x-plpgsql"), p::PLpgSQL);
  // The two dialects share three states and differ in root: PL/pgSQL adds four rules of its own
  // and lacks the three for dollar-quoted bodies, so 17 + 4 - 3 = 18.
  testing::ExpectRuleCounts(
      p::PostgreSQL, {{"root", 17}, {"multiline-comments", 4}, {"string", 3}, {"quoted-ident", 3}});
  testing::ExpectRuleCounts(
      p::PLpgSQL, {{"root", 18}, {"multiline-comments", 4}, {"string", 3}, {"quoted-ident", 3}});
  const std::string sql = "PostgreSQL SQL dialect";
  // A dollar-quoted body is split further only if a language is named and a lexer for it is found.
  // RETURN is a keyword in the PL/pgSQL list but not in the plain one, which shows which lexer did
  // the work. With no language, as in DO $x$, or an unknown one, the body stays a single heredoc
  // token. Optional groups that took no part, such as the quotes around plpgsql, still give empty
  // tokens. $a$x$a$ has no blank after it, so it falls to the rule that takes the whole literal as
  // one token.
  const Case cases[] = {
      // The function body is lexed by the language named after it.
      {sql, "CREATE FUNCTION f() RETURNS int AS $$ BEGIN RETURN 1; END $$ LANGUAGE plpgsql;",
       {{Keyword, "CREATE"}, {Text, " "}, {Keyword, "FUNCTION"}, {Text, " "}, {Name, "f"},
        {Punctuation, "("}, {Punctuation, ")"}, {Text, " "}, {Keyword, "RETURNS"}, {Text, " "},
        {NameBuiltin, "int"}, {Text, " "}, {Keyword, "AS"}, {Text, " "},
        {LiteralStringHeredoc, "$"}, {LiteralStringHeredoc, ""}, {LiteralStringHeredoc, "$"},
        {Text, " "}, {Keyword, "BEGIN"}, {Text, " "}, {Keyword, "RETURN"}, {Text, " "},
        {LiteralNumberFloat, "1"}, {Punctuation, ";"}, {Text, " "}, {Keyword, "END"},
        {Text, " "}, {LiteralStringHeredoc, "$"}, {LiteralStringHeredoc, ""},
        {LiteralStringHeredoc, "$"}, {Text, " "}, {Keyword, "LANGUAGE"}, {Text, " "},
        {LiteralStringSingle, ""}, {LiteralStringSingle, "plpgsql"}, {LiteralStringSingle, ""},
        {Punctuation, ";"}}},
      {sql, "DO $x$ BEGIN NULL; END $x$;",
       {{Keyword, "DO"}, {Text, " "}, {Keyword, ""}, {Text, ""}, {LiteralStringSingle, ""},
        {LiteralStringSingle, ""}, {LiteralStringSingle, ""}, {Text, ""},
        {LiteralStringHeredoc, "$"}, {LiteralStringHeredoc, "x"}, {LiteralStringHeredoc, "$"},
        {LiteralStringHeredoc, " BEGIN NULL; END "}, {LiteralStringHeredoc, "$"},
        {LiteralStringHeredoc, "x"}, {LiteralStringHeredoc, "$"}, {Punctuation, ";"}}},
      {sql, "DO LANGUAGE 'python' $$ print(1) $$;",
       {{Keyword, "DO"}, {Text, " "}, {Keyword, "LANGUAGE"}, {Text, " "},
        {LiteralStringSingle, "'"}, {LiteralStringSingle, "python"}, {LiteralStringSingle, "'"},
        {Text, " "}, {LiteralStringHeredoc, "$"}, {LiteralStringHeredoc, ""},
        {LiteralStringHeredoc, "$"}, {Text, " "}, {Keyword, "print"}, {Punctuation, "("},
        {LiteralNumberInteger, "1"}, {Punctuation, ")"}, {Text, " "},
        {LiteralStringHeredoc, "$"}, {LiteralStringHeredoc, ""}, {LiteralStringHeredoc, "$"},
        {Punctuation, ";"}}},
      {sql, "$$ x $$ LANGUAGE nosuchlanguage",
       {{LiteralStringHeredoc, "$"}, {LiteralStringHeredoc, ""}, {LiteralStringHeredoc, "$"},
        {LiteralStringHeredoc, " x "}, {LiteralStringHeredoc, "$"}, {LiteralStringHeredoc, ""},
        {LiteralStringHeredoc, "$"}, {Text, " "}, {Keyword, "LANGUAGE"}, {Text, " "},
        {LiteralStringSingle, ""}, {LiteralStringSingle, "nosuchlanguage"},
        {LiteralStringSingle, ""}}},
      {sql, "select $a$x$a$", {{Keyword, "select"}, {Text, " "}, {LiteralStringHeredoc, "$a$x$a$"}}},
      {sql, "U&'x''y'",
       {{LiteralStringAffix, "U&"}, {LiteralStringSingle, "'"}, {LiteralStringSingle, "x"},
        {LiteralStringSingle, "''"}, {LiteralStringSingle, "y"}, {LiteralStringSingle, "'"}}},
      {sql, "/* a /* b */ c */",
       {{CommentMultiline, "/*"}, {CommentMultiline, " a "}, {CommentMultiline, "/*"},
        {CommentMultiline, " b "}, {CommentMultiline, "*/"}, {CommentMultiline, " c "},
        {CommentMultiline, "*/"}}},
      {"PL/pgSQL", "v_count%TYPE := x;",
       {{Name, "v_count"}, {NameBuiltin, "%TYPE"}, {Text, " "}, {Operator, ":="}, {Text, " "},
        {Name, "x"}, {Punctuation, ";"}}},
      {"PL/pgSQL", "<<outer>> #variable_conflict RAISE perform",
       {{NameLabel, "<<outer>>"}, {Text, " "}, {KeywordPseudo, "#variable_conflict"},
        {Text, " "}, {Keyword, "RAISE"}, {Text, " "}, {Keyword, "perform"}}},
  };
  testing::ExpectCases(cases);
}

TEST(PostScriptTest, Tokens) {
  EXPECT_EQ(Registry().Match("a.eps"), p::Postscript);
  testing::ExpectRuleCounts(p::Postscript, {{"root", 15}, {"stringliteral", 4}, {"escape", 2}});
  // Whole numbers are expected as floats here. A run of hex digits in angle brackets is one token,
  // while << is two separate brackets. Parentheses nest inside a string, so the first ) closes (b
  // and the last ends the string. Three comment lines in a row are one multiline token, but the %!
  // and %% lines before them stay apart under their own types.
  const Case cases[] = {
      {"PostScript", "/x 10 def\n",
       {{NameVariable, "/x"}, {Text, " "}, {LiteralNumberFloat, "10"}, {Text, " "},
        {NameBuiltin, "def"}, {Text, "\n"}}},
      {"PostScript", "<48656C6C6F> <<",
       {{LiteralNumberHex, "<48656C6C6F>"}, {Text, " "}, {Punctuation, "<"},
        {Punctuation, "<"}}},
      {"PostScript", "8#777 true gt if {x}",
       {{LiteralNumberOct, "8#777"}, {Text, " "}, {KeywordConstant, "true"}, {Text, " "},
        {KeywordReserved, "gt"}, {Text, " "}, {KeywordReserved, "if"}, {Text, " "},
        {Punctuation, "{"}, {NameFunction, "x"}, {Punctuation, "}"}}},
      {"PostScript", "(a (b) \\n)1 ",
       {{LiteralString, "("}, {LiteralString, "a "}, {LiteralString, "("}, {LiteralString, "b"},
        {LiteralString, ")"}, {LiteralString, " "}, {LiteralStringEscape, "\\"},
        {LiteralStringEscape, "n"}, {LiteralString, ")"}, {LiteralNumberFloat, "1"},
        {Text, " "}}},
      {"PostScript", "%!PS\n%%Title\n% a\n% b\n% c\nx\n",
       {{CommentPreproc, "%!PS\n"}, {CommentSpecial, "%%Title\n"},
        {CommentMultiline, "% a\n% b\n% c\n"}, {NameFunction, "x"}, {Text, "\n"}}},
      // A word needs a delimiter after it.
      {"PostScript", "ab", {{Error, "a"}, {Error, "b"}}},
  };
  testing::ExpectCases(cases);
}

TEST(POVRayTest, Tokens) {
  EXPECT_EQ(Registry().Match("scene.inc"), p::Povray);
  testing::ExpectRuleCounts(p::Povray, {{"root", 15}});
  // A // comment token includes its newline. The second one has none, so its text comes out as two
  // slash operators, a blank and a name. x alone is a pseudo builtin, yet xy is a plain name, so
  // the word must match whole. The minus of -3 is an operator, not part of the number. An empty
  // string has another type than a filled one.
  const Case cases[] = {
      {"POVRay", "#include \"colors.inc\"",
       {{CommentPreproc, "#include"}, {Text, " "}, {LiteralStringDouble, "\"colors.inc\""}}},
      {"POVRay", "camera { location <0, 2, -3> look_at 0 }",
       {{NameBuiltin, "camera"}, {Text, " "}, {Punctuation, "{"}, {Text, " "},
        {Keyword, "location"}, {Text, " "}, {Punctuation, "<"}, {LiteralNumberInteger, "0"},
        {Punctuation, ","}, {Text, " "}, {LiteralNumberInteger, "2"}, {Punctuation, ","},
        {Text, " "}, {Operator, "-"}, {LiteralNumberInteger, "3"}, {Punctuation, ">"},
        {Text, " "}, {Keyword, "look_at"}, {Text, " "}, {LiteralNumberInteger, "0"},
        {Text, " "}, {Punctuation, "}"}}},
      {"POVRay", "1.5 .5 x xy Yellow",
       {{LiteralNumberFloat, "1.5"}, {Text, " "}, {LiteralNumberFloat, ".5"}, {Text, " "},
        {NameBuiltinPseudo, "x"}, {Text, " "}, {Name, "xy"}, {Text, " "}, {Name, "Yellow"}}},
      {"POVRay", "// c\n// c",
       {{CommentSingle, "// c\n"}, {Operator, "/"}, {Operator, "/"}, {Text, " "},
        {Name, "c"}}},
      {"POVRay", "\"\" \"a\nb\"",
       {{LiteralString, "\"\""}, {Text, " "}, {LiteralStringDouble, "\"a\nb\""}}},
  };
  testing::ExpectCases(cases);
}

TEST(PowerShellTest, Tokens) {
  EXPECT_EQ(Get("posh"), p::Powershell);
  EXPECT_EQ(Registry().Match("x.psm1"), p::Powershell);
  testing::ExpectRuleCounts(p::Powershell, {{"root", 18}, {"child", 2}, {"multline", 4},
                                            {"string", 6}, {"heredoc-double", 4}});
  // $( inside a double-quoted string switches to code, and the matching ) returns to string text.
  // -eq is an operator, but -ForegroundColor is a name. In the here-string a quote in the middle
  // of a line does not close it; a newline followed by "@ does, and that newline belongs to the
  // closing token.
  const Case cases[] = {
      {"PowerShell", "function Get-Foo($a) {",
       {{Keyword, "function"}, {Text, " "}, {NameBuiltin, "Get-Foo"}, {Punctuation, "("},
        {NameVariable, "$a"}, {Punctuation, ")"}, {Text, " "}, {Punctuation, "{"}}},
      {"PowerShell", "\"x $($a) `n\"",
       {{LiteralStringDouble, "\""}, {LiteralStringDouble, "x "}, {Punctuation, "$("},
        {NameVariable, "$a"}, {Punctuation, ")"}, {LiteralStringDouble, " "},
        {LiteralStringEscape, "`n"}, {LiteralStringDouble, "\""}}},
      {"PowerShell", "$env:PATH [int] -eq -ForegroundColor Red 5",
       {{NameVariable, "$env:PATH"}, {Text, " "}, {NameConstant, "[int]"}, {Text, " "},
        {Operator, "-eq"}, {Text, " "}, {Name, "-ForegroundColor"}, {Text, " "},
        {Name, "Red"}, {Text, " "}, {Name, "5"}}},
      {"PowerShell", "<#\n.SYNOPSIS\ntext\n#>",
       {{CommentMultiline, "<#"}, {CommentMultiline, "\n"}, {LiteralStringDoc, ".SYNOPSIS"},
        {CommentMultiline, "\ntext\n"}, {CommentMultiline, "#>"}}},
      {"PowerShell", "# .SYNOPSIS x\n# y",
       {{Comment, "# "}, {LiteralStringDoc, ".SYNOPSIS"}, {Comment, " x"}, {Text, "\n"},
        {Comment, "# y"}}},
      {"PowerShell", "@\"\nab\nx\"]\n\"@",
       {{LiteralStringHeredoc, "@\"\n"}, {LiteralStringHeredoc, "a"},
        {LiteralStringHeredoc, "b"}, {LiteralStringHeredoc, "\n"},
        {LiteralStringHeredoc, "x\"]"}, {LiteralStringHeredoc, "\n\"@"}}},
      {"PowerShell", "@'\na\n'@ FUNCTION",
       {{LiteralStringHeredoc, "@'\na\n'@"}, {Text, " "}, {Keyword, "FUNCTION"}}},
  };
  testing::ExpectCases(cases);
}

TEST(PrologTest, Tokens) {
  EXPECT_EQ(Registry().Match("x.pro"), p::Prolog);
  testing::ExpectRuleCounts(p::Prolog, {{"root", 24}, {"nested-comment", 4}});
  // A plain word is a function before a parenthesis, a namespace before a colon, and otherwise an
  // atom. _Bar splits into _ and Bar. The last case spells multi-byte characters as hex escapes:
  // such an escape goes on for as long as hex digits follow, so here the t and the blanks end it,
  // whereas a letter from a to f would be swallowed.
  const Case cases[] = {
      {"Prolog", "member(X, [X|_]).",
       {{NameFunction, "member"}, {Text, ""}, {Punctuation, "("}, {NameVariable, "X"},
        {Punctuation, ","}, {Text, " "}, {Punctuation, "["}, {NameVariable, "X"},
        {Punctuation, "|"}, {Keyword, "_"}, {Punctuation, "]"}, {Punctuation, ")"},
        {Punctuation, "."}}},
      {"Prolog", "foo(_Bar) :- X is 3 + 0x1F",
       {{NameFunction, "foo"}, {Text, ""}, {Punctuation, "("}, {Keyword, "_"},
        {NameVariable, "Bar"}, {Punctuation, ")"}, {Text, " "}, {Punctuation, ":-"},
        {Text, " "}, {NameVariable, "X"}, {Text, " "}, {Operator, "is"}, {Text, " "},
        {LiteralNumberInteger, "3"}, {Text, " "}, {Operator, "+"}, {Text, " "},
        {LiteralNumberHex, "0x1F"}}},
      {"Prolog", "0'c % c\nx",
       {{LiteralStringChar, "0'c"}, {Text, " "}, {CommentSingle, "% c"}, {Text, "\n"},
        {LiteralStringAtom, "x"}}},
      {"Prolog", "/* a /* b */ c */",
       {{CommentMultiline, "/*"}, {CommentMultiline, " a "}, {CommentMultiline, "/*"},
        {CommentMultiline, " b "}, {CommentMultiline, "*/"}, {CommentMultiline, " c "},
        {CommentMultiline, "*/"}}},
      // Letters and symbols outside ASCII.
      {"Prolog", "\xc3\xa9t\xc3\xa9 \xe2\x86\x92 lists:append",
       {{LiteralStringAtom, "\xc3\xa9t\xc3\xa9"}, {Text, " "}, {LiteralStringAtom, "\xe2\x86\x92"},
        {Text, " "}, {NameNamespace, "lists"}, {Punctuation, ":"},
        {LiteralStringAtom, "append"}}},
  };
  testing::ExpectCases(cases);
}

TEST(ProtocolBufferTest, Tokens) {
  EXPECT_EQ(Get("proto"), p::ProtocolBuffer);
  testing::ExpectRuleCounts(p::ProtocolBuffer,
                            {{"root", 21}, {"package", 2}, {"message", 2}, {"type", 2}});
  // The name after message is a class, but enum { has no name and the brace must still come out as
  // punctuation. Of the dotted package name just the first part is a namespace. The newline after
  // } is an Error, whereas the one after // c belongs to the comment token.
  const Case cases[] = {
      {"Protocol Buffer", "message Foo {",
       {{KeywordDeclaration, "message"}, {Text, " "}, {NameClass, "Foo"}, {Text, " "},
        {Punctuation, "{"}}},
      {"Protocol Buffer", "repeated int32 ids = 1 [packed=true];",
       {{Keyword, "repeated"}, {Text, " "}, {KeywordType, "int32"}, {Text, " "},
        {Name, "ids"}, {Text, " "}, {Operator, "="}, {Text, " "}, {LiteralNumberInteger, "1"},
        {Text, " "}, {Punctuation, "["}, {Keyword, "packed"}, {Operator, "="},
        {KeywordConstant, "true"}, {Punctuation, "]"}, {Punctuation, ";"}}},
      {"Protocol Buffer", "package foo.bar;",
       {{KeywordNamespace, "package"}, {Text, " "}, {NameNamespace, "foo"}, {Operator, "."},
        {Name, "bar"}, {Punctuation, ";"}}},
      {"Protocol Buffer", "}\n// c\nenum {",
       {{Punctuation, "}"}, {Error, "\n"}, {CommentSingle, "// c\n"},
        {KeywordDeclaration, "enum"}, {Text, " "}, {Punctuation, "{"}}},
  };
  testing::ExpectCases(cases);
}

TEST(PuppetTest, Tokens) {
  EXPECT_EQ(Registry().Match("site.pp"), p::Puppet);
  testing::ExpectRuleCounts(p::Puppet, {{"root", 8}, {"comments", 2}, {"operators", 2},
                                        {"names", 3}, {"numbers", 6}, {"keywords", 1},
                                        {"strings", 2}});
  // Keywords ignore case but the word operators do not: IF is a keyword, while AND is an attribute
  // name, unlike the lower-case and. The index straight after a variable in $h[0] is a string, yet
  // the numbers in [1, 2] are integers. A newline by itself is an Error; one with blanks and a #
  // after it is taken into the comment.
  const Case cases[] = {
      {"Puppet", "class foo::bar ($x = \"a\") inherits base {",
       {{Keyword, "class"}, {Text, " "}, {NameAttribute, "foo"}, {Punctuation, ":"},
        {Punctuation, ":"}, {NameAttribute, "bar"}, {Text, " "}, {Punctuation, "("},
        {NameVariable, "$x"}, {Text, " "}, {Operator, "="}, {Text, " "},
        {LiteralString, "\"a\""}, {Punctuation, ")"}, {Text, " "}, {Keyword, "inherits"},
        {Text, " "}, {NameAttribute, "base"}, {Text, " "}, {Punctuation, "{"}}},
      {"Puppet", "if $x in [1, 2] and !$y",
       {{Keyword, "if"}, {Text, " "}, {NameVariable, "$x"}, {Text, " "}, {OperatorWord, "in"},
        {Text, " "}, {Punctuation, "["}, {LiteralNumberInteger, "1"}, {Punctuation, ","},
        {Text, " "}, {LiteralNumberInteger, "2"}, {Punctuation, "]"}, {Text, " "},
        {OperatorWord, "and"}, {Text, " "}, {Operator, "!"}, {NameVariable, "$y"}}},
      {"Puppet", "IF AND", {{Keyword, "IF"}, {Text, " "}, {NameAttribute, "AND"}}},
      {"Puppet", "$h[0]",
       {{NameVariable, "$h"}, {Punctuation, "["}, {LiteralString, "0"}, {Punctuation, "]"}}},
      {"Puppet", "a\nb\n  # c",
       {{NameAttribute, "a"}, {Error, "\n"}, {NameAttribute, "b"}, {Comment, "\n  # c"}}},
  };
  testing::ExpectCases(cases);
}

}  // namespace
}  // namespace tintel::lexers
