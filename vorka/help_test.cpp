// The help text and its layout.
#include <gtest/gtest.h>

#include <cerrno>
#include <streambuf>

#include "vorka/test_util.h"
#include "vorka/vorka.h"

namespace vorka {
namespace {

namespace in = platform::introspect;
using testing::Service;

// Help ends the parse through the exit function with code 1; the harness hands that code back and
// keeps what went to stdout.
std::string helpFor(testing::Harness& h, std::vector<std::string> args) {
  EXPECT_EQ(h.ParseExit(std::move(args)), 1);
  return h.out.str();
}

const char* const kServiceHelp =
    "Usage: tinteld\n"
    "\n"
    "Flags:\n"
    "  --help                     Show context-sensitive help.\n"
    "  --config=FILE              Load configuration.\n"
    "  --bind=\"127.0.0.1:8080\"    HTTP bind address.\n"
    "  --csrf-key=STRING          CSRF key.\n";

TEST(Help, ServiceAtEightyAndFiftySevenColumns) {
  // 57 is the narrowest width that needs no wrapping: 57 less 2, 23 and 4 leaves 28, the length of
  // "Show context-sensitive help.". 200 raises the limit of the left column but not its width.
  for (const char* cols : {"80", "57", "200"}) {
    testing::ScopedEnv env("COLUMNS", cols);
    Service s;
    auto h = testing::Make(&s, {}, "tinteld");
    EXPECT_EQ(helpFor(*h, {"--help"}), kServiceHelp) << cols;
    EXPECT_EQ(h->err.str(), "");
  }
}

TEST(Help, NarrowWidthsFillTheHelpColumn) {
  // One column fewer leaves 27 for the help text, so its last word moves to a second line.
  testing::ScopedEnv env("COLUMNS", "56");
  Service s;
  auto h = testing::Make(&s, {}, "tinteld");
  const std::string text = helpFor(*h, {"--help"});
  EXPECT_NE(text.find("  --help                     Show context-sensitive\n"
                      "                             help.\n"),
            std::string::npos)
      << text;
  // These are numbers and so are accepted, but the room left for help is negative: 10 less 2, 23
  // and 4 gives -19.
  for (const char* cols : {"0", "-5", "10"}) {
    testing::ScopedEnv narrow("COLUMNS", cols);
    Service t;
    auto h2 = testing::Make(&t, {}, "tinteld");
    // The left column keeps its limit of 30; each help word stands alone.
    EXPECT_NE(helpFor(*h2, {"--help"})
                  .find("  --help                     Show\n"
                        "                             context-sensitive\n"
                        "                             help.\n"),
              std::string::npos)
        << cols;
  }
}

TEST(Help, ColumnsThatIsNotANumberIsIgnored) {
  // The leading space makes `from_chars` fail, so the value is dropped rather than read as 20.
  testing::ScopedEnv env("COLUMNS", " 20");
  Service s;
  auto h = testing::Make(&s, {}, "tinteld");
  EXPECT_EQ(helpFor(*h, {"--help"}), kServiceHelp);  // not a terminal: 80
}

TEST(Help, AnyValueOfTheHelpFlagPrintsHelp) {
  testing::ScopedEnv env("COLUMNS", "80");
  Service s;
  auto h = testing::Make(&s, {}, "tinteld");
  EXPECT_EQ(helpFor(*h, {"--help=false"}), kServiceHelp);
}

// Takes writes into its buffer and fails them when flushed, as a full disk does.
class FullDisk : public std::streambuf {
 protected:
  // A result of -1 makes `flush` set the stream's bad bit; errno gives `writeError` its text.
  int sync() override {
    errno = ENOSPC;
    return -1;
  }
  // Any result but end-of-file counts as success, so `<<` itself reports nothing.
  int_type overflow(int_type c) override { return c; }
};

TEST(Help, AWriteErrorFailsTheParseInsteadOfExiting) {
  // Declared before the harness, as the parser keeps a pointer to the stream and must not outlive
  // it.
  FullDisk full;
  std::ostream out(&full);
  Service s;
  auto h = testing::Make(&s, {OptionFunc([&](Vorka& p) -> Status {
    p.Stdout = &out;
    return Ok();
  })},
                         "tinteld");
  std::expected<std::shared_ptr<Context>, Err> parsed;
  EXPECT_NO_THROW(parsed = h->Parse({"--help"}));  // the exit function is not called
  ASSERT_FALSE(parsed);
  EXPECT_EQ(parsed.error().Message(), "write error: no space left on device");
}

// `Help` is an ordinary method here, since `describe` does not register it; `LeafDescribed` does.
struct Leaf {
  std::string Target;
  bool Force = false;
  std::string Very;
  static void describe(in::Describer<Leaf>& d) {
    d.Name("Leaf");
    INTROSPECT_FIELD(d, Target, R"(arg help:"Where to deploy.")");
    INTROSPECT_FIELD(d, Force, R"(short:"f" help:"Skip the checks.")");
    INTROSPECT_FIELD(d, Very, R"(name:"a-very-long-flag-name-indeed" help:"Long one.")");
  }
  std::string Help() const { return "Deploys the build.\n\n    deploy prod\n"; }
};

struct Tool {
  bool Verbose = false;
  Leaf Deploy;
  Leaf Secret;
  static void describe(in::Describer<Tool>& d) {
    d.Name("Tool");
    INTROSPECT_FIELD(d, Verbose, R"(help:"More output.")");
    INTROSPECT_FIELD(d, Deploy, R"(cmd help:"Deploy things.")");
    INTROSPECT_FIELD(d, Secret, "cmd hidden");
    // Registered as "Help" but returning an empty string, so the application help gets no detail
    // section.
    d.Method("Help", &Tool::helpText);
  }
  std::string helpText() const { return ""; }
};

// The hidden `Secret` appears nowhere, and the flags of `deploy` stay out because this is the
// application's own help.
TEST(Help, ApplicationWithCommands) {
  testing::ScopedEnv env("COLUMNS", "80");
  Tool t;
  auto h = testing::Make(&t, {}, "tool");
  EXPECT_EQ(helpFor(*h, {"--help"}),
            "Usage: tool <command>\n"
            "\n"
            "Flags:\n"
            "  --help       Show context-sensitive help.\n"
            "  --verbose    More output.\n"
            "\n"
            "Commands:\n"
            "  deploy <target>\n"
            "    Deploy things.\n"
            "\n"
            "Run \"tool <command> --help\" for more information on a command.\n");
}

// Its `describe` hides the one in `Leaf`, so the inherited fields have to be listed again next to
// the `Help` method.
struct LeafDescribed : Leaf {
  static void describe(in::Describer<LeafDescribed>& d) {
    d.Name("LeafDescribed");
    INTROSPECT_FIELD(d, Target, R"(arg help:"Where to deploy.")");
    INTROSPECT_FIELD(d, Force, R"(short:"f" help:"Skip the checks.")");
    INTROSPECT_FIELD(d, Very, R"(name:"a-very-long-flag-name-indeed" help:"Long one.")");
    d.Method("Help", &LeafDescribed::Help);
  }
};

struct ToolWithDetail {
  bool Verbose = false;
  LeafDescribed Deploy;
  static void describe(in::Describer<ToolWithDetail>& d) {
    INTROSPECT_FIELD(d, Verbose, R"(help:"More output.")");
    INTROSPECT_FIELD(d, Deploy, R"(cmd help:"Deploy things.")");
  }
};

TEST(Help, SelectedCommandWithDetailShortsAndLongCells) {
  testing::ScopedEnv env("COLUMNS", "80");
  ToolWithDetail t;
  auto h = testing::Make(&t, {}, "tool");
  EXPECT_EQ(helpFor(*h, {"deploy", "--help"}),
            "Usage: tool deploy <target>\n"
            "\n"
            "Deploy things.\n"
            "\n"
            "Deploys the build.\n"
            "\n"
            "    deploy prod\n"
            "\n"
            "Arguments:\n"
            "  <target>    Where to deploy.\n"
            "\n"
            "Flags:\n"
            "      --help       Show context-sensitive help.\n"
            "      --verbose    More output.\n"
            "\n"
            "  -f, --force      Skip the checks.\n"
            "      --a-very-long-flag-name-indeed=STRING\n"
            "                   Long one.\n");
}

}  // namespace
}  // namespace vorka

namespace vorka {
namespace {

// Turns on a single option, chosen by member pointer, and replaces the parser's whole set, so the
// others go back to their defaults.
Option helpOptions(bool HelpOptions::*field) {
  HelpOptions o;
  o.*field = true;
  return OptionFunc([o](Vorka& p) -> Status {
    p.helpOptions = o;
    return Ok();
  });
}

TEST(Help, CompactAndTreeCommandLists) {
  testing::ScopedEnv env("COLUMNS", "80");
  Tool t;
  auto compact = testing::Make(&t, {helpOptions(&HelpOptions::Compact)}, "tool");
  const std::string c = helpFor(*compact, {"--help"});
  EXPECT_NE(c.find("Commands:\n  deploy    Deploy things.\n"), std::string::npos) << c;
  auto tree = testing::Make(&t, {helpOptions(&HelpOptions::Tree)}, "tool");
  const std::string tr = helpFor(*tree, {"--help"});
  // In the tree the nested `<target>` counts with its two-space prefix, 10 in all, so `deploy`
  // gets 4 spaces of filling before the 4 of padding.
  EXPECT_NE(
      tr.find("Commands:\n  deploy        Deploy things.\n    <target>    Where to deploy.\n"),
      std::string::npos)
      << tr;
  auto bare = testing::Make(&t, {helpOptions(&HelpOptions::NoAppSummary)}, "tool");
  // Dropping the usage line keeps the empty line that opens the flags section.
  EXPECT_TRUE(helpFor(*bare, {"--help"}).starts_with("\nFlags:\n"));
}

TEST(Help, UsageOnErrorAndSummaries) {
  testing::ScopedEnv env("COLUMNS", "80");
  ToolWithDetail t;
  auto h = testing::Make(&t, {OptionFunc([](Vorka& p) -> Status {
    p.usageOnError = true;
    return Ok();
  })},
                         "tool");
  auto failed = h->Parse({"deploy", "x", "--nope"});
  ASSERT_FALSE(failed.has_value());
  // The harness's exit function throws `Exited`, which lets the test go on after the fatal error.
  EXPECT_THROW(h->parser->FatalIfErrorf(failed.error()), testing::Exited);
  // The full help of the selected command, then an empty line, then the error.
  EXPECT_TRUE(h->out.str().starts_with("Usage: tool deploy <target>\n\nDeploy things.\n\nDeploys"));
  EXPECT_TRUE(h->out.str().ends_with("Long one.\n\n"));
  EXPECT_EQ(h->err.str(), "tool: error: unknown flag --nope\n");

  auto h2 = testing::Make(&t, {}, "tool");
  auto ctx = h2->Parse({"deploy", "x"});
  ASSERT_TRUE(ctx.has_value());
  // Summary mode stops after the command's help, before detail, arguments and flags, and adds the
  // closing hint.
  ASSERT_TRUE((*ctx)->PrintUsage(true).has_value());
  EXPECT_EQ(h2->out.str(),
            "Usage: tool deploy <target>\n"
            "\n"
            "Deploy things.\n"
            "\n"
            "Run \"tool deploy --help\" for more information.\n");
}

}  // namespace
}  // namespace vorka
