// TradingView, Transact-SQL, Turing and Turtle.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "lexers/lexers.h"
#include "lexers/t/t.h"
#include "lexers/testing/lexertest.h"

namespace tintel::lexers {
namespace {

using testing::Case;

// A lone quote, used by q() and by expected tokens where a lexer emits the delimiter apart from
// the content.
constexpr const char* kDq = "\"";
// Wraps without escaping: a quote inside s goes in as it stands, so a doubled quote stays doubled.
// The inner std::string is what lets operator+ join the const char*.
std::string q(std::string_view s) { return kDq + std::string(s) + kDq; }

// Alias, file name and MIME type must lead to the same object: the checks compare pointers, so a
// second lexer with equal rules would fail them.
TEST(TradingViewTest, Lookups) {
  EXPECT_EQ(Get("tv"), t::TradingView);
  EXPECT_EQ(Registry().Match("script.tv"), t::TradingView);
  EXPECT_EQ(Registry().MatchMimeType("text/x-tradingview"), t::TradingView);
  // Adding or dropping a rule changes this number, so the count has to be updated together with
  // the rules.
  testing::ExpectRuleCounts(t::TradingView, {{"root", 18}});
}

// Expected tokens stay unmerged: the blank and "overlay" are two Text tokens side by side, so the
// cases pin where one match ends and the next begins. A name's type depends on what follows:
// "time(" is a function, "time " a variable, and "color" before "=" plain text. An exponent needs
// its sign, which keeps "1e+5" whole but splits "1e5". Single quotes take one character, so both
// quotes of "'ab'" are errors.
TEST(TradingViewTest, Tokens) {
  // Every text gets its final newline appended.
  const Case cases[] = {
      {"TradingView", "// note\n", {{CommentSingle, "// note"}, {Text, "\n"}}},
      {"TradingView", "// note", {{CommentSingle, "// note"}, {Text, "\n"}}},
      {"TradingView", "study(" + q("My Script") + ", overlay=true)",
       {{NameFunction, "study"}, {Text, "("}, {LiteralString, q("My Script")},
        {Punctuation, ","}, {Text, " "}, {Text, "overlay"}, {KeywordPseudo, "="},
        {KeywordConstant, "true"}, {Text, ")"}, {Text, "\n"}}},
      {"TradingView", "x = close",
       {{Text, "x"}, {Text, " "}, {KeywordPseudo, "="}, {Text, " "}, {NameVariable, "close"},
        {Text, "\n"}}},
      // Numbers take one digit before the point.
      {"TradingView", "int n = 123",
       {{KeywordType, "int"}, {Text, " "}, {NameVariable, "n"}, {Text, " "},
        {KeywordPseudo, "="}, {Text, " "}, {LiteralNumber, "1"}, {LiteralNumber, "2"},
        {LiteralNumber, "3"}, {Text, "\n"}}},
      {"TradingView", "float f",
       {{NameVariable, "float"}, {Text, " "}, {Text, "f"}, {Text, "\n"}}},
      {"TradingView", "c := color.new(color.blue, 50)",
       {{Text, "c"}, {Text, " "}, {Punctuation, ":"}, {KeywordPseudo, "="}, {Text, " "},
        {NameFunction, "color.new"}, {Text, "("}, {NameVariable, "color.blue"},
        {Punctuation, ","}, {Text, " "}, {LiteralNumber, "5"}, {LiteralNumber, "0"},
        {Text, ")"}, {Text, "\n"}}},
      {"TradingView", "time(", {{NameFunction, "time"}, {Text, "("}, {Text, "\n"}}},
      {"TradingView", "time ", {{NameVariable, "time"}, {Text, " "}, {Text, "\n"}}},
      {"TradingView", "color=1",
       {{Text, "color"}, {KeywordPseudo, "="}, {LiteralNumber, "1"}, {Text, "\n"}}},
      {"TradingView", "1e+5 1e5 10.5 #ff0000",
       {{LiteralNumber, "1e+5"}, {Text, " "}, {LiteralNumber, "1"}, {Text, "e5"}, {Text, " "},
        {LiteralNumber, "1"}, {LiteralNumber, "0.5"}, {Text, " "},
        {LiteralStringOther, "#ff0000"}, {Text, "\n"}}},
      {"TradingView", "'a' 'ab'",
       {{LiteralString, "'a'"}, {Text, " "}, {Error, "'"}, {Text, "ab"}, {Error, "'"},
        {Text, "\n"}}},
      {"TradingView", "\"open\n", {{LiteralString, "\"open\n"}}},
      {"TradingView", "a >= b and not c",
       {{Text, "a"}, {Text, " "}, {Operator, ">="}, {Text, " "}, {Text, "b"}, {Text, " "},
        {OperatorWord, "and"}, {Text, " "}, {OperatorWord, "not"}, {Text, " "}, {Text, "c"},
        {Text, "\n"}}},
  };
  // The newline is added just where it is lacking: "// note" and "// note\n" expect the same two
  // tokens. The unclosed string swallows its own newline, so no Text token follows it.
  testing::ExpectCases(cases);
}

TEST(TransactSQLTest, Lookups) {
  EXPECT_EQ(Get("t-sql"), t::TransactSQL);
  EXPECT_EQ(Get("tsql"), t::TransactSQL);
  EXPECT_EQ(Registry().MatchMimeType("text/x-tsql"), t::TransactSQL);
  // The other lexers tested here are looked up by a file name; this one claims none, so the empty
  // list is pinned instead.
  EXPECT_TRUE(t::TransactSQL->Config().Filenames.empty());
  // The states string and quoted-ident have to tell apart a doubled quote, plain content and the
  // closing quote. The doubled form must win over the closing one, or 'it''s' would end after "it"
  // and start a second string.
  testing::ExpectRuleCounts(t::TransactSQL, {{"root", 23},
                                             {"multiline-comments", 4},
                                             {"string", 3},
                                             {"quoted-ident", 3}});
}

TEST(TransactSQLTest, Tokens) {
  // No newline is appended for this lexer, so "goto" and "done:" really end the text and show that
  // their rules need nothing behind them.
  const Case cases[] = {
      {"Transact-SQL", "SELECT * FROM t",
       {{Keyword, "SELECT"}, {TextWhitespace, " "}, {Operator, "*"}, {TextWhitespace, " "},
        {Keyword, "FROM"}, {TextWhitespace, " "}, {Name, "t"}}},
      {"Transact-SQL", "select * from t",
       {{Keyword, "select"}, {TextWhitespace, " "}, {Operator, "*"}, {TextWhitespace, " "},
        {Keyword, "from"}, {TextWhitespace, " "}, {Name, "t"}}},
      {"Transact-SQL", "a <= 1 != 2",
       {{Name, "a"}, {TextWhitespace, " "}, {Operator, "<"}, {Operator, "="},
        {TextWhitespace, " "}, {LiteralNumberInteger, "1"}, {TextWhitespace, " "},
        {Operator, "!="}, {TextWhitespace, " "}, {LiteralNumberInteger, "2"}}},
      {"Transact-SQL", "-- note\nx", {{CommentSingle, "-- note\n"}, {Name, "x"}}},
      {"Transact-SQL", "/* a /* b */ c */x",
       {{CommentMultiline, "/*"}, {CommentMultiline, " a "}, {CommentMultiline, "/*"},
        {CommentMultiline, " b "}, {CommentMultiline, "*/"}, {CommentMultiline, " c "},
        {CommentMultiline, "*/"}, {Name, "x"}}},
      {"Transact-SQL", "'it''s'",
       {{LiteralStringSingle, "'"}, {LiteralStringSingle, "it"}, {LiteralStringSingle, "''"},
        {LiteralStringSingle, "s"}, {LiteralStringSingle, "'"}}},
      {"Transact-SQL", "[Order Details]",
       {{Operator, "["}, {Name, "Order Details"}, {Operator, "]"}}},
      {"Transact-SQL", "@@ROWCOUNT @id #temp ##g ?",
       {{NameBuiltin, "@@ROWCOUNT"}, {TextWhitespace, " "}, {NameVariable, "@id"},
        {TextWhitespace, " "}, {Name, "#temp"}, {TextWhitespace, " "}, {Name, "##g"},
        {TextWhitespace, " "}, {NameVariableMagic, "?"}}},
      {"Transact-SQL", "goto done", {{Keyword, "goto"}, {TextWhitespace, " "},
                                     {NameLabel, "done"}}},
      {"Transact-SQL", "done:", {{NameLabel, "done"}, {Punctuation, ":"}}},
      {"Transact-SQL", "goto", {{Keyword, "goto"}}},
      {"Transact-SQL", "0xFF 1.5e3 .5 2E10 42",
       {{LiteralNumberHex, "0xFF"}, {TextWhitespace, " "}, {LiteralNumberFloat, "1.5e3"},
        {TextWhitespace, " "}, {LiteralNumberFloat, ".5"}, {TextWhitespace, " "},
        {LiteralNumberFloat, "2E10"}, {TextWhitespace, " "}, {LiteralNumberInteger, "42"}}},
      // A word of several lists takes the first list's type in rule order.
      {"Transact-SQL", "char COUNT_BIG(x) all $partition left",
       {{NameClass, "char"}, {TextWhitespace, " "}, {NameFunction, "COUNT_BIG"},
        {Punctuation, "("}, {Name, "x"}, {Punctuation, ")"}, {TextWhitespace, " "},
        {OperatorWord, "all"}, {TextWhitespace, " "}, {NameFunction, "$partition"},
        {TextWhitespace, " "}, {NameFunction, "left"}}},
      {"Transact-SQL", q("col") + " " + q("a\"\"b"),
       {{LiteralStringName, kDq}, {LiteralStringName, "col"}, {LiteralStringName, kDq},
        {TextWhitespace, " "}, {LiteralStringName, kDq}, {LiteralStringName, "a"},
        {LiteralStringName, "\"\""}, {LiteralStringName, "b"}, {LiteralStringName, kDq}}},
      {"Transact-SQL", "end-exec",
       {{Keyword, "end"}, {Operator, "-"}, {Keyword, "exec"}}},
      {"Transact-SQL", "x::y",
       {{NameLabel, "x"}, {Punctuation, ":"}, {Error, ":"}, {Name, "y"}}},
      {"Transact-SQL", "! {", {{Error, "!"}, {TextWhitespace, " "}, {Error, "{"}}},
  };
  testing::ExpectCases(cases);
}

TEST(TuringTest, Lookups) {
  EXPECT_EQ(Get("turing"), t::Turing);
  EXPECT_EQ(Registry().Match("prog.tu"), t::Turing);
  EXPECT_EQ(Registry().MatchMimeType("text/x-turing"), t::Turing);
  testing::ExpectRuleCounts(t::Turing, {{"root", 23}});
}

// A line comment has to end in a newline and takes it along, so "% last" at the end of the text
// falls back to an error, a blank and a name. In "08" the 8 is no octal digit and a leading zero
// cannot open a longer decimal, which gives "0" and "8"; "017" stays whole. A trailing "i" makes
// "2.5e+3i" a LiteralNumber, whereas "1.5" is a float.
TEST(TuringTest, Tokens) {
  // ":=" must be tried before ":", or the assignment would split into punctuation and an operator.
  const Case cases[] = {
      {"Turing", "var x : int := 5",
       {{KeywordDeclaration, "var"}, {Text, " "}, {NameOther, "x"}, {Text, " "},
        {Punctuation, ":"}, {Text, " "}, {KeywordType, "int"}, {Text, " "},
        {Operator, ":="}, {Text, " "}, {LiteralNumberInteger, "5"}}},
      {"Turing", "% comment\nx", {{CommentSingle, "% comment\n"}, {NameOther, "x"}}},
      {"Turing", "% last", {{Error, "%"}, {Text, " "}, {NameOther, "last"}}},
      // Operator alternatives are tried in their order, with no word boundary.
      {"Turing", "a >= b",
       {{NameOther, "a"}, {Text, " "}, {Operator, ">"}, {Operator, "="}, {Text, " "},
        {NameOther, "b"}}},
      {"Turing", "c not= d",
       {{NameOther, "c"}, {Text, " "}, {Operator, "not="}, {Text, " "}, {NameOther, "d"}}},
      {"Turing", "put index",
       {{Keyword, "put"}, {Text, " "}, {Operator, "in"}, {NameOther, "dex"}}},
      {"Turing", "3i 2.5e+3i 1.5 .5 017 0x1F 08",
       {{LiteralNumber, "3i"}, {Text, " "}, {LiteralNumber, "2.5e+3i"}, {Text, " "},
        {LiteralNumberFloat, "1.5"}, {Text, " "}, {LiteralNumberFloat, ".5"}, {Text, " "},
        {LiteralNumberOct, "017"}, {Text, " "}, {LiteralNumberHex, "0x1F"}, {Text, " "},
        {LiteralNumberInteger, "0"}, {LiteralNumberInteger, "8"}}},
      {"Turing", "'a' '\\n' " + q("a\\\"b"),
       {{LiteralStringChar, "'a'"}, {Text, " "}, {LiteralStringChar, "'\\n'"}, {Text, " "},
        {LiteralString, q("a\\\"b")}}},
      {"Turing", "/* multi\nline */", {{CommentMultiline, "/* multi\nline */"}}},
      {"Turing", "int1 \\\n", {{KeywordType, "int1"}, {Text, " "}, {Text, "\\\n"}}},
  };
  testing::ExpectCases(cases);
}

TEST(TurtleTest, Lookups) {
  EXPECT_EQ(Get("turtle"), t::Turtle);
  EXPECT_EQ(Registry().Match("graph.ttl"), t::Turtle);
  EXPECT_EQ(Registry().MatchMimeType("application/x-turtle"), t::Turtle);
  // The four quoted-string states differ in their delimiter. string-escape handles what follows a
  // backslash; end-of-string runs after the closing delimiter and chooses between a language tag,
  // a type given as an IRI, a type given as a prefixed name, and nothing at all.
  testing::ExpectRuleCounts(t::Turtle, {{"root", 16},
                                        {"triple-double-quoted-string", 3},
                                        {"single-double-quoted-string", 3},
                                        {"triple-single-quoted-string", 3},
                                        {"single-single-quoted-string", 3},
                                        {"string-escape", 1},
                                        {"end-of-string", 4}});
}

// Optional groups emit a token even when they match nothing: "base <urn:b>" ends in an empty
// TextWhitespace and an empty Punctuation, where "@BASE <u>." has its dot. Unknown text fails one
// character at a time, so "foo" makes three errors. A short string cannot cross a newline: after
// the unclosed "ab" the lexer is back in root and reads "x:y" as a prefixed name. "1e3" is one
// float, but "1.5E3" breaks before the capital E.
TEST(TurtleTest, Tokens) {
  // A std::string, so that + can join it with literals. Inside long content one or two quotes are
  // ordinary text; three in a row are needed to close it, and without them the content runs to the
  // end of the text.
  const std::string tq = "\"\"\"";
  // A comment needs at least one character after "#", so a "#" directly before the newline is an
  // error. The newline stays outside the comment as whitespace.
  const Case cases[] = {
      {"Turtle", "@prefix ex: <urn:ex#> .",
       {{Keyword, "@prefix"}, {TextWhitespace, " "}, {NameNamespace, "ex:"},
        {TextWhitespace, " "}, {NameVariable, "<urn:ex#>"}, {TextWhitespace, " "},
        {Punctuation, "."}}},
      {"Turtle", "PREFIX foaf: <urn:f#>\n",
       {{Keyword, "PREFIX"}, {TextWhitespace, " "}, {NameNamespace, "foaf:"},
        {TextWhitespace, " "}, {NameVariable, "<urn:f#>"}, {TextWhitespace, "\n"},
        {Punctuation, ""}}},
      {"Turtle", "base <urn:b>",
       {{Keyword, "base"}, {TextWhitespace, " "}, {NameVariable, "<urn:b>"},
        {TextWhitespace, ""}, {Punctuation, ""}}},
      {"Turtle", "@BASE <u>.",
       {{Keyword, "@BASE"}, {TextWhitespace, " "}, {NameVariable, "<u>"},
        {TextWhitespace, ""}, {Punctuation, "."}}},
      {"Turtle", "ex:s a ex:C ;",
       {{NameNamespace, "ex:"}, {NameTag, "s"}, {TextWhitespace, " "}, {KeywordType, "a"},
        {TextWhitespace, " "}, {NameNamespace, "ex:"}, {NameTag, "C"}, {TextWhitespace, " "},
        {Punctuation, ";"}}},
      {"Turtle", "ex:s A ex:C",
       {{NameNamespace, "ex:"}, {NameTag, "s"}, {TextWhitespace, " "}, {KeywordType, "A"},
        {TextWhitespace, " "}, {NameNamespace, "ex:"}, {NameTag, "C"}}},
      // "a" only between whitespace.
      {"Turtle", "a ex:s a;",
       {{Error, "a"}, {TextWhitespace, " "}, {NameNamespace, "ex:"}, {NameTag, "s"},
        {TextWhitespace, " "}, {Error, "a"}, {Punctuation, ";"}}},
      {"Turtle", q("chat") + "@en-US .",
       {{LiteralString, kDq}, {LiteralString, "chat"}, {LiteralString, kDq},
        {Operator, "@"}, {GenericEmph, "en-US"}, {TextWhitespace, " "}, {Punctuation, "."}}},
      {"Turtle", q("5") + "^^xsd:integer",
       {{LiteralString, kDq}, {LiteralString, "5"}, {LiteralString, kDq}, {Operator, "^^"},
        {GenericEmph, "xsd:"}, {GenericEmph, "integer"}}},
      {"Turtle", q("x") + "^^<urn:t>",
       {{LiteralString, kDq}, {LiteralString, "x"}, {LiteralString, kDq}, {Operator, "^^"},
        {GenericEmph, "<urn:t>"}}},
      {"Turtle", tq + "long\n" + q("q") + " text" + tq + " .",
       {{LiteralString, tq}, {LiteralString, "long\n" + q("q") + " text"},
        {LiteralString, tq}, {TextWhitespace, " "}, {Punctuation, "."}}},
      // The content ends before the next delimiter, not the last one.
      {"Turtle", tq + "a" + tq + " " + tq + "b" + tq,
       {{LiteralString, tq}, {LiteralString, "a"}, {LiteralString, tq},
        {TextWhitespace, " "}, {LiteralString, tq}, {LiteralString, "b"},
        {LiteralString, tq}}},
      {"Turtle", tq + "a\"\"b\nc", {{LiteralString, tq}, {LiteralString, "a\"\"b\nc"}}},
      // An escape inside a long string: the text before it stays string text.
      {"Turtle", "'''a\\'b'''",
       {{LiteralString, "'''"}, {LiteralString, "a"}, {LiteralString, "\\"},
        {LiteralString, "'"}, {LiteralString, "b"}, {LiteralString, "'''"}}},
      {"Turtle", "true 1.5 1e3 42 -7 1.5E3",
       {{Literal, "true"}, {TextWhitespace, " "}, {LiteralNumberFloat, "1.5"},
        {TextWhitespace, " "}, {LiteralNumberFloat, "1e3"}, {TextWhitespace, " "},
        {LiteralNumberInteger, "42"}, {TextWhitespace, " "}, {LiteralNumberInteger, "-7"},
        {TextWhitespace, " "}, {LiteralNumberFloat, "1.5"}, {LiteralNumberFloat, "E3"}}},
      {"Turtle", "# comment\n#\n",
       {{Comment, "# comment"}, {TextWhitespace, "\n"}, {Error, "#"},
        {TextWhitespace, "\n"}}},
      {"Turtle", q("a\\\"b"),
       {{LiteralString, kDq}, {LiteralString, "a"}, {LiteralString, "\\"},
        {LiteralString, kDq}, {LiteralString, "b"}, {LiteralString, kDq}}},
      {"Turtle", "foo", {{Error, "f"}, {Error, "o"}, {Error, "o"}}},
      {"Turtle", "\"ab\nx:y",
       {{LiteralString, kDq}, {LiteralString, "ab"}, {TextWhitespace, "\n"},
        {NameNamespace, "x:"}, {NameTag, "y"}}},
  };
  // An escape is emitted in two parts, the backslash and the character behind it, so an escaped
  // quote is content and does not close the string.
  testing::ExpectCases(cases);
}

}  // namespace
}  // namespace tintel::lexers
