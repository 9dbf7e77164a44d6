/*
 * Checks the Common Lisp and Clojure lexers: lookup by alias, file name and MIME type, exact
 * tokens for short texts, and behaviour on input that is costly to match. The token tables rest on
 * exact types and borders. The last test ignores types and asks only that lexing ends and that the
 * token values join to the input again. All of it works on the shared registry, so both lexers
 * must be registered first.
 */
#include <string>

#include <gtest/gtest.h>

#include "lexers/c/c.h"
#include "lexers/lexers.h"
#include "lexers/testing/lexertest.h"

namespace tintel::lexers {
namespace {

using testing::Case;

TEST(CommonLispTest, Lookups) {
  EXPECT_EQ(Get("lisp"), c::CommonLisp);
  EXPECT_EQ(Registry().Match("init.lisp"), c::CommonLisp);
  EXPECT_EQ(Registry().MatchMimeType("text/x-common-lisp"), c::CommonLisp);
  // The wrapper offers no scorer.
  EXPECT_EQ(dynamic_cast<const Analyser*>(c::CommonLisp), nullptr);
}

TEST(CommonLispTest, Tokens) {
  // What follows a word can change its type. A final 42 is NameVariable, but with a blank behind
  // it the same digits are an integer. In the same way t is NameConstant before ")" and NameClass
  // at the end of the text, and nil changes from NameConstant to KeywordType. After "#nil (" the
  // brackets are counted, so the inner ")" does not end the skipped form and c is the first
  // ordinary name. Block comments nest too.
  const Case cases[] = {
      {"Common Lisp", "(defun foo (x) (car x))\n",
       {{Punctuation, "("}, {NameBuiltin, "defun"}, {Text, " "}, {NameVariable, "foo"},
        {Text, " "}, {Punctuation, "("}, {NameVariable, "x"}, {Punctuation, ")"}, {Text, " "},
        {Punctuation, "("}, {NameFunction, "car"}, {Text, " "}, {NameVariable, "x"},
        {Punctuation, ")"}, {Punctuation, ")"}, {Text, "\n"}}},
      // "lambda" is a special form and a macro, "function" a special form and a
      // class: the later list wins.
      {"Common Lisp", "(lambda (x) (function x))",
       {{Punctuation, "("}, {NameBuiltin, "lambda"}, {Text, " "}, {Punctuation, "("},
        {NameVariable, "x"}, {Punctuation, ")"}, {Text, " "}, {Punctuation, "("},
        {NameClass, "function"}, {Text, " "}, {NameVariable, "x"}, {Punctuation, ")"},
        {Punctuation, ")"}}},
      // Retyping is case-sensitive although the rules are not.
      {"Common Lisp", "(DEFUN Car t)",
       {{Punctuation, "("}, {NameVariable, "DEFUN"}, {Text, " "}, {NameVariable, "Car"},
        {Text, " "}, {NameConstant, "t"}, {Punctuation, ")"}}},
      {"Common Lisp", "t", {{NameClass, "t"}}},
      {"Common Lisp", "nil", {{KeywordType, "nil"}}},
      {"Common Lisp", "42", {{NameVariable, "42"}}},
      {"Common Lisp", "42 ", {{LiteralNumberInteger, "42"}, {Text, " "}}},
      {"Common Lisp", "#+nil (a b)\n",
       {{Operator, "#+"}, {NameConstant, "nil"}, {Text, " "}, {Punctuation, "("},
        {NameVariable, "a"}, {Text, " "}, {NameVariable, "b"}, {Punctuation, ")"},
        {Text, "\n"}}},
      {"Common Lisp", "#nil (a (b)) c\n",
       {{CommentPreproc, "#nil ("}, {CommentPreproc, "a "}, {CommentPreproc, "("},
        {CommentPreproc, "b"}, {CommentPreproc, ")"}, {CommentPreproc, ")"}, {Text, " "},
        {NameVariable, "c"}, {Text, "\n"}}},
      {"Common Lisp", "#| a #| b |# c |# x",
       {{CommentMultiline, "#|"}, {CommentMultiline, " a "}, {CommentMultiline, "#|"},
        {CommentMultiline, " b "}, {CommentMultiline, "|#"}, {CommentMultiline, " c "},
        {CommentMultiline, "|#"}, {Text, " "}, {NameVariable, "x"}}},
      {"Common Lisp", "a,b .5 1. ,@x",
       {{NameVariable, "a,b"}, {Text, " "}, {LiteralNumberFloat, ".5"}, {Text, " "},
        {LiteralNumberInteger, "1."}, {Text, " "}, {Operator, ",@"}, {NameVariable, "x"}}},
      {"Common Lisp", "| x", {{Error, "|"}, {Text, " "}, {NameVariable, "x"}}},
      // A stray ")" pops the first "body"; "root" pushes a fresh one.
      {"Common Lisp", "(a) ) (b)",
       {{Punctuation, "("}, {NameVariable, "a"}, {Punctuation, ")"}, {Text, " "},
        {Punctuation, ")"}, {Text, " "}, {Punctuation, "("}, {NameVariable, "b"},
        {Punctuation, ")"}}},
      {"Common Lisp", ":key ::int #:g *x* #'f #X1F #\\Space",
       {{LiteralStringSymbol, ":key"}, {Text, " "}, {LiteralStringSymbol, "::int"}, {Text, " "},
        {LiteralStringSymbol, "#:g"}, {Text, " "}, {NameVariableGlobal, "*x*"}, {Text, " "},
        {NameFunction, "#'"}, {NameVariable, "f"}, {Text, " "}, {LiteralNumberHex, "#X1F"},
        {Text, " "}, {LiteralStringChar, "#\\Space"}}},
      {"Common Lisp", "\"a\nb\" ; c",
       {{LiteralString, "\"a\nb\""}, {Text, " "}, {CommentSingle, "; c"}}},
  };
  testing::ExpectCases(cases);
}

TEST(ClojureTest, Lookups) {
  EXPECT_EQ(Get("clj"), c::Clojure);
  EXPECT_EQ(Registry().Match("core.clj"), c::Clojure);
  EXPECT_EQ(Registry().MatchMimeType("application/x-clojure"), c::Clojure);
  // "root" is the only state listed, with all 17 rules competing in one ordered list.
  testing::ExpectRuleCounts(c::Clojure, {{"root", 17}});
}

TEST(ClojureTest, Tokens) {
  // Keywords and builtins take the blank behind them, as in "defn " and "+ ". That blank is
  // required: do before a newline is only a NameFunction, while in "(do x)" it is the Keyword "do
  // ". The comma counts as blank space, so ", " is Text. Character literals are cut short,
  // \newline giving \n and then ewline as a name, and 0x1F is read as 0 and x1F.
  const Case cases[] = {
      {"Clojure", "(defn foo [x] (+ x 1))\n",
       {{Punctuation, "("}, {KeywordDeclaration, "defn "}, {NameVariable, "foo"}, {Text, " "},
        {Punctuation, "["}, {NameVariable, "x"}, {Punctuation, "]"}, {Text, " "},
        {Punctuation, "("}, {NameBuiltin, "+ "}, {NameVariable, "x"}, {Text, " "},
        {LiteralNumberInteger, "1"}, {Punctuation, ")"}, {Punctuation, ")"}, {Text, "\n"}}},
      {"Clojure", "0x1F -2.5 -7",
       {{LiteralNumberInteger, "0"}, {NameVariable, "x1F"}, {Text, " "},
        {LiteralNumberFloat, "-2.5"}, {Text, " "}, {LiteralNumberInteger, "-7"}}},
      {"Clojure", "\\newline \\a",
       {{LiteralStringChar, "\\n"}, {NameVariable, "ewline"}, {Text, " "},
        {LiteralStringChar, "\\a"}}},
      {"Clojure", "(do\n x) (do x)",
       {{Punctuation, "("}, {NameFunction, "do"}, {Text, "\n "}, {NameVariable, "x"},
        {Punctuation, ")"}, {Text, " "}, {Punctuation, "("}, {Keyword, "do "},
        {NameVariable, "x"}, {Punctuation, ")"}}},
      {"Clojure", "{:a 1, ::c #{}}",
       {{Punctuation, "{"}, {LiteralStringSymbol, ":a"}, {Text, " "},
        {LiteralNumberInteger, "1"}, {Text, ", "}, {LiteralStringSymbol, "::c"}, {Text, " "},
        {Operator, "#"}, {Punctuation, "{"}, {Punctuation, "}"}, {Punctuation, "}"}}},
      {"Clojure", "'foo ~@baz ^m",
       {{LiteralStringSymbol, "'foo"}, {Text, " "}, {Operator, "~@"}, {NameVariable, "baz"},
        {Text, " "}, {Operator, "^"}, {NameVariable, "m"}}},
      {"Clojure", "| :", {{Error, "|"}, {Text, " "}, {Error, ":"}}},
      // "new" stands in two lists; the first wins.
      {"Clojure", "(new x)",
       {{Punctuation, "("}, {Keyword, "new "}, {NameVariable, "x"}, {Punctuation, ")"}}},
  };
  testing::ExpectCases(cases);
}

// Unclosed literals with long runs of backslashes or points backtrack
// exponentially; the engine's bound must end them, and the tokens still
// cover the text.
TEST(LispTest, HostileInputEnds) {
  // Runs of this length leave a backtracking matcher far more ways to split them than it could
  // ever try.
  const std::string backslashes(4000, '\\');
  const std::string points(4000, '.');
  // Each text starts something that looks like a string, path or starred name and never closes it,
  // so a pattern can fail only after its alternatives are used up or the engine stops it.
  const std::pair<const char*, std::string> cases[] = {
      {"Common Lisp", "#p\"" + backslashes},
      {"Common Lisp", "\"" + backslashes},
      {"Common Lisp", "*a" + points},
      {"Common Lisp", "(a *" + points + " b"},
      {"Clojure", "\"" + backslashes},
      {"Clojure", "(str \"a" + backslashes + "b"},
  };
  // No time limit is set here: a match without a bound would show as a test that does not finish.
  for (const auto& [lexer, text] : cases) {
    // Names the lexer in a failure message; several cases share a name, so the text tells them
    // apart.
    SCOPED_TRACE(lexer);
    std::string got;
    for (const Token& t : testing::Lex(lexer, text)) got += t.Value;
    // Only the joined text is compared, because the types depend on where the engine gives up. A
    // character lost or given out twice at that point would still fail.
    EXPECT_EQ(got, text);
  }
}

}  // namespace
}  // namespace tintel::lexers
