#include "formatters/html/tokenlist.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/utf8.h"
#include "tintel/wrappers.h"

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
  // Fitted, what is unused goes, and the list counts what it then holds.
  list.Fit();
  EXPECT_GE(list.Bytes(), text.size() + text.size() / 2);
  EXPECT_LT(list.Bytes(), text.size() + text.size() / 2 + (64 << 10));
  EXPECT_EQ(read(list).size(), text.size() / 2);
  EXPECT_EQ(list.TakeText(), text);
  EXPECT_TRUE(read(list).empty());
}

// A lexer that yields fixed tokens, whatever the text.
class Fixed : public Lexer {
 public:
  explicit Fixed(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}
  const tintel::Config& Config() const override { return config_; }
  std::expected<Iterator, Err> Tokenise(const TokeniseOptions*, std::string_view) const override {
    return Literator(tokens_);
  }

 private:
  tintel::Config config_{.Name = "fixed"};
  std::vector<Token> tokens_;
};

// Joined as they are taken, the tokens read back as Coalesce hands them on:
// runs in turn (with bytes that are no UTF-8 among them), runs that leave the text in turn partway (a repaired or an
// added character, at a run's start, middle or end), runs that reach the
// join limit, empty tokens, and more types than have short slots.
TEST(TokenList, JoinsAsCoalesceDoes) {
  std::mt19937 random(7);
  auto below = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const std::size_t size = 1 + below(round % 10 == 0 ? 40000 : 400);
    while (text.size() < size)
      text += "ab\n<x>&\xc3\xa9\xfd"[below(10)];
    std::vector<Token> tokens;
    for (std::size_t at = 0; at < text.size();) {
      // From 1: an empty token of type 0 would end the stream.
      const TokenType type(static_cast<int64_t>(1 + below(round % 10 == 0 ? 1 : round % 2 ? 3 : 12)));
      switch (below(12)) {
        case 0:
          tokens.push_back({type, ""});
          break;
        case 1:
          tokens.push_back({type, "\n"});  // not the text in turn, or by chance
          break;
        default: {
          // Halves of the limit make runs that reach it exactly.
          const std::size_t n =
              std::min(text.size() - at, round % 10 == 0 ? kCoalesceLimit / 2
                                         : below(8)      ? 1 + below(20)
                                                         : 3000);
          tokens.push_back({type, text.substr(at, n)});
          at += n;
        }
      }
    }
    std::vector<Token> want;
    Fixed fixed(tokens);
    auto it = Coalesce(&fixed)->Tokenise(nullptr, text);
    for (Token t = (*it)(); !t.IsEOF(); t = (*it)()) want.push_back(t);
    TokenList list(text);
    for (const Token& t : tokens) list.Join(t.Type, t.Value);
    ASSERT_EQ(read(list), want) << "round " << round;
    // Given as code points, as a lexer hands them, a value joins as its
    // UTF-8 does (a byte that is no UTF-8 comes as U+FFFD, whose UTF-8 is
    // not the text in turn).
    TokenList fromCodePoints(text), fromUTF8(text);
    for (const Token& t : tokens) {
      std::u32string codePoints;
      for (std::size_t i = 0, len; i < t.Value.size(); i += len)
        codePoints += platform::utf8::Decode(t.Value, i, len);
      std::string utf8;
      platform::utf8::AppendUTF8(utf8, codePoints);
      EXPECT_EQ(fromCodePoints.JoinCodePoints(t.Type, codePoints), utf8.size());
      fromUTF8.Join(t.Type, utf8);
    }
    ASSERT_EQ(read(fromCodePoints), read(fromUTF8)) << "round " << round;
    ASSERT_EQ(fromCodePoints.Bytes(), fromUTF8.Bytes()) << "round " << round;
  }
}

}  // namespace
}  // namespace tintel::html
