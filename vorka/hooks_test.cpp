// Hooks, bindings and Run, through a small example program: a tool with
// commands, an embedded record and hooks on the record, a command and a
// field type.
#include <gtest/gtest.h>

#include "vorka/test_util.h"
#include "vorka/vorka.h"

namespace vorka {
namespace {

namespace in = platform::introspect;

// Hooks have no way to reach the fixture, so they log through this pointer; it is null outside an
// `ExampleProgram` test.
std::vector<std::string>* calls = nullptr;

// A field type with hooks of its own.
struct Level : in::Named<std::string> {
  // The bound entry is the flag's own, which makes `entry.Flag` non-null.
  Status BeforeResolve(Path& entry) {
    calls->push_back("level.BeforeResolve:" + entry.Flag->Name);
    return Ok();
  }
  Status AfterApply() {
    calls->push_back("level.AfterApply=" + value);
    return Ok();
  }
  static void describe(in::Describer<Level>& d) {
    d.Name("Level");
    d.Method("BeforeResolve", &Level::BeforeResolve);
    d.Method("AfterApply", &Level::AfterApply);
  }
};

struct Logging {
  Level LogLevel;
  bool Quiet = false;
  static void describe(in::Describer<Logging>& d) {
    d.Name("Logging");
    // Embedded in `Git` with the prefix `log-`, so the flag is `--log-log-level`.
    INTROSPECT_FIELD(d, LogLevel, R"(help:"Log level." default:"info" enum:"debug,info")");
    INTROSPECT_FIELD(d, Quiet);
  }
};

// The salt shows which binding `Run` got: 1 from the parser, 7 from the context.
struct Greeting {
  int Salt = 0;
};

struct Push {
  std::string Remote;
  bool Force = false;
  // Both parameters are found by type among the bindings, so their order is free.
  Status Run(Context& ctx, Greeting& g) {
    calls->push_back("push.Run:" + Remote + ":" + std::to_string(g.Salt) + ":" + ctx.Command());
    return Ok();
  }
  // `who` comes from the `set` tag on the command's field in `Git`.
  Status BeforeApply(Vars& vars) {
    calls->push_back("push.BeforeApply:" + vars["who"]);
    return Ok();
  }
  static void describe(in::Describer<Push>& d) {
    d.Name("Push");
    INTROSPECT_FIELD(d, Remote, R"(arg help:"Remote for ${who}.")");
    INTROSPECT_FIELD(d, Force);
    d.Method("Run", &Push::Run);
    d.Method("BeforeApply", &Push::BeforeApply);
  }
};

// A command without `Run`; whether running it works depends on the parent.
struct Status2 {
  static void describe(in::Describer<Status2>& d) { d.Name("Status2"); }
};

struct Git {
  Logging Log;
  // The member shares the type's name, so the type is written as `struct Push` to keep the two
  // apart.
  struct Push Push;
  Status2 Check;
  vorka::Status BeforeResolve(Context& ctx, Vorka& parser) {
    calls->push_back(std::string("git.BeforeResolve:") +
                     (&ctx.Parser() == &parser ? "same" : "other"));
    // Bound on the context while the first hook runs, so it is in place when `push` later asks for
    // a `Greeting`.
    ctx.Bind(Greeting{7});
    return Ok();
  }
  vorka::Status AfterApply() {
    calls->push_back("git.AfterApply");
    return Ok();
  }
  vorka::Status Run() {
    calls->push_back("git.Run");
    return Ok();
  }
  static void describe(in::Describer<Git>& d) {
    d.Name("Git");
    INTROSPECT_EMBED(d, Log, R"(prefix:"log-" group:"Logging")");
    INTROSPECT_FIELD(d, Push, R"(cmd set:"who=origin")");
    INTROSPECT_FIELD(d, Check, "cmd");
    d.Method("BeforeResolve", &Git::BeforeResolve);
    d.Method("AfterApply", &Git::AfterApply);
    d.Method("Run", &Git::Run);
  }
};

struct NoRun {
  Status2 Check;
  static void describe(in::Describer<NoRun>& d) { INTROSPECT_FIELD(d, Check, "cmd"); }
};

// Gives each test an empty log of its own and clears the pointer afterwards, so it never dangles.
class ExampleProgram : public ::testing::Test {
 protected:
  void SetUp() override { calls = &log; }
  void TearDown() override { calls = nullptr; }
  std::vector<std::string> log;
};

TEST_F(ExampleProgram, HooksRunInOrderAndRunCallsTheHierarchy) {
  Git g;
  auto h = testing::Make(&g, {Bind(Greeting{1})}, "git");
  // The variable is filled in while the model is built, before any parse.
  EXPECT_EQ(h->parser->Model->Children[0]->Positional[0]->Help, "Remote for origin.");
  auto ctx = h->Parse({"push", "up", "--log-log-level=debug"});
  ASSERT_TRUE(ctx.has_value()) << ctx.error().Message();
  EXPECT_EQ(g.Push.Remote, "up");
  EXPECT_EQ(g.Log.LogLevel.value, "debug");
  ASSERT_TRUE((*ctx)->Run().has_value());
  // Within one hook name the application comes before the flag, as in the path, and one hook name
  // finishes before the next begins. `Run` goes upwards, from the command to the root.
  EXPECT_EQ(log, (std::vector<std::string>{
                     "git.BeforeResolve:same",
                     "level.BeforeResolve:log-log-level",
                     "push.BeforeApply:origin",
                     "git.AfterApply",
                     "level.AfterApply=debug",
                     // the context's binding wins over the parser's
                     "push.Run:up:7:push <remote>",
                     "git.Run",
                 }));
}

TEST_F(ExampleProgram, DefaultFlagPassAndErrors) {
  Git g;
  auto h = testing::Make(&g, {}, "git");
  ASSERT_TRUE(h->Parse({"check"}).has_value());
  // Not given, but it has a default: the default-flag pass calls its hooks.
  EXPECT_EQ(log[1], "level.BeforeResolve:log-log-level");
  EXPECT_EQ(g.Log.LogLevel.value, "info");

  auto h2 = testing::Make(&g, {}, "git");
  auto bad = h2->Parse({"push", "x", "--log-log-level=warn"});
  ASSERT_FALSE(bad.has_value()) << g.Log.LogLevel.value;
  EXPECT_EQ(bad.error().Message(),
            R"(--log-log-level must be one of "debug","info" but got "warn")");

  // The command has no Run, so the root's serves.
  auto h3 = testing::Make(&g, {}, "git");
  auto check = h3->Parse({"check"});
  ASSERT_TRUE(check.has_value());
  ASSERT_TRUE((*check)->Run().has_value());
  // The log has grown over several parses, so just its last entry is checked.
  EXPECT_EQ(log.back(), "git.Run");

  // Neither the command nor the root has `Run`, so the hierarchy search finds nothing.
  NoRun n;
  auto h4 = testing::Make(&n, {}, "git");
  auto none = h4->Parse({"check"});
  ASSERT_TRUE(none.has_value());
  EXPECT_EQ((*none)->Run().error().Message(), "no Run() method found in hierarchy of check");
}

struct Unbound {};

struct BadHooks {
  bool Flag = false;
  // The body is not reached: no binding of type `Unbound` exists, and the lookup fails before the
  // call.
  Status BeforeApply(Unbound&) { return Ok(); }
  static void describe(in::Describer<BadHooks>& d) {
    d.Name("BadHooks");
    INTROSPECT_FIELD(d, Flag);
    d.Method("BeforeApply", &BadHooks::BeforeApply);
  }
};

struct WrongResult {
  // Accepted when the model is built; the wrong result type is found when the hook is due.
  int AfterApply() { return 1; }
  static void describe(in::Describer<WrongResult>& d) {
    d.Name("WrongResult");
    d.Method("AfterApply", &WrongResult::AfterApply);
  }
};

struct RaisesError {
  // `Raise` throws and is marked noreturn, so no return statement is needed.
  Status BeforeResolve() { Raise("raised {}", 1); }
  static void describe(in::Describer<RaisesError>& d) {
    d.Name("RaisesError");
    d.Method("BeforeResolve", &RaisesError::BeforeResolve);
  }
};

TEST(Hooks, BindingAndResultErrors) {
  BadHooks b;
  auto h = testing::Make(&b);
  const std::string binding = h->Parse({}).error().Message();
  // The type's spelling is left out of the check; the text around it is compared.
  EXPECT_TRUE(binding.starts_with("couldn't find binding of type ")) << binding;
  EXPECT_TRUE(binding.find(" for parameter 0 of BadHooks.BeforeApply(), use vorka.Bind(") !=
              std::string::npos)
      << binding;
  WrongResult w;
  auto h2 = testing::Make(&w);
  EXPECT_EQ(h2->Parse({}).error().Message(),
            R"(return value of WrongResult.AfterApply() must be exactly "error")");
  RaisesError r;
  auto h3 = testing::Make(&r);
  auto failed = h3->Parse({});
  EXPECT_EQ(failed.error().Message(), "raised 1");
  EXPECT_EQ(failed.error().As<ParseError>(), nullptr);  // an Error fault is the error itself
}

TEST(Run, NeedsASelectedCommand) {
  testing::Service s;
  auto h = testing::Make(&s);
  auto ctx = h->Parse({});
  ASSERT_TRUE(ctx.has_value());
  // `Service` has no commands, so nothing is selected although the parse itself succeeds.
  EXPECT_EQ((*ctx)->Run().error().Message(), "no command selected");
}

}  // namespace
}  // namespace vorka
