/*
 * Pins what the lexers of unit a produce, token by token, and also how they are looked up, how
 * many rules their states hold and where they stand in the registry. The token tests share one
 * path: a table gives a lexer's name, a text and the tokens wanted, and a helper lexes each text
 * and compares. Some tables go through the local helper, which drops empty tokens first; the
 * others must list them. The expected tokens record what the rules give, odd splits and Error
 * tokens included, and are no model of the languages themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "lexers/a/a.h"
#include "lexers/lexers.h"
#include "lexers/testing/lexertest.h"

namespace tintel::lexers {
namespace {

using testing::Case;

constexpr const char* kDq = "\"";
// Wraps a text in double quotes: q("Ab") gives four characters, the two letters and a quote on
// each side. The std::string in the middle is what makes both additions string concatenation.
std::string q(std::string_view s) { return kDq + std::string(s) + kDq; }

// For tables that list tokens without the empty ones (which the render path
// drops): compares the raw tokens with empty ones left out.
void ExpectCasesSkippingEmpty(std::span<const Case> cases) {
  for (const Case& c : cases) {
    // Labels any failure below with the lexer and the text, and lasts for one pass of the loop.
    SCOPED_TRACE(c.lexer + " on " + ::testing::PrintToString(c.text));
    // A Fault that escaped would end the whole test; caught here, it fails this row alone and the
    // rows after it still run.
    try {
      std::vector<Token> got = testing::Lex(c.lexer, c.text);
      // Only the lexed side is filtered. A row given to this helper must leave empty tokens out,
      // since a listed {Text, ""} could never match.
      std::erase_if(got, [](const Token& t) { return t.Value.empty(); });
      EXPECT_EQ(got, c.want);
    } catch (const Fault& f) {
      ADD_FAILURE() << "fault: " << f.what();
    }
  }
}

// The names must appear as one unbroken run, so the unit may start anywhere in the catalogue but
// nothing may stand between its lexers. Ballerina is not of this unit; ending the run with it also
// fixes what follows Awk. Order has an effect: where two lexers claim one file pattern the earlier
// wins, as the ActionScript lookups show.
TEST(UnitATest, RegistrationOrder) {
  std::vector<std::string> names;
  for (const Lexer* l : Registry().Lexers()) names.push_back(l->Config().Name);
  const std::vector<std::string> want = {
      "ABAP",     "ABNF", "ActionScript", "ActionScript 3", "Ada",     "Angular2",
      "ANTLR",    "ApacheConf", "APL",    "AppleScript",    "Arduino", "Awk",
      "Ballerina"};
  // std::search returns the end iterator when it finds no such run, so a missing, renamed or
  // swapped lexer all show up as this one failure.
  EXPECT_NE(std::search(names.begin(), names.end(), want.begin(), want.end()), names.end());
}

// The upper-case extension of zreport.ABAP must still find the lexer. The rule counts guard what
// the token rows may not reach: a rule added to or dropped from a state changes its count even if
// no row notices.
TEST(AbapTest, LookupsAndRules) {
  EXPECT_EQ(Registry().Match("zreport.ABAP"), a::Abap);
  EXPECT_EQ(Registry().MatchMimeType("text/x-abap"), a::Abap);
  testing::ExpectRuleCounts(a::Abap, {{"common", 4}, {"variable-names", 2}, {"root", 24}});
}

// Some tokens take in more than one word or a trailing space: "IS NOT INITIAL" is one
// OperatorWord, and "TYPE " is a Keyword with its space. In the string template |Hello { name }!|
// the braces switch from string to code and back, so name is a NameVariable and the exclamation
// mark is string again.
TEST(AbapTest, Tokens) {
  // Position decides much here. A star opens a comment at the start of a line, but after two
  // spaces it is an Operator. A double quote opens a comment only if a newline ends it: without
  // the newline the same text gives an Error for the quote and a NameVariable for end. abs(y) is a
  // builtin, while abs( y ), with a space after the bracket, is a variable. AND is an OperatorWord
  // after a space but a NameVariable as the first word of the text.
  const Case cases[] = {
      {"ABAP", "* comment\nDATA lv_x TYPE i.\n",
       {{CommentSingle, "* comment"}, {Text, "\n"}, {Keyword, "DATA"}, {Text, " "},
        {NameVariable, "lv_x"}, {Text, " "}, {Keyword, "TYPE "}, {NameVariable, "i"},
        {Punctuation, "."}, {Text, "\n"}}},
      {"ABAP", "  * not a comment\n",
       {{Text, "  "}, {Operator, "*"}, {Text, " "}, {OperatorWord, "not"}, {Text, " "},
        {NameVariable, "a"}, {Text, " "}, {NameVariable, "comment"}, {Text, "\n"}}},
      {"ABAP", "x = 1. " + std::string(kDq) + "end",
       {{NameVariable, "x"}, {Text, " "}, {Operator, "="}, {Text, " "},
        {LiteralNumberInteger, "1"}, {Punctuation, "."}, {Text, " "}, {Error, kDq},
        {NameVariable, "end"}}},
      {"ABAP", "x = 1. " + std::string(kDq) + "end\n",
       {{NameVariable, "x"}, {Text, " "}, {Operator, "="}, {Text, " "},
        {LiteralNumberInteger, "1"}, {Punctuation, "."}, {Text, " "},
        {CommentSingle, std::string(kDq) + "end\n"}}},
      {"ABAP", "lo_obj->do_it( ).\n",
       {{NameVariable, "lo_obj"}, {Operator, "-"}, {Operator, ">"}, {NameFunction, "do_it"},
        {Punctuation, "("}, {Text, " "}, {Punctuation, ")"}, {Punctuation, "."},
        {Text, "\n"}}},
      {"ABAP", "x = abs(y) + abs( y ).\n",
       {{NameVariable, "x"}, {Text, " "}, {Operator, "="}, {Text, " "}, {NameBuiltin, "abs"},
        {Punctuation, "("}, {NameVariable, "y"}, {Punctuation, ")"}, {Text, " "},
        {Operator, "+"}, {Text, " "}, {NameVariable, "abs"}, {Punctuation, "("}, {Text, " "},
        {NameVariable, "y"}, {Text, " "}, {Punctuation, ")"}, {Punctuation, "."},
        {Text, "\n"}}},
      {"ABAP", "IF a IS NOT INITIAL AND b EQ 1.\n",
       {{Keyword, "IF"}, {Text, " "}, {NameVariable, "a"}, {Text, " "},
        {OperatorWord, "IS NOT INITIAL"}, {Text, " "}, {OperatorWord, "AND"}, {Text, " "},
        {NameVariable, "b"}, {Text, " "}, {OperatorWord, "EQ"}, {Text, " "},
        {LiteralNumberInteger, "1"}, {Punctuation, "."}, {Text, "\n"}}},
      {"ABAP", "AND x", {{NameVariable, "AND"}, {Text, " "}, {NameVariable, "x"}}},
      {"ABAP", "WRITE: / |Hello { name }!|.\n",
       {{Keyword, "WRITE"}, {Punctuation, ":"}, {Text, " "}, {Punctuation, "/"}, {Text, " "},
        {Punctuation, "|"}, {LiteralStringSingle, "Hello "}, {Punctuation, "{"}, {Text, " "},
        {NameVariable, "name"}, {Text, " "}, {Punctuation, "}"}, {LiteralStringSingle, "!"},
        {Punctuation, "|"}, {Punctuation, "."}, {Text, "\n"}}},
  };
  testing::ExpectCases(cases);
}

TEST(AbnfTest, Tokens) {
  EXPECT_EQ(Registry().Match("rfc.abnf"), a::Abnf);
  testing::ExpectRuleCounts(a::Abnf, {{"root", 18}});
  // A name of one letter comes out as Text, so r and a are Text while r2 is a NameClass. The core
  // rule names match whole and in upper case: ALPHA and DIGIT are Keywords, alpha and DIGITS are
  // not. A range needs both ends, so "%x41-" gives the Literal %x41 and a Text dash, and the
  // upper-case %X41 gives a Text percent sign followed by the name X41.
  const Case cases[] = {
      {"ABNF", "rule = %x41-5A / 2*3DIGIT ; c\n",
       {{NameClass, "rule"}, {Text, " "}, {Operator, "="}, {Text, " "}, {Literal, "%x41-5A"},
        {Text, " "}, {Operator, "/"}, {Text, " "}, {Operator, "2*3"}, {Keyword, "DIGIT"},
        {Text, " "}, {CommentSingle, "; c"}, {Text, "\n"}}},
      {"ABNF", "r =/ %b1010.1 %d13.10 [ALPHA] *( SP r2 )\n",
       {{Text, "r"}, {Text, " "}, {Operator, "=/"}, {Text, " "}, {Literal, "%b1010.1"},
        {Text, " "}, {Literal, "%d13.10"}, {Text, " "}, {Punctuation, "["},
        {Keyword, "ALPHA"}, {Punctuation, "]"}, {Text, " "}, {Operator, "*"},
        {Punctuation, "("}, {Text, " "}, {Keyword, "SP"}, {Text, " "}, {NameClass, "r2"},
        {Text, " "}, {Punctuation, ")"}, {Text, "\n"}}},
      {"ABNF", "a = alpha DIGITS %X41 %x41-\n",
       {{Text, "a"}, {Text, " "}, {Operator, "="}, {Text, " "}, {NameClass, "alpha"},
        {Text, " "}, {NameClass, "DIGITS"}, {Text, " "}, {Text, "%"}, {NameClass, "X41"},
        {Text, " "}, {Literal, "%x41"}, {Text, "-"}, {Text, "\n"}}},
      {"ABNF", "x = %s" + q("Ab"),
       {{Text, "x"}, {Text, " "}, {Operator, "="}, {Text, " "}, {Literal, "%s" + q("Ab")}}},
      {"ABNF", "<prose> 3*\n",
       {{Text, "<"}, {NameClass, "prose"}, {Text, ">"}, {Text, " "}, {Operator, "3*"},
        {Text, "\n"}}},
  };
  testing::ExpectCases(cases);
}

// Covers lookup by file name, alias, display name and MIME type. Registry().Match and the free Get
// must agree on movie.as, and a display name with a space in it must work as a key.
TEST(ActionscriptTest, Lookups) {
  // Both claim "*.as"; the one registered first wins.
  EXPECT_EQ(Registry().Match("movie.as"), a::Actionscript);
  EXPECT_EQ(Get("movie.as"), a::Actionscript);
  EXPECT_EQ(Get("as"), a::Actionscript);
  EXPECT_EQ(Get("ActionScript 3"), a::Actionscript3);
  EXPECT_EQ(Get("as3"), a::Actionscript3);
  EXPECT_EQ(Registry().MatchMimeType("text/actionscript3"), a::Actionscript3);
  testing::ExpectRuleCounts(a::Actionscript, {{"root", 17}});
  testing::ExpectRuleCounts(a::Actionscript3,
                            {{"root", 20}, {"funcparams", 3}, {"type", 3}, {"defval", 3}});
}

TEST(ActionscriptTest, Tokens) {
  // A pair of slashes is taken for a regex before division is considered, so in "a / b / c" the
  // middle is the one token "/ b /", and "// end" without a newline starts with the regex "//".
  // 0xff is one hex number, but 0xFF splits into 0 and xFF. An unclosed comment opener is an
  // Operator, and the words after it are lexed as code. The character @ gives an Error, after
  // which lexing goes on with x.
  const Case cases[] = {
      {"ActionScript", "x = a / b / c;\n",
       {{NameOther, "x"}, {Text, " "}, {Operator, "="}, {Text, " "}, {NameOther, "a"},
        {Text, " "}, {LiteralStringRegex, "/ b /"}, {Text, " "}, {NameOther, "c"},
        {Operator, ";"}, {Text, "\n"}}},
      {"ActionScript", "// end", {{LiteralStringRegex, "//"}, {Text, " "}, {NameOther, "end"}}},
      {"ActionScript", "var n = 0xFF + 0xff;\n",
       {{Keyword, "var"}, {Text, " "}, {NameOther, "n"}, {Text, " "}, {Operator, "="},
        {Text, " "}, {LiteralNumberInteger, "0"}, {NameOther, "xFF"}, {Text, " "},
        {Operator, "+"}, {Text, " "}, {LiteralNumberHex, "0xff"}, {Operator, ";"},
        {Text, "\n"}}},
      {"ActionScript", "x = -Infinity;\nfoo();\n",
       {{NameOther, "x"}, {Text, " "}, {Operator, "="}, {Text, " "}, {Operator, "-"},
        {KeywordConstant, "Infinity"}, {Operator, ";"}, {Text, "\n"}, {NameOther, "foo"},
        {Punctuation, "();"}, {Text, "\n"}}},
      {"ActionScript", "/* open\n",
       {{Operator, "/*"}, {Text, " "}, {NameOther, "open"}, {Text, "\n"}}},
      {"ActionScript", "trace(MovieClip); return\n",
       {{NameFunction, "trace"}, {Punctuation, "("}, {NameBuiltin, "MovieClip"},
        {Punctuation, ");"}, {Text, " "}, {Keyword, "return"}, {Text, "\n"}}},
      {"ActionScript", "@x", {{Error, "@"}, {NameOther, "x"}}},
  };
  testing::ExpectCases(cases);
}

TEST(Actionscript3Test, Tokens) {
  // Parameters are expected with types: a:int gives Name, Operator and KeywordType, but in f(a, b)
  // both names and the comma become Errors until the closing bracket ends the list. After it comes
  // a return type, void or *, or none. const is a declaration while var is a plain Name. As with
  // ActionScript, two divisions on one line read as a regex, here "/ b; y = c /", which runs
  // across the end of a statement.
  const Case cases[] = {
      {"ActionScript 3", "function f(a:int, b:String = 'x'):void {\n",
       {{KeywordDeclaration, "function "}, {NameFunction, "f"}, {Operator, "("}, {Name, "a"},
        {Operator, ":"}, {KeywordType, "int"}, {Operator, ","}, {Text, " "}, {Name, "b"},
        {Operator, ":"}, {KeywordType, "String"}, {Text, " "}, {Operator, "="}, {Text, " "},
        {LiteralStringSingle, "'x'"}, {Operator, ")"}, {Operator, ":"}, {KeywordType, "void"},
        {Text, " "}, {Operator, "{"}, {Text, "\n"}}},
      {"ActionScript 3", "function f(a, b) {}\n",
       {{KeywordDeclaration, "function "}, {NameFunction, "f"}, {Operator, "("}, {Error, "a"},
        {Error, ","}, {Text, " "}, {Error, "b"}, {Operator, ")"}, {Text, " "},
        {Operator, "{}"}, {Text, "\n"}}},
      {"ActionScript 3", "function g():* {}\n",
       {{KeywordDeclaration, "function "}, {NameFunction, "g"}, {Operator, "("},
        {Operator, ")"}, {Operator, ":"}, {KeywordType, "*"}, {Text, " "}, {Operator, "{}"},
        {Text, "\n"}}},
      {"ActionScript 3", "var x = 1;\n",
       {{Name, "var"}, {Text, " "}, {Name, "x"}, {Text, " "}, {Operator, "="}, {Text, " "},
        {LiteralNumberInteger, "1"}, {Operator, ";"}, {Text, "\n"}}},
      {"ActionScript 3", "const y:Vector.<int> = null;\n",
       {{KeywordDeclaration, "const"}, {Text, " "}, {Name, "y"}, {Punctuation, ":"},
        {KeywordType, "Vector.<int>"}, {Text, " "}, {Operator, "="}, {Text, " "},
        {KeywordConstant, "null"}, {Operator, ";"}, {Text, "\n"}}},
      {"ActionScript 3", "x = a / b; y = c / d;\n",
       {{Name, "x"}, {Text, " "}, {Operator, "="}, {Text, " "}, {Name, "a"}, {Text, " "},
        {LiteralStringRegex, "/ b; y = c /"}, {Text, " "}, {Name, "d"}, {Operator, ";"},
        {Text, "\n"}}},
      {"ActionScript 3", "obj.run(...rest);\n",
       {{Name, "obj"}, {Operator, "."}, {NameAttribute, "run"}, {Operator, "(..."},
        {Name, "rest"}, {Operator, ");"}, {Text, "\n"}}},
  };
  ExpectCasesSkippingEmpty(cases);
}

// Unclosed literals holding long runs of backslashes make the failing string
// and regex rules try every split; the engine's bound must end each attempt
// quickly, leaving the quote an Error token as the rules give it.
TEST(UnitATest, UnclosedLiteralsWithBackslashesFinish) {
  // before is the text that brings the lexer to a place where a literal may start, such as "{{ "
  // for an Angular2 expression, and quote is the character left unclosed. An empty before puts the
  // quote at the very start of the text.
  struct Row {
    const char* lexer;
    const char* before;
    const char* quote;
  };
  // ANTLR's double quote is tried twice, after the colon of a rule and after the brace of an
  // action, because the two places are lexed by different rules: a space is TextWhitespace in the
  // first and Other in the second.
  const Row rows[] = {
      {"ActionScript", "", "\""},   {"ActionScript", "", "'"},
      {"ActionScript 3", "", "\""}, {"ActionScript 3", "", "'"},
      {"Angular2", "{{ ", "\""},    {"Angular2", "{{ ", "'"},
      {"ANTLR", "r : ", "'"},       {"ANTLR", "r : ", "\""},
      {"ANTLR", "r : A { ", "\""},  {"AppleScript", "", "\""},
      {"Awk", "x = ", "\""},        {"Awk", "x = ", "'"},
  };
  // If a rule may take backslashes singly or in pairs, the ways to split a run grow like the
  // Fibonacci numbers, so 300 of them are far beyond trying one by one.
  const std::string run(300, '\\');
  for (const Row& row : rows) {
    // For the Angular2 rows this is 3 + 1 + 300 + 1 = 305 characters, with no second quote to
    // close the literal.
    const std::string text = row.before + std::string(row.quote) + run + "x";
    SCOPED_TRACE(std::string(row.lexer) + " on " + text.substr(0, 12));
    std::string covered;
    bool quoteIsError = false;
    for (const Token& t : testing::Lex(row.lexer, text)) {
      // covered holds everything before this token, so its length is the token's offset. When that
      // equals the length of before, the token starts at the quote and must be that single
      // character as an Error. An empty token at the same offset is judged too, but the next one
      // overwrites the result, so the last token to start there counts. If a token runs across the
      // offset, the flag stays false and the row fails.
      if (covered.size() == std::string(row.before).size())
        quoteIsError = t == Token{Error, row.quote};
      covered += t.Value;
    }
    // Recovery after the Error may neither drop nor add a character: the joined values must be the
    // input again.
    EXPECT_EQ(covered, text);
    EXPECT_TRUE(quoteIsError);
  }
}

TEST(AdaTest, LookupsAndRules) {
  EXPECT_EQ(Get("ada95"), a::Ada);
  EXPECT_EQ(Registry().Match("main.adb"), a::Ada);
  testing::ExpectRuleCounts(a::Ada, {{"root", 27},
                                     {"numbers", 3},
                                     {"attribute", 1},
                                     {"subprogram", 5},
                                     {"end", 4},
                                     {"type_def", 7},
                                     {"array_def", 3},
                                     {"record_def", 2},
                                     {"import", 2},
                                     {"formal_part", 4},
                                     {"package", 7},
                                     {"package_instantiation", 4}});
}

// A declaration changes how the words after it are read. Between the brackets of procedure Hello,
// in and Integer are both NameVariable and the colon takes its space with it, whereas in "X :
// constant Integer" the name is a NameConstant and Integer a KeywordType.
TEST(AdaTest, Tokens) {
  // A line comment needs its newline: "-- note" alone gives two minus Operators and a Name, but
  // with the newline it is one CommentSingle that includes it. 'a' reads as an attribute name
  // between two quotes, while '+' is a character literal. entry matches without a word end, so
  // entry_count splits in two, and even the 1 after it becomes a NameFunction. "and then" and "or
  // else" are single OperatorWords, but a lone or is a KeywordReserved.
  const Case cases[] = {
      {"Ada", "with Ada.Text_IO; use Ada.Text_IO;\n",
       {{KeywordNamespace, "with"}, {Text, " "}, {NameNamespace, "Ada.Text_IO"},
        {Punctuation, ";"}, {Text, " "}, {KeywordNamespace, "use"}, {Text, " "},
        {NameNamespace, "Ada.Text_IO"}, {Punctuation, ";"}, {Text, "\n"}}},
      {"Ada", "procedure Hello (X : in Integer) is",
       {{KeywordDeclaration, "procedure"}, {Text, " "}, {NameFunction, "Hello"}, {Text, " "},
        {Punctuation, "("}, {NameVariable, "X"}, {Text, " "}, {Punctuation, ": "},
        {NameVariable, "in"}, {Text, " "}, {NameVariable, "Integer"}, {Punctuation, ")"},
        {Text, " "}, {KeywordReserved, "is"}}},
      {"Ada", "-- note", {{Operator, "-"}, {Operator, "-"}, {Text, " "}, {Name, "note"}}},
      {"Ada", "-- note\n", {{CommentSingle, "-- note\n"}}},
      {"Ada", "X : constant Integer := 16#FF#;",
       {{NameConstant, "X"}, {Text, " "}, {Punctuation, ":"}, {Text, " "},
        {KeywordReserved, "constant"}, {Text, " "}, {KeywordType, "Integer"}, {Text, " "},
        {Punctuation, ":="}, {Text, " "}, {LiteralNumberHex, "16#FF#"}, {Punctuation, ";"}}},
      {"Ada", "if a or b and then c or else d then",
       {{KeywordReserved, "if"}, {Text, " "}, {Name, "a"}, {Text, " "},
        {KeywordReserved, "or"}, {Text, " "}, {Name, "b"}, {Text, " "},
        {OperatorWord, "and then"}, {Text, " "}, {Name, "c"}, {Text, " "},
        {OperatorWord, "or else"}, {Text, " "}, {Name, "d"}, {Text, " "},
        {KeywordReserved, "then"}}},
      {"Ada", "C := 'a'; D := '+';",
       {{Name, "C"}, {Text, " "}, {Punctuation, ":="}, {Text, " "}, {Punctuation, "'"},
        {NameAttribute, "a"}, {Punctuation, "'"}, {Punctuation, ";"}, {Text, " "},
        {Name, "D"}, {Text, " "}, {Punctuation, ":="}, {Text, " "},
        {LiteralStringChar, "'+'"}, {Punctuation, ";"}}},
      {"Ada", "entry_count := 1;",
       {{KeywordDeclaration, "entry"}, {NameFunction, "_count"}, {Text, " "},
        {Punctuation, ":="}, {Text, " "}, {NameFunction, "1"}, {Punctuation, ";"}}},
      {"Ada", "end Foo (x);",
       {{KeywordReserved, "end"}, {Text, " "}, {NameFunction, "Foo"}, {Text, " "},
        {Error, "("}, {NameFunction, "x"}, {Error, ")"}, {Punctuation, ";"}}},
  };
  testing::ExpectCases(cases);
}

TEST(Angular2Test, LookupsAndRules) {
  EXPECT_EQ(Get("ng2"), a::Angular2);
  // The lexer claims no file pattern, so it is fetched by its alias above, and the list must stay
  // empty.
  EXPECT_TRUE(a::Angular2->Config().Filenames.empty());
  testing::ExpectRuleCounts(a::Angular2, {{"root", 6}, {"ngExpression", 9}, {"attr", 3}});
}

TEST(Angular2Test, Tokens) {
  // Markup outside expressions and bindings is passed on as Other. In an expression each digit is
  // its own token: 42 gives 4 and 2, and 0x1F gives 0 and the name x1F. A call reaches to the last
  // closing bracket of the line, so "f(a) }} and (b)" is one NameVariable; the braces in it close
  // nothing, and the newline is Text, not the Other seen after a closed expression. After ? or : a
  // value is a LiteralString, even 1 and 0.
  const Case cases[] = {
      {"Angular2", "<div *ngIf='show' #ref (click)='run()'>\n",
       {{Other, "<div "}, {Punctuation, "*"}, {NameAttribute, "ngIf"}, {Operator, "="},
        {LiteralString, "'show'"}, {Other, " "}, {Punctuation, "#"}, {NameAttribute, "ref"},
        {Punctuation, " "}, {Punctuation, "("}, {NameAttribute, "click"}, {Punctuation, ")"},
        {Operator, "="}, {LiteralString, "'run()'"}, {Other, ">\n"}}},
      {"Angular2", "{{ user.name | upper }}</div>\n",
       {{CommentPreproc, "{{"}, {Text, " "}, {NameVariable, "user"}, {NameVariable, ".name"},
        {Text, " | "}, {NameVariable, "upper"}, {Text, " "}, {CommentPreproc, "}}"},
        {Other, "</div>\n"}}},
      {"Angular2", "<input [(ngModel)]=name>\n",
       {{Other, "<input "}, {Punctuation, "[("}, {NameAttribute, "ngModel"},
        {Punctuation, ")]"}, {Operator, "="}, {LiteralString, "name"}, {Other, ">\n"}}},
      {"Angular2", "{{ 42 + 0x1F }}",
       {{CommentPreproc, "{{"}, {Text, " "}, {LiteralNumber, "4"}, {LiteralNumber, "2"},
        {Text, " "}, {Error, "+"}, {Text, " "}, {LiteralNumber, "0"}, {NameVariable, "x1F"},
        {Text, " "}, {CommentPreproc, "}}"}}},
      {"Angular2", "{{ f(a) }} and (b)\n",
       {{CommentPreproc, "{{"}, {Text, " "}, {NameVariable, "f(a) }} and (b)"},
        {Text, "\n"}}},
      {"Angular2", "{{ ok ? 1 : 0 }}",
       {{CommentPreproc, "{{"}, {Text, " "}, {NameVariable, "ok"}, {Text, " "},
        {Operator, "?"}, {Text, " "}, {LiteralString, "1"}, {Text, " "}, {Operator, ":"},
        {Text, " "}, {LiteralString, "0"}, {Text, " "}, {CommentPreproc, "}}"}}},
      {"Angular2", "a { b\n", {{Other, "a "}, {Error, "{"}, {Other, " b\n"}}},
  };
  ExpectCasesSkippingEmpty(cases);
}

TEST(AntlrTest, LookupsAndRules) {
  EXPECT_EQ(Get("antlr"), a::ANTLR);
  testing::ExpectRuleCounts(a::ANTLR, {{"whitespace", 1},
                                       {"comments", 2},
                                       {"root", 9},
                                       {"exception", 5},
                                       {"rule-prelims", 12},
                                       {"rule-alts", 14},
                                       {"tokens", 5},
                                       {"options", 5},
                                       {"action", 5},
                                       {"nested-arg-action", 5}});
}

// In an action, code is Other except for references and braces: $a.value gives a NameVariable, a
// Punctuation dot and a NameProperty. Braces nest, so after the inner pair in "{ if (x) { y(); }
// }" the text is still Other, and only the outer brace returns to the rule.
TEST(AntlrTest, Tokens) {
  // An action with a lone slash in it and a // comment further on. The wanted tokens end with one
  // Other that runs from just after the brace to the end of the text, taking in the closing brace
  // and the second rule. The row cuts that value out of this string, so the two cannot drift
  // apart.
  const std::string open = "r : A { x = a / b; } ;\n// c\ns : B ;\n";
  // A space decides what "grammar T" is. With the semicolon right after the name, it is a Keyword
  // and a NameClass. With a space between them, grammar is read as the label of a rule, and T, the
  // semicolon and the x of the next line are Errors until the colon puts the lexer back on track.
  // @members comes out as two NameLabel tokens, "@member" and "s".
  const Case cases[] = {
      {"ANTLR", "grammar T;\n",
       {{Keyword, "grammar"}, {TextWhitespace, " "}, {NameClass, "T"}, {Punctuation, ";"},
        {TextWhitespace, "\n"}}},
      {"ANTLR", "grammar T ;\nx : y ;\n",
       {{NameLabel, "grammar"}, {TextWhitespace, " "}, {Error, "T"}, {TextWhitespace, " "},
        {Error, ";"}, {TextWhitespace, "\n"}, {Error, "x"}, {TextWhitespace, " "},
        {Punctuation, ":"}, {TextWhitespace, " "}, {NameVariable, "y"},
        {TextWhitespace, " "}, {Punctuation, ";"}, {TextWhitespace, "\n"}}},
      {"ANTLR", "expr returns [int v] : a=atom { $v = $a.value; } ;\n",
       {{NameLabel, "expr"}, {TextWhitespace, " "}, {Keyword, "returns"},
        {TextWhitespace, " "}, {Punctuation, "["}, {Other, "int v"}, {Punctuation, "]"},
        {TextWhitespace, " "}, {Punctuation, ":"}, {TextWhitespace, " "},
        {NameVariable, "a"}, {Operator, "="}, {NameVariable, "atom"}, {TextWhitespace, " "},
        {Punctuation, "{"}, {Other, " "}, {NameVariable, "$v"}, {Other, " = "},
        {NameVariable, "$a"}, {Punctuation, "."}, {NameProperty, "value"}, {Other, "; "},
        {Punctuation, "}"}, {TextWhitespace, " "}, {Punctuation, ";"},
        {TextWhitespace, "\n"}}},
      {"ANTLR", "@members { int n = 0; }\n",
       {{NameLabel, "@member"}, {NameLabel, "s"}, {TextWhitespace, " "}, {Punctuation, "{"},
        {Other, " int n = 0; "}, {Punctuation, "}"}, {TextWhitespace, "\n"}}},
      {"ANTLR", "tokens { PLUS = '+' ; ID; }\n",
       {{Keyword, "tokens"}, {TextWhitespace, " "}, {Punctuation, "{"}, {TextWhitespace, " "},
        {NameLabel, "PLUS"}, {TextWhitespace, " "}, {Punctuation, "="},
        {TextWhitespace, " "}, {LiteralString, "'+'"}, {TextWhitespace, " "},
        {Punctuation, ";"}, {TextWhitespace, " "}, {NameLabel, "ID"}, {Punctuation, ";"},
        {TextWhitespace, " "}, {Punctuation, "}"}, {TextWhitespace, "\n"}}},
      {"ANTLR", "r : A { if (x) { y(); } } ;\n",
       {{NameLabel, "r"}, {TextWhitespace, " "}, {Punctuation, ":"}, {TextWhitespace, " "},
        {NameConstant, "A"}, {TextWhitespace, " "}, {Punctuation, "{"}, {Other, " if (x) "},
        {Punctuation, "{"}, {Other, " y(); "}, {Punctuation, "}"}, {Other, " "},
        {Punctuation, "}"}, {TextWhitespace, " "}, {Punctuation, ";"},
        {TextWhitespace, "\n"}}},
      {"ANTLR", open,
       {{NameLabel, "r"}, {TextWhitespace, " "}, {Punctuation, ":"}, {TextWhitespace, " "},
        {NameConstant, "A"}, {TextWhitespace, " "}, {Punctuation, "{"},
        {Other, open.substr(open.find('{') + 1)}}},
      {"ANTLR", "finally x\n",
       {{Keyword, "finally"}, {TextWhitespace, " "}, {Error, "x"}, {TextWhitespace, "\n"}}},
  };
  ExpectCasesSkippingEmpty(cases);
}

TEST(ApacheconfTest, LookupsAndRules) {
  EXPECT_EQ(Registry().Match(".htaccess"), a::Apacheconf);
  EXPECT_EQ(Registry().Match("apache2.conf"), a::Apacheconf);
  // The .conf extension alone must not select this lexer. The check passes whether the lookup
  // finds nothing or some other lexer.
  EXPECT_NE(Registry().Match("site.conf"), a::Apacheconf);
  testing::ExpectRuleCounts(a::Apacheconf, {{"root", 5}, {"value", 10}});
}

TEST(ApacheconfTest, Tokens) {
  const Case cases[] = {
      {"ApacheConf", "<VirtualHost *:80>\n",
       {{NameTag, "<VirtualHost"}, {Text, " "}, {LiteralString, "*:80"}, {NameTag, ">"},
        {Text, "\n"}}},
      {"ApacheConf", "</VirtualHost>", {{NameTag, "</VirtualHost"}, {NameTag, ">"}}},
      {"ApacheConf", "Listen 10.0.0.1/24 8080\n",
       {{NameBuiltin, "Listen"}, {Text, " "}, {LiteralNumber, "10.0.0.1/24"}, {Text, " "},
        {LiteralNumber, "8080"}, {Text, "\n"}}},
      {"ApacheConf", "Listen 80 # port\n",
       {{NameBuiltin, "Listen"}, {Text, " "}, {LiteralNumber, "80"}, {Text, " "},
        {Text, "#"}, {Text, " "}, {Text, "port"}, {Text, "\n"}}},
      {"ApacheConf", "ServerTokens\nListen 80\n",
       {{NameBuiltin, "ServerTokens"}, {Text, "\n"}, {Text, "Listen"}, {Text, " "},
        {LiteralNumber, "80"}, {Text, "\n"}}},
      {"ApacheConf", "Alias /a /var/www\n",
       {{NameBuiltin, "Alias"}, {Text, " "}, {Text, "/a"}, {Text, " "},
        {LiteralStringOther, "/var/www"}, {Text, "\n"}}},
      {"ApacheConf", "LogLevel Warn\n",
       {{NameBuiltin, "LogLevel"}, {Text, " "}, {Keyword, "Warn"}, {Text, "\n"}}},
      {"ApacheConf", "8080\n",
       {{Error, "8"}, {Error, "0"}, {Error, "8"}, {Error, "0"}, {Text, "\n"}}},
  };
  ExpectCasesSkippingEmpty(cases);
}

TEST(AplTest, Tokens) {
  EXPECT_EQ(Registry().Match("life.apl"), a::Apl);
  testing::ExpectRuleCounts(a::Apl, {{"root", 16}});
  // The high minus belongs to its number, in the exponent and after the J as well: ¯1.5E¯3 and
  // 2J¯1 are single tokens. A dot between + and × is a NameAttribute, but in .5 it starts a
  // number. ⎕IO is one NameFunction and a bare ⎕ a NameVariableGlobal. A doubled quote does not
  // end a string, so 'it''s' is one token. The brackets and the semicolon of an index come out as
  // LiteralStringRegex.
  const Case cases[] = {
      {"APL", "Z←A+B×2",
       {{NameVariable, "Z"}, {KeywordDeclaration, "←"}, {NameVariable, "A"}, {Operator, "+"},
        {NameVariable, "B"}, {Operator, "×"}, {LiteralNumber, "2"}}},
      {"APL", "R←{⍺+⍵}",
       {{NameVariable, "R"}, {KeywordDeclaration, "←"}, {KeywordType, "{"},
        {NameBuiltinPseudo, "⍺"}, {Operator, "+"}, {NameBuiltinPseudo, "⍵"},
        {KeywordType, "}"}}},
      {"APL", "'it''s'", {{LiteralStringSingle, "'it''s'"}}},
      {"APL", "⍝ note", {{CommentSingle, "⍝ note"}}},
      {"APL", "⎕IO←0 ⋄ ⎕←+/⍳10",
       {{NameFunction, "⎕IO"}, {KeywordDeclaration, "←"}, {LiteralNumber, "0"}, {Text, " "},
        {Punctuation, "⋄"}, {Text, " "}, {NameVariableGlobal, "⎕"},
        {KeywordDeclaration, "←"}, {Operator, "+"}, {NameAttribute, "/"}, {Operator, "⍳"},
        {LiteralNumber, "10"}}},
      {"APL", "¯1.5E¯3 2J¯1 ∞",
       {{LiteralNumber, "¯1.5E¯3"}, {Text, " "}, {LiteralNumber, "2J¯1"}, {Text, " "},
        {LiteralNumber, "∞"}}},
      {"APL", "A[1;2]",
       {{NameVariable, "A"}, {LiteralStringRegex, "["}, {LiteralNumber, "1"},
        {LiteralStringRegex, ";"}, {LiteralNumber, "2"}, {LiteralStringRegex, "]"}}},
      {"APL", "+.× .5",
       {{Operator, "+"}, {NameAttribute, "."}, {Operator, "×"}, {Text, " "},
        {LiteralNumber, ".5"}}},
      {"APL", "@", {{Error, "@"}}},
  };
  testing::ExpectCases(cases);
}

TEST(ApplescriptTest, Tokens) {
  EXPECT_EQ(Registry().Match("x.applescript"), a::Applescript);
  // Comments have a state of their own and nest: in "(* a (* b *) c *) x" the first close returns
  // to the outer comment, so c is still CommentMultiline, and only the second close leads back to
  // code.
  testing::ExpectRuleCounts(a::Applescript, {{"root", 28}, {"comment", 4}});
  // on with an event name is a handler only at the start of a line. There it gives "on " and a
  // NameFunction, which may be several words long, as in "will resize sub views"; indented, on is
  // a NameBuiltin and clicked a variable. "on run" comes out differently, with an empty Text first
  // and no space in the Keyword; the empty token is listed because ExpectCases compares it too. An
  // exponent needs its sign: 1.5E+3 is one float, while 1.5E3 breaks into 1.5, an Error E and 3.
  const Case cases[] = {
      {"AppleScript", "on clicked theObject\n  set x to 5\nend clicked\n",
       {{Keyword, "on "}, {NameFunction, "clicked"}, {Text, " "},
        {NameVariable, "theObject"}, {Text, "\n  "}, {Keyword, "set"}, {Text, " "},
        {NameVariable, "x"}, {Text, " "}, {Keyword, "to"}, {Text, " "},
        {LiteralNumberInteger, "5"}, {Text, "\n"}, {Keyword, "end "},
        {NameFunction, "clicked"}, {Text, "\n"}}},
      {"AppleScript", "on will resize sub views",
       {{Keyword, "on "}, {NameFunction, "will resize sub views"}}},
      {"AppleScript", "  on clicked x",
       {{Text, "  "}, {NameBuiltin, "on"}, {Text, " "}, {NameVariable, "clicked"},
        {Text, " "}, {NameVariable, "x"}}},
      {"AppleScript", "on run\n",
       {{Text, ""}, {Keyword, "on"}, {Text, " "}, {NameBuiltin, "run"}, {Text, "\n"}}},
      {"AppleScript", "set x to -5 # note\n",
       {{Keyword, "set"}, {Text, " "}, {NameVariable, "x"}, {Text, " "}, {Keyword, "to"},
        {Text, " "}, {Operator, "-"}, {LiteralNumberInteger, "5"}, {Text, " "},
        {Comment, "# note"}, {Text, "\n"}}},
      {"AppleScript", "(* a (* b *) c *) x",
       {{CommentMultiline, "(*"}, {CommentMultiline, " a "}, {CommentMultiline, "(*"},
        {CommentMultiline, " b "}, {CommentMultiline, "*)"}, {CommentMultiline, " c "},
        {CommentMultiline, "*)"}, {Text, " "}, {NameVariable, "x"}}},
      {"AppleScript", "«event abcd» ¬\n x",
       {{Text, "«"}, {NameBuiltin, "event abcd"}, {Text, "»"}, {Text, " "},
        {LiteralStringEscape, "¬\n"}, {Text, " "}, {NameVariable, "x"}}},
      {"AppleScript", "display dialog x as text",
       {{NameBuiltin, "display dialog"}, {Text, " "}, {NameVariable, "x"}, {Text, " "},
        {Keyword, "as "}, {NameClass, "text"}}},
      {"AppleScript", "1.5E+3 1.5E3",
       {{LiteralNumberFloat, "1.5E+3"}, {Text, " "}, {LiteralNumberFloat, "1.5"},
        {Error, "E"}, {LiteralNumberInteger, "3"}}},
      {"AppleScript", "is not equal to",
       {{OperatorWord, "is not"}, {Text, " "}, {OperatorWord, "equal to"}}},
  };
  testing::ExpectCases(cases);
}

TEST(ArduinoTest, LookupsAndRules) {
  EXPECT_EQ(Registry().Match("blink.ino"), a::Arduino);
  EXPECT_EQ(Registry().MatchMimeType("text/x-arduino"), a::Arduino);
  testing::ExpectRuleCounts(a::Arduino, {{"statements", 28},
                                         {"root", 4},
                                         {"classname", 2},
                                         {"whitespace", 10},
                                         {"statement", 4},
                                         {"function", 5},
                                         {"string", 5},
                                         {"macro", 7},
                                         {"if0", 4}});
}

TEST(ArduinoTest, Tokens) {
  // The lexer ends its input with a newline: each text without one gains a last {Text, "\n"}, and
  // the empty text yields just that token. The setup text already has its newline and gets no
  // second. The two empty Text tokens in "template <class>" appear where class is followed by >
  // and not by a name, as it is in "class Led". Case matters: String is a KeywordType, string a
  // NameVariable.
  const Case cases[] = {
      {"Arduino", "void setup() {\n  pinMode(LED_BUILTIN, OUTPUT);\n}\n",
       {{KeywordType, "void"}, {Text, " "}, {NameFunction, "setup"}, {Punctuation, "("},
        {Punctuation, ")"}, {Text, " "}, {Punctuation, "{"}, {Text, "\n"}, {Text, "  "},
        {NameFunction, "pinMode"}, {Punctuation, "("}, {KeywordConstant, "LED_BUILTIN"},
        {Punctuation, ","}, {Text, " "}, {KeywordConstant, "OUTPUT"}, {Punctuation, ")"},
        {Punctuation, ";"}, {Text, "\n"}, {Punctuation, "}"}, {Text, "\n"}}},
      {"Arduino", "class Led {",
       {{Keyword, "class"}, {Text, " "}, {NameClass, "Led"}, {Text, " "}, {Punctuation, "{"},
        {Text, "\n"}}},
      {"Arduino", "template <class>",
       {{Keyword, "template"}, {Text, " "}, {Operator, "<"}, {Keyword, "class"}, {Text, ""},
        {Text, ""}, {Operator, ">"}, {Text, "\n"}}},
      {"Arduino", "String s = string(NULL);",
       {{KeywordType, "String"}, {Text, " "}, {Name, "s"}, {Text, " "}, {Operator, "="},
        {Text, " "}, {NameVariable, "string"}, {Punctuation, "("}, {KeywordType, "NULL"},
        {Punctuation, ")"}, {Punctuation, ";"}, {Text, "\n"}}},
      {"Arduino", "Serial.println(c);",
       {{NameClass, "Serial"}, {Punctuation, "."}, {NameFunction, "println"},
        {Punctuation, "("}, {Name, "c"}, {Punctuation, ")"}, {Punctuation, ";"},
        {Text, "\n"}}},
      {"Arduino", "inline bool f();",
       {{KeywordType, "inline"}, {Text, " "}, {KeywordType, "bool"}, {Text, " "},
        {NameFunction, "f"}, {Punctuation, "("}, {Punctuation, ")"}, {Punctuation, ";"},
        {Text, "\n"}}},
      {"Arduino", "naked restrict thread typename",
       {{KeywordReserved, "naked"}, {Text, " "}, {Keyword, "restrict"}, {Text, " "},
        {KeywordReserved, "thread"}, {Text, " "}, {Keyword, "typename"}, {Text, "\n"}}},
      {"Arduino", "", {{Text, "\n"}}},
  };
  testing::ExpectCases(cases);
}

TEST(AwkTest, Tokens) {
  EXPECT_EQ(Get("gawk"), a::Awk);
  EXPECT_EQ(Registry().Match("x.awk"), a::Awk);
  testing::ExpectRuleCounts(
      a::Awk, {{"commentsandwhitespace", 2}, {"slashstartsregex", 4}, {"badregex", 1}, {"root", 15}});
  // The slash is the hard part. /^#/ at the start is a regex, the slash after $1 is a division,
  // and a slash in square brackets does not end a regex, so /a[/]b/ is one token. In "x = / 2" no
  // regex closes on the line, so the slash and what follows it become Errors, one character each,
  // until the newline; y = 1 is then lexed as usual. /x/y goes the same way because of the y right
  // after the closing slash. The ? and : of a conditional are Errors, but the names around them
  // are not.
  const Case cases[] = {
      {"Awk", "/^#/ { next }\n",
       {{LiteralStringRegex, "/^#/"}, {Text, " "}, {Punctuation, "{"}, {Text, " "},
        {KeywordReserved, "next"}, {Text, " "}, {Punctuation, "}"}, {Text, "\n"}}},
      {"Awk", "{ n = $1 / 2 }\n",
       {{Punctuation, "{"}, {Text, " "}, {NameOther, "n"}, {Text, " "}, {Operator, "="},
        {Text, " "}, {Operator, "$"}, {LiteralNumberInteger, "1"}, {Text, " "},
        {Operator, "/"}, {Text, " "}, {LiteralNumberInteger, "2"}, {Text, " "},
        {Punctuation, "}"}, {Text, "\n"}}},
      {"Awk", "if (s ~ /a[/]b/) print\n",
       {{Keyword, "if"}, {Text, " "}, {Punctuation, "("}, {NameOther, "s"}, {Text, " "},
        {Operator, "~"}, {Text, " "}, {LiteralStringRegex, "/a[/]b/"}, {Punctuation, ")"},
        {Text, " "}, {KeywordReserved, "print"}, {Text, "\n"}}},
      {"Awk", "x = / 2\ny = 1\n",
       {{NameOther, "x"}, {Text, " "}, {Operator, "="}, {Text, " "}, {Error, "/"},
        {Error, " "}, {Error, "2"}, {Text, "\n"}, {NameOther, "y"}, {Text, " "},
        {Operator, "="}, {Text, " "}, {LiteralNumberInteger, "1"}, {Text, "\n"}}},
      {"Awk", "  /x/y\n",
       {{Text, "  "}, {Error, "/"}, {Error, "x"}, {Error, "/"}, {Error, "y"}, {Text, "\n"}}},
      {"Awk", "x = a ? b : c\n",
       {{NameOther, "x"}, {Text, " "}, {Operator, "="}, {Text, " "}, {NameOther, "a"},
        {Text, " "}, {Error, "?"}, {Text, " "}, {NameOther, "b"}, {Text, " "}, {Error, ":"},
        {Text, " "}, {NameOther, "c"}, {Text, "\n"}}},
      {"Awk", "BEGIN { FS = ':' } # set\n",
       {{NameBuiltin, "BEGIN"}, {Text, " "}, {Punctuation, "{"}, {Text, " "},
        {NameBuiltin, "FS"}, {Text, " "}, {Operator, "="}, {Text, " "},
        {LiteralStringSingle, "':'"}, {Text, " "}, {Punctuation, "}"}, {Text, " "},
        {CommentSingle, "# set"}, {Text, "\n"}}},
  };
  ExpectCasesSkippingEmpty(cases);
}

}  // namespace
}  // namespace tintel::lexers
