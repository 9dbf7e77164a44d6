/*
 * Pins how the Solidity, SPARQL, SQL and Squid lexers are found and how they split text. The
 * Lookups tests compare registry results with the unit's exported pointers and fix the number of
 * rules in each listed state. The Tokens tests are tables of lexer name, source and expected
 * tokens, with a start state as an optional last field, and pass them to ExpectCases. One more
 * test strips a guard from Squid's address pattern and checks that both forms match alike.
 */
#include <string>

#include <gtest/gtest.h>

#include "lexers/lexers.h"
#include "lexers/s/s.h"
#include "lexers/testing/lexertest.h"

namespace tintel::lexers {
namespace {

using testing::Case;

// Texts whose quote characters would make the tables hard to read.
constexpr const char* kDq = "\"";
// Adds one quote at each end and escapes nothing: q(q(q(s))) gives s in triple quotes, and
// q("a\\n") holds a backslash and an "n", not a line break.
std::string q(std::string_view s) { return kDq + std::string(s) + kDq; }

// Pointers are compared, not names, so a second lexer registered under the same alias or file
// pattern would fail here.
TEST(SolidityTest, Lookups) {
  EXPECT_EQ(Get("sol"), s::Solidity);
  EXPECT_EQ(Get("solidity"), s::Solidity);
  EXPECT_EQ(Registry().Match("x.sol"), s::Solidity);
  EXPECT_TRUE(s::Solidity->Config().MimeTypes.empty());
  // A rule added to or dropped from a listed state changes its count, even if no token case
  // reaches that rule. Update the number along with the rules.
  testing::ExpectRuleCounts(
      s::Solidity, {{"assembly", 12}, {"comments", 3}, {"keywords-other", 14},
                    {"keywords-types", 6}, {"numbers", 2}, {"string-parse-common", 4},
                    {"string-parse-double", 2}, {"string-parse-single", 2}, {"strings", 4},
                    {"whitespace", 1}, {"root", 19}});
}

TEST(SolidityTest, Tokens) {
  // Names just outside a type family, such as int264 and bytes33, must fall through to Name.
  // Numbers have no exponent or fraction, so 1e18 is "1" and "e18", and 1.5 is three tokens. A
  // line comment needs its newline: the last "// end" comes out as two operators and a name. An
  // open block comment runs to the end of the text. In the string broken by a newline, "c" is
  // lexed in root and the last quote opens a new string.
  const Case cases[] = {
      {"Solidity", "pragma solidity ^0.4.0;",
       {{KeywordReserved, "pragma solidity"}, {Text, " "}, {Operator, "^"},
        {LiteralNumberInteger, "0"}, {Punctuation, "."}, {LiteralNumberInteger, "4"},
        {Punctuation, "."}, {LiteralNumberInteger, "0"}, {Punctuation, ";"}}},
      {"Solidity", "pragma  solidity", {{Name, "pragma"}, {Text, "  "}, {Name, "solidity"}}},
      {"Solidity", "uint256 x = 0x1F;",
       {{KeywordType, "uint256"}, {Text, " "}, {Name, "x"}, {Text, " "}, {Operator, "="},
        {Text, " "}, {LiteralNumberHex, "0x1F"}, {Punctuation, ";"}}},
      // Whole words only, from the generated fixed-point families too.
      {"Solidity", "ufixed128x18 fixed256x0 fixed8x80 bytes10 fixed8x81 ufixed256x1 int264 bytes33",
       {{KeywordType, "ufixed128x18"}, {Text, " "}, {KeywordType, "fixed256x0"}, {Text, " "},
        {KeywordType, "fixed8x80"}, {Text, " "}, {KeywordType, "bytes10"}, {Text, " "},
        {Name, "fixed8x81"}, {Text, " "}, {Name, "ufixed256x1"}, {Text, " "}, {Name, "int264"},
        {Text, " "}, {Name, "bytes33"}}},
      {"Solidity", "msg.sender.transfer(1 ether);",
       {{NameBuiltin, "msg"}, {Punctuation, "."}, {NameBuiltin, "sender"}, {Punctuation, "."},
        {NameBuiltin, "transfer"}, {Punctuation, "("}, {LiteralNumberInteger, "1"}, {Text, " "},
        {KeywordConstant, "ether"}, {Punctuation, ")"}, {Punctuation, ";"}}},
      {"Solidity", "x = 1e18 + 1.5;",
       {{Name, "x"}, {Text, " "}, {Operator, "="}, {Text, " "}, {LiteralNumberInteger, "1"},
        {Name, "e18"}, {Text, " "}, {Operator, "+"}, {Text, " "}, {LiteralNumberInteger, "1"},
        {Punctuation, "."}, {LiteralNumberInteger, "5"}, {Punctuation, ";"}}},
      {"Solidity", "a >>>= b => c != d",
       {{Name, "a"}, {Text, " "}, {Operator, ">>>="}, {Text, " "}, {Name, "b"}, {Text, " "},
        {Operator, "=>"}, {Text, " "}, {Name, "c"}, {Text, " "}, {Operator, "!="}, {Text, " "},
        {Name, "d"}}},
      {"Solidity", "function f() returns (bytes32) {",
       {{KeywordDeclaration, "function"}, {Text, " "}, {Name, "f"}, {Punctuation, "("},
        {Punctuation, ")"}, {Text, " "}, {Keyword, "returns"}, {Text, " "}, {Punctuation, "("},
        {KeywordType, "bytes32"}, {Punctuation, ")"}, {Text, " "}, {Punctuation, "{"}}},
      // The block's "}" leaves "assembly" pushed once; the next "}" returns to root.
      {"Solidity", "assembly { let r := add(1, 2) } return x; } y",
       {{Keyword, "assembly"}, {Text, " "}, {Punctuation, "{"}, {Text, " "},
        {OperatorWord, "let"}, {Text, " "}, {NameVariable, "r"}, {Text, " "}, {Operator, ":="},
        {Text, " "}, {NameFunction, "add"}, {Punctuation, "("}, {LiteralNumberInteger, "1"},
        {Punctuation, ","}, {Text, " "}, {LiteralNumberInteger, "2"}, {Punctuation, ")"},
        {Text, " "}, {Punctuation, "}"}, {Text, " "}, {NameFunction, "return"}, {Text, " "},
        {Name, "x"}, {Error, ";"}, {Text, " "}, {Punctuation, "}"}, {Text, " "}, {Name, "y"}}},
      {"Solidity", "lbl:\nx", {{NameLabel, "lbl"}, {Punctuation, ":\n"}, {Name, "x"}}, "assembly"},
      {"Solidity", q("a\\n"),
       {{LiteralString, kDq}, {LiteralString, "a"}, {LiteralStringEscape, "\\n"},
        {LiteralString, kDq}}},
      {"Solidity", q("it's") + " 'say " + q("hi") + "'",
       {{LiteralString, kDq}, {LiteralString, "it"}, {LiteralString, "'"}, {LiteralString, "s"},
        {LiteralString, kDq}, {Text, " "}, {LiteralString, "'"}, {LiteralString, "say "},
        {LiteralString, kDq}, {LiteralString, "hi"}, {LiteralString, kDq},
        {LiteralString, "'"}}},
      // An unescaped newline ends the string: back in root.
      {"Solidity", q("ab\nc"),
       {{LiteralString, kDq}, {LiteralString, "ab"}, {Text, "\n"}, {Name, "c"},
        {LiteralString, kDq}}},
      {"Solidity", q("\\x\n1") + " hex'0aF'",
       {{LiteralString, kDq}, {LiteralStringEscape, "\\x\n1"}, {LiteralString, kDq},
        {Text, " "}, {LiteralString, "hex'0aF'"}}},
      {"Solidity", "/* x\ny", {{CommentMultiline, "/* x\ny"}}},
      {"Solidity", "// a\n} // end",
       {{CommentSingle, "// a\n"}, {Punctuation, "}"}, {Text, " "}, {Operator, "/"},
        {Operator, "/"}, {Text, " "}, {Name, "end"}}},
  };
  // Neighbouring tokens of one type are listed apart, as with the quote and the text of a string.
  // A rule change that only moves a split therefore shows up, even though the types stay the same.
  testing::ExpectCases(cases);
}

TEST(SparqlTest, Lookups) {
  EXPECT_EQ(Get("sparql"), s::Sparql);
  EXPECT_EQ(Registry().Match("x.rq"), s::Sparql);
  EXPECT_EQ(Registry().Match("x.sparql"), s::Sparql);
  // MIME types are a separate path into the registry from the aliases and file patterns above.
  EXPECT_EQ(Registry().MatchMimeType("application/sparql-query"), s::Sparql);
  testing::ExpectRuleCounts(
      s::Sparql, {{"root", 19}, {"triple-double-quoted-string", 3},
                  {"single-double-quoted-string", 3}, {"triple-single-quoted-string", 3},
                  {"single-single-quoted-string", 3}, {"string-escape", 3},
                  {"end-of-string", 3}});
}

TEST(SparqlTest, Tokens) {
  // A group that matches nothing still gives a token, hence the empty NameTag after "foaf:".
  // Keywords win over prefixes: "base:x" is the keyword, then ":" with an empty prefix. "strx" is
  // no builtin and no other rule fits, so it becomes one Error per character. "true" has no such
  // boundary and splits from the "1". A label keeps an inner dot but not a final one. "?x-1"
  // yields the signed number -1, not a minus. In '''a\'''' the first of the four quotes is escaped
  // and the other three close the string.
  const Case cases[] = {
      {"SPARQL", "PREFIX foaf: <p#>",
       {{Keyword, "PREFIX"}, {Text, " "}, {NameNamespace, "foaf"}, {Punctuation, ":"},
        {NameTag, ""}, {Text, " "}, {NameLabel, "<p#>"}}},
      {"SPARQL", "SELECT ?x WHERE { ?x a foaf:Person . }",
       {{Keyword, "SELECT"}, {Text, " "}, {NameVariable, "?x"}, {Text, " "}, {Keyword, "WHERE"},
        {Text, " "}, {Punctuation, "{"}, {Text, " "}, {NameVariable, "?x"}, {Text, " "},
        {Keyword, "a"}, {Text, " "}, {NameNamespace, "foaf"}, {Punctuation, ":"},
        {NameTag, "Person"}, {Text, " "}, {Punctuation, "."}, {Text, " "}, {Punctuation, "}"}}},
      {"SPARQL", "ORDER  BY\n?x", {{Keyword, "ORDER  BY"}, {Text, "\n"}, {NameVariable, "?x"}}},
      // Names beyond ASCII: letters, marks after the first character.
      {"SPARQL", "?été ex:ça·b", {{NameVariable, "?été"}, {Text, " "}, {NameNamespace, "ex"},
        {Punctuation, ":"}, {NameTag, "ça·b"}}},
      {"SPARQL", "ex:a%20b\\,c",
       {{NameNamespace, "ex"}, {Punctuation, ":"}, {NameTag, "a%20b\\,c"}}},
      {"SPARQL", q("Ann") + "@en-GB .",
       {{LiteralString, kDq}, {LiteralString, "Ann"}, {LiteralString, kDq}, {Operator, "@"},
        {NameFunction, "en-GB"}, {Text, " "}, {Punctuation, "."}}},
      {"SPARQL", q("3") + "^^xsd:int",
       {{LiteralString, kDq}, {LiteralString, "3"}, {LiteralString, kDq}, {Operator, "^^"},
        {NameNamespace, "xsd"}, {Punctuation, ":"}, {NameTag, "int"}}},
      {"SPARQL", q("x\\u00e9\\n"),
       {{LiteralString, kDq}, {LiteralString, "x"}, {LiteralString, "\\"},
        {LiteralStringEscape, "u00e9"}, {LiteralString, "\\"}, {LiteralStringEscape, "n"},
        {LiteralString, kDq}}},
      {"SPARQL", "FILTER(?x-1 >= 1.) -.5 +1.5e-3",
       {{Keyword, "FILTER"}, {Punctuation, "("}, {NameVariable, "?x"},
        {LiteralNumberInteger, "-1"}, {Text, " "}, {Operator, ">="}, {Text, " "},
        {LiteralNumberFloat, "1."}, {Punctuation, ")"}, {Text, " "}, {LiteralNumberFloat, "-.5"},
        {Text, " "}, {LiteralNumberFloat, "+1.5e-3"}}},
      {"SPARQL", "base:x a:b",
       {{Keyword, "base"}, {NameNamespace, ""}, {Punctuation, ":"}, {NameTag, "x"}, {Text, " "},
        {Keyword, "a"}, {NameNamespace, ""}, {Punctuation, ":"}, {NameTag, "b"}}},
      {"SPARQL", "true1 foo STRLEN str",
       {{KeywordConstant, "true"}, {LiteralNumberInteger, "1"}, {Text, " "}, {Error, "f"},
        {Error, "o"}, {Error, "o"}, {Text, " "}, {NameFunction, "STRLEN"}, {Text, " "},
        {NameFunction, "str"}}},
      {"SPARQL", "strx", {{Error, "s"}, {Error, "t"}, {Error, "r"}, {Error, "x"}}},
      {"SPARQL", "_:b1. _:b.1",
       {{NameLabel, "_:b1"}, {Punctuation, "."}, {Text, " "}, {NameLabel, "_:b.1"}}},
      {"SPARQL", "<a b>",
       {{Operator, "<"}, {Keyword, "a"}, {Text, " "}, {Error, "b"}, {Operator, ">"}}},
      // Long strings: the content stops before a backslash or the closing quotes.
      {"SPARQL", q(q(q("a\"\nb"))) + " .",
       {{LiteralString, "\"\"\""}, {LiteralString, "a\"\nb"}, {LiteralString, "\"\"\""},
        {Text, " "}, {Punctuation, "."}}},
      {"SPARQL", q(q(q(""))) + " .",
       {{LiteralString, "\"\"\""}, {LiteralString, "\"\"\""}, {Text, " "}, {Punctuation, "."}}},
      {"SPARQL", "'''a\\'''' .",
       {{LiteralString, "'''"}, {LiteralString, "a"}, {LiteralStringEscape, "\\"},
        {LiteralStringEscape, "'"}, {LiteralString, "'''"}, {Text, " "}, {Punctuation, "."}}},
      {"SPARQL", q("ab\ncd"),
       {{LiteralString, kDq}, {LiteralString, "ab"}, {Text, "\n"}, {Error, "c"}, {Error, "d"},
        {LiteralString, kDq}}},
      {"SPARQL", "# c\n", {{Comment, "# c"}, {Text, "\n"}}},
  };
  testing::ExpectCases(cases);
}

TEST(SqlTest, Lookups) {
  EXPECT_EQ(Get("sql"), s::SQL);
  EXPECT_EQ(Registry().MatchMimeType("text/x-sql"), s::SQL);
  // "multiline-comments" and the two string states are pushed from "root", so the token cases
  // below must enter each of them.
  testing::ExpectRuleCounts(
      s::SQL, {{"root", 11}, {"multiline-comments", 4}, {"string", 3}, {"double-string", 3}});
}

TEST(SqlTest, Tokens) {
  // Keywords are whole words in either case: SELECTED is a Name, yet the single letters "c" and
  // "g" are keywords. "$" may continue a name, as in name$1, but cannot start one and is then an
  // Error. Two dashes start a comment that includes its newline, while one is an operator. Block
  // comments nest: in the example the depth goes 1, 2, 1, 0, and only then is "x" a name. A
  // doubled quote is one token inside the string. An unclosed string crosses line breaks and ends
  // with the text, without an Error.
  const Case cases[] = {
      {"SQL", "SELECT * FROM t;",
       {{Keyword, "SELECT"}, {Text, " "}, {Operator, "*"}, {Text, " "}, {Keyword, "FROM"},
        {Text, " "}, {Name, "t"}, {Punctuation, ";"}}},
      {"SQL", "select SELECTED c g",
       {{Keyword, "select"}, {Text, " "}, {Name, "SELECTED"}, {Text, " "}, {Keyword, "c"},
        {Text, " "}, {Keyword, "g"}}},
      {"SQL", "CREATE TEMP TABLE",
       {{Keyword, "CREATE"}, {Text, " "}, {Keyword, "TEMP"}, {Text, " "}, {Keyword, "TABLE"}}},
      {"SQL", "END-EXEC", {{Keyword, "END"}, {Operator, "-"}, {Keyword, "EXEC"}}},
      {"SQL", "VARCHAR(20)",
       {{NameBuiltin, "VARCHAR"}, {Punctuation, "("}, {LiteralNumberInteger, "20"},
        {Punctuation, ")"}}},
      {"SQL", "3.14",
       {{LiteralNumberInteger, "3"}, {Punctuation, "."}, {LiteralNumberInteger, "14"}}},
      {"SQL", "a-b", {{Name, "a"}, {Operator, "-"}, {Name, "b"}}},
      {"SQL", "a--b\nx", {{Name, "a"}, {CommentSingle, "--b\n"}, {Name, "x"}}},
      {"SQL", "INSERT INTO users (id, name$1) VALUES (1, 'Bob');",
       {{Keyword, "INSERT"}, {Text, " "}, {Keyword, "INTO"}, {Text, " "}, {Name, "users"},
        {Text, " "}, {Punctuation, "("}, {Name, "id"}, {Punctuation, ","}, {Text, " "},
        {Name, "name$1"}, {Punctuation, ")"}, {Text, " "}, {Keyword, "VALUES"}, {Text, " "},
        {Punctuation, "("}, {LiteralNumberInteger, "1"}, {Punctuation, ","}, {Text, " "},
        {LiteralStringSingle, "'"}, {LiteralStringSingle, "Bob"}, {LiteralStringSingle, "'"},
        {Punctuation, ")"}, {Punctuation, ";"}}},
      {"SQL", "'it''s' x",
       {{LiteralStringSingle, "'"}, {LiteralStringSingle, "it"}, {LiteralStringSingle, "''"},
        {LiteralStringSingle, "s"}, {LiteralStringSingle, "'"}, {Text, " "}, {Name, "x"}}},
      {"SQL", q("My Col"),
       {{LiteralStringDouble, kDq}, {LiteralStringDouble, "My Col"}, {LiteralStringDouble, kDq}}},
      {"SQL", q("a\"\"b"),
       {{LiteralStringDouble, kDq}, {LiteralStringDouble, "a"}, {LiteralStringDouble, "\"\""},
        {LiteralStringDouble, "b"}, {LiteralStringDouble, kDq}}},
      {"SQL", "/* a /* b */ c */ x",
       {{CommentMultiline, "/*"}, {CommentMultiline, " a "}, {CommentMultiline, "/*"},
        {CommentMultiline, " b "}, {CommentMultiline, "*/"}, {CommentMultiline, " c "},
        {CommentMultiline, "*/"}, {Text, " "}, {Name, "x"}}},
      {"SQL", "'abc\ndef", {{LiteralStringSingle, "'"}, {LiteralStringSingle, "abc\ndef"}}},
      {"SQL", "{$x", {{Error, "{"}, {Error, "$"}, {Name, "x"}}},
  };
  testing::ExpectCases(cases);
}

TEST(SquidConfTest, Lookups) {
  // Both aliases must lead to the same object.
  EXPECT_EQ(Get("squidconf"), s::Squidconf);
  EXPECT_EQ(Get("squid"), s::Squidconf);
  EXPECT_EQ(Registry().MatchMimeType("text/x-squidconf"), s::Squidconf);
  testing::ExpectRuleCounts(s::Squidconf, {{"root", 11}, {"comment", 3}});
}

// The address rule as first written: without the look for an IPv6 address's
// head before the look-ahead that reads the rest of the line.
TEST(SquidConfTest, AddressRuleMatchesAsWritten) {
  // The guard wants six groups of up to four hex digits, each closed by a ":" or standing right
  // after "::", where a group may be empty and reads nothing. "::1" passes: the first group ends
  // the "::" and the other five are empty. "a:b" fails at its second group, which has no colon,
  // before the rest of the line is read. This text must equal the part in the lexer's pattern
  // character for character, or the search below finds nothing.
  const std::string head =
      R"((?=(?:(?!:)|:(?=:))(?:[0-9a-f]{0,4}(?:(?<=::)|(?<!::):)){6}))";
  // compiledRules belongs to RegexLexer, while the exported pointer is a plain Lexer.
  const auto* rl = dynamic_cast<const RegexLexer*>(s::Squidconf);
  // Stops the test before a null pointer is used. The Tokenise call that follows is made for its
  // effect on the lexer, since its result is dropped, and it comes before compiledRules is read.
  ASSERT_NE(rl, nullptr);
  (void)Tokenise(*rl, nullptr, "x");
  // The address rule is found by its position, 8, so a rule inserted before it in "root" shifts
  // the number here and in the last call. The pattern is copied, so the erasing leaves the lexer
  // untouched.
  std::string original = rl->compiledRules().at("root").at(8)->Pattern;
  int guards = 0;
  // Each pass shortens the pattern, so searching again from the start comes to an end.
  for (std::size_t at; (at = original.find(head)) != std::string::npos; ++guards)
    original.erase(at, head.size());
  // With no guard removed, the test would compare the pattern with itself and prove nothing.
  ASSERT_EQ(guards, 2);  // the address, and the one after "/"
  constexpr std::string_view alphabet[] = {"a", "0", "1", ":", "::", ".", " ", "/", "25"};
  // Short texts combine at most four of the nine pieces. "::" and "25" are pieces of their own, so
  // that "::1/0" fits within four. Full addresses need more pieces and are added by hand.
  std::vector<std::string> texts = testing::AllTexts(alphabet, 4);
  for (std::string_view address :
       {"fe80::1/64", "::1 ::2", "2001:db8::8a2e:370:7334", "1:2:3:4:5:6:7:8/1:2:3:4:5:6:7:8",
        "::ffff:192.168.0.1", "1:2:3:4:5:6:1.2.3.4 a::b", "a:b::c::d", "10.0.0.1/8",
        "1:2:3:4:5:6:7::", "A:B:C:D:E:F:0:1"})
    texts.emplace_back(address);
  // Forty repeats put many possible starts on one line, up to 640 characters for the longest run.
  // This is where a look-ahead over the rest of the line has the most to read.
  for (std::string_view run : {"a ", "0 ", "a:", "1::", "a:b:c:d:e:f:1:2 "}) {
    std::string repeated;
    for (int i = 0; i < 40; ++i) repeated += run;
    texts.push_back(repeated);
  }
  // The guard may make the rule give up sooner but must not change a match on any of these texts.
  testing::ExpectSameMatches("SquidConf", "root", 8, original, texts);
}

TEST(SquidConfTest, Tokens) {
  const Case cases[] = {
      {"SquidConf", "acl localnet src 10.0.0.0/8",
       {{Keyword, "acl"}, {TextWhitespace, " "}, {Text, "localnet"}, {TextWhitespace, " "},
        {Keyword, "src"}, {TextWhitespace, " "}, {LiteralNumberFloat, "10.0.0.0/8"}}},
      {"SquidConf", "http_access allow localnet\nACL Foo",
       {{Keyword, "http_access"}, {TextWhitespace, " "}, {NameConstant, "allow"},
        {TextWhitespace, " "}, {Text, "localnet"}, {TextWhitespace, "\n"}, {Keyword, "ACL"},
        {TextWhitespace, " "}, {Text, "Foo"}}},
      {"SquidConf", "refresh_pattern ^ftp: 1440 20% 10080",
       {{Keyword, "refresh_pattern"}, {TextWhitespace, " "}, {Text, "^ftp:"},
        {TextWhitespace, " "}, {LiteralNumber, "1440"}, {TextWhitespace, " "},
        {LiteralNumber, "20%"}, {TextWhitespace, " "}, {LiteralNumber, "10080"}}},
      {"SquidConf", "acl=foo aclfoo",
       {{Keyword, "acl"}, {Text, "=foo"}, {TextWhitespace, " "}, {Text, "aclfoo"}}},
      {"SquidConf", "1-1024 1-2-3 -5",
       {{LiteralNumber, "1-1024"}, {TextWhitespace, " "}, {LiteralNumber, "1-2"}, {Text, "-3"},
        {TextWhitespace, " "}, {Text, "-5"}}},
      {"SquidConf", "stats/objects log/status= squid.conf",
       {{LiteralString, "stats/objects"}, {TextWhitespace, " "}, {LiteralString, "log/status="},
        {TextWhitespace, " "}, {LiteralString, "squid.conf"}}},
      {"SquidConf", "0x7f.0.0.1 010.0.0.1 1.2.3.4/255.255.255.0",
       {{LiteralNumberFloat, "0x7f.0.0.1"}, {TextWhitespace, " "},
        {LiteralNumberFloat, "010.0.0.1"}, {TextWhitespace, " "},
        {LiteralNumberFloat, "1.2.3.4/255.255.255.0"}}},
      {"SquidConf", "256.1.1.1 10.1.2.3/24x",
       {{LiteralNumber, "256"}, {Text, ".1.1.1"}, {TextWhitespace, " "},
        {LiteralNumberFloat, "10.1.2.3"}, {Text, "/24x"}}},
      {"SquidConf", "::1", {{LiteralNumberFloat, "::1"}}},
      {"SquidConf", "fe80::1/64\nFE80::A", {{LiteralNumberFloat, "fe80::1/64"},
        {TextWhitespace, "\n"}, {LiteralNumberFloat, "FE80::A"}}},
      // Two "::" on the rest of the line: the first address is not taken.
      {"SquidConf", "acl a src ::1 fe80::1",
       {{Keyword, "acl"}, {TextWhitespace, " "}, {Text, "a"}, {TextWhitespace, " "},
        {Keyword, "src"}, {TextWhitespace, " "}, {Text, "::1"}, {TextWhitespace, " "},
        {LiteralNumberFloat, "fe80::1"}}},
      // An address that ends in "::" before other text: the rest is lexed
      // on (the address rule never matches the empty text there).
      {"SquidConf", "fe80::x\n::scope",
       {{LiteralNumberFloat, "fe80::"}, {Text, "x"}, {TextWhitespace, "\n"},
        {LiteralNumberFloat, "::"}, {Text, "scope"}}},
      {"SquidConf", "# TAG: cache_mem\n# plain note",
       {{Comment, "#"}, {LiteralStringEscape, " TAG: cache_mem"}, {TextWhitespace, "\n"},
        {Comment, "#"}, {Comment, " plain note"}}},
      {"SquidConf", "#\nx", {{Comment, "#"}, {TextWhitespace, "\n"}, {Text, "x"}}},
      {"SquidConf", "#\nTAG: x", {{Comment, "#"}, {LiteralStringEscape, "\nTAG: x"}}},
      {"SquidConf", "a # b",
       {{Text, "a"}, {TextWhitespace, " "}, {Comment, "#"}, {Comment, " b"}}},
  };
  testing::ExpectCases(cases);
}

}  // namespace
}  // namespace tintel::lexers
