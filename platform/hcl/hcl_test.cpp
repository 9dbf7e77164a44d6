/*
 * Checks Decode from outside, comparing whole decoded values or the start of the error text.
 * Successful cases go through the decode helper, which reports a failure with its input. Together
 * they cover the plain syntax, the shape of blocks, the JSON dialect and error positions.
 */
#include "platform/hcl/hcl.h"

#include <gtest/gtest.h>

namespace platform::hcl {
namespace {

using json = nlohmann::json;

json decode(std::string_view text) {
  auto d = Decode(text);
  EXPECT_TRUE(d.has_value()) << text << ": " << (d ? "" : d.error());
  // Null on failure, so the test runs on and its comparisons fail instead of reading a missing
  // value.
  return d ? *d : json();
}

TEST(Decode, ValuesAndComments) {
  // A raw string, so the escapes reach Decode as written.
  const json got = decode(R"(
# hash comment
// slash comment
/* block
   comment */
name = "tintel"   # trailing
"quoted key" = "x"
count = 42
neg = -7
hex = 0x1F
ratio = 1.5
exp = 1e3
on = true
off = false
list = [1, "two", 3.5, true,]
esc = "a\"b\\c\n\u00e9"
interp = "${var.x} and \"q\""
dotted.key-name_1 = "ok"
)");
  const json want = {
      {"name", "tintel"},
      {"quoted key", "x"},
      {"count", 42},
      {"neg", -7},
      {"hex", 31},
      {"ratio", 1.5},
      {"exp", 1000.0},
      {"on", true},
      {"off", false},
      {"list", json::array({1, "two", 3.5, true})},
      {"esc", "a\"b\\c\n\xC3\xA9"},
      {"interp", "${var.x} and \"q\""},
      {"dotted.key-name_1", "ok"},
  };
  EXPECT_EQ(got, want);
}

TEST(Decode, BlocksAccumulateAndNest) {
  const json got = decode(R"(
csrf { key = "k" }
server "a" { port = 1 }
server "b" "c" {
  port = 2
  tls { on = true }
}
obj = { x = 1 }
items = [{ a = 1 }, { b = 2 }]
)");
  // Even a single block is a list of one map, and each label adds a further list around its body.
  EXPECT_EQ(got["csrf"], json::parse(R"([{"key": "k"}])"));
  EXPECT_EQ(got["server"], json::parse(R"([{"a": [{"port": 1}]},
                                            {"b": [{"c": [{"port": 2, "tls": [{"on": true}]}]}]}])"));
  EXPECT_EQ(got["obj"], json::parse(R"([{"x": 1}])"));
  // Maps written inside a list get no extra list around them.
  EXPECT_EQ(got["items"], json::parse(R"([{"a": 1}, {"b": 2}])"));
}

TEST(Decode, Heredocs) {
  EXPECT_EQ(decode("t = <<EOF\nline 1\n  line 2\nEOF\n")["t"], "line 1\n  line 2\n");
  // The closing marker may be indented, and the four blanks common to both lines are removed.
  EXPECT_EQ(decode("t = <<-EOF\n    a\n      b\n    EOF\n")["t"], "a\n  b\n");
}

TEST(Decode, EmptyDocument) {
  EXPECT_EQ(decode(""), json::object());
  EXPECT_EQ(decode("  \n# only a comment\n"), json::object());
}

TEST(Decode, JsonDialect) {
  // The leading blanks must not hide the "{" that selects JSON.
  const json got = decode(R"(  {"bind": "x", "csrf": {"key": "k"}, "list": [{"a": 1}], "n": 2})");
  EXPECT_EQ(got,
            json::parse(R"({"bind": "x", "csrf": [{"key": "k"}], "list": [{"a": 1}], "n": 2})"));
}

// Columns mark where reading stopped, often just behind the token: `a = "open` has 9 characters
// and reports column 10. Only the start of each message is compared.
TEST(Decode, ErrorsGiveLineAndColumn) {
  struct Case {
    const char* text;
    const char* prefix;
  } cases[] = {
      {"a = \"open", "At 1:10: literal not terminated"},
      {"a = 1\nb = ?", "At 2:5: unexpected \"?\" where a value was expected"},
      {"a {\n b = 1\n", "At 3:1: expected \"}\" but the document ended"},
      {"a b c", "At 1:6: expected \"=\" or \"{\" after key \"a\""},
      {"a = [1 2]", "At 1:8: expected \",\" or \"]\" in list"},
      {"a = nope", "At 1:9: unknown value \"nope\""},
      {"/* open", "At 1:8: comment not terminated"},
      {"a = \"\\q\"", "At 1:8: invalid escape in string"},
      {"{ \"a\": }", "At 1:8: syntax error"},
      {"{\n \"a\": 1e999}", "At 2:7: number overflow parsing '1e999'"},
      {"a = <<EOF\nno end\n", "At 3:1: heredoc not terminated"},
  };
  for (const auto& c : cases) {
    auto d = Decode(c.text);
    ASSERT_FALSE(d.has_value()) << c.text;
    EXPECT_TRUE(d.error().starts_with(c.prefix)) << c.text << " -> " << d.error();
  }
  // A thousand open lists go past the parser's limit of 500 levels.
  std::string deep(1000, '[');
  EXPECT_FALSE(Decode("a = " + deep).has_value());
}

}  // namespace
}  // namespace platform::hcl
