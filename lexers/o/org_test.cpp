/*
 * Checks the Org and OpenSCAD lexers through the catalogue: lookups by name, file name and MIME
 * type, then exact token sequences for short texts. The tables pair a lexer name and a source text
 * with the tokens expected, where empty tokens and single-character tokens count too. For blocks
 * in a known language the expected list is built by lexing the body alone with that language and
 * joining it between the begin and end tokens, so the test does not repeat the other lexer's
 * rules. A timing test limits what a huge language name may cost.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "lexers/lexers.h"
#include "lexers/o/o.h"
#include "lexers/testing/lexertest.h"

namespace tintel::lexers {
namespace {

using testing::Case;

// The comparisons are between pointers: each lookup must return the very object that the unit's
// variable holds, not an equal one.
TEST(OrgTest, Lookups) {
  EXPECT_EQ(Get("Org Mode"), o::Org);
  EXPECT_EQ(Get("orgmode"), o::Org);
  EXPECT_EQ(Registry().Match("notes.org"), o::Org);
  EXPECT_EQ(Registry().MatchMimeType("text/org"), o::Org);
  // Counts rules as written in the table. The Include that closes root is one of its 30, and the
  // 15 rules it brings in are counted under inline only. Adding or removing a rule means changing
  // the number here.
  testing::ExpectRuleCounts(o::Org, {{"root", 30}, {"inline", 15}});
  // Held by reference, so that both searches below run over the same container; iterators of two
  // containers could not be compared.
  const auto& all = Registry().Lexers();
  // Pins the registration order, OpenSCAD before Org. If OpenSCAD were absent, the first search
  // would give end(), which is less than no other iterator, and the check would fail.
  EXPECT_LT(std::find(all.begin(), all.end(), o::OpenSCAD),
            std::find(all.begin(), all.end(), o::Org));
}

// The last inline rule takes one character, so ordinary words appear here as one Text token per
// letter. A word spelled out like this shows that no markup or line rule claimed it. Empty Text
// tokens come from groups that matched nothing, such as the indent of `- [X] done` or the blanks
// before `*bold*`.
TEST(OrgTest, Tokens) {
  // Some cases show a fall from one rule to the next. `- [x] no` misses the checkbox rule and is
  // taken as a plain item, so `[x]` is lexed by character. `SCHEDULED: <2024-01-01>x` misses the
  // planning rule, which wants the line to end after the date, yet the inline rule for `<...>`
  // still finds the date. In the case with ` *b`, the `\s*` before the strong text takes the line
  // end and the blank together, giving "\n " as one token.
  const Case cases[] = {
      // A marker needs text after it; tags stay in a marked title.
      {"Org Mode", "* TODO write\n** TODO more\n",
       {{GenericHeading, "*"}, {Error, " TODO"}, {GenericStrong, " write"}, {Text, "\n"},
        {GenericSubheading, "**"}, {Error, " TODO"}, {Text, " more"}, {Text, "\n"}}},
      {"Org Mode", "* TODO\n** TODO\n",
       {{GenericHeading, "*"}, {GenericStrong, " TODO"}, {Text, "\n"}, {GenericSubheading, "**"},
        {Text, " TODO"}, {Text, "\n"}}},
      {"Org Mode", "* H :a:b:\n* TODO H :t:\n",
       {{GenericHeading, "*"}, {GenericStrong, " H"}, {GenericEmph, " :a:b:"}, {Text, "\n"},
        {GenericHeading, "*"}, {Error, " TODO"}, {GenericStrong, " H :t:"}, {Text, "\n"}}},
      // Strong text needs three characters between its marks; "*" spans may cross
      // a line end, "=" spans may not.
      {"Org Mode", "*bold* x\n",
       {{Text, ""}, {GenericStrong, "*bold*"}, {Text, ""}, {Text, " "}, {Text, "x"}, {Text, "\n"}}},
      {"Org Mode", "*ab*\n", {{Text, "*"}, {Text, "a"}, {Text, "b"}, {Text, "*"}, {Text, "\n"}}},
      {"Org Mode", "a\n *b\nc*\n",
       {{Text, "a"}, {Text, "\n "}, {GenericStrong, "*b\nc*"}, {Text, ""}, {Text, "\n"}}},
      {"Org Mode", "=a\nb=\n",
       {{Text, "="}, {Text, "a"}, {Text, "\n"}, {Text, "b"}, {Text, "="}, {Text, "\n"}}},
      {"Org Mode", "/it/ =v= ~c~ +d+ _u_.\n",
       {{Text, ""}, {GenericEmph, "/it/"}, {Text, ""}, {Text, " "}, {NameClass, "=v="}, {Text, ""},
        {Text, " "}, {NameClass, "~c~"}, {Text, ""}, {Text, " "}, {GenericDeleted, "+d+"},
        {Text, ""}, {Text, " "}, {GenericUnderline, "_u_"}, {Text, ""}, {Text, "."}, {Text, "\n"}}},
      {"Org Mode", "*a*b*\n",
       {{Text, "*"}, {Text, "a"}, {Text, "*"}, {Text, "b"}, {Text, "*"}, {Text, "\n"}}},
      {"Org Mode", "# c\n", {{Comment, "# c"}, {Text, "\n"}}},
      {"Org Mode", "#+TITLE: T\n", {{CommentSpecial, "#+TITLE"}, {Comment, ": T"}, {Text, "\n"}}},
      // A begin line without a name makes a generic block, closed by the same name.
      {"Org Mode", "#+begin_src\nx\n#+end_src\n",
       {{Comment, "#+begin_"}, {Comment, "src"}, {Text, "\n"}, {Text, "x\n"},
        {Comment, "#+end_src"}, {Text, ""}, {Text, "\n"}}},
      {"Org Mode", "#+begin_quote\nq\n#+END_QUOTE  \n",
       {{Comment, "#+begin_"}, {Comment, "quote"}, {Text, "\n"}, {Text, "q\n"},
        {Comment, "#+END_QUOTE"}, {Text, "  "}, {Text, "\n"}}},
      {"Org Mode", "#+begin_quote\nq\n#+end_other\n",
       {{Text, "#"}, {Text, "+"}, {Text, "b"}, {Text, "e"}, {Text, "g"}, {Text, "i"}, {Text, "n"},
        {Text, "_"}, {Text, "q"}, {Text, "u"}, {Text, "o"}, {Text, "t"}, {Text, "e"}, {Text, "\n"},
        {Text, "q"}, {Text, "\n"}, {Text, "#"}, {Text, "+"}, {Text, "e"}, {Text, "n"}, {Text, "d"},
        {Text, "_"}, {Text, "o"}, {Text, "t"}, {Text, "h"}, {Text, "e"}, {Text, "r"},
        {Text, "\n"}}},
      {"Org Mode", "#+begin_comment\nc\n#+end_comment\n",
       {{Comment, "#+begin_comment\n"}, {Comment, "c\n"}, {Comment, "#+end_comment"},
        {Text, "\n"}}},
      {"Org Mode", "#+begin: clocktable :x 1\n=s= \n#+end:\n",
       {{Comment, "#+begin: "}, {CommentSpecial, "clocktable"}, {Comment, " :x 1\n"}, {Text, ""},
        {NameClass, "=s="}, {Text, ""}, {Text, " "}, {Text, "\n"}, {Comment, "#+end:"},
        {Text, "\n"}}},
      // Drawers, forced line breaks and planning lines; markers in any case.
      {"Org Mode", ":PROPERTIES:\n:ID: 1\n:END:\n",
       {{Comment, ":PROPERTIES:\n"}, {CommentSpecial, ":ID: 1\n"}, {Comment, ":END:"},
        {Text, "\n"}}},
      {"Org Mode", "a \\\\\n", {{Text, "a"}, {Text, " "}, {Operator, "\\\\"}, {Text, "\n"}}},
      {"Org Mode", "DEADLINE: <2024-01-01> \n",
       {{Comment, "DEADLINE: "}, {CommentSpecial, "<2024-01-01> "}, {Text, "\n"}}},
      {"Org Mode", "closed: [2024-01-01]\n",
       {{Comment, "closed: "}, {CommentSpecial, "[2024-01-01]"}, {Text, "\n"}}},
      {"Org Mode", "SCHEDULED: <2024-01-01>x\n",
       {{Text, "S"}, {Text, "C"}, {Text, "H"}, {Text, "E"}, {Text, "D"}, {Text, "U"}, {Text, "L"},
        {Text, "E"}, {Text, "D"}, {Text, ":"}, {Text, " "}, {Text, "<"},
        {LiteralString, "2024-01-01"}, {Text, ">"}, {Text, "x"}, {Text, "\n"}}},
      // A checkbox holds a blank or an upper-case X; a "*" bullet needs a blank before it.
      {"Org Mode", "- [X] done\n- [x] no\n  * [ ] sub\n",
       {{Text, ""}, {Keyword, "- "}, {Keyword, "[X]"}, {Text, " "}, {Text, "d"}, {Text, "o"},
        {Text, "n"}, {Text, "e"}, {Text, "\n"}, {Text, ""}, {Keyword, "- "}, {Text, "["},
        {Text, "x"}, {Text, "]"}, {Text, " "}, {Text, "n"}, {Text, "o"}, {Text, "\n"},
        {Text, "  "}, {Keyword, "* "}, {Keyword, "[ ]"}, {Text, " "}, {Text, "s"}, {Text, "u"},
        {Text, "b"}, {Text, "\n"}}},
      {"Org Mode", "* [ ] no item\n",
       {{GenericHeading, "*"}, {GenericStrong, " [ ] no item"}, {Text, "\n"}}},
      {"Org Mode", "- term :: def\n",
       {{Text, ""}, {Keyword, "- "}, {Keyword, "term ::"}, {Text, " "}, {Text, "d"}, {Text, "e"},
        {Text, "f"}, {Text, "\n"}}},
      {"Org Mode", "1. one\n2) [@3] two\n",
       {{Text, ""}, {Keyword, "1."}, {Text, " "}, {Text, "o"}, {Text, "n"}, {Text, "e"},
        {Text, "\n"}, {Text, ""}, {Keyword, "2)"}, {GenericEmph, " [@3]"}, {Text, " "},
        {Text, "t"}, {Text, "w"}, {Text, "o"}, {Text, "\n"}}},
      {"Org Mode", "| a | b |\n|---+---|\n",
       {{Text, ""}, {LiteralString, "| a | b |"}, {Text, "\n"}, {Text, ""},
        {LiteralString, "|---+---|"}, {Text, "\n"}}},
      // A footnote needs a character on each side.
      {"Org Mode", "x[fn:1] y\n",
       {{Text, "x"}, {NameBuiltinPseudo, "[fn:"}, {LiteralString, "1"}, {NameBuiltinPseudo, "]"},
        {Text, " "}, {Text, "y"}, {Text, "\n"}}},
      {"Org Mode", "[fn:1]\n",
       {{Text, "["}, {Text, "f"}, {Text, "n"}, {Text, ":"}, {Text, "1"}, {Text, "]"},
        {Text, "\n"}}},
      {"Org Mode", "[[http://x][X]] [[y]] <<t>> {{{m}}} <a>\n",
       {{Text, "[["}, {NameAttribute, "http://x"}, {Text, "]["}, {NameTag, "X"}, {Text, "]]"},
        {Text, " "}, {Text, "[["}, {NameAttribute, "y"}, {Text, "]]"}, {Text, " "}, {Text, "<<"},
        {NameAttribute, "t"}, {Text, ">>"}, {Text, " "}, {NameBuiltin, "{{{m}}}"}, {Text, " "},
        {Text, "<"}, {LiteralString, "a"}, {Text, ">"}, {Text, "\n"}}},
  };
  testing::ExpectCases(cases);
}

// Appends the lists in the order given. The tokens are copied, since the elements of an
// initializer_list are const and cannot be moved from.
std::vector<Token> concat(std::initializer_list<std::vector<Token>> parts) {
  std::vector<Token> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Gives back the text that the tokens cover. For a lexer that neither drops nor adds text this
// equals the input, which is the property the empty block test compares.
std::string joined(const std::vector<Token>& tokens) {
  std::string out;
  for (const Token& t : tokens) out += t.Value;
  return out;
}

// The body of a source or export block is lexed, as a text of its own, by
// the lexer its name finds: by name, alias or extension, in any letter case.
TEST(OrgTest, BlocksInARegisteredLanguage) {
  // Ends in a newline because the body group of the block rule runs up to the start of the end
  // line: the last line end belongs to the body and is handed over with it.
  const std::string python = "def f(x):\n    return 'a'\n";
  // The CommentSpecial token must keep each spelling as the text has it, even though all four lead
  // to the same lexer.
  for (const std::string name : {"python", "Python", "PY", "py"}) {
    // Adds the spelling to a failure message, which the shared assertion in the loop could not
    // tell otherwise.
    SCOPED_TRACE(name);
    // The name group stops at the first blank, so the lookup gets `py` and not `py :results
    // output`; the rest of the line goes to the third group, newline included.
    const std::string text = "#+begin_src " + name + " :results output\n" + python + "#+end_src\n";
    // Equality with a separate run shows that the body starts in Python's own start state and that
    // no Org token is mixed in. The newline after the end line is outside the block match and
    // comes from Org's inline rule.
    EXPECT_EQ(testing::Lex("Org Mode", text),
              concat({{{Comment, "#+begin_src "},
                        {CommentSpecial, name},
                        {Comment, " :results output\n"}},
                       testing::Lex("Python", python),
                       {{Comment, "#+end_src"}, {Text, "\n"}}}));
  }
  // Ends in a newline for the same reason as the Python body.
  const std::string html = "<p class=\"a\">x</p>\n";
  // Upper-case markers and an indent are accepted. The two blanks belong to the first and last
  // Comment tokens, because the groups for the markers start with ` *`; the blank after `html`
  // goes to the third group, which is Text here and not Comment as in a source block.
  EXPECT_EQ(testing::Lex("Org Mode", "  #+BEGIN_EXPORT html \n" + html + "  #+END_EXPORT\n"),
            concat({{{Comment, "  #+BEGIN_EXPORT "}, {CommentSpecial, "html"}, {Text, " \n"}},
                    testing::Lex("HTML", html),
                    {{Comment, "  #+END_EXPORT"}, {Text, "\n"}}}));
  // Org itself can be named; each block is looked up anew.
  EXPECT_EQ(testing::Lex("Org Mode",
                         "#+begin_src org\n* H\n#+end_src\n#+begin_src nix\nx\n#+end_src"),
            (std::vector<Token>{{Comment, "#+begin_src "}, {CommentSpecial, "org"}, {Comment, "\n"},
                                {GenericHeading, "*"}, {GenericStrong, " H"}, {Text, "\n"},
                                {Comment, "#+end_src"}, {Text, "\n"},
                                {Comment, "#+begin_src "}, {CommentSpecial, "nix"}, {Comment, "\n"},
                                {Name, "x"}, {Text, "\n"}, {Comment, "#+end_src"}}));
}

// Covers two different falls: a block that matches but whose language is not found, and a block
// that does not match at all.
TEST(OrgTest, BlocksInAnUnknownLanguage) {
  // In the first two cases the body is a single Text token, as the rule's emitter for group 4 is
  // Text; lexed by the inline rules it would come out by character. In `#+begin_export html x` the
  // generic block rule does not step in either: it reads `export` as the name and then allows only
  // blanks before the line end, but finds ` html x`. So even the end line is split into
  // characters.
  const Case cases[] = {
      {"Org Mode", "#+begin_src nosuchlang\nx = 1\n#+end_src\n",
       {{Comment, "#+begin_src "}, {CommentSpecial, "nosuchlang"}, {Comment, "\n"},
        {Text, "x = 1\n"}, {Comment, "#+end_src"}, {Text, "\n"}}},
      {"Org Mode", "#+begin_export nosuchlang\n<b>\n#+end_export",
       {{Comment, "#+begin_export "}, {CommentSpecial, "nosuchlang"}, {Text, "\n"},
        {Text, "<b>\n"}, {Comment, "#+end_export"}}},
      // An export begin line holds nothing but blanks after the name.
      {"Org Mode", "#+begin_export html x\n#+end_export\n",
       {{Text, "#"}, {Text, "+"}, {Text, "b"}, {Text, "e"}, {Text, "g"}, {Text, "i"}, {Text, "n"},
        {Text, "_"}, {Text, "e"}, {Text, "x"}, {Text, "p"}, {Text, "o"}, {Text, "r"}, {Text, "t"},
        {Text, " "}, {Text, "h"}, {Text, "t"}, {Text, "m"}, {Text, "l"}, {Text, " "}, {Text, "x"},
        {Text, "\n"}, {Text, "#"}, {Text, "+"}, {Text, "e"}, {Text, "n"}, {Text, "d"}, {Text, "_"},
        {Text, "e"}, {Text, "x"}, {Text, "p"}, {Text, "o"}, {Text, "r"}, {Text, "t"},
        {Text, "\n"}}},
      // Without its end line a block is lexed line by line.
      {"Org Mode", "#+begin_src c\nx\n",
       {{Text, "#"}, {Text, "+"}, {Text, "b"}, {Text, "e"}, {Text, "g"}, {Text, "i"}, {Text, "n"},
        {Text, "_"}, {Text, "s"}, {Text, "r"}, {Text, "c"}, {Text, " "}, {Text, "c"}, {Text, "\n"},
        {Text, "x"}, {Text, "\n"}}},
  };
  testing::ExpectCases(cases);
}

// An empty body is not handed to the lexer: JavaScript, which ensures a
// final newline, would add one that the text does not hold.
TEST(OrgTest, EmptyBlockAddsNoText) {
  // One name has a lexer that would add a newline, the other has none and takes the fallback. The
  // second text also ends without a newline, so one added at its end would show as well.
  for (const std::string text :
       {"#+BEGIN_SRC js\n#+END_SRC\n", "#+begin_src nosuchlang\n#+end_src"}) {
    // Tells in a failure message which of the two texts was being lexed.
    SCOPED_TRACE(text);
    const std::vector<Token> tokens = testing::Lex("Org Mode", text);
    // Compares the text alone, so that a character added or lost anywhere is noticed whatever its
    // token type.
    EXPECT_EQ(joined(tokens), text);
    // An ASSERT, since the index below would read past the end of a shorter list. The block rule
    // has five groups and gives one token for each, the empty body included.
    ASSERT_GE(tokens.size(), 5u);
    // Index 3 is the fourth group, the body; the begin marker, the name and the line end come
    // before it. The empty token is kept and not dropped.
    EXPECT_EQ(tokens[3], (Token{Text, ""}));
  }
}

// The language name comes from the text: a huge name full of control bytes
// is one failed lookup, and the block keeps the rule's own token types.
TEST(OrgTest, HugeOddNameCostsOneFailedLookup) {
  // The length is given because the piece starts with a NUL, where a constructor taking only the
  // pointer would stop and yield an empty string. It must match the literal: 16 bytes, with the
  // two of `\xc3\xbc` counted separately. The piece holds neither a blank nor a newline, as either
  // would end the name group of the block rule.
  const std::string piece("\0\x01\x02\t\r\x7f\x1b*?[\xc3\xbc]{}.", 16);
  // Grows by 16 bytes a step to exactly 100 * 1024 = 102400 bytes, that is 6400 pieces.
  std::string name;
  while (name.size() < 100 * 1024) name += piece;
  // A short body that is not empty is needed: with an empty one orgBlock would skip the lookup
  // that this test is about.
  const std::string text = "#+begin_src " + name + "\nbody\n#+end_src\n";
  // The name must come back whole, as one token with its control bytes unchanged.
  const std::vector<Token> want = {{Comment, "#+begin_src "}, {CommentSpecial, name},
                                   {Comment, "\n"},           {Text, "body\n"},
                                   {Comment, "#+end_src"},    {Text, "\n"}};
  // The tokens are checked once in full here, so the timed runs below need only check that lexing
  // succeeds.
  EXPECT_EQ(testing::Lex("Org Mode", text), want);

  // Best of three, so that a busy machine does not decide it.
  using Clock = std::chrono::steady_clock;
  const auto best = [](auto&& f) {
    // Starting from the largest duration lets the first run replace it, so the result is always a
    // measured time.
    Clock::duration d = Clock::duration::max();
    for (int i = 0; i < 3; ++i) {
      // A steady clock does not go back when the system time is adjusted, so the difference cannot
      // turn negative.
      const auto t0 = Clock::now();
      f();
      d = std::min(d, Clock::now() - t0);
    }
    return d;
  };
  // The yardstick is measured on the same machine with the same name, so the limit below grows
  // with a slow machine or build.
  const auto lookup = best([&] { EXPECT_EQ(Get(name), nullptr); });
  // Covers the matching of the whole text as well as the lookup of the name that it contains.
  const auto lexing = best([&] { EXPECT_TRUE(Tokenise(*o::Org, nullptr, text)); });
  // The factor governs slow lookups and the fixed part fast ones. At 200 ms a lookup the limit is
  // 2 * 200 + 100 = 500 ms, so three lookups, 600 ms, would fail. At 1 ms it is 102 ms, which
  // leaves room for matching and for noise in the timer.
  EXPECT_LT(lexing, 2 * lookup + std::chrono::milliseconds(100))
      << "lookup " << std::chrono::duration<double>(lookup).count() << " s, lexing "
      << std::chrono::duration<double>(lexing).count() << " s";
}

// As for Org, the lookups must give the pointer that the unit itself holds.
TEST(OpenscadTest, Lookups) {
  EXPECT_EQ(Get("OpenSCAD"), o::OpenSCAD);
  EXPECT_EQ(Get("openscad"), o::OpenSCAD);
  EXPECT_EQ(Registry().Match("part.scad"), o::OpenSCAD);
  EXPECT_EQ(Registry().MatchMimeType("text/x-scad"), o::OpenSCAD);
  // The list made by Words counts as one rule however many words it has, and the Default that pops
  // counts as one of the two in includes.
  testing::ExpectRuleCounts(o::OpenSCAD, {{"root", 20}, {"includes", 2}});
}

// An Error token marks a character that no rule takes, such as a lone `&` or the dot in `.5`. It
// covers a whole character and not a byte: `é` gives one token.
TEST(OpenscadTest, Tokens) {
  // `2E3` splits because the exponent in the number rule is a lower-case `e`: the number ends
  // after `2`, and `E3` is a Name. `$fnord` splits because the rule for `$fn` has no word boundary
  // at its end. `include<x.scad>` has no white space after the word, so it is a plain Keyword, the
  // includes state is not entered and `<` is an Operator.
  const Case cases[] = {
      // A definition word runs into the name that follows; before "(" it is a keyword.
      {"OpenSCAD", "moduleX(); module foo() {}",
       {{KeywordNamespace, "module"}, {Text, ""}, {NameNamespace, "X"}, {Punctuation, "("},
        {Punctuation, ")"}, {Punctuation, ";"}, {Text, " "}, {KeywordNamespace, "module"},
        {Text, " "}, {NameNamespace, "foo"}, {Punctuation, "("}, {Punctuation, ")"}, {Text, " "},
        {Punctuation, "{"}, {Punctuation, "}"}}},
      {"OpenSCAD", "functionf(x) = 1; function (x)",
       {{KeywordDeclaration, "function"}, {Text, ""}, {NameFunction, "f"}, {Punctuation, "("},
        {Name, "x"}, {Punctuation, ")"}, {Text, " "}, {Operator, "="}, {Text, " "},
        {LiteralNumber, "1"}, {Punctuation, ";"}, {Text, " "}, {Keyword, "function"}, {Text, " "},
        {Punctuation, "("}, {Name, "x"}, {Punctuation, ")"}}},
      // Only a lower-case exponent; no leading dot; the minus is an operator.
      {"OpenSCAD", "1.5e3 2E3 .5 -1",
       {{LiteralNumber, "1.5e3"}, {Text, " "}, {LiteralNumber, "2"}, {Name, "E3"}, {Text, " "},
        {Error, "."}, {LiteralNumber, "5"}, {Text, " "}, {Operator, "-"}, {LiteralNumber, "1"}}},
      {"OpenSCAD", "$fn=10; $fnord $children children",
       {{NameVariableMagic, "$fn"}, {Operator, "="}, {LiteralNumber, "10"}, {Punctuation, ";"},
        {Text, " "}, {NameVariableMagic, "$fn"}, {Name, "ord"}, {Text, " "},
        {NameVariableMagic, "$children"}, {Text, " "}, {NameBuiltinPseudo, "children"}}},
      // A line comment needs its newline.
      {"OpenSCAD", "// c", {{Operator, "/"}, {Operator, "/"}, {Text, " "}, {Name, "c"}}},
      {"OpenSCAD", "// c\n", {{CommentSingle, "// c\n"}}},
      // The file name may follow on the next line, but not without white space.
      {"OpenSCAD", "use\n<a/b.scad>\n",
       {{KeywordNamespace, "use"}, {Text, "\n"}, {Punctuation, "<"},
        {CommentPreprocFile, "a/b.scad"}, {Punctuation, ">"}, {Text, "\n"}}},
      {"OpenSCAD", "include<x.scad>",
       {{Keyword, "include"}, {Operator, "<"}, {Name, "x"}, {Error, "."}, {Name, "scad"},
        {Operator, ">"}}},
      {"OpenSCAD", "use <a\nb>",
       {{KeywordNamespace, "use"}, {Text, " "}, {Punctuation, "<"}, {CommentPreprocFile, "a\nb"},
        {Punctuation, ">"}}},
      {"OpenSCAD", "\"a\\\"b\" \"open",
       {{LiteralStringDouble, "\"a\\\"b\""}, {Text, " "}, {Error, "\""}, {Name, "open"}}},
      {"OpenSCAD", "PI undef true false",
       {{KeywordConstant, "PI"}, {Text, " "}, {KeywordConstant, "undef"}, {Text, " "},
        {Literal, "true"}, {Text, " "}, {Literal, "false"}}},
      // Single-character operators come first.
      {"OpenSCAD", "a == b != c <= d && e || f",
       {{Name, "a"}, {Text, " "}, {Operator, "="}, {Operator, "="}, {Text, " "}, {Name, "b"},
        {Text, " "}, {Operator, "!"}, {Operator, "="}, {Text, " "}, {Name, "c"}, {Text, " "},
        {Operator, "<"}, {Operator, "="}, {Text, " "}, {Name, "d"}, {Text, " "}, {Operator, "&&"},
        {Text, " "}, {Name, "e"}, {Text, " "}, {Operator, "||"}, {Text, " "}, {Name, "f"}}},
      {"OpenSCAD", "/* a\\\n*/ /* open",
       {{CommentMultiline, "/* a\\\n*/"}, {Text, " "}, {CommentMultiline, "/* open"}}},
      {"OpenSCAD", "& | ^ ~ @ é",
       {{Error, "&"}, {Text, " "}, {Error, "|"}, {Text, " "}, {Error, "^"}, {Text, " "},
        {Error, "~"}, {Text, " "}, {Error, "@"}, {Text, " "}, {Error, "é"}}},
  };
  testing::ExpectCases(cases);
}

}  // namespace
}  // namespace tintel::lexers
