/*
 * Checks the Haxe lexer at two levels: whole snippets are lexed and compared with the expected
 * tokens, and the preprocessor mutator is called by hand on a bare state. The token lists give
 * text as well as kind, with empty tokens and Error tokens included, so a changed push order or
 * rule order shows up as a different list. A table of rule counts guards the shape of the grammar.
 * The tests share no state, but the steps inside the saved-stack test build on one another and
 * must stay in order.
 */
#include <gtest/gtest.h>

#include "lexers/h/h.h"
#include "lexers/h/haxe.h"
#include "lexers/lexers.h"
#include "lexers/testing/lexertest.h"

namespace tintel::lexers {
namespace {

using testing::Case;

// h::Haxe is a pointer, so the lookups by name, alias, file name and MIME type must all lead to
// that same lexer object, not merely to an equal one.
TEST(HaxeTest, Lookups) {
  EXPECT_EQ(Get("Haxe"), h::Haxe);
  EXPECT_EQ(Get("hxsl"), h::Haxe);
  EXPECT_EQ(Registry().Match("Main.hx"), h::Haxe);
  EXPECT_EQ(Registry().MatchMimeType("text/x-hx"), h::Haxe);
  // A count is the number of entries written in a state's list, where an Include or a Default
  // counts as one however many rules it brings in. So optional-expr has 3 (spaces, expr, Default)
  // although expr itself has 35. Adding or removing a rule means changing the number here. Moving
  // a rule within its state changes no count, so only the token tests can notice it.
  testing::ExpectRuleCounts(h::Haxe, {
      {"root", 11}, {"spaces", 4}, {"package", 4}, {"import", 5}, {"import-ident", 3},
      {"using", 4}, {"preproc-error", 4}, {"preproc-expr", 13}, {"preproc-parenthesis", 3},
      {"preproc-expr-chain", 3}, {"preproc-expr-in-parenthesis", 13}, {"meta", 2},
      {"meta-colon", 3}, {"meta-ident", 2}, {"meta-body", 3}, {"meta-call", 3},
      {"meta-call-sep", 3}, {"bracket-open", 2}, {"bracket-close", 2}, {"comma", 2},
      {"colon", 2}, {"semicolon", 2}, {"optional-semicolon", 3}, {"ident", 2},
      {"parenthesis-open", 2}, {"parenthesis-close", 2}, {"abstract", 2}, {"abstract-body", 2},
      {"abstract-opaque", 3}, {"abstract-relation", 4}, {"typedef", 2}, {"typedef-body", 2},
      {"enum", 2}, {"enum-body", 4}, {"enum-member", 3}, {"class", 2}, {"extends", 4},
      {"class-body", 5}, {"class-member", 3}, {"function-local", 3}, {"class-method", 2},
      {"function-param", 4}, {"function-param-sep", 3}, {"prop-get-set", 3},
      {"prop-get-set-opt", 3}, {"macro-class", 2}, {"var", 2}, {"var-sep", 3}, {"assign", 3},
      {"flag", 3}, {"type-name", 2}, {"type-full-name", 3}, {"type", 5},
      {"type-parenthesis", 2}, {"type-check", 4}, {"type-struct", 6}, {"type-struct-sep", 3},
      {"type-param-type", 12}, {"type-param", 2}, {"type-param-sep", 3},
      {"type-param-constraint", 3}, {"type-param-constraint-sep", 3},
      {"type-param-constraint-flag", 3}, {"type-param-constraint-flag-type", 3},
      {"type-param-constraint-flag-type-sep", 3}, {"string-single-interpol", 4},
      {"string-single", 3}, {"string-double", 3}, {"string-interpol-close", 2},
      {"optional-expr", 3}, {"expr-statement", 2}, {"expr", 35}, {"expr-chain", 9},
      {"macro", 9}, {"cast", 3}, {"cast-type", 3}, {"catch", 3}, {"do", 2}, {"do-while", 2},
      {"while", 2}, {"for", 2}, {"if", 2}, {"else", 3}, {"switch", 2}, {"switch-body", 3},
      {"case", 3}, {"case-sep", 3}, {"case-guard", 3}, {"case-block", 3}, {"new", 2},
      {"array-decl", 3}, {"array-decl-sep", 3}, {"array-access", 2},
      {"array-access-close", 2}, {"dollar", 3}, {"parenthesis", 2}, {"ternary", 2},
      {"call", 3}, {"call-sep", 3}, {"bracket", 5}, {"bracket-check", 3}, {"block", 3},
      {"object", 3}, {"ident-or-string", 4}, {"object-sep", 3},
  });
}

// Words and signs of a condition come out as CommentPreproc, and ordinary rules take over once it
// is complete. An empty Text token marks the points where the top level finds no construct of its
// own and turns to an expression: "class" and "package" have none in front, "x;" has one. In
// "#ifdef x" the word is no directive the lexer knows, so "#" is an Error and "ifdef" is read as a
// name.
TEST(HaxeTest, TopLevelAndPreprocessor) {
  // In the second case "#if" saves the top-level stack, "class A {" leaves class-body open, and
  // "#else" puts the saved stack back, so "class B {" is read as a fresh class. "#end" keeps the
  // stack of the last branch, and the final "}" closes B. Without the restore, the second "class"
  // would be read inside the body of A, where class-member has no rule for it. In "#if (a && )" an
  // operand is due after "&&", which makes ")" an Error.
  const Case cases[] = {
      {"Haxe", "package a.b;\n",
       {{KeywordNamespace, "package"}, {Text, " "}, {NameNamespace, "a"}, {Punctuation, "."},
        {NameNamespace, "b"}, {Punctuation, ";"}, {Text, "\n"}}},
      // "#else" goes back to the top level, where "#if" stood.
      {"Haxe", "#if js\nclass A {\n#else\nclass B {\n#end\n}\n",
       {{CommentPreproc, "#if"}, {CommentPreproc, " "}, {CommentPreproc, "js"}, {Text, "\n"},
        {KeywordDeclaration, "class"}, {Text, " "}, {Name, "A"}, {Text, " "},
        {Punctuation, "{"}, {Text, "\n"}, {CommentPreproc, "#else"}, {Text, "\n"},
        {KeywordDeclaration, "class"}, {Text, " "}, {Name, "B"}, {Text, " "},
        {Punctuation, "{"}, {Text, "\n"}, {CommentPreproc, "#end"}, {Text, "\n"},
        {Punctuation, "}"}, {Text, "\n"}}},
      // What the first branch closes does not change the stack "#else" restores;
      // the stack ends at root, so a second class follows.
      {"Haxe",
       "class A {\n  function f() {\n#if a\n  }\n  var x;\n#else\n  }\n#end\n}\nclass B {}",
       {{KeywordDeclaration, "class"}, {Text, " "}, {Name, "A"}, {Text, " "},
        {Punctuation, "{"}, {Text, "\n  "}, {KeywordDeclaration, "function"}, {Text, " "},
        {NameFunction, "f"}, {Punctuation, "("}, {Punctuation, ")"}, {Text, " "},
        {Punctuation, "{"}, {Text, "\n"}, {CommentPreproc, "#if"}, {CommentPreproc, " "},
        {CommentPreproc, "a"}, {Text, "\n  "}, {Punctuation, "}"}, {Text, "\n  "},
        {KeywordDeclaration, "var"}, {Text, " "}, {Text, "x"}, {Punctuation, ";"},
        {Text, "\n"}, {CommentPreproc, "#else"}, {Text, "\n  "}, {Punctuation, "}"},
        {Text, "\n"}, {CommentPreproc, "#end"}, {Text, "\n"}, {Punctuation, "}"},
        {Text, "\n"}, {KeywordDeclaration, "class"}, {Text, " "}, {Name, "B"}, {Text, " "},
        {Punctuation, "{"}, {Punctuation, "}"}}},
      {"Haxe", "#end\nx;\n",
       {{CommentPreproc, "#end"}, {Text, "\n"}, {Text, ""}, {Name, "x"}, {Punctuation, ";"},
        {Text, "\n"}}},
      {"Haxe", "#if (a && !b)\n",
       {{CommentPreproc, "#if"}, {CommentPreproc, " "}, {CommentPreproc, "("},
        {CommentPreproc, "a"}, {CommentPreproc, " "}, {CommentPreproc, "&&"},
        {CommentPreproc, " "}, {CommentPreproc, "!"}, {CommentPreproc, "b"},
        {CommentPreproc, ")"}, {Text, "\n"}}},
      {"Haxe", "#if (a && )",
       {{CommentPreproc, "#if"}, {CommentPreproc, " "}, {CommentPreproc, "("},
        {CommentPreproc, "a"}, {CommentPreproc, " "}, {CommentPreproc, "&&"},
        {CommentPreproc, " "}, {Error, ")"}}},
      // A number leaves the condition open: the next identifier still belongs to it.
      {"Haxe", "#if 1\nvar x;\n",
       {{CommentPreproc, "#if"}, {CommentPreproc, " "}, {LiteralNumberInteger, "1"},
        {CommentPreproc, "\n"}, {CommentPreproc, "var"}, {Text, " "}, {Text, ""}, {Name, "x"},
        {Punctuation, ";"}, {Text, "\n"}}},
      {"Haxe", "#ifdef x\n",
       {{Text, ""}, {Error, "#"}, {Name, "ifdef"}, {Text, " "}, {Text, ""}, {Name, "x"},
        {Text, "\n"}}},
      {"Haxe", "#error \"no\"\n",
       {{CommentPreproc, "#error"}, {CommentPreproc, " "}, {LiteralStringDouble, "\""},
        {LiteralStringDouble, "n"}, {LiteralStringDouble, "o"}, {LiteralStringDouble, "\""},
        {Text, "\n"}}},
      {"Haxe", "@:keep class A {}\n",
       {{NameDecorator, "@"}, {NameDecorator, ":"}, {NameDecorator, "keep"}, {Text, " "},
        {KeywordDeclaration, "class"}, {Text, " "}, {Name, "A"}, {Text, " "},
        {Punctuation, "{"}, {Punctuation, "}"}, {Text, "\n"}}},
      {"Haxe", "import a.*;\n",
       {{KeywordNamespace, "import"}, {Text, " "}, {NameNamespace, "a"}, {Punctuation, "."},
        {Keyword, "*"}, {Punctuation, ";"}, {Text, "\n"}}},
  };
  testing::ExpectCases(cases);
}

// The saved stacks, driven directly: copies are independent of the live
// stack, "#else" restores a fresh copy, "#end" drops the innermost entry.
TEST(HaxeTest, PreprocessorSavedStacks) {
  // The cast gives null when the object is not a RegexLexer, the type the state below is built
  // from.
  const auto* lexer = dynamic_cast<const RegexLexer*>(h::Haxe);
  // This has to end the test at once, since the next statement dereferences the pointer.
  ASSERT_NE(lexer, nullptr);
  // The text is empty because nothing is lexed here: the mutator is driven through Groups and
  // Stack alone.
  LexerState state(*lexer, "", false, DefaultOptions());
  // Imitates a match of a directive: for "else" the groups are "#else", "#" and "else", so the
  // word is group 2. The state is captured by reference, and successive calls therefore act on the
  // same stack and the same saved entries. A failing ASSERT_TRUE returns from this lambda only, so
  // the test body would still go on.
  auto directive = [&](const std::string& word) {
    state.Groups = {"#" + word, "#", word};
    ASSERT_TRUE(h::haxe::haxePreProcMutator(state));
  };
  using Stack = std::vector<std::string>;

  // Nothing open: "#else" and "#end" leave the stack alone.
  state.Stack = {"root"};
  // No "#if" has run yet, as in a source whose first line is a stray "#end".
  directive("else");
  directive("end");
  EXPECT_EQ(state.Stack, Stack({"root"}));

  // Opens the outer conditional in a class body. Its stack differs from the bare {"root"}, so a
  // later restore can be told from no change.
  state.Stack = {"root", "class-body"};
  directive("if");
  // preproc-expr belongs to the live stack only. If it were in the saved entry as well, "#else"
  // would return into the condition, and the later check for {"root", "class-body"} would fail.
  EXPECT_EQ(state.Stack, Stack({"root", "class-body", "preproc-expr"}));
  // Setting the stack by hand plays the part of the source between two directives; here that
  // source has gone one state deeper, into a block.
  state.Stack = {"root", "class-body", "block"};
  directive("if");  // nested
  // The first inner branch has now closed everything down to root, yet "#else" must bring back all
  // three states.
  state.Stack = {"root"};
  directive("else");
  EXPECT_EQ(state.Stack, Stack({"root", "class-body", "block"}));
  state.Stack.push_back("expr");  // must not reach the saved entry
  // "elseif" does two things: it restores the saved stack, which drops the "expr" just added, and
  // then pushes preproc-expr to read its own condition. That the entry is still there after "else"
  // shows that restoring does not use it up.
  directive("elseif");
  EXPECT_EQ(state.Stack, Stack({"root", "class-body", "block", "preproc-expr"}));
  directive("end");
  // "end" removes the inner entry but leaves the live stack as the last branch made it, so
  // preproc-expr is still on top.
  EXPECT_EQ(state.Stack, Stack({"root", "class-body", "block", "preproc-expr"}));
  directive("else");  // the outer conditional again
  // Two states instead of three prove that "end" dropped exactly one entry and that the outer one
  // came through the nested conditional unchanged.
  EXPECT_EQ(state.Stack, Stack({"root", "class-body"}));
  // Drops the outer entry, the last one saved.
  directive("end");
  state.Stack = {"root"};
  directive("else");  // all closed
  // Had an entry been left over, the stack would now be {"root", "class-body"}.
  EXPECT_EQ(state.Stack, Stack({"root"}));
  // The message after "#error" is read in a state of its own, which is pushed on the live stack.
  directive("error");
  EXPECT_EQ(state.Stack, Stack({"root", "preproc-error"}));

  // A value of another type under the key counts as no saved stacks.
  state.Set("haxe-pre-proc", 42);
  // This stack equals none of those saved earlier, so a restore from an old entry could not pass
  // for an untouched stack.
  state.Stack = {"root", "x"};
  directive("else");
  EXPECT_EQ(state.Stack, Stack({"root", "x"}));
}

// Error tokens are part of what is expected here. When no rule of the top state fits, one
// character becomes an Error and the state stays, which is why "foo" gives three of them. In
// "class foo {}" the lexer still waits for the type name when it meets the braces, so they are
// Errors too, while the blanks between stay Text.
TEST(HaxeTest, Declarations) {
  // In the enum case "A" goes through the Default of enum-member straight to the semicolon, while
  // "B(" first runs function-param, whose ")" hands back to the semicolon. In the property case
  // "null" is a Keyword because prop-get-set-opt reads it; in an expression it would be a
  // KeywordConstant. "new" as a method name is NameFunction, which depends on class-method taking
  // keywords. In "class E { x }" class-member has no Default, so it goes on waiting for "var" or
  // "function" and even the "}" is an Error.
  const Case cases[] = {
      {"Haxe", "class D { var x(get, null):Int = 1; }\n",
       {{KeywordDeclaration, "class"}, {Text, " "}, {Name, "D"}, {Text, " "},
        {Punctuation, "{"}, {Text, " "}, {KeywordDeclaration, "var"}, {Text, " "},
        {Text, "x"}, {Punctuation, "("}, {Keyword, "get"}, {Punctuation, ","}, {Text, " "},
        {Keyword, "null"}, {Punctuation, ")"}, {Punctuation, ":"}, {Name, "Int"}, {Text, " "},
        {Operator, "="}, {Text, " "}, {LiteralNumberInteger, "1"}, {Punctuation, ";"},
        {Text, " "}, {Punctuation, "}"}, {Text, "\n"}}},
      {"Haxe", "enum E { A; B(x:Int); }\n",
       {{KeywordDeclaration, "enum"}, {Text, " "}, {Name, "E"}, {Text, " "},
        {Punctuation, "{"}, {Text, " "}, {Name, "A"}, {Punctuation, ";"}, {Text, " "},
        {Name, "B"}, {Punctuation, "("}, {Name, "x"}, {Punctuation, ":"}, {Name, "Int"},
        {Punctuation, ")"}, {Punctuation, ";"}, {Text, " "}, {Punctuation, "}"},
        {Text, "\n"}}},
      {"Haxe", "abstract A(Int) from Int to String {}\n",
       {{KeywordDeclaration, "abstract"}, {Text, " "}, {Name, "A"}, {Punctuation, "("},
        {Name, "Int"}, {Punctuation, ")"}, {Text, " "}, {KeywordDeclaration, "from"},
        {Text, " "}, {Name, "Int"}, {Text, " "}, {KeywordDeclaration, "to"}, {Text, " "},
        {Name, "String"}, {Text, " "}, {Punctuation, "{"}, {Punctuation, "}"},
        {Text, "\n"}}},
      {"Haxe", "class K { function new() {} }\n",
       {{KeywordDeclaration, "class"}, {Text, " "}, {Name, "K"}, {Text, " "},
        {Punctuation, "{"}, {Text, " "}, {KeywordDeclaration, "function"}, {Text, " "},
        {NameFunction, "new"}, {Punctuation, "("}, {Punctuation, ")"}, {Text, " "},
        {Punctuation, "{"}, {Punctuation, "}"}, {Text, " "}, {Punctuation, "}"},
        {Text, "\n"}}},
      {"Haxe", "class C extends B implements I, J {}\n",
       {{KeywordDeclaration, "class"}, {Text, " "}, {Name, "C"}, {Text, " "},
        {KeywordDeclaration, "extends"}, {Text, " "}, {Name, "B"}, {Text, " "},
        {KeywordDeclaration, "implements"}, {Text, " "}, {Name, "I"}, {Punctuation, ","},
        {Text, " "}, {Error, "J"}, {Text, " "}, {Punctuation, "{"}, {Punctuation, "}"},
        {Text, "\n"}}},
      {"Haxe", "class foo {}\n",
       {{KeywordDeclaration, "class"}, {Text, " "}, {Error, "f"}, {Error, "o"}, {Error, "o"},
        {Text, " "}, {Error, "{"}, {Error, "}"}, {Text, "\n"}}},
      {"Haxe", "class E { x }\n",
       {{KeywordDeclaration, "class"}, {Text, " "}, {Name, "E"}, {Text, " "},
        {Punctuation, "{"}, {Text, " "}, {Error, "x"}, {Text, " "}, {Error, "}"},
        {Text, "\n"}}},
  };
  testing::ExpectCases(cases);
}

// The nested "Map<String, Array<Int>>" must end in two separate ">" tokens of kind Punctuation.
// Inside an expression kOperator would take ">>" as one Operator, so this case shows that type
// arguments are closed by the type states.
TEST(HaxeTest, Types) {
  // The tokens shared by the inputs that start with "var ": the empty Text comes first because
  // "var" at top level is reached through the expression path. The variable's name is not
  // included.
  const std::vector<Token> var = {{Text, ""}, {KeywordDeclaration, "var"}, {Text, " "}};
  // Takes the remaining tokens by value and returns a new list, so the shared prefix stays
  // unchanged from case to case.
  auto withVar = [&](std::vector<Token> rest) {
    std::vector<Token> out = var;
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
  };
  // The two class cases spell out all their tokens, as a class at top level has no empty Text in
  // front. In "Foo<[1]>" the opening bracket is an Operator and the closing one Punctuation, so
  // the pair cannot be checked with one kind. With "class C<t>" the lower-case parameter is
  // refused, and the rest of the line gives Errors because the parameter name is still due.
  const Case cases[] = {
      {"Haxe", "var f:Null<Int>->Void;\n",
       withVar({{Text, "f"}, {Punctuation, ":"}, {Name, "Null"}, {Punctuation, "<"},
                {Name, "Int"}, {Punctuation, ">"}, {Punctuation, "->"}, {Name, "Void"},
                {Punctuation, ";"}, {Text, "\n"}})},
      {"Haxe", "var m:Map<String, Array<Int>>;\n",
       withVar({{Text, "m"}, {Punctuation, ":"}, {Name, "Map"}, {Punctuation, "<"},
                {Name, "String"}, {Punctuation, ","}, {Text, " "}, {Name, "Array"},
                {Punctuation, "<"}, {Name, "Int"}, {Punctuation, ">"}, {Punctuation, ">"},
                {Punctuation, ";"}, {Text, "\n"}})},
      {"Haxe", "var s:{> B, x:Int};\n",
       withVar({{Text, "s"}, {Punctuation, ":"}, {Punctuation, "{"}, {Punctuation, ">"},
                {Text, " "}, {Name, "B"}, {Punctuation, ","}, {Text, " "}, {Name, "x"},
                {Punctuation, ":"}, {Name, "Int"}, {Punctuation, "}"}, {Punctuation, ";"},
                {Text, "\n"}})},
      {"Haxe", "var q:a.b.C;\n",
       withVar({{Text, "q"}, {Punctuation, ":"}, {Name, "a"}, {Punctuation, "."},
                {Name, "b"}, {Punctuation, "."}, {Name, "C"}, {Punctuation, ";"},
                {Text, "\n"}})},
      {"Haxe", "var z:Foo<[1]>;\n",
       withVar({{Text, "z"}, {Punctuation, ":"}, {Name, "Foo"}, {Punctuation, "<"},
                {Operator, "["}, {LiteralNumberInteger, "1"}, {Punctuation, "]"},
                {Punctuation, ">"}, {Punctuation, ";"}, {Text, "\n"}})},
      {"Haxe", "class C<T:(A, B), U:Int> {}\n",
       {{KeywordDeclaration, "class"}, {Text, " "}, {Name, "C"}, {Punctuation, "<"},
        {Name, "T"}, {Punctuation, ":"}, {Punctuation, "("}, {Name, "A"}, {Punctuation, ","},
        {Text, " "}, {Name, "B"}, {Punctuation, ")"}, {Punctuation, ","}, {Text, " "},
        {Name, "U"}, {Punctuation, ":"}, {Name, "Int"}, {Punctuation, ">"}, {Text, " "},
        {Punctuation, "{"}, {Punctuation, "}"}, {Text, "\n"}}},
      {"Haxe", "class C<t> {}\n",
       {{KeywordDeclaration, "class"}, {Text, " "}, {Name, "C"}, {Punctuation, "<"},
        {Error, "t"}, {Error, ">"}, {Text, " "}, {Error, "{"}, {Error, "}"}, {Text, "\n"}}},
  };
  testing::ExpectCases(cases);
}

// These inputs start with an empty Text token, since the top level hands them to the expression
// states. The switch case has an empty Keyword before "a" and another before "b", one for each
// statement that case-block opens.
TEST(HaxeTest, ExpressionsAndStatements) {
  // In 'a${b}c$d$$' the "${" opens a nested expr and "}" closes it, "$d" splits into the sign and
  // a Name, and "$$" is an escape. The double quoted "${b}" has no interpolation, so string-double
  // returns it one character at a time. The "?" and ":" of the ternary are both Operators, whereas
  // the ":" in {a: 1} is Punctuation, because bracket-check reads it rather than ternary.
  const Case cases[] = {
      {"Haxe", "a = b ? c : d;\n",
       {{Text, ""}, {Name, "a"}, {Text, " "}, {Operator, "="}, {Text, " "}, {Name, "b"},
        {Text, " "}, {Operator, "?"}, {Text, " "}, {Name, "c"}, {Text, " "}, {Operator, ":"},
        {Text, " "}, {Name, "d"}, {Punctuation, ";"}, {Text, "\n"}}},
      {"Haxe", "x.y[0](1, 2);\n",
       {{Text, ""}, {Name, "x"}, {Punctuation, "."}, {Name, "y"}, {Punctuation, "["},
        {LiteralNumberInteger, "0"}, {Punctuation, "]"}, {Punctuation, "("},
        {LiteralNumberInteger, "1"}, {Punctuation, ","}, {Text, " "},
        {LiteralNumberInteger, "2"}, {Punctuation, ")"}, {Punctuation, ";"}, {Text, "\n"}}},
      {"Haxe", "var s = 'a${b}c$d$$';\n",
       {{Text, ""}, {KeywordDeclaration, "var"}, {Text, " "}, {Text, "s"}, {Text, " "},
        {Operator, "="}, {Text, " "}, {LiteralStringSingle, "'"}, {LiteralStringSingle, "a"},
        {LiteralStringInterpol, "${"}, {Name, "b"}, {LiteralStringInterpol, "}"},
        {LiteralStringSingle, "c"}, {LiteralStringInterpol, "$"}, {Name, "d"},
        {LiteralStringEscape, "$$"}, {LiteralStringSingle, "'"}, {Punctuation, ";"},
        {Text, "\n"}}},
      {"Haxe", "\"${b}\";\n",
       {{Text, ""}, {LiteralStringDouble, "\""}, {LiteralStringDouble, "$"},
        {LiteralStringDouble, "{"}, {LiteralStringDouble, "b"}, {LiteralStringDouble, "}"},
        {LiteralStringDouble, "\""}, {Punctuation, ";"}, {Text, "\n"}}},
      {"Haxe", "var o = {a: 1};\n",
       {{Text, ""}, {KeywordDeclaration, "var"}, {Text, " "}, {Text, "o"}, {Text, " "},
        {Operator, "="}, {Text, " "}, {Punctuation, "{"}, {Name, "a"}, {Punctuation, ":"},
        {Text, " "}, {LiteralNumberInteger, "1"}, {Punctuation, "}"}, {Punctuation, ";"},
        {Text, "\n"}}},
      {"Haxe", "{ f(x); }\n",
       {{Text, ""}, {Punctuation, "{"}, {Text, " "}, {Name, "f"}, {Punctuation, "("},
        {Name, "x"}, {Punctuation, ")"}, {Punctuation, ";"}, {Text, " "}, {Punctuation, "}"},
        {Text, "\n"}}},
      {"Haxe", "switch (v) { case 1, 2: a; default: b; }\n",
       {{Text, ""}, {Keyword, "switch"}, {Text, " "}, {Punctuation, "("}, {Name, "v"},
        {Punctuation, ")"}, {Text, " "}, {Punctuation, "{"}, {Text, " "}, {Keyword, "case"},
        {Text, " "}, {LiteralNumberInteger, "1"}, {Punctuation, ","}, {Text, " "},
        {LiteralNumberInteger, "2"}, {Punctuation, ":"}, {Text, " "}, {Keyword, ""},
        {Name, "a"}, {Punctuation, ";"}, {Text, " "}, {Keyword, "default"},
        {Punctuation, ":"}, {Text, " "}, {Keyword, ""}, {Name, "b"}, {Punctuation, ";"},
        {Text, " "}, {Punctuation, "}"}, {Text, "\n"}}},
      {"Haxe", "for (i in 0...10) trace(i);\n",
       {{Text, ""}, {Keyword, "for"}, {Text, " "}, {Punctuation, "("}, {Name, "i"},
        {Text, " "}, {Keyword, "in"}, {Text, " "}, {LiteralNumberInteger, "0"},
        {Operator, "..."}, {LiteralNumberInteger, "10"}, {Punctuation, ")"}, {Text, " "},
        {Name, "trace"}, {Punctuation, "("}, {Name, "i"}, {Punctuation, ")"},
        {Punctuation, ";"}, {Text, "\n"}}},
      {"Haxe", "macro $v{x};\n",
       {{Text, ""}, {Keyword, "macro"}, {Text, " "}, {Name, "$v"}, {Punctuation, "{"},
        {Name, "x"}, {Punctuation, "}"}, {Punctuation, ";"}, {Text, "\n"}}},
      // "1." takes the point only when no field access follows.
      {"Haxe", "1.foo;\n",
       {{Text, ""}, {LiteralNumberInteger, "1"}, {Punctuation, "."}, {Name, "foo"},
        {Punctuation, ";"}, {Text, "\n"}}},
      {"Haxe", "~/a\\/b/gi;\n",
       {{Text, ""}, {LiteralStringRegex, "~/a\\/b/gi"}, {Punctuation, ";"}, {Text, "\n"}}},
  };
  // The regex case holds an escaped slash: "\/" is consumed as a pair, so the literal ends at the
  // later slash and takes the flags "gi" with it, giving one token.
  testing::ExpectCases(cases);
}

}  // namespace
}  // namespace tintel::lexers
