/*
 * Pins down the accepted text forms, the exact values and part of the error wording of the
 * duration, time and URL parsers. Times are mostly checked by formatting the parsed value again,
 * so those tests cover ParseTime and FormatTime together.
 */
#include <gtest/gtest.h>

#include "platform/textparse/duration.h"
#include "platform/textparse/timefmt.h"
#include "platform/textparse/url.h"

namespace platform::textparse {
namespace {

using namespace std::chrono_literals;

// Covers both signs, a second spelling of microseconds, a number that starts with its dot (".5m"
// is half of 60 seconds) and pairs that add up.
TEST(Duration, ParsesUnitsAndSigns) {
  struct Case {
    const char* text;
    Duration want;
  } cases[] = {
      {"0", 0ns},          {"90s", 90s},      {"1h30m", 90min},
      {"-1.5s", -1500ms},  {"+250ms", 250ms}, {"1us", 1us},
      {"1\xC2\xB5s", 1us}, {".5m", 30s},      {"2h45m3.5s", 2h + 45min + 3500ms},
  };
  for (const auto& c : cases) {
    auto d = ParseDuration(c.text);
    // The assertion ends the test on failure, so *d is read only when there is a value.
    ASSERT_TRUE(d.has_value()) << c.text << ": " << d.error();
    EXPECT_EQ(*d, c.want) << c.text;
  }
}

TEST(Duration, RejectsMalformedText) {
  EXPECT_EQ(ParseDuration("5").error(), "missing unit in duration \"5\"");
  EXPECT_EQ(ParseDuration("3x").error(), "unknown unit \"x\" in duration \"3x\"");
  // In "1.s." the pair "1.s" is read and the lone dot after it fails. The long hour count fits in
  // 64 bits by itself, but not once scaled to nanoseconds.
  for (const char* bad : {"", "-", "s", "1.s.", "abc", "9999999999999h"}) {
    EXPECT_FALSE(ParseDuration(bad).has_value()) << bad;
  }
}

TEST(Duration, FormatsCanonically) {
  EXPECT_EQ(FormatDuration(90min), "1h30m0s");
  EXPECT_EQ(FormatDuration(1500ms), "1.5s");
  EXPECT_EQ(FormatDuration(250ms), "250ms");
  EXPECT_EQ(FormatDuration(-2s), "-2s");
  EXPECT_EQ(FormatDuration(0ns), "0s");
}

TEST(Time, ReadsRFC3339WithZonesAndFractions) {
  auto z = ParseTime("", "2024-02-29T12:30:45Z");
  ASSERT_TRUE(z.has_value()) << z.error();
  EXPECT_EQ(FormatTime(*z), "2024-02-29T12:30:45Z");
  // The zone is two hours ahead of UTC, so 14:30 comes back as 12:30, with the fraction kept.
  auto off = ParseTime("", "2024-02-29T14:30:45.25+02:00");
  ASSERT_TRUE(off.has_value()) << off.error();
  EXPECT_EQ(FormatTime(*off), "2024-02-29T12:30:45.25Z");
}

TEST(Time, LayoutsAndFailures) {
  // The layout names no time of day, so it stays at midnight.
  auto d = ParseTime("%F", "2023-07-01");
  ASSERT_TRUE(d.has_value()) << d.error();
  EXPECT_EQ(FormatTime(*d), "2023-07-01T00:00:00Z");
  EXPECT_FALSE(ParseTime("", "2023-07-01").has_value());
  // Day 30 passes the plain 1 to 31 check and is refused only once the whole date is known.
  EXPECT_FALSE(ParseTime("", "2023-02-30T00:00:00Z").has_value());
  EXPECT_FALSE(ParseTime("", "2023-07-01T00:00:00Zjunk").has_value());
  // Beyond what nanoseconds since 1970 hold in 64 bits: an error, not an overflow.
  for (const char* far : {"4012-01-02T15:04:05Z", "0001-01-01T00:00:00Z", "9999-12-31T23:59:59Z"})
    EXPECT_NE(ParseTime("", far).error().find("year out of range"), std::string::npos) << far;
  // These two dates lie about a hundred days inside the limit on either side of 1970.
  EXPECT_TRUE(ParseTime("", "2262-01-01T00:00:00Z").has_value());
  EXPECT_TRUE(ParseTime("", "1678-01-01T00:00:00Z").has_value());
  // An empty layout appears in the error under its name, not as directives.
  EXPECT_NE(ParseTime("", "x").error().find("parsing time \"x\" as \"RFC3339\""),
            std::string::npos);
}

TEST(URL, ParsesAbsoluteAndRelative) {
  auto u = ParseURL("https://me@example.com:8443/a%20b?q=1#frag");
  ASSERT_TRUE(u.has_value()) << u.error();
  EXPECT_EQ(u->Scheme, "https");
  EXPECT_EQ(u->User, "me");
  EXPECT_EQ(u->Host, "example.com:8443");
  EXPECT_EQ(u->Path, "/a b");
  EXPECT_EQ(u->RawQuery, "q=1");
  EXPECT_EQ(u->Fragment, "frag");
  auto rel = ParseURL("docs/index.html");
  ASSERT_TRUE(rel.has_value());
  EXPECT_EQ(rel->Path, "docs/index.html");
  // Without a scheme or authority, no ":" or "//" may be added in front.
  EXPECT_EQ(rel->String(), "docs/index.html");
}

TEST(URL, RejectsBadReferences) {
  // The message quotes the whole reference first, then just the bad escape.
  EXPECT_EQ(ParseURL("http://x/%zz").error(), "parse \"http://x/%zz\": invalid URL escape \"%zz\"");
  EXPECT_FALSE(ParseURL(":foo").has_value());
  EXPECT_FALSE(ParseURL("http://host:port/").has_value());
  EXPECT_FALSE(ParseURL("a\nb").has_value());
}

}  // namespace
}  // namespace platform::textparse
