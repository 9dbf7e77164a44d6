#include "platform/utf8.h"

#include <gtest/gtest.h>

#include "platform/htmlescape.h"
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
      {"\xc3\xa9\xf0\x9f\x98\x80", "\xc3\xa9\xf0\x9f\x98\x80"},  // two and four bytes
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8::Repair(c.in), c.out) << c.in;
    // The bulk converters agree, also with the case at every offset of an
    // eight-byte ASCII run.
    for (std::size_t pad = 0; pad < 10; ++pad) {
      const std::string ascii(pad, 'x');
      std::u32string cps;
      utf8::AppendCodePoints(cps, ascii + c.in + ascii + "0123456789");
      EXPECT_EQ(cps.size(), utf8::Count(ascii + c.in + ascii + "0123456789"));
      std::string back = "<";
      utf8::AppendUTF8(back, cps);
      EXPECT_EQ(back, "<" + ascii + c.out + ascii + "0123456789") << Quote(c.in) << pad;
    }
  }
  EXPECT_EQ(utf8::Count("a\xe2\x82\xac\xff"), 3u);
}

TEST(Utf8Test, LowerCaseIsUnicode) {
  EXPECT_EQ(utf8::ToLower("ÄBc Σ"), "äbc σ");
}

TEST(HTMLEscapeTest, FiveEntitiesAndTheRestAsItComes) {
  EXPECT_EQ(HTMLEscape(""), "");
  EXPECT_EQ(HTMLEscape("a&b'c<d>e\"f\n\xc3\xa9"), "a&amp;b&#39;c&lt;d&gt;e&#34;f\n\xc3\xa9");
  // Only entities, so the worst-case room is used up.
  EXPECT_EQ(HTMLEscape("&&&\"\""), "&amp;&amp;&amp;&#34;&#34;");
  std::string out = "x";
  AppendHTMLEscaped(out, "<span>", "<&>", "</span>");
  EXPECT_EQ(out, "x<span>&lt;&amp;&gt;</span>");
  // Each special character at every offset of a long run of plain text, and
  // bytes one off from each (which must stay as they are).
  for (const std::string special : {"&", "'", "<", ">", "\"", "%", "(", ";", "=", "?", "!", "#"}) {
    for (std::size_t at = 0; at < 20; ++at) {
      std::string text(24, 'a');
      text.replace(at, 1, special);
      const std::string want = std::string(at, 'a') +
                               (special == "&" ? "&amp;" : special == "'" ? "&#39;" : special == "<" ? "&lt;"
                                : special == ">" ? "&gt;" : special == "\"" ? "&#34;" : special) +
                               std::string(23 - at, 'a');
      EXPECT_EQ(HTMLEscape(text), want) << special << " at " << at;
    }
  }
}

TEST(QuoteTest, EscapesLikeMessagesExpect) {
  EXPECT_EQ(Quote("a\"b\\\n\t"), R"("a\"b\\\n\t")");
  EXPECT_EQ(Quote("été"), "\"été\"");
  EXPECT_EQ(Quote("\x01\xff"), R"("\x01\xff")");
  EXPECT_EQ(Quote("\u2028"), R"("\u2028")");
}

}  // namespace
}  // namespace platform
