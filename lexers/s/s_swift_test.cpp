/*
 * Checks how the Swift, systemd and SystemVerilog lexers are found and how they split text. For a
 * language, one test resolves its names and file names (and a MIME type for Swift and
 * SystemVerilog) through the registry and compares rule counts by lexer state. A second test runs
 * a table of short texts through the lexer and compares the exact token lists. Neighbouring tokens
 * of one type are listed separately, so a rule change that cuts the same characters into other
 * pieces shows up as a difference. The tests share just the quoting helper and its constant.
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
// A const char* and a string_view cannot be added, so the view is copied into a std::string first,
// and with a string in the middle both joins work. Quotes or backslashes inside s are kept as they
// are. For example, q("a\\n b") gives seven characters: quote, a, backslash, n, blank, b, quote.
std::string q(std::string_view s) { return kDq + std::string(s) + kDq; }

// Get returns a pointer, so these checks ask for the lexer object s::Swift itself, not for one
// that merely has the same name. EXPECT checks do not stop the test, so one run can report a
// broken name, file pattern and MIME type together.
TEST(SwiftTest, Lookups) {
  EXPECT_EQ(Get("swift"), s::Swift);
  EXPECT_EQ(Registry().Match("x.swift"), s::Swift);
  EXPECT_EQ(Registry().MatchMimeType("text/x-swift"), s::Swift);
  // The pairs are a state name and the number of rules in that state. Adding, dropping or
  // splitting a rule changes a count, and the number here has to move with it. A count says
  // nothing about the order of rules, which shows up in the token table of the next test.
  testing::ExpectRuleCounts(
      s::Swift, {{"root", 18}, {"keywords", 9}, {"comment", 1}, {"comment-single", 3},
                 {"comment-multi", 5}, {"module", 3}, {"preproc", 4}, {"string", 5},
                 {"string-intp", 3}});
}

// Many rows cover places where two rules could take the same characters. After "class " the next
// word is the class name whatever it is, so "class func f" makes func a NameClass and leaves f a
// plain Name. A "var" directly before a newline has no name to take and stays a bare declaration.
// Position also decides "!": after a name it is Punctuation, before one an Operator.
TEST(SwiftTest, Tokens) {
  const Case cases[] = {
      {"Swift", "import Foundation\nx",
       {{KeywordDeclaration, "import"}, {Text, " "}, {NameClass, "Foundation"}, {Text, "\n"},
        {Name, "x"}}},
      // A blank before the newline keeps "module" open into the next line.
      {"Swift", "import A \nlet x",
       {{KeywordDeclaration, "import"}, {Text, " "}, {NameClass, "A"}, {Text, " \n"},
        {NameClass, "let"}, {Text, " "}, {NameClass, "x"}}},
      {"Swift", "func greet(name: String) -> String {",
       {{KeywordDeclaration, "func"}, {Text, " "}, {NameFunction, "greet"}, {Punctuation, "("},
        {Name, "name"}, {Punctuation, ":"}, {Text, " "}, {NameBuiltin, "String"},
        {Punctuation, ")"}, {Text, " "}, {Punctuation, "->"}, {Text, " "},
        {NameBuiltin, "String"}, {Text, " "}, {Punctuation, "{"}}},
      {"Swift", "let x = 1_000",
       {{KeywordDeclaration, "let"}, {Text, " "}, {NameVariable, "x"}, {Text, " "},
        {Punctuation, "="}, {Text, " "}, {LiteralNumberInteger, "1_000"}}},
      {"Swift", "class Foo: Bar",
       {{KeywordDeclaration, "class"}, {Text, " "}, {NameClass, "Foo"}, {Punctuation, ":"},
        {Text, " "}, {Name, "Bar"}}},
      {"Swift", "class func f",
       {{KeywordDeclaration, "class"}, {Text, " "}, {NameClass, "func"}, {Text, " "},
        {Name, "f"}}},
      {"Swift", "private var\n",
       {{KeywordDeclaration, "private"}, {Text, " "}, {KeywordDeclaration, "var"},
        {Text, "\n"}}},
      {"Swift", "a == b", {{Name, "a"}, {Text, " "}, {Punctuation, "="}, {Punctuation, "="},
        {Text, " "}, {Name, "b"}}},
      {"Swift", "x! !x a?.b",
       {{Name, "x"}, {Punctuation, "!"}, {Text, " "}, {Operator, "!"}, {Name, "x"}, {Text, " "},
        {Name, "a"}, {Punctuation, "?"}, {Punctuation, "."}, {Name, "b"}}},
      {"Swift", "Array<Int>",
       {{NameBuiltin, "Array"}, {Punctuation, "<"}, {NameBuiltin, "Int"}, {Punctuation, ">"}}},
      {"Swift", "lazy prefix print as is",
       {{KeywordReserved, "lazy"}, {Text, " "}, {KeywordReserved, "prefix"}, {Text, " "},
        {NameBuiltinPseudo, "print"}, {Text, " "}, {Keyword, "as"}, {Text, " "},
        {Keyword, "is"}}},
      {"Swift", "1...5 1.5e3 1e5 3.14",
       {{LiteralNumberFloat, "1."}, {Punctuation, "."}, {Punctuation, "."},
        {LiteralNumberInteger, "5"}, {Text, " "}, {LiteralNumberFloat, "1.5e3"}, {Text, " "},
        {LiteralNumberFloat, "1e5"}, {Text, " "}, {LiteralNumberFloat, "3.14"}}},
      {"Swift", "0x1F 0b101 0o17 $0",
       {{LiteralNumberHex, "0x1F"}, {Text, " "}, {LiteralNumberBin, "0b101"}, {Text, " "},
        {LiteralNumberOct, "0o17"}, {Text, " "}, {NameVariable, "$0"}}},
      {"Swift", q("Hi \\(name)!"),
       {{LiteralString, kDq}, {LiteralString, "Hi "}, {LiteralStringInterpol, "\\("},
        {Name, "name"}, {LiteralStringInterpol, ")"}, {LiteralString, "!"},
        {LiteralString, kDq}}},
      {"Swift", q("\\(f(x))\\t\\q"),
       {{LiteralString, kDq}, {LiteralStringInterpol, "\\("}, {Name, "f"},
        {LiteralStringInterpol, "("}, {Name, "x"}, {LiteralStringInterpol, ")"},
        {LiteralStringInterpol, ")"}, {LiteralStringEscape, "\\t"}, {LiteralString, "\\"},
        {LiteralString, "q"}, {LiteralString, kDq}}},
      {"Swift", "// TODO: x\n",
       {{CommentSingle, "//"}, {CommentSingle, " "}, {CommentSpecial, "TODO:"},
        {CommentSingle, " "}, {CommentSingle, "x"}, {Text, "\n"}}},
      {"Swift", "/* a /* b */ c */x",
       {{CommentMultiline, "/*"}, {CommentMultiline, " "}, {CommentMultiline, "a"},
        {CommentMultiline, " "}, {CommentMultiline, "/*"}, {CommentMultiline, " "},
        {CommentMultiline, "b"}, {CommentMultiline, " "}, {CommentMultiline, "*/"},
        {CommentMultiline, " "}, {CommentMultiline, "c"}, {CommentMultiline, " "},
        {CommentMultiline, "*/"}, {Name, "x"}}},
      {"Swift", "#if DEBUG\nx",
       {{CommentPreproc, "#if"}, {Text, " "}, {CommentPreproc, "DEBUG"}, {Text, "\n"},
        {Name, "x"}}},
      {"Swift", "@objc @availability(*, deprecated) @objcMembers",
       {{KeywordReserved, "@objc"}, {Text, " "},
        {KeywordReserved, "@availability(*, deprecated)"}, {Text, " "}, {Punctuation, "@"},
        {Name, "objcMembers"}}},
      {"Swift", "self _ _foo #selector #file",
       {{KeywordConstant, "self"}, {Text, " "}, {KeywordConstant, "_"}, {Text, " "},
        {Name, "_foo"}, {Text, " "}, {Keyword, "#selector"}, {Text, " "},
        {KeywordConstant, "#file"}}},
      {"Swift", "é", {{Error, "é"}}},
  };
  // The array is passed without a count, so a new row needs no other edit. The last row is one
  // character but two bytes in UTF-8, and it has to come back as one Error token, not as two
  // halves.
  testing::ExpectCases(cases);
}

TEST(SystemdTest, Lookups) {
  EXPECT_EQ(Get("systemd"), s::SYSTEMD);
  EXPECT_EQ(Registry().Match("nginx.service"), s::SYSTEMD);
  // The continuation state takes over when a value ends in a backslash and a newline. The next
  // line is then read as more of the value, not as a header, comment or key.
  testing::ExpectRuleCounts(s::SYSTEMD, {{"root", 5}, {"continuation", 2}});
}

// The format is read line by line. The first "=" splits key from value, so "A=B=C" gives the key A
// and the value "B=C", and a "#" inside a value starts no comment. Blanks stay on the side where
// they stand: "Key = value" becomes "Key ", "=" and " value". Where no rule matches, lexing moves
// on by one character, so "[Unit] x" yields seven Error tokens, with the blank still taken as
// Text.
TEST(SystemdTest, Tokens) {
  // In the ExecStart row a backslash and its newline form a Text token of their own, and the
  // following line is string again, indentation included, until a line ends without a backslash.
  // An empty line after a continuation ends it as well. A backslash at the very end of the input
  // has no newline behind it and so stays in the value. "[a]b]" is one header because the match
  // runs to the last "]" of the line.
  const Case cases[] = {
      {"SYSTEMD", "[Unit]\nDescription=Foo bar",
       {{Keyword, "[Unit]"}, {Text, "\n"}, {NameAttribute, "Description"}, {Operator, "="},
        {LiteralString, "Foo bar"}}},
      {"SYSTEMD", "  [Service]", {{Text, "  "}, {Keyword, "[Service]"}}},
      {"SYSTEMD", "ExecStart=/bin/foo \\\n  --arg \\\n  --more\n",
       {{NameAttribute, "ExecStart"}, {Operator, "="}, {LiteralString, "/bin/foo "},
        {Text, "\\\n"}, {LiteralString, "  --arg "}, {Text, "\\\n"}, {LiteralString, "  --more"},
        {Text, "\n"}}},
      {"SYSTEMD", "Key = value",
       {{NameAttribute, "Key "}, {Operator, "="}, {LiteralString, " value"}}},
      {"SYSTEMD", "A=B=C\nA=b # c",
       {{NameAttribute, "A"}, {Operator, "="}, {LiteralString, "B=C"}, {Text, "\n"},
        {NameAttribute, "A"}, {Operator, "="}, {LiteralString, "b # c"}}},
      {"SYSTEMD", "=value", {{NameAttribute, ""}, {Operator, "="}, {LiteralString, "value"}}},
      {"SYSTEMD", "# c\n; c2\n", {{Comment, "# c"}, {Text, "\n"}, {Comment, "; c2"}, {Text, "\n"}}},
      // A header must end its line; otherwise no rule takes the characters.
      {"SYSTEMD", "[Unit] x",
       {{Error, "["}, {Error, "U"}, {Error, "n"}, {Error, "i"}, {Error, "t"}, {Error, "]"},
        {Text, " "}, {Error, "x"}}},
      {"SYSTEMD", "[Unit]  \n",
       {{Error, "["}, {Error, "U"}, {Error, "n"}, {Error, "i"}, {Error, "t"}, {Error, "]"},
        {Text, "  \n"}}},
      {"SYSTEMD", "[a]b]", {{Keyword, "[a]b]"}}},
      {"SYSTEMD", "A=b\\\n\n",
       {{NameAttribute, "A"}, {Operator, "="}, {LiteralString, "b"}, {Text, "\\\n"},
        {LiteralString, ""}, {Text, "\n"}}},
      {"SYSTEMD", "A=b\\", {{NameAttribute, "A"}, {Operator, "="}, {LiteralString, "b\\"}}},
  };
  testing::ExpectCases(cases);
}

// Both names and both file endings must lead to the same lexer object. The table below uses the
// longer name.
TEST(SystemverilogTest, Lookups) {
  EXPECT_EQ(Get("sv"), s::Systemverilog);
  EXPECT_EQ(Get("systemverilog"), s::Systemverilog);
  EXPECT_EQ(Registry().Match("x.sv"), s::Systemverilog);
  EXPECT_EQ(Registry().Match("x.svh"), s::Systemverilog);
  EXPECT_EQ(Registry().MatchMimeType("text/x-systemverilog"), s::Systemverilog);
  // The macro state reads the rest of a `define: its body, the comments in it and its line breaks.
  // The import state has a single rule, which takes the imported name, such as util::*, as one
  // token.
  testing::ExpectRuleCounts(s::Systemverilog,
                            {{"root", 30}, {"string", 5}, {"macro", 6}, {"import", 1}});
}

// Position on the line matters. An "import" that starts a line is a KeywordNamespace behind a Text
// token for the indentation, which is there even when the line has none. After "x; " it is a plain
// Keyword, and p::y falls into names and single ":" operators. A label is a word with its colon
// directly behind it, but neither a keyword nor the front of "::". So "loop:" is one NameLabel,
// while "default:" and "a::b" come apart.
TEST(SystemverilogTest, Tokens) {
  // Every text gets a final newline.
  const Case cases[] = {
      {"systemverilog", "module top;",
       {{Keyword, "module"}, {Text, " "}, {Name, "top"}, {Punctuation, ";"}, {Text, "\n"}}},
      {"systemverilog", "  package p;",
       {{Text, "  "}, {KeywordNamespace, "package"}, {Text, " "}, {Name, "p"},
        {Punctuation, ";"}, {Text, "\n"}}},
      {"systemverilog", "import util::*;",
       {{Text, ""}, {KeywordNamespace, "import"}, {Text, " "}, {NameNamespace, "util::*"},
        {Punctuation, ";"}, {Text, "\n"}}},
      {"systemverilog", "import " + q("DPI-C") + " function void f();",
       {{Text, ""}, {KeywordNamespace, "import"}, {Text, " "}, {LiteralString, q("DPI-C")},
        {Text, " "}, {Keyword, "function"}, {Text, " "}, {Keyword, "void"}, {Text, " "},
        {Name, "f"}, {Punctuation, "("}, {Punctuation, ")"}, {Punctuation, ";"},
        {Text, "\n"}}},
      {"systemverilog", "x; import p::y;",
       {{Name, "x"}, {Punctuation, ";"}, {Text, " "}, {Keyword, "import"}, {Text, " "},
        {Name, "p"}, {Operator, ":"}, {Operator, ":"}, {Name, "y"}, {Punctuation, ";"},
        {Text, "\n"}}},
      {"systemverilog", "logic [7:0] x;",
       {{KeywordType, "logic"}, {Text, " "}, {Punctuation, "["}, {LiteralNumberInteger, "7"},
        {Operator, ":"}, {LiteralNumberInteger, "0"}, {Punctuation, "]"}, {Text, " "},
        {Name, "x"}, {Punctuation, ";"}, {Text, "\n"}}},
      {"systemverilog", "int integer wor shortreal interface timeunit",
       {{KeywordType, "int"}, {Text, " "}, {KeywordType, "integer"}, {Text, " "},
        {KeywordType, "wor"}, {Text, " "}, {KeywordType, "shortreal"}, {Text, " "},
        {Keyword, "interface"}, {Text, " "}, {Keyword, "timeunit"}, {Text, "\n"}}},
      {"systemverilog", "class Foo extends Bar;",
       {{Keyword, "class"}, {Text, " "}, {Name, "Foo"}, {Text, " "}, {Keyword, "extends"},
        {Text, " "}, {Name, "Bar"}, {Punctuation, ";"}, {Text, "\n"}}},
      {"systemverilog", "class #(int W) Foo;",
       {{Keyword, "class"}, {Text, " "}, {Punctuation, "#"}, {Punctuation, "("},
        {KeywordType, "int"}, {Text, " "}, {Name, "W"}, {Punctuation, ")"}, {Text, " "},
        {Name, "Foo"}, {Punctuation, ";"}, {Text, "\n"}}},
      {"systemverilog", "`define WIDTH 8\nx",
       {{CommentPreproc, "`define"}, {CommentPreproc, " WIDTH 8"}, {CommentPreproc, "\n"},
        {Name, "x"}, {Text, "\n"}}},
      {"systemverilog", "`define A 1 \\\n 2 /* c */ // d\nx",
       {{CommentPreproc, "`define"}, {CommentPreproc, " A 1 \\"}, {CommentPreproc, "\n"},
        {CommentPreproc, " 2 "}, {CommentMultiline, "/* c */"}, {CommentPreproc, " "},
        {CommentSingle, "// d\n"}, {Name, "x"}, {Text, "\n"}}},
      {"systemverilog", "`ifdef DEBUG `WIDTH `__FILE__",
       {{CommentPreproc, "`ifdef"}, {Text, " "}, {Name, "DEBUG"}, {Text, " "},
        {NameConstant, "`WIDTH"}, {Text, " "}, {CommentPreproc, "`__FILE__"}, {Text, "\n"}}},
      {"systemverilog", "$display(x); $foo",
       {{NameBuiltin, "$display"}, {Punctuation, "("}, {Name, "x"}, {Punctuation, ")"},
        {Punctuation, ";"}, {Text, " "}, {Name, "$foo"}, {Text, "\n"}}},
      {"systemverilog", "42 42L 3.5 1e3 '0 'a'",
       {{LiteralNumberInteger, "42"}, {Text, " "}, {LiteralNumberInteger, "42L"}, {Text, " "},
        {LiteralNumberFloat, "3.5"}, {Text, " "}, {LiteralNumberFloat, "1e3"}, {Text, " "},
        {LiteralNumber, "'0"}, {Text, " "}, {LiteralStringChar, "'a'"}, {Text, "\n"}}},
      // Based literals: the size, the base letter and that base's digits.
      {"systemverilog", "8'hFF 4'b1010 'd12 3'o17 16'hDEAD_BEEF 'hx",
       {{LiteralNumberHex, "8'hFF"}, {Text, " "}, {LiteralNumberBin, "4'b1010"}, {Text, " "},
        {LiteralNumberInteger, "'d12"}, {Text, " "}, {LiteralNumberOct, "3'o17"}, {Text, " "},
        {LiteralNumberHex, "16'hDEAD"}, {Name, "_BEEF"}, {Text, " "}, {Punctuation, "'"},
        {Name, "hx"}, {Text, "\n"}}},
      {"systemverilog", "4'b12 8'o8",
       {{LiteralNumberBin, "4'b1"}, {LiteralNumberInteger, "2"}, {Text, " "},
        {LiteralNumberInteger, "8"}, {Punctuation, "'"}, {Name, "o8"}, {Text, "\n"}}},
      {"systemverilog", "loop: begin default: a::b",
       {{NameLabel, "loop:"}, {Text, " "}, {Keyword, "begin"}, {Text, " "}, {Keyword, "default"},
        {Operator, ":"}, {Text, " "}, {Name, "a"}, {Operator, ":"}, {Operator, ":"},
        {Name, "b"}, {Text, "\n"}}},
      {"systemverilog", "// note", {{CommentSingle, "// note\n"}}},
      {"systemverilog", "// a \\\nb\nc", {{CommentSingle, "// a \\\nb\n"}, {Name, "c"},
        {Text, "\n"}}},
      {"systemverilog", "/* a\nb */ x",
       {{CommentMultiline, "/* a\nb */"}, {Text, " "}, {Name, "x"}, {Text, "\n"}}},
      {"systemverilog", q("a\\n b"),
       {{LiteralString, kDq}, {LiteralString, "a"}, {LiteralStringEscape, "\\n"},
        {LiteralString, " b"}, {LiteralString, kDq}, {Text, "\n"}}},
      // A newline without a backslash ends the string: back in root.
      {"systemverilog", q("abc\ndef"),
       {{LiteralString, kDq}, {LiteralString, "abc"}, {Text, "\n"}, {Name, "def"},
        {LiteralString, kDq}, {Text, "\n"}}},
      {"systemverilog", "*/ é", {{Error, "*/"}, {Text, " "}, {Error, "é"}, {Text, "\n"}}},
  };
  // Because of the added newline, "// note" is expected back as "// note\n". Line comments take
  // their newline, and inside a `define that also ends the macro, so x after "// d\n" is a Name. A
  // backslash before the newline keeps both a macro and a line comment going. Digits of a based
  // literal stop at the first one outside the base: "4'b12" gives "4'b1" and the integer 2. "8'o8"
  // has no octal digit at all and splits into 8, a quote and o8.
  testing::ExpectCases(cases);
}

}  // namespace
}  // namespace tintel::lexers
