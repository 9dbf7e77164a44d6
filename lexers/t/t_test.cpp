/*
 * Checks how lexers are found in the registry and which tokens they produce. Two tests look at the
 * registry as a whole: the order of registration, and who wins when several lexers claim a file
 * name. The rest come in pairs per language: lookups with the rule count of each state, then a
 * table of inputs with the full token list expected. Lookups compare lexer pointers with the
 * variables in namespace t, or names through matched(), so the init functions must have set those
 * variables before a test runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "lexers/lexers.h"
#include "lexers/t/t.h"
#include "lexers/testing/lexertest.h"

namespace tintel::lexers {
namespace {

using testing::Case;

// One double quote as a string of its own, so that the tables can also use it as the text of a
// single token.
constexpr const char* kDq = "\"";
// Wraps s in double quotes and escapes nothing: q("x[y\"z]") holds three quotes, the middle one
// unescaped, which is what the Tcl string case needs.
std::string q(std::string_view s) { return kDq + std::string(s) + kDq; }

// The name of the lexer a file name selects, or "" for none.
std::string matched(std::string_view filename) {
  const Lexer* l = Registry().Match(filename);
  // Match gives null when no lexer claims the name, so the pointer is tested before Config() is
  // read. Returning names rather than pointers also makes a failed comparison readable.
  return l ? l->Config().Name : "";
}

// Checks one unbroken run of 18 lexers that starts at TASM. What is registered before or after the
// run does not matter.
TEST(UnitTTest, RegisteredInFileOrder) {
  // A lexer registered in the middle of the run shifts all names behind it, so its name has to be
  // inserted at the same position here.
  const std::vector<std::string> want = {
      "TASM",       "Tcl",          "Tcsh",    "Termcap",           "Terminfo",
      "Terraform",  "TeX",          "Thrift",  "TOML",              "TradingView",
      "Transact-SQL", "Turing",     "Turtle",  "Twig",              "TypeScript",
      "TypoScriptCssData",          "TypoScriptHtmlData",           "TypoScript",
  };
  const auto& all = Registry().Lexers();
  // Searches for the pointer itself, not the name, so the run starts at the very object that
  // initTasm stored.
  auto first = std::find(all.begin(), all.end(), t::Tasm);
  // Must be an ASSERT: with first equal to end(), the loop below would read past the list.
  ASSERT_NE(first, all.end());
  // Guards first[i] in the loop, as fewer than 18 remaining entries would be read out of bounds.
  // The cast makes both sides signed, because an iterator difference is signed and size() is not.
  ASSERT_GE(all.end() - first, static_cast<std::ptrdiff_t>(want.size()));
  for (std::size_t i = 0; i < want.size(); ++i)
    EXPECT_EQ(first[i]->Config().Name, want[i]) << "position " << i;
}

// Covers file names that several lexers claim, where the one registered first wins, and then a few
// names and aliases close to each other.
TEST(UnitTTest, Ties) {
  // NASM of unit n is registered earlier and wins "*.asm".
  if (Get("NASM")) {
    // Checked just when a lexer answers to "NASM". Without one the tie does not exist, and TASM
    // would be a valid answer through its own "*.asm".
    EXPECT_EQ(matched("boot.asm"), "NASM");
  }
  EXPECT_EQ(Get("tasm"), t::Tasm);
  // The pattern "*.asm" does not fit "boot.tasm", since the text after the dot is "tasm". TASM
  // gets it through its separate pattern "*.tasm".
  EXPECT_EQ(Registry().Match("boot.tasm"), t::Tasm);
  // TypeScript is registered before TypoScript; plaintext of unit p before both
  // TypoScript and CMake.
  EXPECT_EQ(matched("app.ts"), "TypeScript");
  EXPECT_EQ(matched("notes.txt"), "plaintext");
  // Proves that CMake is registered, so that "plaintext" on the next line is the result of a tie
  // and not of CMake being absent.
  ASSERT_NE(Get("CMake"), nullptr);
  EXPECT_EQ(matched("CMakeLists.txt"), "plaintext");
  // No lexer claims this extension, so matched() gives "". TypoScript is still reachable by name,
  // as checked below.
  EXPECT_EQ(matched("setup.typoscript"), "");
  EXPECT_EQ(Get("ts"), t::TypeScript);
  EXPECT_EQ(Get("typoscript"), t::Typoscript);
  EXPECT_EQ(Get("t-sql"), t::TransactSQL);
}

// Finds TASM by its configured name here, while the tie test above uses the lower-case alias. Both
// must lead to the same object.
TEST(TasmTest, Lookups) {
  EXPECT_EQ(Get("TASM"), t::Tasm);
  EXPECT_EQ(Registry().MatchMimeType("text/x-tasm"), t::Tasm);
  // An Include counts as one rule and is not expanded: "root" has six patterns and one Include,
  // which makes 7, not the 10 that splicing in "whitespace" would give. Adding or removing a rule
  // in a state means changing its number here.
  testing::ExpectRuleCounts(t::Tasm, {{"root", 7},
                                      {"instruction-args", 12},
                                      {"preproc", 3},
                                      {"whitespace", 4},
                                      {"punctuation", 5}});
}

// Each case names a lexer, an input and the complete token list. Neighbouring tokens of the same
// type stay separate, as the two KeywordDeclaration tokens for " " and "db" show, so a list also
// pins down which rule matched which piece.
TEST(TasmTest, Tokens) {
  // Several cases depend on matching without regard to case: "test" fits T[A-Z][a-z]+ and so
  // counts as a type name after "x". Others depend on rule order: "1bh" is hex because that rule
  // comes before the binary one, which would stop after "1b". A final "x:" is a probe, since
  // NameLabel comes from root alone and thus proves that the arguments state was left. The
  // unclosed quote in "db 'abc" fits no rule, becomes an Error of one character, and lexing goes
  // on behind it.
  const Case cases[] = {
      {"TASM", "mov ax, 0FFh ; load",
       {{NameFunction, "mov"}, {Text, " "}, {NameBuiltin, "ax"}, {Punctuation, ","},
        {Text, " "}, {LiteralNumberHex, "0FFh"}, {Text, " "}, {CommentSingle, "; load"}}},
      {"TASM", "buf db 10 dup (0)",
       {{NameConstant, "buf"}, {KeywordDeclaration, " "}, {KeywordDeclaration, "db"},
        {Text, " "}, {LiteralNumberInteger, "10"}, {Text, " "}, {NameVariable, "dup"},
        {Text, " "}, {Punctuation, "("}, {LiteralNumberInteger, "0"}, {Punctuation, ")"}}},
      {"TASM", "BUF DB 10",
       {{NameConstant, "BUF"}, {KeywordDeclaration, " "}, {KeywordDeclaration, "DB"},
        {Text, " "}, {LiteralNumberInteger, "10"}}},
      {"TASM", "rec TPoint <>",
       {{NameConstant, "rec"}, {KeywordDeclaration, " "}, {KeywordDeclaration, "TPoint"},
        {Text, " "}, {Operator, "<>"}}},
      {"TASM", "x test",
       {{NameConstant, "x"}, {KeywordDeclaration, " "}, {KeywordDeclaration, "test"}}},
      // Directive words need no boundary after them.
      {"TASM", "sizes dw 1",
       {{Keyword, "size"}, {NameVariable, "s"}, {Text, " "}, {NameVariable, "dw"},
        {Text, " "}, {LiteralNumberInteger, "1"}}},
      {"TASM", "sizes:", {{NameLabel, "sizes:"}}},
      {"TASM", "inc alpha",
       {{NameFunction, "inc"}, {Text, " "}, {NameBuiltin, "al"}, {NameVariable, "pha"}}},
      {"TASM", "mov al, $0ff",
       {{NameFunction, "mov"}, {Text, " "}, {NameBuiltin, "al"}, {Punctuation, ","},
        {Text, " "}, {LiteralNumberHex, "$0ff"}}},
      {"TASM", "push $ 10b 17q 1.5 1bh",
       {{NameFunction, "push"}, {Text, " "}, {KeywordConstant, "$"}, {Text, " "},
        {LiteralNumberBin, "10b"}, {Text, " "}, {LiteralNumberOct, "17q"}, {Text, " "},
        {LiteralNumberFloat, "1.5"}, {Text, " "}, {LiteralNumberHex, "1bh"}}},
      // The preprocessor line pops with its comment; "x:" is then a label of root.
      {"TASM", "%define X 1 ; c\nx:",
       {{CommentPreproc, "%"}, {CommentPreproc, "define X 1 "}, {CommentSingle, "; c\n"},
        {NameLabel, "x:"}}},
      // A continued operand list stays in the arguments until the last line end.
      {"TASM", "db 1, \\ ; more\n 2\nx:",
       {{KeywordDeclaration, "db"}, {Text, " "}, {LiteralNumberInteger, "1"},
        {Punctuation, ","}, {Text, " "}, {Text, "\\ "}, {CommentSingle, "; more"},
        {Text, "\n"}, {Text, " "}, {LiteralNumberInteger, "2"}, {Text, "\n"},
        {NameLabel, "x:"}}},
      {"TASM", "db 'abc",
       {{KeywordDeclaration, "db"}, {Text, " "}, {Error, "'"}, {NameVariable, "abc"}}},
  };
  testing::ExpectCases(cases);
}

TEST(TclTest, Lookups) {
  EXPECT_EQ(Get("tcl"), t::Tcl);
  EXPECT_EQ(Registry().Match("site.rvt"), t::Tcl);
  EXPECT_EQ(Registry().MatchMimeType("application/x-tcl"), t::Tcl);
  // The four command states have 4 rules each because tclCommand builds them all. The three
  // closing variants of "params" have 2: their own closing rule and the Include.
  testing::ExpectRuleCounts(
      t::Tcl, {{"root", 4},           {"command", 4},          {"command-in-brace", 4},
               {"command-in-bracket", 4}, {"command-in-paren", 4}, {"basic", 6},
               {"data", 7},           {"params", 5},           {"params-in-brace", 2},
               {"params-in-paren", 2}, {"params-in-bracket", 2}, {"string", 3},
               {"string-square", 3},  {"brace", 4},            {"paren", 4},
               {"bracket", 4},        {"comment", 2}});
}

// The point of most cases is whether a word stands first in a command or among its arguments,
// because the same text gets a different token type in the two places.
TEST(TclTest, Tokens) {
  // In "{$a eq $b}" no command has started after "$a", so "eq" is taken as a command word
  // (NameVariable); after "expr" the arguments state makes it an OperatorWord. Likewise the "1" in
  // "{1 2}" is a command word and the "2" a number. "08" is an integer because the octal rule
  // needs a digit from 0 to 7 after the zero. "#" opens a comment where a command may start, so it
  // is an Error after "set x 1 " and a Comment after ";". For "#\nputs x" neither comment rule
  // fits the bare line end, and the tokens show lexing resumed in root.
  const Case cases[] = {
      // "]" ends the bracket and its command; "y" is an argument of "set" again.
      {"Tcl", "set x [expr 1 + 2] y",
       {{Keyword, "set"}, {Text, " "}, {Text, "x"}, {Text, " "}, {Keyword, "["},
        {Keyword, "expr"}, {Text, " "}, {LiteralNumberInteger, "1"}, {Text, " "},
        {Operator, "+"}, {Text, " "}, {LiteralNumberInteger, "2"}, {Keyword, "]"},
        {Text, " "}, {Text, "y"}}},
      {"Tcl", "if {$x} {puts hi}",
       {{Keyword, "if"}, {Text, " "}, {Keyword, "{"}, {NameVariable, "$x"}, {Keyword, "}"},
        {Text, " "}, {Keyword, "{"}, {NameBuiltin, "puts"}, {Text, " "}, {Text, "hi"},
        {Keyword, "}"}}},
      // Back in root after "}": "x" is a command word.
      {"Tcl", "{1 2}\nx",
       {{Keyword, "{"}, {NameVariable, "1"}, {Text, " "}, {LiteralNumberInteger, "2"},
        {Keyword, "}"}, {Text, "\n"}, {NameVariable, "x"}}},
      {"Tcl", "expr $a eq $b",
       {{Keyword, "expr"}, {Text, " "}, {NameVariable, "$a"}, {Text, " "},
        {OperatorWord, "eq"}, {Text, " "}, {NameVariable, "$b"}}},
      {"Tcl", "{$a eq $b}\nx",
       {{Keyword, "{"}, {NameVariable, "$a"}, {Text, " "}, {NameVariable, "eq"}, {Text, " "},
        {NameVariable, "$b"}, {Keyword, "}"}, {Text, "\n"}, {NameVariable, "x"}}},
      {"Tcl", "expr 0x1F + 017 + 08 + 1.5",
       {{Keyword, "expr"}, {Text, " "}, {LiteralNumberHex, "0x1F"}, {Text, " "},
        {Operator, "+"}, {Text, " "}, {LiteralNumberOct, "017"}, {Text, " "},
        {Operator, "+"}, {Text, " "}, {LiteralNumberInteger, "08"}, {Text, " "},
        {Operator, "+"}, {Text, " "}, {LiteralNumberFloat, "1.5"}}},
      // A blank before the newline swallows it: the command goes on.
      {"Tcl", "set a 1 \nputs a",
       {{Keyword, "set"}, {Text, " "}, {Text, "a"}, {Text, " "}, {LiteralNumberInteger, "1"},
        {Text, " \n"}, {Text, "puts"}, {Text, " "}, {Text, "a"}}},
      {"Tcl", "set x 1 # note",
       {{Keyword, "set"}, {Text, " "}, {Text, "x"}, {Text, " "}, {LiteralNumberInteger, "1"},
        {Text, " "}, {Error, "#"}, {Text, " "}, {Text, "note"}}},
      {"Tcl", "set x 1 ;# note\n",
       {{Keyword, "set"}, {Text, " "}, {Text, "x"}, {Text, " "}, {LiteralNumberInteger, "1"},
        {Text, " "}, {Keyword, ";"}, {Comment, "#"}, {Comment, " note\n"}}},
      {"Tcl", "# a \\\nb\nx",
       {{Comment, "#"}, {Comment, " a \\\n"}, {Comment, "b\n"}, {NameVariable, "x"}}},
      {"Tcl", "#\nputs x",
       {{Comment, "#"}, {Text, "\n"}, {NameBuiltin, "puts"}, {Text, " "}, {Text, "x"}}},
      {"Tcl", "# c", {{Comment, "#"}, {Error, " "}, {Error, "c"}}},
      // The quote inside "[...]" does not end the string.
      {"Tcl", "puts " + q("x[y\"z]"),
       {{NameBuiltin, "puts"}, {Text, " "}, {LiteralStringDouble, kDq},
        {LiteralStringDouble, "x"}, {LiteralStringDouble, "["}, {LiteralStringDouble, "y"},
        {LiteralStringDouble, kDq}, {LiteralStringDouble, "z"}, {LiteralStringDouble, "]"},
        {LiteralStringDouble, kDq}}},
      {"Tcl", "set x }",
       {{Keyword, "set"}, {Text, " "}, {Text, "x"}, {Text, " "}, {Error, "}"}}},
      {"Tcl", "])", {{Error, "]"}, {Error, ")"}}},
  };
  testing::ExpectCases(cases);
}

TEST(TcshTest, Lookups) {
  EXPECT_EQ(Get("csh"), t::Tcsh);
  EXPECT_EQ(Registry().Match("login.csh"), t::Tcsh);
  EXPECT_EQ(Registry().MatchMimeType("application/x-csh"), t::Tcsh);
  // "root" counts 5, its two Includes being one each. "paren" and "backticks" count 2: the closing
  // rule and Include("root").
  testing::ExpectRuleCounts(t::Tcsh, {{"root", 5},
                                      {"basic", 8},
                                      {"data", 6},
                                      {"curly", 6},
                                      {"paren", 2},
                                      {"backticks", 2}});
}

// Shows where a command word takes the blanks behind it, when digits form a number, and how the
// nested states end.
TEST(TcshTest, Tokens) {
  // Command words end in \s*\b, so the blank belongs to the token when a word character follows
  // ("echo " before 42) and is given back when none does ("echo" before "$"). Digits are a number
  // before a space or at the end, and \Z also allows one final newline: "42\n" is a number, while
  // "42" before "\nx" is Text. In "${x:-default}" the word "default" is a NameVariable, because
  // the \w+ rule of "curly" comes before the keywords of root. The last quoted case has an escaped
  // quote and a line break inside one string.
  const Case cases[] = {
      {"Tcsh", "set x = 5",
       {{NameBuiltin, "set "}, {NameVariable, "x"}, {Text, " "}, {Operator, "="},
        {Text, " "}, {LiteralNumber, "5"}}},
      {"Tcsh", "if ($x) then",
       {{Keyword, "if"}, {Text, " "}, {Operator, "("}, {NameVariable, "$x"},
        {Operator, ")"}, {Text, " "}, {Keyword, "then"}}},
      {"Tcsh", "echo ${x:-default}",
       {{NameBuiltin, "echo"}, {Text, " "}, {Keyword, "${"}, {NameVariable, "x"},
        {Keyword, ":-"}, {NameVariable, "default"}, {Keyword, "}"}}},
      {"Tcsh", "${#argv}", {{Keyword, "${#"}, {NameVariable, "argv"}, {Keyword, "}"}}},
      {"Tcsh", "cat << EOF\nhi\nEOF",
       {{Text, "cat"}, {Text, " "}, {LiteralString, "<< EOF\nhi\nEOF"}}},
      {"Tcsh", "echo 42 x",
       {{NameBuiltin, "echo "}, {LiteralNumber, "42"}, {Text, " "}, {Text, "x"}}},
      {"Tcsh", "echo 42abc", {{NameBuiltin, "echo "}, {Text, "42abc"}}},
      {"Tcsh", "echo 42\nx",
       {{NameBuiltin, "echo "}, {Text, "42"}, {Text, "\n"}, {Text, "x"}}},
      {"Tcsh", "echo 42\n", {{NameBuiltin, "echo "}, {LiteralNumber, "42"}, {Text, "\n"}}},
      {"Tcsh", "echo `date`",
       {{NameBuiltin, "echo"}, {Text, " "}, {LiteralStringBacktick, "`"}, {Text, "date"},
        {LiteralStringBacktick, "`"}}},
      {"Tcsh", "endsw breaksw break endifx",
       {{Keyword, "endsw "}, {Keyword, "breaksw "}, {NameBuiltin, "break "},
        {Text, "endifx"}}},
      {"Tcsh", "echo \\$x",
       {{NameBuiltin, "echo"}, {Text, " "}, {LiteralStringEscape, "\\$"}, {Text, "x"}}},
      {"Tcsh", "a#b", {{Text, "a"}, {Comment, "#b"}}},
      {"Tcsh", "$\n'x", {{Error, "$"}, {Text, "\n"}, {Error, "'"}, {Text, "x"}}},
      {"Tcsh", "echo " + q("a\\" + std::string(kDq) + "\nb"),
       {{NameBuiltin, "echo"}, {Text, " "},
        {LiteralStringDouble, q("a\\" + std::string(kDq) + "\nb")}}},
      // The operator run takes the ")" that would close "paren".
      {"Tcsh", "$(()) )",
       {{Keyword, "$("}, {Operator, "())"}, {Text, " "}, {Keyword, ")"}}},
  };
  testing::ExpectCases(cases);
}

TEST(TermcapTest, Lookups) {
  EXPECT_EQ(Get("termcap"), t::Termcap);
  EXPECT_EQ(Registry().Match("termcap.src"), t::Termcap);
  EXPECT_EQ(Registry().Match("termcap"), t::Termcap);
  // The four states have the same counts as those of Terminfo, but their patterns differ, so equal
  // numbers here do not mean that the tables are interchangeable.
  testing::ExpectRuleCounts(t::Termcap, {{"root", 2}, {"names", 4}, {"defs", 6}, {"data", 4}});
}

TEST(TermcapTest, Tokens) {
  // In the first case "\\E[H" gives two tokens, since the run of literals excludes the backslash
  // and the one-character rule takes it alone. "\\072", the octal code of a colon, stays inside
  // the value. After "a" a newline ends the entry at once, but in "a|b\nc:" the newline is in the
  // middle of a name run, so "b\nc" is one attribute. A value runs over line ends in the same way.
  // "#" needs digits behind it, so in "b#:" it is an Error.
  const Case cases[] = {
      {"Termcap", "vt100|dec vt100:\\\n\t:am:co#80:cl=\\E[H:\n#c",
       {{NameTag, "vt100"}, {Punctuation, "|"}, {NameAttribute, "dec vt100"},
        {Punctuation, ":"}, {Text, "\\\n\t"}, {Punctuation, ":"}, {NameClass, "am"},
        {Punctuation, ":"}, {NameClass, "co"}, {Operator, "#"}, {LiteralNumber, "80"},
        {Punctuation, ":"}, {NameClass, "cl"}, {Operator, "="}, {Literal, "\\"},
        {Literal, "E[H"}, {Punctuation, ":"}, {Text, "\n"}, {Comment, "#c"}}},
      {"Termcap", "a:s=x\\072y:",
       {{NameTag, "a"}, {Punctuation, ":"}, {NameClass, "s"}, {Operator, "="},
        {Literal, "x"}, {Literal, "\\072"}, {Literal, "y"}, {Punctuation, ":"}}},
      {"Termcap", "# note\na:",
       {{Comment, "# note"}, {Error, "\n"}, {NameTag, "a"}, {Punctuation, ":"}}},
      {"Termcap", "a\n\nb", {{NameTag, "a"}, {Text, "\n"}, {Error, "\n"}, {NameTag, "b"}}},
      {"Termcap", "a|b\nc:",
       {{NameTag, "a"}, {Punctuation, "|"}, {NameAttribute, "b\nc"}, {Punctuation, ":"}}},
      {"Termcap", "a:b#:",
       {{NameTag, "a"}, {Punctuation, ":"}, {NameClass, "b"}, {Error, "#"},
        {Punctuation, ":"}}},
      {"Termcap", "a:s=x\ny:",
       {{NameTag, "a"}, {Punctuation, ":"}, {NameClass, "s"}, {Operator, "="},
        {Literal, "x\ny"}, {Punctuation, ":"}}},
  };
  testing::ExpectCases(cases);
}

TEST(TerminfoTest, Lookups) {
  EXPECT_EQ(Get("terminfo"), t::Terminfo);
  EXPECT_EQ(Registry().Match("terminfo.src"), t::Terminfo);
  testing::ExpectRuleCounts(t::Terminfo,
                            {{"root", 2}, {"names", 4}, {"defs", 6}, {"data", 4}});
}

// The empty Text tokens are expected: the comma rule has a second group for the blanks behind it,
// and that group yields a token even if it matched nothing.
TEST(TerminfoTest, Tokens) {
  // "\\," and "\\\\" are escapes within a value, so the comma of the first does not end it. In the
  // case with the empty line, the first newline is not followed by a blank and returns to root.
  // There the second newline fits no rule, and neither does the tab; "c" then fails as well,
  // because a name must begin at the start of a line. Each of these characters becomes an Error of
  // its own.
  const Case cases[] = {
      {"Terminfo", "vt100|dec vt100,\n\tam, cols#80, el=\\E[K,\n#c",
       {{NameTag, "vt100"}, {Punctuation, "|"}, {NameAttribute, "dec vt100"},
        {Punctuation, ","}, {Text, ""}, {Text, "\n\t"}, {NameClass, "am"},
        {Punctuation, ","}, {Text, " "}, {NameClass, "cols"}, {Operator, "#"},
        {LiteralNumber, "80"}, {Punctuation, ","}, {Text, " "}, {NameClass, "el"},
        {Operator, "="}, {Literal, "\\"}, {Literal, "E[K"}, {Punctuation, ","}, {Text, ""},
        {Text, "\n"}, {Comment, "#c"}}},
      {"Terminfo", "a, s=x\\,y\\\\z,",
       {{NameTag, "a"}, {Punctuation, ","}, {Text, " "}, {NameClass, "s"}, {Operator, "="},
        {Literal, "x"}, {Literal, "\\,"}, {Literal, "y"}, {Literal, "\\\\"}, {Literal, "z"},
        {Punctuation, ","}, {Text, ""}}},
      {"Terminfo", "# note\na,",
       {{Comment, "# note"}, {Error, "\n"}, {NameTag, "a"}, {Punctuation, ","}, {Text, ""}}},
      // An empty line ends the entry; the indented line after it is no capability.
      {"Terminfo", "a, b,\n\n\tc,\n",
       {{NameTag, "a"}, {Punctuation, ","}, {Text, " "}, {NameClass, "b"},
        {Punctuation, ","}, {Text, ""}, {Text, "\n"}, {Error, "\n"}, {Error, "\t"},
        {Error, "c"}, {Error, ","}, {Error, "\n"}}},
      {"Terminfo", "a, b#,",
       {{NameTag, "a"}, {Punctuation, ","}, {Text, " "}, {NameClass, "b"}, {Error, "#"},
        {Punctuation, ","}, {Text, ""}}},
      {"Terminfo", "a, s=x\ny,",
       {{NameTag, "a"}, {Punctuation, ","}, {Text, " "}, {NameClass, "s"}, {Operator, "="},
        {Literal, "x\ny"}, {Punctuation, ","}, {Text, ""}}},
  };
  testing::ExpectCases(cases);
}

}  // namespace
}  // namespace tintel::lexers
