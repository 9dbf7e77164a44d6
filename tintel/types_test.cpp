/*
 * Checks the number arithmetic of token types, their text and JSON forms, the end-of-stream test
 * and the row counts of the name and CSS tables. The expected counts must change together with
 * types.def.
 */
#include "tintel/types.h"

#include <gtest/gtest.h>

namespace tintel {
namespace {

TEST(TokenTypeTest, NamesAndFallbackForm) {
  struct Case {
    int64_t value;
    const char* want;
  } cases[] = {{8000, "Text"},         {8001, "TextWhitespace"}, {0, "EOFType"},
               {3300, "TokenType(3300)"}, {-10, "TokenType(-10)"}, {-1, "Background"}};
  // 3300 and -10 have no row, so they print as numbers; negative numbers with a row, like -1,
  // print their name.
  for (const auto& c : cases) EXPECT_EQ(TokenType(c.value).String(), c.want);
  EXPECT_EQ(TokenTypeNames().size(), 95u);
  EXPECT_EQ(Whitespace, TextWhitespace);  // a second name, printed under the first
}

TEST(TokenTypeTest, Hierarchy) {
  // 6101 % 100 is 1, which gives 6100; 6100 % 100 is 0, so the next step takes off 6100 % 1000 =
  // 100 and gives 6000.
  EXPECT_EQ(TokenType(6101).Parent(), TokenType(6100));
  EXPECT_EQ(TokenType(6100).Parent(), TokenType(6000));
  EXPECT_EQ(TokenType(3000).Parent(), TokenType(0));
  EXPECT_EQ(TextPunctuation.Parent(), Text);
  // Remainders keep the sign in C++: -1 % 100 is -1, and -1 - (-1) is 0.
  EXPECT_EQ(Background.Parent(), TokenType(0));
  EXPECT_EQ(TokenType(3116).Category(), Literal);
  EXPECT_EQ(Error.Category(), TokenType(0));
  EXPECT_EQ(TokenType(3116).SubCategory(), LiteralString);
  EXPECT_EQ(TokenType(1001).SubCategory(), Keyword);
  // 3115 and 3206 both divide to 3 by 1000, but to 31 and 32 by 100.
  EXPECT_TRUE(TokenType(3115).InCategory(TokenType(3206)));
  EXPECT_FALSE(TokenType(3115).InSubCategory(TokenType(3206)));
  EXPECT_TRUE(TokenType(1001).InSubCategory(TokenType(1006)));
}

TEST(TokenTypeTest, Json) {
  EXPECT_EQ(LiteralStringDouble.MarshalJSON(), "\"LiteralStringDouble\"");
  EXPECT_EQ(TokenType(3300).MarshalJSON(), "\"TokenType(3300)\"");
  TokenType t;
  ASSERT_TRUE(t.UnmarshalJSON("\"Keyword\""));
  EXPECT_EQ(t, Keyword);
  auto bad = t.UnmarshalJSON("\"keyword\"");
  ASSERT_FALSE(bad);
  // The message quotes the raw JSON text, so the input's own quotation marks appear escaped.
  EXPECT_EQ(bad.error().Message, R"(unknown TokenType "\"keyword\"")");
  EXPECT_FALSE(t.UnmarshalJSON("\"Whitespace\""));       // second names are not accepted
  EXPECT_FALSE(t.UnmarshalJSON("\"TokenType(3300)\""));
  auto number = t.UnmarshalJSON("1000");
  ASSERT_FALSE(number);
  // A number fails while the string is extracted, before the name lookup, so the message is the
  // JSON library's.
  EXPECT_EQ(number.error().Message.find("unknown TokenType"), std::string::npos);
  EXPECT_EQ(t, Keyword);  // unchanged by failures
}

TEST(TokenTest, EofIdentityAndForms) {
  EXPECT_TRUE(EOFToken.IsEOF());
  EXPECT_FALSE((Token{EOFType, "x"}).IsEOF());
  EXPECT_FALSE((Token{Text, ""}).IsEOF());
  EXPECT_NE((Token{Text, ""}), EOFToken);
  EXPECT_EQ((Token{Keyword, "if"}).GoString(), "&Token{Keyword, \"if\"}");
  EXPECT_EQ((Token{Keyword, "if"}).MarshalJSON(), R"({"type":"Keyword","value":"if"})");
}

TEST(StandardTypesTest, Rows) {
  EXPECT_EQ(StandardTypes().size(), 83u);
  // A type without a class has no row at all, unlike Text, whose row holds an empty class.
  EXPECT_FALSE(StandardTypes().contains(TextSymbol));
  EXPECT_EQ(StandardTypes().at(Text), "");
  EXPECT_EQ(StandardTypes().at(Background), "tintel");
  EXPECT_EQ(StandardTypes().at(NameBuiltinPseudo), "bp");
}

}  // namespace
}  // namespace tintel
