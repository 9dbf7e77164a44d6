#include "platform/utf8.h"

#include <gtest/gtest.h>

#include "platform/quote.h"

namespace platform {
namespace {

TEST(Utf8Test, InvalidBytesReadAsReplacementEachOnItsOwn) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"abc", "abc"},
      {"a\xff" "b", "a\xef\xbf\xbd" "b"},
      {"\xe2\x82", "\xef\xbf\xbd\xef\xbf\xbd"},          // truncated sequence
      {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},          // overlong
      {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // surrogate
      {"\xe2\x82\xac", "\xe2\x82\xac"},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8::Repair(c.in), c.out) << c.in;
  EXPECT_EQ(utf8::Count("a\xe2\x82\xac\xff"), 3u);
}

TEST(Utf8Test, LowerCaseIsUnicode) {
  EXPECT_EQ(utf8::ToLower("ÄBc Σ"), "äbc σ");
}

TEST(QuoteTest, EscapesLikeMessagesExpect) {
  EXPECT_EQ(Quote("a\"b\\\n\t"), R"("a\"b\\\n\t")");
  EXPECT_EQ(Quote("été"), "\"été\"");
  EXPECT_EQ(Quote("\x01\xff"), R"("\x01\xff")");
  EXPECT_EQ(Quote("\u2028"), R"("\u2028")");
}

}  // namespace
}  // namespace platform
