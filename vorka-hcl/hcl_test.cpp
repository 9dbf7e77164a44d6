/*
 * Checks how HCL and JSON configuration text reaches the fields of a parsed record. The fixture
 * writes files to a scratch directory, parses arguments that name them and then inspects the
 * Service record or the error text. Later tests skip the files and drive the key lookup, the
 * resolver and the loader directly on in-memory JSON or a stream. Fixture tests share one record
 * across parses, and parse() replaces the harness on each call, so a context should be examined
 * before the next call.
 */
#include "vorka-hcl/hcl.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "vorka/test_util.h"

namespace vorka::hcl {
namespace {

namespace fs = std::filesystem;
namespace in = platform::introspect;
using json = nlohmann::json;
using testing::Service;

class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep test processes that run at the same time out
    // of each other's files.
    dir_ = fs::temp_directory_path() /
           ("vorka-hcl-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string write(const std::string& name, const std::string& text) {
    const fs::path p = dir_ / name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a parser opens the path.
    std::ofstream(p) << text;
    return p.string();
  }

  // Parses the service record with the HCL loader installed.
  std::expected<std::shared_ptr<Context>, Err> parse(std::vector<std::string> args) {
    // The harness is kept in a member because the returned context holds a raw pointer to its
    // parser. A local harness would leave that pointer dangling.
    h_ = testing::Make(&s, {Configuration(Loader, {})}, "tinteld");
    return h_->Parse(std::move(args));
  }
  // Gives an empty string on success, so a comparison with an expected message also fails when the
  // parse unexpectedly succeeds.
  std::string error(std::vector<std::string> args) {
    auto ctx = parse(std::move(args));
    return ctx ? std::string() : ctx.error().Message();
  }

  // Declared before h_ and therefore destroyed after it, since the model inside the harness points
  // into this record.
  Service s;
  std::unique_ptr<testing::Harness> h_;
  fs::path dir_;
};

TEST_F(ConfigTest, FileSetsOptionsAndCommandLineWins) {
  const std::string f = write("a.hcl", "bind = \"0.0.0.0:9000\"\n");
  ASSERT_TRUE(parse({"--config", f}).has_value());
  EXPECT_EQ(s.Bind, "0.0.0.0:9000");
  EXPECT_EQ(s.Config.value, f);
  ASSERT_TRUE(parse({"--config=" + f, "--bind=1.2.3.4:1"}).has_value());
  EXPECT_EQ(s.Bind, "1.2.3.4:1");
  ASSERT_TRUE(parse({"--config", f, "--config", f}).has_value());  // loaded once per occurrence
  EXPECT_EQ(s.Bind, "0.0.0.0:9000");
}

// Four spellings of one option: a nested block and a dashed key, each in HCL and in JSON, the last
// with leading whitespace. Bind has to keep its default because no text mentions it.
TEST_F(ConfigTest, BlocksAndDashedKeysName) {
  for (const std::string text : {"csrf { key = \"k1\" }\n", "csrf-key = \"k1\"\n",
                                 R"({"csrf": {"key": "k1"}})", "\n  {\"csrf-key\": \"k1\"}"}) {
    const std::string f = write("b.hcl", text);
    auto ctx = parse({"--config", f});
    ASSERT_TRUE(ctx.has_value()) << text << ": " << ctx.error().Message();
    EXPECT_EQ(s.CSRFKey, "k1") << text;
    EXPECT_EQ(s.Bind, "127.0.0.1:8080");
  }
}

TEST_F(ConfigTest, Failures) {
  // Each message is compared as a prefix, so text that follows it does not matter. Positions are
  // line:column from 1: in {"bind": } the closing brace is the tenth character, hence 1:10.
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {"nope = 1\n", R"(unknown configuration key "nope")"},
      {"csrf = \"x\"\n", R"(unknown configuration key "csrf")"},
      {"bind = 5\n", "--bind: 5 -> string: cannot unmarshal number into value of type string"},
      {"bind = \n", "invalid HCL: At 2:1: unexpected end of document where a value was expected"},
      {"{\"bind\": }", "invalid HCL: At 1:10: syntax error"},
      {"csrf { key = \"k\" }\ncsrf { other = 1 }\n",
       "--csrf-key: []interface {}{map[string]interface {}{\"key\":\"k\"}, map[string]interface "
       "{}{\"other\":1}} -> string: cannot unmarshal array into value of type string"},
  };
  for (const auto& c : cases) {
    const std::string f = write("c.hcl", c.text);
    const std::string got = error({"--config", f});
    EXPECT_TRUE(got.starts_with(c.message)) << c.text << " -> " << got;
  }
  EXPECT_EQ(error({"--config", dir_.string()}), "read " + dir_.string() + ": Is a directory");
  EXPECT_EQ(error({"--config", (dir_ / "missing.hcl").string()}),
            "open " + (dir_ / "missing.hcl").string() + ": No such file or directory");
}

// A plain value under csrf still answers the lookup for --csrf-key, because csrf is a dashed
// prefix of that name. Validation then rejects the key itself.
TEST_F(ConfigTest, KeyCsrfGivesItsValueButFailsValidation) {
  const std::string f = write("d.hcl", "csrf = \"x\"\n");
  auto ctx = parse({"--config", f});
  ASSERT_FALSE(ctx.has_value());
  EXPECT_EQ(s.CSRFKey, "x");  // applied before validation
}

// The presence of the key is what counts: even false prints the help.
TEST_F(ConfigTest, HelpKeyPrintsHelp) {
  const std::string f = write("e.hcl", "help = false\n");
  h_ = testing::Make(&s, {Configuration(Loader, {})}, "tinteld");
  EXPECT_EQ(h_->ParseExit({"--config", f}), 1);
  EXPECT_TRUE(h_->out.str().starts_with("Usage: tinteld\n"));
}

TEST_F(ConfigTest, EmptyFileAndRelativePaths) {
  const std::string f = write("empty.hcl", "");
  ASSERT_TRUE(parse({"--config", f}).has_value());
  EXPECT_EQ(s.Bind, "127.0.0.1:8080");
  const fs::path old = fs::current_path();
  fs::current_path(dir_);
  write("rel.hcl", "bind = \"rel\"\n");
  // The directory sub does not exist, so this opens only if the path is reduced to rel.hcl first.
  auto ctx = parse({"--config", "./sub/../rel.hcl"});
  // Restored before the assertion, since a failed ASSERT returns at once and would leave the
  // process inside a directory that TearDown deletes.
  fs::current_path(old);
  ASSERT_TRUE(ctx.has_value()) << ctx.error().Message();
  EXPECT_EQ(s.Bind, "rel");
}

// A missing file in the list given to Configuration is passed over, while a missing file named by
// --config is an error. Values merge per key: bind comes from over.hcl and csrf-key, which that
// file lacks, from base.hcl.
TEST_F(ConfigTest, ConfigurationPathsAndTheFlagsFileWins) {
  const std::string base = write("base.hcl", "bind = \"base\"\ncsrf-key = \"base-key\"\n");
  const std::string over = write("over.hcl", "bind = \"over\"\n");
  h_ = testing::Make(&s, {Configuration(Loader, {base, (dir_ / "missing").string()})});
  ASSERT_TRUE(h_->Parse({"--config", over}).has_value());
  EXPECT_EQ(s.Bind, "over");
  EXPECT_EQ(s.CSRFKey, "base-key");
}

TEST(ConfigFlag, NeedsALoader) {
  Service s;
  auto h = testing::Make(&s);
  auto ctx = h->Parse({"--config", "/x"});
  ASSERT_FALSE(ctx.has_value());
  EXPECT_EQ(ctx.error().Message(), "vorka must be configured with vorka.Configuration(...)");
}

struct Inner {
  int Port = 0;
  std::string Host;
  static void describe(in::Describer<Inner>& d) {
    d.Name("Inner");
    INTROSPECT_FIELD(d, Port, R"(group:"net")");
    INTROSPECT_FIELD(d, Host);
  }
};

struct WithCommand {
  Inner Serve;
  std::string Name;
  static void describe(in::Describer<WithCommand>& d) {
    INTROSPECT_FIELD(d, Serve, "cmd");
    INTROSPECT_FIELD(d, Name);
  }
};

// The path parts are joined with dashes and matched against the longest key first, so csrf-key
// beats key inside csrf. Lists of one map are entered: a, b-c goes through a, b and c to 1. A list
// of two maps is returned whole, and an empty path returns the entire config.
TEST(Find, LongestDashedPrefixWins) {
  const json config = json::parse(R"({
    "csrf": [{"key": "block"}],
    "csrf-key": "flat",
    "a": [{"b": [{"c": 1}]}],
    "many": [{"x": 1}, {"x": 2}],
    "empty": [],
    "empty-x": 3
  })");
  EXPECT_EQ(find(config, {"csrf-key"}), json("flat"));
  EXPECT_EQ(find(config, {"a", "b-c"}), json(1));
  EXPECT_EQ(find(config, {"many-x"}), json::parse(R"([{"x": 1}, {"x": 2}])"));
  EXPECT_EQ(find(config, {"empty-x"}), json(3));
  EXPECT_EQ(find(config, {"missing"}), std::nullopt);
  EXPECT_EQ(find(config, {}), config);
}

TEST(Resolver, CommandsAndGroups) {
  WithCommand w;
  auto h = testing::Make(&w);
  auto ctx = h->Parse({"serve"});
  ASSERT_TRUE(ctx.has_value()) << ctx.error().Message();
  // Entry 0 is the application, so the serve command is entry 1.
  const Path& cmd = (*ctx)->Path[1];
  // A flag's group goes in front of the command names; host has no group and starts at serve.
  EXPECT_EQ(pathForFlag(cmd, *cmd.Command->Flags[0]),
            (std::vector<std::string>{"net", "serve", "port"}));
  EXPECT_EQ(pathForFlag(cmd, *cmd.Command->Flags[1]), (std::vector<std::string>{"serve", "host"}));
  Resolver r(json::parse(R"({"serve": [{"host": "h", "net-port": 1}], "name": "n"})"));
  EXPECT_TRUE(r.Validate(*h->parser->Model).has_value());
  Resolver bad(json::parse(R"({"serve": [{"nope": 1}]})"));
  EXPECT_EQ(bad.Validate(*h->parser->Model).error().Message(),
            R"(unknown configuration key "serve-nope")");
  // Every element of a list of maps is checked.
  Resolver second(json::parse(R"({"serve": [{"host": "h"}, {"bad": 1}]})"));
  EXPECT_EQ(second.Validate(*h->parser->Model).error().Message(),
            R"(unknown configuration key "serve-bad")");
}

TEST(Loader, WrapsSyntaxErrors) {
  // The text has five characters, so the error at its end is reported in column 6.
  std::istringstream in("a = [");
  auto r = Loader(in);
  ASSERT_FALSE(r.has_value());
  EXPECT_TRUE(r.error().Message().starts_with("invalid HCL: At 1:6:")) << r.error().Message();
  EXPECT_TRUE(r.error().Cause().Message().starts_with("At 1:6:"));
}

}  // namespace
}  // namespace vorka::hcl
