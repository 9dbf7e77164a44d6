/*
 * Checks five lexers, for Cap'n Proto, Ceylon, COBOL, Coq and Cassandra CQL, against the shared
 * registry. The first test covers lookups and rule counts for all five; after it each language has
 * a test of its own, with a table of texts and exact token lists passed to ExpectCases. The tables
 * record what the lexers really give, odd splits and Error tokens included, so they show changes
 * in behaviour and are no guide to the grammar of a language. The CQL test also depends on whether
 * a Java lexer is registered.
 */
#include <vector>

#include <gtest/gtest.h>

#include "lexers/c/c.h"
#include "lexers/lexers.h"
#include "lexers/testing/lexertest.h"

namespace tintel::lexers {
namespace {

using testing::Case;

// Each lexer is looked up by alias and by one other key, a file name or a MIME type, and must be
// the same object as its global pointer.
TEST(LanguageLexersTest, Lookups) {
  EXPECT_EQ(Get("capnp"), c::CapNProto);
  EXPECT_EQ(Registry().Match("schema.capnp"), c::CapNProto);
  EXPECT_EQ(Get("ceylon"), c::Ceylon);
  EXPECT_EQ(Registry().MatchMimeType("text/x-ceylon"), c::Ceylon);
  EXPECT_EQ(Get("cobol"), c::Cobol);
  // The upper-case extension is deliberate input: a file name in capitals has to reach the lexer
  // as well.
  EXPECT_EQ(Registry().Match("PAYROLL.CPY"), c::Cobol);
  EXPECT_EQ(Get("coq"), c::Coq);
  EXPECT_EQ(Registry().Match("Lemma.v"), c::Coq);
  EXPECT_EQ(Get("cassandra"), c::CassandraCQL);
  EXPECT_EQ(Registry().Match("schema.cql"), c::CassandraCQL);
  // The counts go with the rule tables state by state, so an edit to a table needs the matching
  // number changed here.
  testing::ExpectRuleCounts(c::CapNProto, {{"root", 8}, {"type", 3}, {"parentype", 4},
                                           {"expression", 3}, {"parenexp", 4},
                                           {"annotation", 3}, {"annexp", 4}});
  testing::ExpectRuleCounts(c::Ceylon,
                            {{"root", 29}, {"class", 1}, {"import", 1}, {"comment", 4}});
  // "root" has one rule more: a newline no token took.
  testing::ExpectRuleCounts(c::Cobol, {{"root", 7}, {"comment", 1}, {"core", 10},
                                       {"strings", 2}, {"nums", 1}});
  testing::ExpectRuleCounts(c::Coq, {{"root", 19}, {"comment", 4}, {"string", 3}});
  testing::ExpectRuleCounts(c::CassandraCQL,
                            {{"root", 18}, {"multiline-comments", 4}, {"string", 3},
                             {"quoted-ident", 3}, {"dollar-string", 2}});
}

TEST(CapNProtoTest, Tokens) {
  // Text without meaning to the lexer is gathered into one token, as in " {\n  ". After ":" what
  // follows is NameClass, after "$" NameAttribute and after "=" Literal, which is why import in
  // "using Foo = import" is Literal and not Keyword. Brackets nest in these parts, each bracket
  // being a token of its own. An unclosed one must not swallow the rest: in "a @0 :List(Text;" the
  // ";" is plain Text again.
  const Case cases[] = {
      {"Cap'n Proto", "struct Person {\n  name @0 :Text;\n}\n",
       {{Keyword, "struct"}, {Text, " "}, {Name, "Person"}, {Text, " {\n  "}, {Name, "name"},
        {Text, " "}, {NameDecorator, "@0"}, {Text, " "}, {NameClass, ":"}, {NameClass, "Text"},
        {Text, ";\n}\n"}}},
      {"Cap'n Proto", "# comment\n@0x1f;\n",
       {{CommentSingle, "# comment"}, {Text, "\n"}, {NameDecorator, "@0x1f"}, {Text, ";\n"}}},
      {"Cap'n Proto", "x @1 :List(List(Text)) $foo(1) = [];\n",
       {{Name, "x"}, {Text, " "}, {NameDecorator, "@1"}, {Text, " "}, {NameClass, ":"},
        {NameClass, "List"}, {NameClass, "("}, {NameClass, "List"}, {NameClass, "("},
        {NameClass, "Text"}, {NameClass, ")"}, {NameClass, ")"}, {NameClass, " "},
        {NameAttribute, "$"}, {NameAttribute, "foo"}, {NameAttribute, "("},
        {NameAttribute, "1"}, {NameAttribute, ")"}, {NameAttribute, " "}, {Literal, "="},
        {Literal, " "}, {Literal, "["}, {Literal, "]"}, {Text, ";\n"}}},
      {"Cap'n Proto", "const pi :Float32 = 3.14;  # approx\n",
       {{Keyword, "const"}, {Text, " "}, {Name, "pi"}, {Text, " "}, {NameClass, ":"},
        {NameClass, "Float32 "}, {Literal, "="}, {Literal, " 3.14"}, {Text, ";  "},
        {CommentSingle, "# approx"}, {Text, "\n"}}},
      {"Cap'n Proto", "a @0 :List(Text;\n",
       {{Name, "a"}, {Text, " "}, {NameDecorator, "@0"}, {Text, " "}, {NameClass, ":"},
        {NameClass, "List"}, {NameClass, "("}, {NameClass, "Text"}, {Text, ";\n"}}},
      {"Cap'n Proto", "using Foo = import \"foo.capnp\";\n",
       {{Keyword, "using"}, {Text, " "}, {Name, "Foo"}, {Text, " "}, {Literal, "="},
        {Literal, " import \"foo.capnp\""}, {Text, ";\n"}}},
  };
  testing::ExpectCases(cases);
}

TEST(CeylonTest, Tokens) {
  const Case cases[] = {
      {"Ceylon", "shared void run() {\n}\n",
       {{NameDecorator, "shared"}, {Text, " "}, {KeywordType, "void"}, {Text, " "},
        {NameFunction, "run"}, {Text, ""}, {Operator, "("}, {Operator, ")"}, {Text, " "},
        {Operator, "{"}, {Text, "\n"}, {Operator, "}"}, {Text, "\n"}}},
      {"Ceylon", "class Point(x) {}\n",
       {{KeywordDeclaration, "class"}, {Text, " "}, {NameFunction, "Point"}, {Text, ""},
        {Operator, "("}, {Name, "x"}, {Operator, ")"}, {Text, " "}, {Operator, "{"},
        {Operator, "}"}, {Text, "\n"}}},
      {"Ceylon", "import ceylon.math { sqrt }\n",
       {{KeywordNamespace, "import"}, {Text, " "}, {NameNamespace, "ceylon.math"}, {Text, " "},
        {Operator, "{"}, {Text, " "}, {Name, "sqrt"}, {Text, " "}, {Operator, "}"},
        {Text, "\n"}}},
      {"Ceylon", "import Foo\n",
       {{KeywordNamespace, "import"}, {Text, " "}, {Error, "F"}, {NameNamespace, "oo"},
        {Text, "\n"}}},
      {"Ceylon", "1_000_000.0 #FF_FF 1.5k $1010_1010 1_000.25 10M",
       {{LiteralNumberFloat, "1_000_000.0"}, {Text, " "}, {LiteralNumberHex, "#FF"},
        {Name, "_FF"}, {Text, " "}, {LiteralNumberFloat, "1.5k"}, {Text, " "},
        {LiteralNumberBin, "$1010_1010"}, {Text, " "}, {LiteralNumberFloat, "1_000.25"},
        {Text, " "}, {LiteralNumberInteger, "10M"}}},
      {"Ceylon", "x.size + x.Size\n",
       {{Name, "x"}, {Operator, "."}, {NameAttribute, "size"}, {Text, " "}, {Operator, "+"},
        {Text, " "}, {Name, "x"}, {Operator, "."}, {Name, "Size"}, {Text, "\n"}}},
      {"Ceylon", "/* a /* b */ c */\n",
       {{CommentMultiline, "/*"}, {CommentMultiline, " "}, {CommentMultiline, "a"},
        {CommentMultiline, " "}, {CommentMultiline, "/*"}, {CommentMultiline, " "},
        {CommentMultiline, "b"}, {CommentMultiline, " "}, {CommentMultiline, "*/"},
        {CommentMultiline, " "}, {CommentMultiline, "c"}, {CommentMultiline, " "},
        {CommentMultiline, "*/"}, {Text, "\n"}}},
      {"Ceylon", "\"a``b``c\"", {{LiteralString, "\"a``b``c\""}}},
      {"Ceylon", "// x", {{Operator, "/"}, {Operator, "/"}, {Text, " "}, {Name, "x"}}},
      {"Ceylon", "doc:", {{NameDecorator, "doc"}, {Operator, ":"}}},
  };
  testing::ExpectCases(cases);
}

TEST(CobolTest, Tokens) {
  // Columns matter here. The first six characters of a full line are Comment, and a "*" right
  // after them turns the whole line, newline included, into one Comment. A text as short as "ab"
  // has no such area and is a plain name. Numbers take the blank behind them, as in "01 ", and
  // 3.14 is split at the point into 3, "." and "14 ". CD after SELECT is expected as Error.
  const Case cases[] = {
      {"COBOL", "       IDENTIFICATION DIVISION.",
       {{Comment, "      "}, {Text, " "}, {KeywordReserved, "IDENTIFICATION"}, {Text, " "},
        {KeywordReserved, "DIVISION"}, {Punctuation, "."}}},
      {"COBOL", "      * a comment line\n", {{Comment, "      * a comment line\n"}}},
      {"COBOL", "       01 WS-COUNT PIC 9(3) VALUE ZEROS.",
       {{Comment, "      "}, {Text, " "}, {LiteralNumberInteger, "01 "},
        {NameVariable, "WS-COUNT"}, {Text, " "}, {KeywordType, "PIC 9(3)"}, {Text, " "},
        {KeywordPseudo, "VALUE"}, {Text, " "}, {NameConstant, "ZEROS"}, {Punctuation, "."}}},
      {"COBOL", "           DISPLAY 'Hello' *> greet\n",
       {{Comment, "      "}, {Text, "     "}, {KeywordReserved, "DISPLAY "},
        {LiteralStringSingle, "'Hello'"}, {Text, " "}, {Comment, "*> greet\n"}}},
      {"COBOL", "           MOVE 3.14 TO X",
       {{Comment, "      "}, {Text, "     "}, {KeywordReserved, "MOVE"}, {Text, " "},
        {LiteralNumberInteger, "3"}, {Punctuation, "."}, {LiteralNumberInteger, "14 "},
        {KeywordPseudo, "TO"}, {Text, " "}, {NameVariable, "X"}}},
      {"COBOL", "       SELECT CD",
       {{Comment, "      "}, {Text, " "}, {KeywordPseudo, "SELECT"}, {Text, " "},
        {Error, "CD"}}},
      {"COBOL", "ab", {{NameVariable, "ab"}}},
      // A keyword at a line end takes the newline and the next indentation.
      {"COBOL", "      END-IF\n           X",
       {{Comment, "      "}, {KeywordReserved, "END-IF\n          "}, {Text, " "},
        {NameVariable, "X"}}},
      // A newline after a point is plain text.
      {"COBOL", "       STOP RUN.\nab",
       {{Comment, "      "}, {Text, " "}, {KeywordReserved, "STOP"}, {Text, " "},
        {KeywordPseudo, "RUN"}, {Punctuation, "."}, {Text, "\n"}, {NameVariable, "ab"}}},
  };
  testing::ExpectCases(cases);
}

TEST(CoqTest, Tokens) {
  // Comments nest as in Ceylon, but a run such as " a " is one token here. A doubled quote stays
  // inside its string. Some words are cut where a reader would not expect it: 0x1F becomes 0 and
  // x1F, _x becomes an operator and x, and true1 becomes true and 1, so no word boundary is asked
  // for after true. A quote is a character literal only when closed, as in 'a'; in 'x it is a
  // Keyword. Operators of several characters, such as "<->", stay whole.
  const Case cases[] = {
      {"Coq", "Definition id (A : Type) : A := x.\n",
       {{KeywordNamespace, "Definition"}, {Text, " "}, {Name, "id"}, {Text, " "},
        {Operator, "("}, {Name, "A"}, {Text, " "}, {Operator, ":"}, {Text, " "},
        {KeywordType, "Type"}, {Operator, ")"}, {Text, " "}, {Operator, ":"}, {Text, " "},
        {Name, "A"}, {Text, " "}, {Operator, ":="}, {Text, " "}, {Name, "x"}, {Operator, "."},
        {Text, "\n"}}},
      {"Coq", "intros n; simpl.",
       {{Keyword, "intros"}, {Text, " "}, {Name, "n"}, {Operator, ";"}, {Text, " "},
        {Keyword, "simpl"}, {Operator, "."}}},
      {"Coq", "(* a (* b *) c *)",
       {{Comment, "(*"}, {Comment, " a "}, {Comment, "(*"}, {Comment, " b "}, {Comment, "*)"},
        {Comment, " c "}, {Comment, "*)"}}},
      {"Coq", "\"a\"\"b\" x",
       {{LiteralStringDouble, "\""}, {LiteralStringDouble, "a"}, {LiteralStringDouble, "\"\""},
        {LiteralStringDouble, "b"}, {LiteralStringDouble, "\""}, {Text, " "}, {Name, "x"}}},
      {"Coq", "0x1F _x true1",
       {{LiteralNumberInteger, "0"}, {Name, "x1F"}, {Text, " "}, {Operator, "_"}, {Name, "x"},
        {Text, " "}, {NameBuiltinPseudo, "true"}, {LiteralNumberInteger, "1"}}},
      {"Coq", "'a' 'x",
       {{LiteralStringChar, "'a'"}, {Text, " "}, {Keyword, "'"}, {Name, "x"}}},
      {"Coq", "fun x => λ <-> y",
       {{Keyword, "fun"}, {Text, " "}, {Name, "x"}, {Text, " "}, {Operator, "=>"}, {Text, " "},
        {Operator, "λ"}, {Text, " "}, {Operator, "<->"}, {Text, " "}, {Name, "y"}}},
  };
  testing::ExpectCases(cases);
}

TEST(CassandraCQLTest, Tokens) {
  // With a "Java" lexer registered the body is that lexer's, lexed on its own.
  std::vector<Token> javaCall = {{NameBuiltin, "java"}, {TextWhitespace, " "}, {Keyword, "AS"},
                                 {TextWhitespace, " "}, {LiteralStringHeredoc, "'"}};
  // The expected list is built at run time because the registry decides which lexer handles the
  // quoted body.
  if (Get("java")) {
    // Taking the tokens from the Java lexer itself keeps this test free of its rules: a change
    // there alters both sides alike.
    for (const Token& t : testing::Lex("Java", "x")) javaCall.push_back(t);
  } else {
    // Without that lexer the body remains one heredoc token, like the quotes around it.
    javaCall.push_back({LiteralStringHeredoc, "x"});
  }
  // The closing quote belongs to the outer lexer in both cases, so it is added after the branch.
  javaCall.push_back({LiteralStringHeredoc, "'"});
  javaCall.push_back({Punctuation, ";"});
  // Numbers are the odd part: 3.14 comes out as 3.1 and 4, whole numbers such as 42 are
  // LiteralNumberFloat too, a minus sign is an operator of its own, and .5 is an Error. A UUID
  // must stay one hex token although it starts with digits and contains dashes. Inside "$$" a
  // single "$" is an Error but does not end the body. Type names match in either case, as uuid and
  // Text show, and a doubled quote stays within its string or quoted name.
  const Case cases[] = {
      {"Cassandra CQL", "SELECT * FROM t WHERE a = 3.14;",
       {{Keyword, "SELECT"}, {TextWhitespace, " "}, {Operator, "*"}, {TextWhitespace, " "},
        {Keyword, "FROM"}, {TextWhitespace, " "}, {Name, "t"}, {TextWhitespace, " "},
        {Keyword, "WHERE"}, {TextWhitespace, " "}, {Name, "a"}, {TextWhitespace, " "},
        {Operator, "="}, {TextWhitespace, " "}, {LiteralNumberFloat, "3.1"},
        {LiteralNumberFloat, "4"}, {Punctuation, ";"}}},
      {"Cassandra CQL", "x = -5",
       {{Name, "x"}, {TextWhitespace, " "}, {Operator, "="}, {TextWhitespace, " "},
        {Operator, "-"}, {LiteralNumberFloat, "5"}}},
      {"Cassandra CQL", ".5", {{Error, ".5"}}},
      {"Cassandra CQL", "/* a /* b */ c */ x",
       {{CommentMultiline, "/*"}, {CommentMultiline, " a "}, {CommentMultiline, "/*"},
        {CommentMultiline, " b "}, {CommentMultiline, "*/"}, {CommentMultiline, " c "},
        {CommentMultiline, "*/"}, {TextWhitespace, " "}, {Name, "x"}}},
      {"Cassandra CQL", "$$ a $ b $$",
       {{LiteralStringHeredoc, "$$"}, {LiteralStringHeredoc, " a "}, {Error, "$"},
        {LiteralStringHeredoc, " b "}, {LiteralStringHeredoc, "$$"}}},
      {"Cassandra CQL", "java AS 'x';", javaCall},
      {"Cassandra CQL", "-- c\nx", {{CommentSingle, "-- c\n"}, {Name, "x"}}},
      {"Cassandra CQL", "123e4567-e89b-12d3-a456-426614174000",
       {{LiteralNumberHex, "123e4567-e89b-12d3-a456-426614174000"}}},
      {"Cassandra CQL", "0xFF 42",
       {{LiteralNumberHex, "0xFF"}, {TextWhitespace, " "}, {LiteralNumberFloat, "42"}}},
      {"Cassandra CQL", "uuid Text",
       {{NameBuiltin, "uuid"}, {TextWhitespace, " "}, {NameBuiltin, "Text"}}},
      {"Cassandra CQL", "WHERE k = :'key' AND \"a\"\"b\" = 'it''s'",
       {{Keyword, "WHERE"}, {TextWhitespace, " "}, {Name, "k"}, {TextWhitespace, " "},
        {Operator, "="}, {TextWhitespace, " "}, {NameVariable, ":'key'"}, {TextWhitespace, " "},
        {Keyword, "AND"}, {TextWhitespace, " "}, {LiteralStringName, "\""},
        {LiteralStringName, "a"}, {LiteralStringName, "\"\""}, {LiteralStringName, "b"},
        {LiteralStringName, "\""}, {TextWhitespace, " "}, {Operator, "="},
        {TextWhitespace, " "}, {LiteralStringSingle, "'"}, {LiteralStringSingle, "it"},
        {LiteralStringSingle, "''"}, {LiteralStringSingle, "s"}, {LiteralStringSingle, "'"}}},
  };
  testing::ExpectCases(cases);
}

}  // namespace
}  // namespace tintel::lexers
