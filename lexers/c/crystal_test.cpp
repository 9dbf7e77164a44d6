/*
 * Tests the Crystal and Cython lexers in the same two ways. The Lookups tests find a lexer by
 * alias, file name and MIME type, and compare the number of rules in its states with a fixed
 * table. The Tokens tests give short inputs with the full list of tokens expected, in order.
 * Adding or removing a rule therefore means changing the counts as well, while moving one can only
 * show up in the token cases.
 */
#include <gtest/gtest.h>

#include "lexers/c/c.h"
#include "lexers/lexers.h"
#include "lexers/testing/lexertest.h"

namespace tintel::lexers {
namespace {

using testing::Case;

// The lookups compare pointers, so each must return the registered lexer itself and not an equal
// copy.
TEST(CrystalTest, Lookups) {
  EXPECT_EQ(Get("cr"), c::Crystal);
  EXPECT_EQ(Registry().Match("app.cr"), c::Crystal);
  EXPECT_EQ(Registry().MatchMimeType("text/x-crystal"), c::Crystal);
  // Counts are of entries as written in a state: an Include or a Default counts as one, however
  // many rules it brings in. Root has 43 entries this way, with the 24 of strings counted only
  // under their own name.
  std::map<std::string, std::size_t> counts = {
      {"root", 43},          {"funcname", 2},         {"classname", 3},
      {"in-intp", 3},        {"string-intp", 1},      {"string-escaped", 1},
      {"string-intp-escaped", 2}, {"multiline-regex", 6}, {"end-part", 1},
      {"in-macro-control", 4}, {"in-macro-expr", 3},  {"in-attr", 3},
      {"strings", 24},       {"simple-string", 4},    {"simple-sym", 4},
      {"simple-backtick", 4}};
  // Adds the twelve generated states. The interpolating and regex forms have one entry more than
  // the plain form, which is their Include.
  for (const char* pair : {"cb", "sb", "pa", "ab"}) {
    counts[std::string(pair) + "-intp-string"] = 6;
    counts[std::string(pair) + "-string"] = 5;
    counts[std::string(pair) + "-regex"] = 6;
  }
  testing::ExpectRuleCounts(c::Crystal, counts);
}

// A group that matches nothing still gives a token with empty text, and the cases list it. In "1
// /2" the number rule takes "1", the blank and the slash at once; for "2" nothing follows, so its
// Text and Operator are empty. In "def foo(x)" the namespace, class and dot groups are the empty
// ones.
TEST(CrystalTest, Tokens) {
  // Several inputs differ by little, to hold the order of the rules in place: "a /b/" and "a / b"
  // by one blank, and "1 /2" by having a number on the left. The ".+" case needs the operator list
  // to be tried before the general method rule, which would give Name instead of NameOperator. The
  // heredoc case covers the opening line alone, which is one token with its newline.
  const Case cases[] = {
      {"Crystal", "def foo(x)\n",
       {{Keyword, "def"}, {Text, " "}, {NameNamespace, ""}, {NameClass, ""}, {Operator, ""},
        {NameFunction, "foo"}, {Punctuation, "("}, {Name, "x"}, {Punctuation, ")"},
        {Text, "\n"}}},
      {"Crystal", "puts \"a#{b}c\"\n",
       {{NameBuiltin, "puts"}, {Text, " "}, {LiteralStringDouble, "\""},
        {LiteralStringDouble, "a"}, {LiteralStringInterpol, "#{"}, {Name, "b"},
        {LiteralStringInterpol, "}"}, {LiteralStringDouble, "c"}, {LiteralStringDouble, "\""},
        {Text, "\n"}}},
      {"Crystal", "%w(a (b) c)",
       {{LiteralStringOther, "%w("}, {LiteralStringOther, "a "}, {LiteralStringOther, "("},
        {LiteralStringOther, "b"}, {LiteralStringOther, ")"}, {LiteralStringOther, " c"},
        {LiteralStringOther, ")"}}},
      {"Crystal", "a /b/",
       {{Name, "a"}, {Text, " "}, {LiteralStringRegex, "/"}, {LiteralStringRegex, "b"},
        {LiteralStringRegex, "/"}}},
      {"Crystal", "a / b",
       {{Name, "a"}, {Text, " "}, {Operator, "/"}, {Text, " "}, {Name, "b"}}},
      {"Crystal", "1 /2",
       {{LiteralNumberInteger, "1"}, {Text, " "}, {Operator, "/"}, {LiteralNumberInteger, "2"},
        {Text, ""}, {Operator, ""}}},
      {"Crystal", "x = /a\\/b/i",
       {{Name, "x"}, {Text, " "}, {Operator, "="}, {Text, " "}, {LiteralStringRegex, "/"},
        {LiteralStringRegex, "a"}, {LiteralStringRegex, "\\/"}, {LiteralStringRegex, "b"},
        {LiteralStringRegex, "/i"}}},
      {"Crystal", "1E5\n", {{Error, "1"}, {Name, "E5"}, {Text, "\n"}}},
      {"Crystal", "__END__\nanything\n",
       {{CommentPreproc, "__END__"}, {CommentPreproc, "\nanything\n"}}},
      {"Crystal", "getter? x",
       {{NameBuiltinPseudo, "getter"}, {Punctuation, "?"}, {Text, " "}, {Name, "x"}}},
      // The blank delimiter stands twice: in the literal and as its own token.
      // The delimiter inside the literal is not written a second time.
      {"Crystal", "x = % a %",
       {{Name, "x"}, {Text, " "}, {Operator, "="}, {Text, " "}, {LiteralStringOther, "% a "},
        {Operator, "%"}}},
      {"Crystal", "% x -->",
       {{Text, ""}, {LiteralStringOther, "% x "}, {Operator, "-"}, {Operator, "-"}, {Operator, ">"}}},
      {"Crystal", "class Foo(T) < Bar::Baz",
       {{Keyword, "class"}, {Text, " "}, {NameNamespace, ""}, {NameClass, "Foo"},
        {Punctuation, "("}, {Text, ""}, {NameClass, "T"}, {Text, ""}, {Punctuation, ")"},
        {Text, " "}, {Operator, "<"}, {Text, " "}, {Name, "Bar"}, {Operator, "::"},
        {Name, "Baz"}}},
      {"Crystal", "{% for x in y %}a.+(b: 1)",
       {{LiteralStringInterpol, "{%"}, {Text, " "}, {Keyword, "for"}, {Text, " "},
        {Name, "x"}, {Text, " "}, {Keyword, "in"}, {Text, " "}, {Name, "y"}, {Text, " "},
        {LiteralStringInterpol, "%}"}, {Name, "a"}, {Operator, "."}, {NameOperator, "+"},
        {Punctuation, "("}, {LiteralStringSymbol, "b"}, {Punctuation, ":"}, {Text, " "},
        {LiteralNumberInteger, "1"}, {Text, ""}, {Operator, ""}, {Punctuation, ")"}}},
      {"Crystal", ":sym :\"q\\n\" ?a <<-EOS\n",
       {{LiteralStringSymbol, ":sym"}, {Text, " "}, {LiteralStringSymbol, ":\""},
        {LiteralStringSymbol, "q"}, {LiteralStringEscape, "\\n"}, {LiteralStringSymbol, "\""},
        {Text, " "}, {LiteralStringChar, "?a"}, {Text, " "}, {LiteralStringHeredoc, "<<-EOS\n"}}},
  };
  testing::ExpectCases(cases);
}

// "pyrex" is an alias and "mod.pxd" matches by its extension, so both reach the lexer without its
// main name.
TEST(CythonTest, Lookups) {
  EXPECT_EQ(Get("pyrex"), c::Cython);
  EXPECT_EQ(Registry().Match("mod.pxd"), c::Cython);
  EXPECT_EQ(Registry().MatchMimeType("application/x-cython"), c::Cython);
  testing::ExpectRuleCounts(
      c::Cython, {{"root", 31}, {"keywords", 2}, {"builtins", 3}, {"numbers", 1},
                  {"backtick", 1}, {"name", 2}, {"funcname", 1}, {"cdef", 10},
                  {"classname", 1}, {"import", 4}, {"fromimport", 3}, {"stringescape", 1},
                  {"strings", 4}, {"nl", 1}, {"dqs", 3}, {"sqs", 3}, {"tdqs", 3}, {"tsqs", 3}});
}

// The word after "cdef int" or "cpdef public" is expected as a NameFunction, even for the plain
// variable x. After "import", each name in a comma-separated list is a NameNamespace, as is the
// one behind "as"; after "from a.b import" the imported name is a plain Name.
TEST(CythonTest, Tokens) {
  // The unclosed string shows that a one-line literal ends with its line: the newline is Text and
  // the x behind it is lexed as code. A triple-quoted string that follows only indentation is a
  // single LiteralStringDoc token. In a normal string the escape and the "%d" are split off with
  // types of their own.
  const Case cases[] = {
      {"Cython", "cdef int x = 1\n",
       {{Keyword, "cdef"}, {Text, " "}, {KeywordType, "int"}, {Text, " "}, {NameFunction, "x"},
        {Text, " "}, {Operator, "="}, {Text, " "}, {LiteralNumberFloat, "1"}, {Text, "\n"}}},
      {"Cython", "import a.b as c, d\n",
       {{Keyword, "import"}, {Text, " "}, {NameNamespace, "a.b"}, {Text, " "}, {Keyword, "as"},
        {Text, " "}, {NameNamespace, "c"}, {Text, ""}, {Operator, ","}, {Text, " "},
        {NameNamespace, "d"}, {Text, "\n"}}},
      {"Cython", "from a.b import c\n",
       {{Keyword, "from"}, {Text, " "}, {NameNamespace, "a.b"}, {Text, " "}, {Keyword, "import"},
        {Text, " "}, {Name, "c"}, {Text, "\n"}}},
      {"Cython", "s = \"a\\n%d\"\n",
       {{Name, "s"}, {Text, " "}, {Operator, "="}, {Text, " "}, {LiteralString, "\""},
        {LiteralString, "a"}, {LiteralStringEscape, "\\n"}, {LiteralStringInterpol, "%d"},
        {LiteralString, "\""}, {Text, "\n"}}},
      {"Cython", "x = 0x1F + 10L\n",
       {{Name, "x"}, {Text, " "}, {Operator, "="}, {Text, " "}, {LiteralNumberFloat, "0"},
        {Name, "x1F"}, {Text, " "}, {Operator, "+"}, {Text, " "}, {LiteralNumberFloat, "10"},
        {Name, "L"}, {Text, "\n"}}},
      {"Cython", "    \"\"\"doc\"\"\"\n",
       {{Text, "    "}, {LiteralStringDoc, "\"\"\"doc\"\"\""}, {Text, "\n"}}},
      {"Cython", "except? e\n",
       {{Keyword, "except"}, {Operator, "?"}, {Text, " "}, {Name, "e"}, {Text, "\n"}}},
      {"Cython", "\"abc\nx",
       {{LiteralString, "\""}, {LiteralString, "abc"}, {Text, "\n"}, {Name, "x"}}},
      // Raw strings have no escapes.
      {"Cython", "r'a\\q' <int>y",
       {{LiteralString, "r'"}, {LiteralString, "a"}, {LiteralString, "\\"},
        {LiteralString, "q"}, {LiteralString, "'"}, {Text, " "}, {Punctuation, "<"},
        {KeywordType, "int"}, {Punctuation, ">"}, {Name, "y"}}},
      {"Cython", "cpdef public f(a):",
       {{Keyword, "cpdef"}, {Text, " "}, {KeywordReserved, "public"}, {Text, " "},
        {NameFunction, "f"}, {Text, ""}, {Punctuation, "("}, {Name, "a"}, {Punctuation, ")"},
        {Punctuation, ":"}}},
  };
  testing::ExpectCases(cases);
}

}  // namespace
}  // namespace tintel::lexers
