#include "formatters/html/tokenlist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tintel::html {
namespace {

std::vector<Token> read(const TokenList& list) {
  std::vector<Token> out;
  auto reader = list.Read();
  TokenType type;
  std::string_view value;
  while (reader.Next(type, value)) out.push_back({type, std::string(value)});
  return out;
}

TokenList listOf(std::string text, const std::vector<Token>& tokens) {
  TokenList list(std::move(text));
  for (const Token& t : tokens) list.Append(t.Type, t.Value);
  return list;
}

// Whatever the values and types, the list gives back the tokens it was
// given: values that follow the text in turn and values that do not (a
// newline the lexer adds, a character it repairs, one it inserts), lengths
// on both sides of each form's limits, and more types than have slots.
TEST(TokenList, GivesBackWhatItWasGiven) {
  const std::string text = "if x:\n    return '<a>'\xff tail";
  const std::vector<Token> inTurn = {
      {Keyword, "if"},  {Text, " "},         {Name, "x"}, {Punctuation, ":"},
      {Text, "\n    "}, {Keyword, "return"}, {Text, " "}, {LiteralString, "'<a>'"}};
  std::vector<Token> tokens = inTurn;
  tokens.push_back({Error, "\xEF\xBF\xBD"});  // the invalid byte, repaired
  tokens.push_back({Text, " tail"});
  tokens.push_back({Text, "\n"});  // added at the end
  tokens.push_back({Name, ""});
  EXPECT_EQ(read(listOf(text, tokens)), tokens);
  EXPECT_EQ(read(listOf("", tokens)), tokens);

  std::vector<Token> sizes;
  for (std::size_t n : {0, 1, 15, 16, 63, 64, 127, 128, 16383, 16384, 3 << 20})
    sizes.push_back({TokenType(static_cast<int64_t>(n % 9)), std::string(n, 'a')});
  std::string all;
  for (const Token& t : sizes) all += t.Value;
  EXPECT_EQ(read(listOf(all, sizes)), sizes);
  EXPECT_EQ(read(listOf("", sizes)), sizes);

  std::vector<Token> types;
  for (int round = 0; round < 2; ++round)
    for (int64_t t = -40; t < 300; ++t) types.push_back({TokenType(t * 37), "v"});
  types.push_back({TokenType(INT64_MIN), "min"});
  types.push_back({TokenType(INT64_MAX), "max"});
  EXPECT_EQ(read(listOf("", types)), types);
}

// The text is held once and a short token takes a byte: a text of one- and
// two-byte tokens of a few types takes little more than twice itself.
TEST(TokenList, HoldsTheTextOnceAndAFewBytesPerToken) {
  std::string text;
  while (text.size() < (4 << 20)) text += "\\\na ";
  TokenList list(text);
  for (std::size_t at = 0; at < text.size(); at += 2)
    list.Append(text[at] == '\\' ? LiteralStringEscape : Text,
                std::string_view(text).substr(at, 2));
  // A token a byte, and at most a block unused.
  EXPECT_LT(list.Bytes(), text.size() + text.size() / 2 + (2 << 20));
  EXPECT_EQ(read(list).size(), text.size() / 2);
  EXPECT_EQ(list.TakeText(), text);
  EXPECT_TRUE(read(list).empty());
}

}  // namespace
}  // namespace tintel::html
