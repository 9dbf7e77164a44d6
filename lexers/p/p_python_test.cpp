/*
 * Checks the Python and Python 3 lexers with the same pair of tests each: lookups together with
 * the number of rules per state, and a table of short texts with their exact tokens. Similar texts
 * in the two tables show where the lexers part, as with decorators, dotted imports, number forms
 * and backticks. Neighbouring tokens of one type stay separate and empty tokens count, so a change
 * in how a rule is split into groups shows up here even if the colours stay the same.
 */
#include <gtest/gtest.h>

#include "lexers/lexers.h"
#include "lexers/p/p.h"
#include "lexers/testing/lexertest.h"

namespace tintel::lexers {
namespace {

using testing::Case;

// Get must also accept names other than the lexer's own, here `py` and `sage`. `SConstruct` covers
// a file name without an extension, beside the usual `x.py`.
TEST(PythonTest, Lookups) {
  EXPECT_EQ(Get("py"), p::Python);
  EXPECT_EQ(Get("sage"), p::Python);
  EXPECT_EQ(Registry().Match("SConstruct"), p::Python);
  EXPECT_EQ(Registry().Match("x.py"), p::Python);
  EXPECT_EQ(Registry().MatchMimeType("text/x-python"), p::Python);
  // Root has 30 rules here and 29 in Python 3, and the backtick state appears only here, in line
  // with the flag that pythonRoot takes. The states stringescape, dqs, sqs, tdqs and tsqs have the
  // same counts in both lists; a rule added to a state that the two lexers share must be counted
  // in both.
  testing::ExpectRuleCounts(
      p::Python, {{"root", 30}, {"keywords", 1}, {"builtins", 3}, {"magicfuncs", 1},
                  {"magicvars", 1}, {"numbers", 7}, {"backtick", 1}, {"name", 2},
                  {"funcname", 3}, {"classname", 1}, {"import", 5}, {"fromimport", 5},
                  {"stringescape", 1}, {"strings-single", 4}, {"strings-double", 4}, {"dqs", 3},
                  {"sqs", 3}, {"tdqs", 3}, {"tsqs", 3}});
}

// A docstring gives three tokens: the indent, the prefix and the whole literal with its quotes.
// With no indent and no prefix the first two are empty. A string within an expression comes in
// pieces instead: prefix, opening quote, contents and closing quote, with escapes and `%s` as
// tokens of their own.
TEST(PythonTest, Tokens) {
  // A name after a dot is not taken as a builtin: `open` in `x.open` is a Name, though `object` on
  // its own is a NameBuiltin. The octal form `0o7` is not known to this lexer, so it splits into
  // `0` and the name `o7`; the Python 3 table has `0o17` as one token.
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

// Both lexers live in one catalogue, so `py3` and the MIME type ending in 3 must lead to this one
// and not to Python.
TEST(Python3Test, Lookups) {
  EXPECT_EQ(Get("py3"), p::Python3);
  EXPECT_EQ(Registry().MatchMimeType("text/x-python3"), p::Python3);
  // There is no backtick state. The two strings states have five rules against Python's four, so
  // they cannot be counted as shared.
  testing::ExpectRuleCounts(
      p::Python3, {{"root", 29}, {"keywords", 2}, {"builtins", 3}, {"magicfuncs", 1},
                   {"magicvars", 1}, {"numbers", 6}, {"name", 3}, {"funcname", 1},
                   {"classname", 1}, {"import", 5}, {"fromimport", 4}, {"stringescape", 1},
                   {"strings-single", 5}, {"strings-double", 5}, {"dqs", 3}, {"sqs", 3},
                   {"tdqs", 3}, {"tsqs", 3}});
}

// Set beside the Python table, `os.path` gives three tokens here and one there, `as` is a Keyword
// and not a KeywordNamespace, and a decorator ends before its first dot, leaving `.` and `attr` to
// the ordinary rules.
TEST(Python3Test, Tokens) {
  // A `j` is part of the number only after an exponent: `1e3j` is one token, while `2j` and `1.5j`
  // leave `j` as a Name. In `{x!r:>10}{` the complete field is one interpolation token and the
  // lone brace is plain string text. The identifiers are written as UTF-8 bytes;
  // `\xf0\x9d\x90\x80` is the single character U+1D400. A hex escape takes all hex digits after
  // it, so a letter from a to f must not directly follow one.
  const Case cases[] = {
      {"Python 3", "async def f(x: int) -> None:",
       {{Keyword, "async"}, {Text, " "}, {Keyword, "def"}, {Text, " "}, {NameFunction, "f"},
        {Punctuation, "("}, {Name, "x"}, {Punctuation, ":"}, {Text, " "}, {NameBuiltin, "int"},
        {Punctuation, ")"}, {Text, " "}, {Operator, "-"}, {Operator, ">"}, {Text, " "},
        {KeywordConstant, "None"}, {Punctuation, ":"}}},
      {"Python 3", "    \"\"\"Doc.\"\"\"",
       {{Text, "    "}, {LiteralStringAffix, ""}, {LiteralStringDoc, "\"\"\"Doc.\"\"\""}}},
      {"Python 3", "x = \"{x!r:>10}{\"",
       {{Name, "x"}, {Text, " "}, {Operator, "="}, {Text, " "}, {LiteralStringAffix, ""},
        {LiteralStringDouble, "\""}, {LiteralStringInterpol, "{x!r:>10}"},
        {LiteralStringDouble, "{"}, {LiteralStringDouble, "\""}}},
      {"Python 3", "x = '%d'",
       {{Name, "x"}, {Text, " "}, {Operator, "="}, {Text, " "}, {LiteralStringAffix, ""},
        {LiteralStringSingle, "'"}, {LiteralStringInterpol, "%d"}, {LiteralStringSingle, "'"}}},
      {"Python 3", "a @ b",
       {{Name, "a"}, {Text, " "}, {Operator, "@"}, {Text, " "}, {Name, "b"}}},
      {"Python 3", "@dec.attr", {{NameDecorator, "@dec"}, {Operator, "."}, {Name, "attr"}}},
      {"Python 3", "0o17 0b1 2j 1e3j 1.5j",
       {{LiteralNumberOct, "0o17"}, {Text, " "}, {LiteralNumberBin, "0b1"}, {Text, " "},
        {LiteralNumberInteger, "2"}, {Name, "j"}, {Text, " "}, {LiteralNumberFloat, "1e3j"},
        {Text, " "}, {LiteralNumberFloat, "1.5"}, {Name, "j"}}},
      {"Python 3", "from .mod import (y, z)",
       {{KeywordNamespace, "from"}, {Text, " "}, {NameNamespace, "."}, {NameNamespace, "mod"},
        {Text, " "}, {Keyword, "import"}, {Text, " "}, {Punctuation, "("}, {Name, "y"},
        {Punctuation, ","}, {Text, " "}, {Name, "z"}, {Punctuation, ")"}}},
      {"Python 3", "import os.path as op, sys",
       {{KeywordNamespace, "import"}, {Text, " "}, {NameNamespace, "os"}, {NameNamespace, "."},
        {NameNamespace, "path"}, {Text, " "}, {Keyword, "as"}, {Text, " "},
        {NameNamespace, "op"}, {Text, ""}, {Operator, ","}, {Text, " "}, {NameNamespace, "sys"}}},
      // Identifiers of any script, including ones outside the basic plane.
      {"Python 3", "\xc3\xa9t\xc3\xa9 = \xf0\x9d\x90\x80x",
       {{Name, "\xc3\xa9t\xc3\xa9"}, {Text, " "}, {Operator, "="}, {Text, " "},
        {Name, "\xf0\x9d\x90\x80x"}}},
      {"Python 3", "class \xce\xa9:",
       {{Keyword, "class"}, {Text, " "}, {NameClass, "\xce\xa9"}, {Punctuation, ":"}}},
      {"Python 3", "print(x.format)",
       {{NameBuiltin, "print"}, {Punctuation, "("}, {Name, "x"}, {Operator, "."},
        {Name, "format"}, {Punctuation, ")"}}},
      // No backtick rule: left to the engine as unmatched text.
      {"Python 3", "`x`", {{Error, "`"}, {Name, "x"}, {Error, "`"}}},
  };
  testing::ExpectCases(cases);
}

}  // namespace
}  // namespace tintel::lexers
