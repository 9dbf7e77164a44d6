// Value decoders, one good and one bad value each.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/quote.h"
#include "vorka/test_util.h"
#include "vorka/vorka.h"

namespace vorka {
namespace {

namespace in = platform::introspect;
namespace tp = platform::textparse;

// Decodes itself: "up" and "down".
struct Direction {
  // Stays 0 until a word is accepted, so 0 also means that the flag was not given.
  int value = 0;
  Status Decode(DecodeContext& ctx) {
    auto t = ctx.Scan->PopValue("direction");
    if (!t) return Fail(t.error());
    if (t->String() == "up")
      value = 1;
    else if (t->String() == "down")
      value = -1;
    else
      return Failf("bad direction {}", t->String());
    return Ok();
  }
  // Describing Decode is what makes the registry pick it. IsBool is not described, so the flag
  // needs a value.
  static void describe(in::Describer<Direction>& d) {
    d.Name("Direction");
    d.Method("Decode", &Direction::Decode);
  }
};

// One field per decoder or tag variation, so a single struct serves the whole suite. Flag names
// come from the field names, split at capitals and digits: I8 is "--i-8" and BadPath is
// "--bad-path".
struct All {
  bool B = false;
  int I = 0;
  int8_t I8 = 0;
  uint8_t U8 = 0;
  uint64_t U = 0;
  float F32 = 0;
  double F = 0;
  std::string S;
  tp::Duration D{};
  tp::Time T{};
  tp::Time Day{};
  // The decoder is registered for the shared pointer type, not for the URL itself; the pointer
  // stays null when the flag is absent.
  std::shared_ptr<tp::URL> URL;
  std::vector<std::string> L;
  std::vector<std::string> Semi;
  std::vector<std::string> Whole;
  std::vector<int> Ints;
  std::vector<bool> Bools;
  std::map<std::string, std::string> M;
  std::map<std::string, int> MI;
  std::map<std::string, bool> MB;
  std::string P, EF, ED;
  int BadPath = 0;
  Direction Dir;
  std::vector<std::string> Pos;
  static void describe(in::Describer<All>& d) {
    d.Name("All");
    INTROSPECT_FIELD(d, B);
    INTROSPECT_FIELD(d, I);
    INTROSPECT_FIELD(d, I8);
    INTROSPECT_FIELD(d, U8);
    INTROSPECT_FIELD(d, U);
    INTROSPECT_FIELD(d, F32);
    INTROSPECT_FIELD(d, F);
    INTROSPECT_FIELD(d, S);
    INTROSPECT_FIELD(d, D);
    INTROSPECT_FIELD(d, T);
    INTROSPECT_FIELD(d, Day, R"(format:"%F")");
    INTROSPECT_FIELD(d, URL);
    INTROSPECT_FIELD(d, L);
    INTROSPECT_FIELD(d, Semi, R"(sep:";")");
    INTROSPECT_FIELD(d, Whole, R"(sep:"none")");
    INTROSPECT_FIELD(d, Ints);
    INTROSPECT_FIELD(d, Bools);
    INTROSPECT_FIELD(d, M);
    INTROSPECT_FIELD(d, MI);
    INTROSPECT_FIELD(d, MB);
    INTROSPECT_FIELD(d, P, R"(type:"path")");
    INTROSPECT_FIELD(d, EF, R"(type:"existingfile")");
    INTROSPECT_FIELD(d, ED, R"(type:"existingdir")");
    // Deliberately not a string, to reach the type check of the path decoder.
    INTROSPECT_FIELD(d, BadPath, R"(type:"path")");
    INTROSPECT_FIELD(d, Dir);
    INTROSPECT_FIELD(d, Pos, R"(arg optional default:"a,b")");
  }
};

// Both helpers parse into a new All, so no state carries over between calls within a test.
struct DecoderTest : ::testing::Test {
  std::string error(std::vector<std::string> args) {
    All a;
    auto h = testing::Make(&a);
    auto ctx = h->Parse(std::move(args));
    // Success gives an empty string, so comparing with a message also fails when the input was
    // wrongly accepted.
    return ctx ? std::string() : ctx.error().Message();
  }
  All parse(std::vector<std::string> args) {
    All a;
    auto h = testing::Make(&a);
    auto ctx = h->Parse(std::move(args));
    // A non-fatal check: on failure the message is printed and the partly filled struct is still
    // returned.
    EXPECT_TRUE(ctx.has_value()) << (ctx ? "" : ctx.error().Message());
    return a;
  }
};

TEST_F(DecoderTest, Numbers) {
  // Mostly values at the very edge of their range: 255 and -128 are limits of the 8-bit types, and
  // the long number is 2^64 - 1, which a signed 64-bit parse could not hold.
  All a = parse(
      {"--u-8=255", "--i=+5", "--i-8=-128", "--u=18446744073709551615", "--f=1e3", "--f-32=1.5"});
  EXPECT_EQ(a.U8, 255);
  EXPECT_EQ(a.I, 5);
  EXPECT_EQ(a.I8, -128);
  EXPECT_EQ(a.U, 18446744073709551615u);
  EXPECT_EQ(a.F, 1000.0);
  EXPECT_EQ(a.F32, 1.5f);
  // Each value fails by a different route: 300 and 128 parse but exceed 8 bits, "0x10" stops at
  // the x, and "1e39" overflows a float though not a double.
  struct Case {
    const char* arg;
    const char* message;
  } cases[] = {
      {"--u-8=300", R"(--u-8: expected a uint but got "300" (string))"},
      {"--u-8=-1", R"(--u-8: expected a uint but got "-1" (string))"},
      {"--i=0x10", R"(--i: expected an int but got "0x10" (string))"},
      {"--i-8=128", R"(--i-8: expected an int but got "128" (string))"},
      {"--f=abc", R"(--f: expected a float but got "abc" (string))"},
      {"--f-32=1e39", R"(--f-32: expected a float but got "1e39" (string))"},
  };
  for (const auto& c : cases) EXPECT_EQ(error({c.arg}), c.message) << c.arg;
}

TEST_F(DecoderTest, Booleans) {
  EXPECT_TRUE(parse({"--b"}).B);
  EXPECT_TRUE(parse({"--b=TRUE"}).B);
  // Text other than "true" means false rather than an error.
  for (const char* v : {"--b=false", "--b=yes", "--b=1"}) EXPECT_FALSE(parse({v}).B) << v;
  // A word after the flag is not its value: it is left for the next rule.
  All a = parse({"--b", "false"});
  EXPECT_TRUE(a.B);
  EXPECT_EQ(a.Pos, (std::vector<std::string>{"false"}));
}

TEST_F(DecoderTest, TextsDurationsTimesAndURLs) {
  All a = parse({"--s=x", "--d=90s", "--t=2024-01-02T03:04:05Z", "--day=2024-01-02",
                 "--url=https://example.com/a?b"});
  EXPECT_EQ(a.S, "x");
  EXPECT_EQ(a.D, std::chrono::seconds(90));
  EXPECT_EQ(tp::FormatTime(a.T), "2024-01-02T03:04:05Z");
  EXPECT_EQ(tp::FormatTime(a.Day), "2024-01-02T00:00:00Z");
  ASSERT_TRUE(a.URL);
  EXPECT_EQ(a.URL->Host, "example.com");
  // The count is in nanoseconds, so the remainder by 10^9 isolates the fraction, here half a
  // second. The zone offset is whole seconds and cannot affect it.
  EXPECT_EQ(parse({"--t=2024-01-02T03:04:05.5+01:00"}).T.time_since_epoch().count() % 1000000000,
            500000000);
  EXPECT_EQ(error({"--d=5"}),
            R"(--d: expected duration but got "5": missing unit in duration "5")");
  // Only the start of the message is compared, leaving its remaining wording free to change.
  EXPECT_TRUE(error({"--t=2024-01-02"}).starts_with(R"(--t: parsing time "2024-01-02")"));
  EXPECT_EQ(error({"--url=http://x/%zz"}),
            R"(--url: parse "http://x/%zz": invalid URL escape "%zz")");
}

TEST_F(DecoderTest, Lists) {
  EXPECT_EQ(parse({"--l=a,b"}).L, (std::vector<std::string>{"a", "b"}));
  // An empty piece in the middle is kept, while the next two cases show that one at the end is
  // dropped.
  EXPECT_EQ(parse({"--l=a,,b"}).L, (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(parse({"--l=a,"}).L, (std::vector<std::string>{"a"}));
  EXPECT_EQ(parse({"--l="}).L, (std::vector<std::string>{}));
  // A repeated flag adds to the list instead of replacing it, and the value may follow as a
  // separate word.
  EXPECT_EQ(parse({"--l=a", "--l", "b"}).L, (std::vector<std::string>{"a", "b"}));
  // The C++ literal holds a single backslash, which keeps the comma inside the element.
  EXPECT_EQ(parse({"--l=a\\,b"}).L, (std::vector<std::string>{"a,b"}));
  EXPECT_EQ(parse({"--semi=a,b;c"}).Semi, (std::vector<std::string>{"a,b", "c"}));
  EXPECT_EQ(parse({"--whole=a,b;c"}).Whole, (std::vector<std::string>{"a,b;c"}));
  EXPECT_EQ(parse({"--ints=1,2"}).Ints, (std::vector<int>{1, 2}));
  EXPECT_EQ(parse({"--bools=true,false"}).Bools, (std::vector<bool>{true, false}));
  EXPECT_EQ(parse({}).Pos, (std::vector<std::string>{"a,b"}));  // positional texts are not split
  // Pieces are scanned again as command-line words, so one starting with a dash becomes a flag
  // token and is refused as a value.
  EXPECT_EQ(error({"--l=-x"}),
            R"(--l: expected string value but got "-x" (short flag); perhaps try --l="-x"?)");
  EXPECT_EQ(error({"--ints=1,x"}), R"(--ints: expected an int but got "x" (string))");
  EXPECT_EQ(error({"--l"}), "--l: unexpected EOL");
}

TEST_F(DecoderTest, Maps) {
  // Covers two pairs in one flag, a second flag adding to the same map, and a value with its own
  // equals sign. The boolean map shows that "f=false" really reads its value.
  All a = parse({"--m=a=1;b=2", "--m", "k=x=y", "--mi=n=3", "--mb=t=true;f=false"});
  EXPECT_EQ(a.M, (std::map<std::string, std::string>{{"a", "1"}, {"b", "2"}, {"k", "x=y"}}));
  EXPECT_EQ(a.MI, (std::map<std::string, int>{{"n", 3}}));
  EXPECT_EQ(a.MB, (std::map<std::string, bool>{{"t", true}, {"f", false}}));
  EXPECT_EQ(error({"--m=k"}), R"(--m: expected "<key>=<value>" but got "k")");
  // The integer decoder's own message is replaced by one that names the value text.
  EXPECT_EQ(error({"--mi=k=x"}), R"(--mi: invalid map value "x")");
}

TEST_F(DecoderTest, Paths) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running at the same time out of each other's directory.
  const fs::path dir = fs::temp_directory_path() / ("vorka-paths-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string file = (dir / "f").string();
  { std::ofstream(file) << "x"; }
  All a = parse({"--p=~/x/../y", "--ef=" + file, "--ed=" + dir.string()});
  // The home directory is expanded and "x/.." is folded away, so both spellings end as the same
  // path.
  EXPECT_EQ(a.P, ExpandPath("~/y"));
  EXPECT_FALSE(a.P.starts_with("~"));
  EXPECT_EQ(a.EF, file);
  EXPECT_EQ(error({"--ef=" + dir.string()}),
            "--ef: " + platform::Quote(dir.string()) + " exists but is a directory");
  EXPECT_EQ(error({"--ed=" + file}),
            "--ed: " + platform::Quote(file) + " exists but is not a directory");
  // The reason is the strerror text for a missing file, appended to the expanded path.
  EXPECT_EQ(error({"--ef=" + (dir / "none").string()}),
            "--ef: stat " + (dir / "none").string() + ": No such file or directory");
  EXPECT_EQ(error({"--bad-path=x"}),
            R"(--bad-path: "path" type must be applied to a string not int)");
  fs::remove_all(dir);
}

TEST_F(DecoderTest, SelfDecodingTypes) {
  // Runs through mapperValueAdapter, whose errors get the flag name as a prefix like those of
  // built-in decoders.
  EXPECT_EQ(parse({"--dir=down"}).Dir.value, -1);
  EXPECT_EQ(error({"--dir=left"}), "--dir: bad direction left");
}

TEST(Registry, LookupOrder) {
  All a;
  auto h = testing::Make(&a);
  // A reference, since a Registry cannot be copied; the additions below change this parser's own
  // registry.
  Registry& r = h->parser->registry;
  // A decoder that does nothing is enough, because only the identity of the returned pointer is
  // compared.
  auto mine = std::make_shared<MapperFunc>([](DecodeContext&, in::Ref) { return Ok(); });
  r.RegisterValue(&a.S, mine);
  EXPECT_EQ(r.ForValue(in::RefOf(a.S)), mine);
  std::string other;
  // Same type at another address, so the lookup falls back to the general string decoder.
  EXPECT_NE(r.ForValue(in::RefOf(other)), mine);
  // The name wins even though a decoder is registered for this very variable.
  EXPECT_EQ(r.ForNamedValue("path", in::RefOf(a.S)), r.ForName("path"));
  // The cast gives the template a type to deduce, which a bare nullptr would not.
  EXPECT_THROW(r.RegisterValue(static_cast<std::string*>(nullptr), mine), Fault);
  // Nested lists are found by the outer kind alone; the inner element decoder is looked up only
  // when decoding.
  EXPECT_EQ(r.ForType(in::TypeOf<std::vector<std::vector<int>>>()) ? "found" : "none",
            std::string("found"));
}

TEST(SplitEscaped, Pieces) {
  using V = std::vector<std::string>;
  EXPECT_EQ(SplitEscaped("a,,b", ','), (V{"a", "", "b"}));
  // A leading separator yields an empty first piece, a trailing one yields nothing.
  EXPECT_EQ(SplitEscaped(",a,", ','), (V{"", "a"}));
  EXPECT_EQ(SplitEscaped("", ','), V{});
  // The final backslash has nothing to escape and disappears.
  EXPECT_EQ(SplitEscaped("a\\,b\\", ','), (V{"a,b"}));
  // The text is a, two backslashes, a comma and b: the first backslash escapes the second, so the
  // comma still splits.
  EXPECT_EQ(SplitEscaped("a\\\\,b", ','), (V{"a\\", "b"}));
  // With -1 nothing splits, yet the backslash is still removed.
  EXPECT_EQ(SplitEscaped("a,b\\,c", -1), (V{"a,b,c"}));
}

}  // namespace
}  // namespace vorka
