/*
 * Checks the scanner from single tokens up to decoding into a typed target. The token cases pin
 * how type, text and value status depend on each other, and the scanner cases pin the order of
 * tokens and what each pop consumes.
 */
#include "vorka/scanner.h"

#include <gtest/gtest.h>

namespace vorka {
namespace {

TEST(Scanner, EmptyGivesEOL) {
  Scanner s = Scanner::Scan({});
  EXPECT_EQ(s.Len(), 0u);
  EXPECT_TRUE(s.Peek().IsEOL());
  // Popping an empty scanner changes nothing, so it can be repeated.
  EXPECT_TRUE(s.Pop().IsEOL());
  EXPECT_EQ(s.Len(), 0u);
  EXPECT_EQ(s.Pop().String(), "EOL");
}

// The same text "-v" is a value once it carries a value type, although untyped text of that shape
// would be a flag. The number -5 keeps the untyped kind but is still refused as a value.
TEST(Token, InferenceAndValues) {
  struct Case {
    Token token;
    TokenType inferred;
    bool value;
    std::string text;
  } cases[] = {
      {{"-", UntypedToken}, ShortFlagToken, false, "-"},
      {{"", UntypedToken}, UntypedToken, true, ""},
      {{"--x", UntypedToken}, FlagToken, false, "--x"},
      {{"-x", UntypedToken}, ShortFlagToken, false, "-x"},
      {{"x-", UntypedToken}, UntypedToken, true, "x-"},
      {{"-v", FlagValueToken}, FlagValueToken, true, "-v"},
      {{"-v", ShortFlagTailToken}, ShortFlagTailToken, true, "-v"},
      {{"-v", PositionalArgumentToken}, PositionalArgumentToken, true, "-v"},
      {{"bind", FlagToken}, FlagToken, false, "--bind"},
      {{"b", ShortFlagToken}, ShortFlagToken, false, "-b"},
      {{-5, UntypedToken}, UntypedToken, false, "-5"},
      {{5, UntypedToken}, UntypedToken, true, "5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.token.InferredType(), c.inferred) << c.text;
    EXPECT_EQ(c.token.IsValue(), c.value) << c.text;
    EXPECT_EQ(c.token.String(), c.text);
  }
  EXPECT_THROW(TokenTypeString(static_cast<TokenType>(9)), Fault);
  EXPECT_TRUE(IsAny(FlagToken, ShortFlagToken, FlagToken));
  // With no kinds given, the fold over || is false.
  EXPECT_FALSE(IsAny(FlagToken));
}

TEST(Scanner, PopValueConsumesNonValues) {
  Scanner s = Scanner::Scan({"--bind", "x"});
  auto v = s.PopValue("string");
  ASSERT_FALSE(v.has_value());
  EXPECT_EQ(v.error().Message(), R"(expected string value but got "--bind" (long flag))");
  // The refused "--bind" is gone and "x" is left.
  EXPECT_EQ(s.Len(), 1u);
  EXPECT_EQ(Scanner::Scan({}).PopValue("duration").error().Message(),
            R"(expected duration value but got "EOL" (<EOL>))");
}

TEST(Scanner, PushesToTheFront) {
  Scanner s = Scanner::Scan({"z"});
  // Each push goes in front of the earlier ones, so the last pushed token comes out first.
  s.Push("a").PushTyped("b", FlagValueToken).PushToken(Token{"c", UntypedToken});
  std::vector<std::string> order;
  while (s.Len()) order.push_back(s.Pop().String());
  EXPECT_EQ(order, (std::vector<std::string>{"c", "b", "a", "z"}));
}

TEST(Scanner, PopWhileAndTranscode) {
  Scanner s = Scanner::Scan({"a", "b", "--c"});
  // Stops at "--c", which stays in the scanner. The end token is no value either, so this
  // predicate also ends on an empty scanner.
  auto vals = s.PopWhile([](const Token& t) { return t.IsValue(); });
  EXPECT_EQ(vals.size(), 2u);
  EXPECT_EQ(s.Len(), 1u);
  std::string text;
  Scanner n = Scanner::Of(5, FlagValueToken);
  auto st = n.PopValueInto("string", platform::introspect::RefOf(text));
  ASSERT_FALSE(st.has_value());
  // A number is not converted to text for a string target.
  EXPECT_EQ(st.error().Message(), "5 -> string: cannot unmarshal number into value of type string");
  Scanner bad = Scanner::Of("a\xFF", FlagValueToken);
  ASSERT_TRUE(bad.PopValueInto("string", platform::introspect::RefOf(text)).has_value());
  // The single invalid byte becomes U+FFFD, which takes three bytes in UTF-8.
  EXPECT_EQ(text, "a\xEF\xBF\xBD");
}

}  // namespace
}  // namespace vorka
