/*
 * Pins down what the unit's five lexers do, with one group of tests per language. The Lookups
 * tests check which lexer object a name, file name or MIME type leads to, and how many rules the
 * states hold; the Tokens tests set short texts beside the exact tokens expected of them. Those
 * tokens follow from the order of the rules as much as from their patterns, so moving a rule can
 * change a result here. The token texts of a case, joined in order, give back its text, with a
 * final line break added for Verilog.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexers/lexers.h"
#include "lexers/testing/lexertest.h"
#include "lexers/v/v.h"

namespace tintel::lexers {
namespace {

using testing::Case;

// A plain char pointer, which cannot be added to another literal; that is why some cases write
// std::string(kDq) before a "+".
constexpr const char* kDq = "\"";
// Puts double quotes around the text and escapes nothing inside it. Nested calls therefore build
// doubled quotes: q("a" + q("") + "b") is a, two quotes and b between an opening and a closing
// quote, which is how VB.net writes a quote inside a string.
std::string q(std::string_view s) { return kDq + std::string(s) + kDq; }

// The order matters beyond neatness: a file name that two lexers claim goes to the one registered
// earlier, as "game.bas" and "module.v" show in the Lookups tests below.
TEST(UnitVTest, RegistrationOrder) {
  std::vector<std::string> names;
  // Picks out the unit's lexers by pointer, so that lexers of other units may stand before,
  // between or after them. A lexer that was never registered, or whose pointer is still null,
  // matches nothing here; its name is then missing from the list and the comparison fails.
  for (const Lexer* l : Registry().Lexers())
    if (l == v::VBNet || l == v::Verilog || l == v::VHDL || l == v::Viml || l == v::Vue)
      names.push_back(l->Config().Name);
  EXPECT_EQ(names, std::vector<std::string>({"VB.net", "verilog", "VHDL", "VimL", "vue"}));
}

// The comparisons are between pointers: a lookup has to return the very object that initVBNet
// registered, not one with an equal configuration. The name, an alias, a file name and a MIME type
// are tried in turn.
TEST(VBNetTest, Lookups) {
  EXPECT_EQ(Get("VB.net"), v::VBNet);
  EXPECT_EQ(Get("vbnet"), v::VBNet);
  EXPECT_EQ(Registry().Match("Form1.vb"), v::VBNet);
  EXPECT_EQ(Registry().MatchMimeType("text/x-vba"), v::VBNet);
  // "*.bas" is QBasic's too, and QBasic is registered earlier.
  EXPECT_EQ(Registry().Match("game.bas"), Get("QBasic"));
  // A word list built with Words counts as one rule, and Default counts as a rule too: "namespace"
  // has the word, the dot and Default, hence 3. Adding, dropping or splitting a rule in vb.cpp
  // means changing the number here as well.
  testing::ExpectRuleCounts(v::VBNet, {{"root", 24}, {"string", 3}, {"funcname", 1},
                                       {"classname", 1}, {"namespace", 3}, {"end", 3}});
}

// Several cases turn on the state a keyword pushes. In "Sub (x)" the "(" is an Error because
// "funcname" has a single rule, for a word; the lexer stays in that state, so "x" still becomes
// the function name and pops it. In "Exit Sub\n  y" the blanks the Sub rule takes include the line
// break, so the y on the next line is read as a function name. In "x.Sub" the lookbehind for a dot
// keeps Sub from being a keyword, and it falls through to Name.
TEST(VBNetTest, Tokens) {
  // Some tokens are longer or shorter than they look. The rule for a closing quote is "C? and case
  // is ignored, so a lower-case c right after the quote joins it. "1.5F+3" is one float, since the
  // pattern allows F, a sign and digits as a tail. "#1/1/2000#" is a date, but "Print #1, x" has
  // no second "#" on its line, so the date rule fails and the "#" is left to Punctuation. In
  // "&H1F" the F is read as a digit, not as a type suffix.
  const Case cases[] = {
      {"VB.net", "Dim x As Integer\n",
       {{Keyword, "Dim"}, {Text, " "}, {Name, "x"}, {Text, " "}, {OperatorWord, "As"},
        {Text, " "}, {KeywordType, "Integer"}, {Text, "\n"}}},
      // Case never matters.
      {"VB.net", "dim x as INTEGER\n",
       {{Keyword, "dim"}, {Text, " "}, {Name, "x"}, {Text, " "}, {OperatorWord, "as"},
        {Text, " "}, {KeywordType, "INTEGER"}, {Text, "\n"}}},
      {"VB.net", "Public Sub Main()\n",
       {{Keyword, "Public"}, {Text, " "}, {Keyword, "Sub"}, {Text, " "}, {NameFunction, "Main"},
        {Punctuation, "("}, {Punctuation, ")"}, {Text, "\n"}}},
      {"VB.net", "End Sub\n", {{Keyword, "End"}, {Text, " "}, {Keyword, "Sub"}, {Text, "\n"}}},
      {"VB.net", "End If\n", {{Keyword, "End"}, {Text, " "}, {Keyword, "If"}, {Text, "\n"}}},
      {"VB.net", "Exit Sub\n  y",
       {{Keyword, "Exit"}, {Text, " "}, {Keyword, "Sub"}, {Text, "\n  "}, {NameFunction, "y"}}},
      {"VB.net", "Sub (x)\n",
       {{Keyword, "Sub"}, {Text, " "}, {Error, "("}, {NameFunction, "x"}, {Punctuation, ")"},
        {Text, "\n"}}},
      {"VB.net", "Class\nx",
       {{Keyword, "Class"}, {Text, "\n"}, {NameClass, "x"}}},
      {"VB.net", "x.Sub\n", {{Name, "x"}, {Punctuation, "."}, {Name, "Sub"}, {Text, "\n"}}},
      // No newline at the end: no comment.
      {"VB.net", "x ' note",
       {{Name, "x"}, {Text, " "}, {Error, "'"}, {Text, " "}, {Name, "note"}}},
      {"VB.net", "x ' note\n", {{Name, "x"}, {Text, " "}, {Comment, "' note\n"}}},
      {"VB.net", "REM note\n", {{Comment, "REM note\n"}}},
      {"VB.net", "  <Obsolete>\n", {{NameAttribute, "  <Obsolete>"}, {Text, "\n"}}},
      {"VB.net", "<Serializable()> Class A\n",
       {{NameAttribute, "<Serializable()>"}, {Text, " "}, {Keyword, "Class"}, {Text, " "},
        {NameClass, "A"}, {Text, "\n"}}},
      {"VB.net", "#If DEBUG Then\n", {{CommentPreproc, "#If DEBUG Then"}, {Text, "\n"}}},
      {"VB.net", "#Region Setup\nx",
       {{CommentPreproc, "#Region Setup\n"}, {Name, "x"}}},
      {"VB.net", "Option Strict On\n", {{KeywordDeclaration, "Option Strict On"}, {Text, "\n"}}},
      {"VB.net", "Imports System.IO\n",
       {{Keyword, "Imports"}, {Text, " "}, {NameNamespace, "System"}, {NameNamespace, "."},
        {NameNamespace, "IO"}, {Text, "\n"}}},
      {"VB.net", q("a" + q("") + "b"),
       {{LiteralString, kDq}, {LiteralString, "a"}, {LiteralString, q("")},
        {LiteralString, "b"}, {LiteralString, kDq}}},
      {"VB.net", q("a") + "c",
       {{LiteralString, kDq}, {LiteralString, "a"}, {LiteralString, std::string(kDq) + "c"}}},
      {"VB.net", "a = b _\n  + c\n",
       {{Name, "a"}, {Text, " "}, {Operator, "="}, {Text, " "}, {Name, "b"}, {Text, " "},
        {Text, "_\n"}, {Text, "  "}, {Operator, "+"}, {Text, " "}, {Name, "c"}, {Text, "\n"}}},
      {"VB.net", "x IsNot y\n",
       {{Name, "x"}, {Text, " "}, {OperatorWord, "IsNot"}, {Text, " "}, {Name, "y"},
        {Text, "\n"}}},
      {"VB.net", "a <> b\n",
       {{Name, "a"}, {Text, " "}, {Operator, "<>"}, {Text, " "}, {Name, "b"}, {Text, "\n"}}},
      {"VB.net", "x = 12UL\n",
       {{Name, "x"}, {Text, " "}, {Operator, "="}, {Text, " "}, {LiteralNumberInteger, "12UL"},
        {Text, "\n"}}},
      {"VB.net", "y = .5",
       {{Name, "y"}, {Text, " "}, {Operator, "="}, {Text, " "}, {LiteralNumberFloat, ".5"}}},
      {"VB.net", "1.5F+3", {{LiteralNumberFloat, "1.5F+3"}}},
      {"VB.net", "1.", {{LiteralNumberFloat, "1."}}},
      {"VB.net", "d = #1/1/2000#\n",
       {{Name, "d"}, {Text, " "}, {Operator, "="}, {Text, " "}, {LiteralDate, "#1/1/2000#"},
        {Text, "\n"}}},
      {"VB.net", "Print #1, x\n",
       {{Name, "Print"}, {Text, " "}, {Punctuation, "#"}, {LiteralNumberInteger, "1"},
        {Punctuation, ","}, {Text, " "}, {Name, "x"}, {Text, "\n"}}},
      {"VB.net", "&H1F", {{LiteralNumberInteger, "&H1F"}}},
      {"VB.net", "&o17s", {{LiteralNumberInteger, "&o17s"}}},
      {"VB.net", "a & b",
       {{Name, "a"}, {Text, " "}, {Operator, "&"}, {Text, " "}, {Name, "b"}}},
      {"VB.net", "x1", {{Name, "x1"}}},
      {"VB.net", "Single", {{Keyword, "Single"}}},
  };
  testing::ExpectCases(cases);
}

TEST(VerilogTest, Lookups) {
  EXPECT_EQ(Get("verilog"), v::Verilog);
  EXPECT_EQ(Get("v"), v::Verilog);
  EXPECT_EQ(Registry().MatchMimeType("text/x-verilog"), v::Verilog);
  // "*.v" is Coq's too, and Coq is registered earlier.
  EXPECT_EQ(Registry().Match("module.v"), Get("Coq"));
  // The four word lists in root are one rule each among the 29. The numbers have to change
  // together with the table in verilog.cpp.
  testing::ExpectRuleCounts(v::Verilog,
                            {{"root", 29}, {"string", 5}, {"macro", 6}, {"import", 1}});
}

// Many of the lists end in a Text "\n" that the text does not have: the lexer is configured with
// EnsureNL, which adds the break. Where a comment rule takes the break, it is part of the comment
// instead, so "// note" gives the single token "// note\n".
TEST(VerilogTest, Tokens) {
  // "import pkg::*;" starts with an empty Text token because the rule's first group, (\s*),
  // matches nothing and ByGroups still yields a token for it. In "x import y" the word is not at
  // the start of a line, and the keyword list does not hold it, so it is a plain Name. "'o8" shows
  // a base letter with no digit of its base: the octal rule fails, the apostrophe is Punctuation
  // and "o8" a Name. "$foo" is not in the list of system names, so the last rule takes it, dollar
  // sign included.
  const Case cases[] = {
      {"verilog", "module top;",
       {{Keyword, "module"}, {Text, " "}, {Name, "top"}, {Punctuation, ";"}, {Text, "\n"}}},
      {"verilog", "`ifdef DEBUG",
       {{CommentPreproc, "`ifdef"}, {Text, " "}, {Name, "DEBUG"}, {Text, "\n"}}},
      {"verilog", "`WIDTH", {{NameConstant, "`WIDTH"}, {Text, "\n"}}},
      {"verilog", "`define W 8\nx",
       {{CommentPreproc, "`define"}, {CommentPreproc, " W 8"}, {CommentPreproc, "\n"},
        {Name, "x"}, {Text, "\n"}}},
      // A backslash before the line break continues the definition.
      {"verilog", "`define W \\\n 8\nx",
       {{CommentPreproc, "`define"}, {CommentPreproc, " W \\"}, {CommentPreproc, "\n"},
        {CommentPreproc, " 8"}, {CommentPreproc, "\n"}, {Name, "x"}, {Text, "\n"}}},
      {"verilog", "`define A /* c */ 1 // d",
       {{CommentPreproc, "`define"}, {CommentPreproc, " A "}, {CommentMultiline, "/* c */"},
        {CommentPreproc, " 1 "}, {CommentSingle, "// d\n"}}},
      {"verilog", "$display(x);",
       {{NameBuiltin, "$display"}, {Punctuation, "("}, {Name, "x"}, {Punctuation, ")"},
        {Punctuation, ";"}, {Text, "\n"}}},
      {"verilog", "$foo", {{Name, "$foo"}, {Text, "\n"}}},
      {"verilog", "integer i;",
       {{Keyword, "integer"}, {Text, " "}, {Name, "i"}, {Punctuation, ";"}, {Text, "\n"}}},
      {"verilog", "reg wor shortreal",
       {{KeywordType, "reg"}, {Text, " "}, {KeywordType, "wor"}, {Text, " "},
        {KeywordType, "shortreal"}, {Text, "\n"}}},
      {"verilog", "loop: begin",
       {{NameLabel, "loop:"}, {Text, " "}, {Keyword, "begin"}, {Text, "\n"}}},
      {"verilog", "a::b",
       {{Name, "a"}, {Operator, ":"}, {Operator, ":"}, {Name, "b"}, {Text, "\n"}}},
      {"verilog", "3.14 2.5e-3 7",
       {{LiteralNumberFloat, "3.14"}, {Text, " "}, {LiteralNumberFloat, "2.5e-3"}, {Text, " "},
        {LiteralNumberInteger, "7"}, {Text, "\n"}}},
      {"verilog", "// note", {{CommentSingle, "// note\n"}}},
      {"verilog", q("a\\nb"),
       {{LiteralString, kDq}, {LiteralString, "a"}, {LiteralStringEscape, "\\n"},
        {LiteralString, "b"}, {LiteralString, kDq}, {Text, "\n"}}},
      // An unescaped line break leaves the string without a token.
      {"verilog", kDq + std::string("ab\ncd"),
       {{LiteralString, kDq}, {LiteralString, "ab"}, {Text, "\n"}, {Name, "cd"}, {Text, "\n"}}},
      {"verilog", "*/", {{Error, "*/"}, {Text, "\n"}}},
      {"verilog", "'a'", {{LiteralStringChar, "'a'"}, {Text, "\n"}}},
      // Based literals: a lower-case base letter and digits of that base,
      // with or without a size.
      {"verilog", "8'hFF 'hfa",
       {{LiteralNumberHex, "8'hFF"}, {Text, " "}, {LiteralNumberHex, "'hfa"}, {Text, "\n"}}},
      {"verilog", "4'b1010 'b0", {{LiteralNumberBin, "4'b1010"}, {Text, " "},
                                  {LiteralNumberBin, "'b0"}, {Text, "\n"}}},
      {"verilog", "16'd255", {{LiteralNumberInteger, "16'd255"}, {Text, "\n"}}},
      {"verilog", "'o17", {{LiteralNumberOct, "'o17"}, {Text, "\n"}}},
      {"verilog", "4'b12",
       {{LiteralNumberBin, "4'b1"}, {LiteralNumberInteger, "2"}, {Text, "\n"}}},
      {"verilog", "8'HFF",
       {{LiteralNumberInteger, "8"}, {Punctuation, "'"}, {Name, "HFF"}, {Text, "\n"}}},
      {"verilog", "'o8", {{Punctuation, "'"}, {Name, "o8"}, {Text, "\n"}}},
      {"verilog", "'z 'x", {{LiteralNumber, "'z"}, {Text, " "}, {LiteralNumber, "'x"},
                            {Text, "\n"}}},
      {"verilog", "import pkg::*;",
       {{Text, ""}, {KeywordNamespace, "import"}, {Text, " "}, {NameNamespace, "pkg::*"},
        {Punctuation, ";"}, {Text, "\n"}}},
      {"verilog", "x import y", {{Name, "x"}, {Text, " "}, {Name, "import"}, {Text, " "},
                                 {Name, "y"}, {Text, "\n"}}},
  };
  testing::ExpectCases(cases);
}

// Both file endings, ".vhd" and ".vhdl", have to lead to the same object as the lower-case name.
// The rule counts cover five states and go out of date with a rule added to or taken from any of
// them.
TEST(VHDLTest, Lookups) {
  EXPECT_EQ(Get("vhdl"), v::VHDL);
  EXPECT_EQ(Registry().Match("counter.vhd"), v::VHDL);
  EXPECT_EQ(Registry().Match("counter.vhdl"), v::VHDL);
  EXPECT_EQ(Registry().MatchMimeType("text/x-vhdl"), v::VHDL);
  testing::ExpectRuleCounts(v::VHDL, {{"root", 23}, {"endblock", 4}, {"types", 1},
                                      {"keywords", 1}, {"numbers", 6}});
}

// The class of a word depends on what came before it. A name after entity, architecture or "end"
// is a NameClass, and so is the label in "p1: process"; in "end process;x" the ";" has closed the
// end clause, so x is an ordinary Name again. "end 1;" expects an Error for the digit, with the
// ";" still read as Punctuation. "ENTITY counter IS" shows that keywords are known in upper case
// too, and keep their spelling in the token.
TEST(VHDLTest, Tokens) {
  // A number is a float here only with an exponent: "1.5E3" and "2e-9" are floats, but "1.5" comes
  // out as 1, a dot and 5. The apostrophe has three readings: it encloses a character in '1',
  // belongs to the attribute in "clk'event", and stands alone as Punctuation in "a'(". Operators
  // are single characters, so "<=" gives two tokens.
  const Case cases[] = {
      {"VHDL", "library ieee;",
       {{Keyword, "library"}, {Text, " "}, {NameNamespace, "ieee"}, {Punctuation, ";"}}},
      {"VHDL", "use ieee.std_logic_1164.all;",
       {{Keyword, "use"}, {Text, " "}, {NameNamespace, "ieee.std_logic_1164."},
        {Keyword, "all"}, {Punctuation, ";"}}},
      {"VHDL", "ENTITY counter IS",
       {{Keyword, "ENTITY"}, {Text, " "}, {NameClass, "counter"}, {Text, " "},
        {Keyword, "IS"}}},
      {"VHDL", "architecture rtl of counter is",
       {{Keyword, "architecture"}, {Text, " "}, {NameClass, "rtl"}, {Text, " "},
        {Keyword, "of"}, {Text, " "}, {NameClass, "counter"}, {Text, " "}, {Keyword, "is"}}},
      {"VHDL", "p1: process",
       {{NameClass, "p1"}, {Operator, ":"}, {Text, " "}, {Keyword, "process"}}},
      {"VHDL", "end process;x",
       {{Keyword, "end"}, {Text, " "}, {Keyword, "process"}, {Punctuation, ";"}, {Name, "x"}}},
      {"VHDL", "end\n rtl ;",
       {{Keyword, "end"}, {Text, "\n "}, {NameClass, "rtl"}, {Text, " "}, {Punctuation, ";"}}},
      {"VHDL", "end;", {{Keyword, "end"}, {Punctuation, ";"}}},
      {"VHDL", "end 1;",
       {{Keyword, "end"}, {Text, " "}, {Error, "1"}, {Punctuation, ";"}}},
      {"VHDL", "x <= '1';",
       {{Name, "x"}, {Text, " "}, {Operator, "<"}, {Operator, "="}, {Text, " "},
        {LiteralStringChar, "'1'"}, {Punctuation, ";"}}},
      {"VHDL", "clk'event", {{Name, "clk"}, {NameAttribute, "'event"}}},
      {"VHDL", "a'(", {{Name, "a"}, {Punctuation, "'"}, {Punctuation, "("}}},
      {"VHDL", "16#FF#", {{LiteralNumberInteger, "16#FF#"}}},
      {"VHDL", "1.5E3 2e-9",
       {{LiteralNumberFloat, "1.5E3"}, {Text, " "}, {LiteralNumberFloat, "2e-9"}}},
      {"VHDL", "1.5",
       {{LiteralNumberInteger, "1"}, {Punctuation, "."}, {LiteralNumberInteger, "5"}}},
      {"VHDL", "X" + q("FF") + " b" + q("01"),
       {{LiteralNumberHex, "X" + q("FF")}, {Text, " "}, {LiteralNumberBin, "b" + q("01")}}},
      {"VHDL", "-- note\n", {{CommentSingle, "-- note"}, {Text, "\n"}}},
      {"VHDL", "signal s : std_logic;",
       {{Keyword, "signal"}, {Text, " "}, {Name, "s"}, {Text, " "}, {Operator, ":"},
        {Text, " "}, {KeywordType, "std_logic"}, {Punctuation, ";"}}},
      {"VHDL", q("ab") + " work",
       {{LiteralString, q("ab")}, {Text, " "}, {NameNamespace, "work"}}},
  };
  testing::ExpectCases(cases);
}

// Two of the file names are whole names without a stem, ".vimrc" and "_gvimrc"; the third is found
// by its ending. Each has to give the same object as the alias "vim".
TEST(VimLTest, Lookups) {
  EXPECT_EQ(Get("vim"), v::Viml);
  EXPECT_EQ(Registry().Match(".vimrc"), v::Viml);
  EXPECT_EQ(Registry().Match("_gvimrc"), v::Viml);
  EXPECT_EQ(Registry().Match("plugin.vim"), v::Viml);
  EXPECT_EQ(Registry().MatchMimeType("text/x-vim"), v::Viml);
  testing::ExpectRuleCounts(v::Viml, {{"root", 16}});
}

// Tokens of `prefix`, then Python's tokens of `code`, then `suffix`.
std::vector<Token> withPython(std::vector<Token> prefix, std::string_view code,
                              const std::vector<Token>& suffix) {
  // The middle part is made by running the Python lexer and not written out, so a change to
  // Python's rules changes the expected tokens too and does not fail a VimL case by itself. The
  // code passed in must be exactly the stretch that VimL hands over, line breaks included.
  for (Token& t : testing::Lex("Python", code)) prefix.push_back(std::move(t));
  // The suffix goes in last because the lists are compared in text order. The function fills its
  // own copy of prefix and returns it; suffix is only read, and may be empty when the Python code
  // runs to the end of the text.
  prefix.insert(prefix.end(), suffix.begin(), suffix.end());
  return prefix;
}

// In the block cases the line breaks after the opening marker and before the closing one belong to
// the Python code, hence "\nprint(1)\n" between the two EOF tokens. ":pyth <<E" has no blank
// between "<<" and the marker, which leaves an empty Text token in that place. "py print(1)" has
// no marker, and the rest of the line is Python. "python3" is not one of these commands and stays
// a NameOther.
TEST(VimLTest, Tokens) {
  // Case counts in colours: "#ff0000" is one hex number, while "#FF0000" splits into a Text "#"
  // and a name. The line break between two commands is expected as an Error token, after which
  // "let" is a Keyword again. The quote has two roles, opening a comment in the "set" case and a
  // string in the "echo" case.
  const Case cases[] = {
      {"VimL", "let x = 1",
       {{Keyword, "let"}, {Text, " "}, {NameOther, "x"}, {Text, " "}, {Punctuation, "="},
        {Text, " "}, {LiteralNumber, "1"}}},
      {"VimL", "set tw=80 " + std::string(kDq) + " wrap",
       {{NameOther, "set"}, {Text, " "}, {NameOther, "tw"}, {Punctuation, "="},
        {LiteralNumber, "80"}, {Text, " "}, {Comment, std::string(kDq) + " wrap"}}},
      // A string that closes on its line is no comment.
      {"VimL", "echo " + q("hi"),
       {{NameOther, "echo"}, {Text, " "}, {LiteralStringDouble, q("hi")}}},
      {"VimL", std::string(kDq) + " note", {{Comment, std::string(kDq) + " note"}}},
      {"VimL", "hi Comment gui=bold",
       {{NameOther, "hi"}, {Text, " "}, {NameOther, "Comment"}, {Text, " "},
        {NameOther, "gui"}, {Punctuation, "="}, {NameBuiltin, "bold"}}},
      {"VimL", "#ff0000", {{LiteralNumberHex, "#ff0000"}}},
      {"VimL", "#FF0000", {{Text, "#"}, {NameOther, "FF0000"}}},
      {"VimL", "let a = 1\nlet b = 2",
       {{Keyword, "let"}, {Text, " "}, {NameOther, "a"}, {Text, " "}, {Punctuation, "="},
        {Text, " "}, {LiteralNumber, "1"}, {Error, "\n"}, {Keyword, "let"}, {Text, " "},
        {NameOther, "b"}, {Text, " "}, {Punctuation, "="}, {Text, " "}, {LiteralNumber, "2"}}},
      {"VimL", "python << EOF\nprint(1)\nEOF",
       withPython({{Keyword, "python"}, {Text, " "}, {Operator, "<<"}, {Text, " "},
                   {Text, "EOF"}},
                  "\nprint(1)\n", {{Text, "EOF"}})},
      // The block closes at the marker's last occurrence, a colon before the
      // command is lexed by VimL itself.
      {"VimL", ":pyth <<E\na\nE\nb\nE",
       withPython({{Punctuation, ":"}, {Keyword, "pyth"}, {Text, " "}, {Operator, "<<"},
                   {Text, ""}, {Text, "E"}},
                  "\na\nE\nb\n", {{Text, "E"}})},
      {"VimL", "py print(1)",
       withPython({{Keyword, "py"}, {Text, " "}}, "print(1)", {})},
      {"VimL", "python3 x",
       {{NameOther, "python3"}, {Text, " "}, {NameOther, "x"}}},
  };
  testing::ExpectCases(cases);
}

// An alias, a file name and a MIME type have to lead to the same object. The ten counts go with
// the states of the Vue table, so a rule added to one state changes one number here.
TEST(VueTest, Lookups) {
  EXPECT_EQ(Get("vuejs"), v::Vue);
  EXPECT_EQ(Registry().Match("App.vue"), v::Vue);
  EXPECT_EQ(Registry().MatchMimeType("application/x-vue"), v::Vue);
  testing::ExpectRuleCounts(v::Vue, {{"commentsandwhitespace", 4}, {"slashstartsregex", 4},
                                     {"badregex", 1}, {"root", 22}, {"interp", 6},
                                     {"interp-inside", 2}, {"vue", 2}, {"tag", 18},
                                     {"attr", 4}, {"expression", 3}});
}

// The end of an opening tag gives three tokens even when two of them are empty; in "/>" the real
// slash takes the place of endNoSlash and endNoBlank stays. The closing tag "</div>" has no empty
// tokens, so these constants do not belong there. An attribute's "=" is followed by an empty Text
// token for the blanks that could stand after it, but a binding such as :size takes "=" and its
// quoted value as one string.
TEST(VueTest, Tokens) {
  // The empty tokens of tag ends: "(/?)(\s*)(>)" with no slash or blanks.
  const Token endNoSlash{Punctuation, ""}, endNoBlank{Text, ""};
  const Case cases[] = {
      {"vue", "<template>",
       {{Punctuation, "<"}, {NameTag, "template"}, endNoSlash, endNoBlank, {Punctuation, ">"}}},
      {"vue", "<div class=" + q("a") + ">x</div>",
       {{Punctuation, "<"}, {NameTag, "div"}, {Text, " "}, {NameAttribute, "class"},
        {Operator, "="}, {Text, ""}, {LiteralString, q("a")}, endNoSlash, endNoBlank,
        {Punctuation, ">"}, {NameOther, "x"}, {Punctuation, "<"}, {Punctuation, "/"},
        {NameTag, "div"}, {Punctuation, ">"}}},
      // The binding takes the ">" but leaves the lexer in the tag.
      {"vue", "<button @click=" + q("save") + ">Save",
       {{Punctuation, "<"}, {NameTag, "button"}, {Text, " "}, {NameTag, "@click"},
        {LiteralString, "=" + q("save")}, {Punctuation, ">"}, {NameAttribute, "Save"}}},
      {"vue", "<p v-if=" + q("ok") + ">",
       {{Punctuation, "<"}, {NameTag, "p"}, {Text, " "}, {NameTag, "v-if"},
        {LiteralString, "=" + q("ok")}, {Punctuation, ">"}}},
      // ".+" runs to the last quote that a ">" follows, line breaks included.
      {"vue", "<li v-for=" + q("item in items") + ">\n<b v=" + q("c") + ">",
       {{Punctuation, "<"}, {NameTag, "li"}, {Text, " "}, {NameTag, "v-for"},
        {LiteralString, "=" + q("item in items") + ">\n<b v=" + q("c")}, {Punctuation, ">"}}},
      {"vue", "<my-comp :size=" + q("n") + "/>",
       {{Punctuation, "<"}, {NameTag, "my"}, {NameTag, "-comp"}, {Text, " "},
        {NameTag, ":size"}, {LiteralString, "=" + q("n")}, {Punctuation, "/"}, endNoBlank,
        {Punctuation, ">"}}},
      {"vue", "<a b={c}>",
       {{Punctuation, "<"}, {NameTag, "a"}, {Text, " "}, {NameAttribute, "b"}, {Operator, "="},
        {Text, ""}, {Punctuation, "{"}, {NameOther, "c"}, {Punctuation, "}"}, endNoSlash,
        endNoBlank, {Punctuation, ">"}}},
      {"vue", "const x = /ab+c/g;",
       {{KeywordReserved, "const"}, {Text, " "}, {NameOther, "x"}, {Text, " "},
        {Operator, "="}, {Text, " "}, {LiteralStringRegex, "/ab+c/g"}, {Punctuation, ";"}}},
      {"vue", "a / b",
       {{NameOther, "a"}, {Text, " "}, {Operator, "/"}, {Text, " "}, {NameOther, "b"}}},
      // A "/" that begins no literal: the rest of the line is an error.
      {"vue", "(/)\nx",
       {{Punctuation, "("}, {Text, ""}, {Error, "/"}, {Error, ")"}, {Text, "\n"},
        {NameOther, "x"}}},
      {"vue", "`a${b}c`",
       {{LiteralStringBacktick, "`"}, {LiteralStringBacktick, "a"},
        {LiteralStringInterpol, "${"}, {NameOther, "b"}, {LiteralStringInterpol, "}"},
        {LiteralStringBacktick, "c"}, {LiteralStringBacktick, "`"}}},
      {"vue", "0x1F 1.5e3 .5 42",
       {{LiteralNumberHex, "0x1F"}, {Text, " "}, {LiteralNumberFloat, "1.5e3"}, {Text, " "},
        {LiteralNumberFloat, ".5"}, {Text, " "}, {LiteralNumberInteger, "42"}}},
      {"vue", "1e3", {{LiteralNumberInteger, "1"}, {NameOther, "e3"}}},
      {"vue", "this", {{Keyword, "this"}}},
      {"vue", "@media", {{Error, "@"}, {NameOther, "media"}}},
      {"vue", "caf\u00e9 \\u0041bc",
       {{NameOther, "caf\u00e9"}, {Text, " "}, {NameOther, "\\u0041bc"}}},
  };
  testing::ExpectCases(cases);
}

}  // namespace
}  // namespace tintel::lexers
