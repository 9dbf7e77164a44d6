#include <gtest/gtest.h>

#include "lexers/lexers.h"
#include "lexers/p/p.h"
#include "lexers/testing/lexertest.h"

namespace tintel::lexers {
namespace {

using testing::Case;

TEST(PacmanConfTest, Lookups) {
  EXPECT_EQ(Get("PacmanConf"), p::Pacmanconf);
  EXPECT_EQ(Get("pacmanconf"), p::Pacmanconf);
  EXPECT_EQ(Registry().Match("/etc/pacman.conf"), p::Pacmanconf);
  testing::ExpectRuleCounts(p::Pacmanconf, {{"root", 6}});
}

TEST(PacmanConfTest, Tokens) {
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

TEST(PerlTest, Tokens) {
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

TEST(PythonTest, Lookups) {
  EXPECT_EQ(Get("py"), p::Python);
  EXPECT_EQ(Get("sage"), p::Python);
  EXPECT_EQ(Registry().Match("SConstruct"), p::Python);
  EXPECT_EQ(Registry().Match("x.py"), p::Python);
  EXPECT_EQ(Registry().MatchMimeType("text/x-python"), p::Python);
  testing::ExpectRuleCounts(
      p::Python, {{"root", 30}, {"keywords", 1}, {"builtins", 3}, {"magicfuncs", 1},
                  {"magicvars", 1}, {"numbers", 7}, {"backtick", 1}, {"name", 2},
                  {"funcname", 3}, {"classname", 1}, {"import", 5}, {"fromimport", 5},
                  {"stringescape", 1}, {"strings-single", 4}, {"strings-double", 4}, {"dqs", 3},
                  {"sqs", 3}, {"tdqs", 3}, {"tsqs", 3}});
}

TEST(PythonTest, Tokens) {
  const Case cases[] = {
      {"Python", "\"\"\"Doc.\"\"\"",
       {{Text, ""}, {LiteralStringAffix, ""}, {LiteralStringDoc, "\"\"\"Doc.\"\"\""}}},
      {"Python", "  r'''a\nb'''",
       {{Text, "  "}, {LiteralStringAffix, "r"}, {LiteralStringDoc, "'''a\nb'''"}}},
      {"Python", "import os.path as p, sys",
       {{KeywordNamespace, "import"}, {Text, " "}, {NameNamespace, "os.path"}, {Text, " "},
        {KeywordNamespace, "as"}, {Text, " "}, {NameNamespace, "p"}, {Operator, ","},
        {Text, " "}, {NameNamespace, "sys"}}},
      {"Python", "from . import x",
       {{KeywordNamespace, "from"}, {Text, " "}, {NameNamespace, "."}, {Text, " "},
        {KeywordNamespace, "import"}, {Text, " "}, {Name, "x"}}},
      {"Python", "def f(a, b=1L):",
       {{Keyword, "def"}, {Text, " "}, {NameFunction, "f"}, {Punctuation, "("}, {Name, "a"},
        {Punctuation, ","}, {Text, " "}, {Name, "b"}, {Operator, "="},
        {LiteralNumberIntegerLong, "1L"}, {Punctuation, ")"}, {Punctuation, ":"}}},
      {"Python", "def __init__(",
       {{Keyword, "def"}, {Text, " "}, {NameFunctionMagic, "__init__"}, {Punctuation, "("}}},
      {"Python", "class A:",
       {{Keyword, "class"}, {Text, " "}, {NameClass, "A"}, {Punctuation, ":"}}},
      {"Python", "x = u\"x\\n%s\"",
       {{Name, "x"}, {Text, " "}, {Operator, "="}, {Text, " "}, {LiteralStringAffix, "u"},
        {LiteralStringDouble, "\""}, {LiteralStringDouble, "x"}, {LiteralStringEscape, "\\n"},
        {LiteralStringInterpol, "%s"}, {LiteralStringDouble, "\""}}},
      // Raw strings know no escapes but the quote and the backslash.
      {"Python", "x = r'\\n\\''",
       {{Name, "x"}, {Text, " "}, {Operator, "="}, {Text, " "}, {LiteralStringAffix, "r"},
        {LiteralStringSingle, "'"}, {LiteralStringSingle, "\\"}, {LiteralStringSingle, "n"},
        {LiteralStringEscape, "\\'"}, {LiteralStringSingle, "'"}}},
      // An unclosed string ends with its line.
      {"Python", "x = 'ab\ny",
       {{Name, "x"}, {Text, " "}, {Operator, "="}, {Text, " "}, {LiteralStringAffix, ""},
        {LiteralStringSingle, "'"}, {LiteralStringSingle, "ab"}, {Text, "\n"}, {Name, "y"}}},
      {"Python", "print `x` object self x.open",
       {{Keyword, "print"}, {Text, " "}, {LiteralStringBacktick, "`x`"}, {Text, " "},
        {NameBuiltin, "object"}, {Text, " "}, {NameBuiltinPseudo, "self"}, {Text, " "},
        {Name, "x"}, {Operator, "."}, {Name, "open"}}},
      {"Python", "0x1F 1e3j 0o7 .5",
       {{LiteralNumberHex, "0x1F"}, {Text, " "}, {LiteralNumberFloat, "1e3j"}, {Text, " "},
        {LiteralNumberInteger, "0"}, {Name, "o7"}, {Text, " "}, {Operator, "."},
        {LiteralNumberInteger, "5"}}},
      {"Python", "#!/usr/bin/env python\n# c",
       {{CommentHashbang, "#!/usr/bin/env python"}, {Text, "\n"}, {CommentSingle, "# c"}}},
      {"Python", "@dec.x", {{NameDecorator, "@dec.x"}}},
  };
  testing::ExpectCases(cases);
}

}  // namespace
}  // namespace tintel::lexers
