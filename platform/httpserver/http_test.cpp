/*
 * Checks the parsing and formatting helpers of the HTTP model directly on strings, without a
 * socket. The cases concentrate on edges: paths that climb, broken escapes, mixed-case field names
 * and content with control bytes.
 */
#include "platform/httpserver/http.h"

#include <gtest/gtest.h>

namespace platform::httpserver {
namespace {

// Covers both treatments of a surplus "..": dropped at the root in "/../..", kept in the relative
// "a/../../b". "a/.." cancels out entirely and gives "." rather than an empty string.
TEST(CleanPath, Table) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "."},
      {"/", "/"},
      {"//", "/"},
      {"/a/./b", "/a/b"},
      {"/a/../b", "/b"},
      {"/../..", "/"},
      {"/static/../", "/"},
      {"a/../../b", "../b"},
      {"/a//b///c/", "/a/b/c"},
      {"..", ".."},
      {"a/..", "."},
  };
  for (auto [in, want] : cases) EXPECT_EQ(CleanPath(in), want) << in;
}

TEST(ParseTarget, SplitsAndDecodes) {
  Request r;
  // The escaped dots and slash appear decoded in Path without being resolved, while RawPath keeps
  // the escapes.
  ASSERT_TRUE(ParseTarget(r, "/static/%2e%2e/a%2fb?x=1"));
  EXPECT_EQ(r.Path, "/static/../a/b");
  EXPECT_EQ(r.RawPath, "/static/%2e%2e/a%2fb");
  EXPECT_EQ(r.RawQuery, "x=1");
  EXPECT_EQ(r.Scheme, "");

  Request abs;
  ASSERT_TRUE(ParseTarget(abs, "HTTPS://example.com/api/render"));
  EXPECT_EQ(abs.Scheme, "https");
  EXPECT_EQ(abs.Host, "example.com");
  EXPECT_EQ(abs.Path, "/api/render");

  Request bad;
  // One escape has digits that are not hexadecimal, the next is cut short by the end.
  EXPECT_FALSE(ParseTarget(bad, "/a%zz"));
  EXPECT_FALSE(ParseTarget(bad, "/a%4"));
  EXPECT_FALSE(ParseTarget(bad, ""));
}

TEST(Headers, CaseInsensitiveAndCookies) {
  Request r;
  r.Header.Add("cookie", "a=1; _pellam_csrf=\"tok\"");
  r.Header.Add("Cookie", "b=2");
  EXPECT_EQ(r.Cookie("_pellam_csrf"), "tok");
  EXPECT_EQ(r.Cookie("b"), "2");
  EXPECT_FALSE(r.Cookie("c"));
  // Replaces both fields added above, although each was spelled differently.
  r.Header.Set("COOKIE", "z=9");
  EXPECT_EQ(r.Header.Values("Cookie").size(), 1u);
}

TEST(ParseForm, DecodesPlusAndEscapes) {
  // The empty pair between the two ampersands is skipped, and "c" without "=" gets an empty value.
  auto f = ParseForm("a=1+2&b=%2B&&c");
  EXPECT_EQ(f.find("a")->second, "1 2");
  EXPECT_EQ(f.find("b")->second, "+");
  EXPECT_EQ(f.find("c")->second, "");
}

TEST(DetectContentType, Table) {
  EXPECT_EQ(DetectContentType("<!DOCTYPE html>\n<html>"), "text/html; charset=utf-8");
  EXPECT_EQ(DetectContentType("  <html lang=en>"), "text/html; charset=utf-8");
  EXPECT_EQ(DetectContentType("<!-- x -->"), "text/html; charset=utf-8");
  EXPECT_EQ(DetectContentType("hello"), "text/plain; charset=utf-8");
  EXPECT_EQ(DetectContentType(std::string("\x89PNG\r\n\x1a\n", 8)), "image/png");
  // The explicit length is needed, as the string would otherwise end at the zero byte that makes
  // it binary.
  EXPECT_EQ(DetectContentType(std::string("a\0b", 3)), "application/octet-stream");
}

TEST(HTTPDate, RoundTrip) {
  EXPECT_EQ(HTTPDate(0), "Thu, 01 Jan 1970 00:00:00 GMT");
  EXPECT_EQ(ParseHTTPDate(HTTPDate(1700000000)), 1700000000);
  EXPECT_FALSE(ParseHTTPDate("yesterday"));
}

}  // namespace
}  // namespace platform::httpserver
