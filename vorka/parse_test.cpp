// Tracing the command line, resolution, application and validation.
#include <gtest/gtest.h>

#include "vorka/test_util.h"
#include "vorka/vorka.h"

namespace vorka {
namespace {

namespace in = platform::introspect;
using testing::MapResolver;
using testing::Service;

// Returns an empty string when the parse succeeds, so comparing with a message also fails the test
// if no error occurred.
std::string parseError(testing::Harness& h, std::vector<std::string> args) {
  auto ctx = h.Parse(std::move(args));
  return ctx ? std::string() : ctx.error().Message();
}

// Even with no arguments the path holds one entry, for the application, and defaults still reach
// the record.
TEST(Trace, NoArguments) {
  Service s;
  auto h = testing::Make(&s);
  auto ctx = h->Parse({});
  ASSERT_TRUE(ctx.has_value());
  EXPECT_EQ((*ctx)->Path.size(), 1u);
  EXPECT_FALSE((*ctx)->Error);
  EXPECT_TRUE((*ctx)->Empty());
  EXPECT_EQ((*ctx)->Selected(), nullptr);
  EXPECT_EQ(s.Bind, "127.0.0.1:8080");
  EXPECT_EQ(s.CSRFKey, "");
}

// The value may be joined with "=" or be the next argument. Either way the path gains a single
// entry, so its size is 2 with the application.
TEST(Trace, FlagValueForms) {
  for (const auto& args : {std::vector<std::string>{"--bind=0.0.0.0:80"},
                           std::vector<std::string>{"--bind", "0.0.0.0:80"}}) {
    Service s;
    auto h = testing::Make(&s);
    auto ctx = h->Parse(args);
    ASSERT_TRUE(ctx.has_value()) << ctx.error().Message();
    EXPECT_EQ(s.Bind, "0.0.0.0:80");
    EXPECT_EQ((*ctx)->Path.size(), 2u);
    EXPECT_EQ((*ctx)->Path[1].Flag->Name, "bind");
  }
}

// Each case stops on the first argument that cannot be traced. A flag name that is empty, as in
// "--=x", is offered every long flag, whereas "--zzzzzz" is close to none and gets no suggestion.
// With "--help" followed by "--nope" the trace error is what the caller sees.
TEST(Trace, Errors) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--bind"}, R"(--bind: expected string value but got "EOL" (<EOL>))"},
      {{"--bind", "--help"},
       R"(--bind: expected string value but got "--help" (long flag); perhaps try --bind="--help"?)"},
      {{"--", "--help"}, "unexpected argument --help"},
      {{"--=x"},
       R"(unknown flag --, did you mean one of "--help", "--config", "--bind", "--csrf-key"?)"},
      {{"--bnd"}, R"(unknown flag --bnd, did you mean "--bind"?)"},
      {{"--c"}, R"(unknown flag --c, did you mean one of "--config", "--csrf-key"?)"},
      {{"--zzzzzz"}, "unknown flag --zzzzzz"},
      {{"-h"}, "unknown flag -h"},
      {{"extra"}, "unexpected argument extra"},
      {{"--help", "--nope"}, "unknown flag --nope"},
  };
  // Record and harness are made anew for each case so that no value or output carries over.
  for (const auto& c : cases) {
    Service s;
    auto h = testing::Make(&s);
    EXPECT_EQ(parseError(*h, c.args), c.message);
    EXPECT_EQ(h->out.str(), "");  // no help for a failed trace
  }
}

// Both occurrences stay in the path, giving 3 entries with the application, and the later value
// ends up in the record.
TEST(Trace, FlagGivenTwiceDecodesTwice) {
  Service s;
  auto h = testing::Make(&s);
  auto ctx = h->Parse({"--bind=a", "--bind", "b"});
  ASSERT_TRUE(ctx.has_value());
  EXPECT_EQ(s.Bind, "b");
  EXPECT_EQ((*ctx)->Path.size(), 3u);
}

// A and B take no value while O needs one, which decides how a cluster of short flags is split.
// Rest collects the positional arguments.
struct Shorts {
  bool A = false, B = false;
  std::string O;
  std::vector<std::string> Rest;
  static void describe(in::Describer<Shorts>& d) {
    INTROSPECT_FIELD(d, A, R"(short:"a")");
    INTROSPECT_FIELD(d, B, R"(short:"b")");
    INTROSPECT_FIELD(d, O, R"(short:"o")");
    INTROSPECT_FIELD(d, Rest, "arg optional");
  }
};

TEST(Trace, ShortFlagClusters) {
  {
    Shorts s;
    auto h = testing::Make(&s);
    ASSERT_TRUE(h->Parse({"-ab"}).has_value());
    EXPECT_TRUE(s.A && s.B);
  }
  {
    Shorts s;
    auto h = testing::Make(&s);
    // The boolean a uses up only its own letter; o takes a value, so the remaining "file" becomes
    // that value instead of four more flags.
    ASSERT_TRUE(h->Parse({"-aofile"}).has_value());
    EXPECT_TRUE(s.A);
    EXPECT_EQ(s.O, "file");
  }
  {
    Shorts s;
    auto h = testing::Make(&s);
    // The message names only -c, the letter that failed, not the cluster it came in.
    auto failed = h->Parse({"-ac"});
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().Message(),
              R"(unknown flag -c, did you mean one of "--a", "-a", "--b", "-b", "--o", "-o"?)");
    // a was taken before the failure.
    EXPECT_EQ(failed.error().As<ParseError>()->Context->Path.back().Flag->Name, "a");
    Shorts t;
    auto h2 = testing::Make(&t);
    // An argument that looks like a flag is not taken as the value of -o. The error proposes the
    // "=" form, which states the value outright.
    EXPECT_EQ(parseError(*h2, {"-o", "-a"}),
              R"(--o: expected string value but got "-a" (short flag); perhaps try --o="-a"?)");
  }
  {
    // After "--" flags are positional values; a lone "-" is a value too.
    Shorts s;
    auto h = testing::Make(&s);
    ASSERT_TRUE(h->Parse({"--", "-", "-a", "--b"}).has_value());
    EXPECT_FALSE(s.A);
    EXPECT_EQ(s.Rest, (std::vector<std::string>{"-", "-a", "--b"}));
  }
}

// Serves as a command in several of the records below: one required positional argument and one
// optional flag.
struct Deploy {
  std::string Target;
  bool Force = false;
  static void describe(in::Describer<Deploy>& d) {
    d.Name("Deploy");
    INTROSPECT_FIELD(d, Target, R"(arg help:"Where to.")");
    INTROSPECT_FIELD(d, Force);
  }
};

struct Cmds {
  bool Verbose = false;
  // The member has the same name as its type and hides it inside Cmds, so the struct keyword is
  // needed here and on the next member.
  struct Deploy Deploy;
  struct Deploy Debug;
  static void describe(in::Describer<Cmds>& d) {
    d.Name("Cmds");
    INTROSPECT_FIELD(d, Verbose, R"(short:"v")");
    INTROSPECT_FIELD(d, Deploy, R"(cmd help:"Deploy it.")");
    INTROSPECT_FIELD(d, Debug, "cmd hidden");
  }
};

// Flags may follow positional arguments, and the selected command adds its flags to those of the
// root. Scope grows only as commands are traced, so the same --force is unknown when it stands
// before "deploy".
TEST(Trace, Commands) {
  Cmds c;
  auto h = testing::Make(&c);
  auto ctx = h->Parse({"deploy", "prod", "--force", "-v"});
  ASSERT_TRUE(ctx.has_value()) << ctx.error().Message();
  EXPECT_EQ((*ctx)->Selected()->Name, "deploy");
  EXPECT_EQ((*ctx)->Command(), "deploy <target>");
  EXPECT_TRUE(c.Deploy.Force);
  EXPECT_TRUE(c.Verbose);  // root flags stay in scope
  EXPECT_EQ(c.Deploy.Target, "prod");
  EXPECT_EQ((*ctx)->Flags().size(), 3u);  // help and verbose, then the command's force
  EXPECT_EQ(testing::Make(&c)->Parse({"debug", "x"}).has_value(), true);  // hidden but selectable

  Cmds d;
  auto h2 = testing::Make(&d);
  EXPECT_EQ(parseError(*h2, {"--force", "deploy", "x"}), "unknown flag --force");
  auto h3 = testing::Make(&d);
  EXPECT_EQ(parseError(*h3, {"deplo"}), R"(unexpected argument deplo, did you mean "deploy"?)");
  auto h4 = testing::Make(&d);
  // Differs from "debug" by one letter, just as "deplo" does from "deploy", but hidden commands
  // are not suggested.
  EXPECT_EQ(parseError(*h4, {"debu"}), "unexpected argument debu");
}

// Supplies both the value of a branching argument, through ID, and what may follow it, through
// Field.
struct Member {
  std::string ID;
  std::string Field;
  static void describe(in::Describer<Member>& d) {
    d.Name("Member");
    INTROSPECT_FIELD(d, ID, "arg");
    INTROSPECT_FIELD(d, Field, "arg optional");
  }
};

// Tagging a record field as an argument makes a branch: the field shares the name id with the
// first positional argument inside Member, which receives the value typed.
struct Users {
  Member ID;
  static void describe(in::Describer<Users>& d) { INTROSPECT_FIELD(d, ID, "arg"); }
};

// A branching argument is a node as well as a value. It can be selected, it appears in Command()
// as "<id>", and help asked for after it shows the usage from that point on.
TEST(Trace, BranchingArgumentsAndValues) {
  Users u;
  auto h = testing::Make(&u);
  EXPECT_EQ(h->ParseExit({"42", "--help"}), 1);
  EXPECT_TRUE(h->out.str().starts_with("Usage: app <id> [<field>]\n")) << h->out.str();
  Users v;
  auto h2 = testing::Make(&v);
  auto ok = h2->Parse({"42", "name"});
  ASSERT_TRUE(ok.has_value()) << ok.error().Message();
  const Context& c = **ok;
  EXPECT_EQ(c.Selected()->Type, ArgumentNode);
  EXPECT_EQ(c.Command(), "<id> <field>");
  EXPECT_EQ(v.ID.ID, "42");
  EXPECT_EQ(v.ID.Field, "name");
  EXPECT_EQ(c.Value(c.Path[1]).As<std::string>(), "42");
  // The first path entry is the application, which has no value to return.
  EXPECT_THROW((void)c.Value(c.Path[0]), Fault);
  // The help flag was not given, yet asking for its value works and yields the boolean zero.
  EXPECT_EQ(c.FlagValue(*h2->parser->helpFlag).Format(), "false");
  Users w;
  auto h3 = testing::Make(&w);
  EXPECT_EQ(parseError(*h3, {}), R"(expected "<id> [<field>]")");
}

// Goes from the strongest source to a conflict between resolvers, then to a resolved value of the
// wrong type.
TEST(Resolve, PrecedenceOfSources) {
  {
    // The command line wins; a flag it gives is never offered to a resolver.
    Service s;
    auto r = std::make_shared<MapResolver>(std::map<std::string, nlohmann::json>{{"bind", "file"}});
    auto h = testing::Make(&s, {testing::WithResolver(r)});
    ASSERT_TRUE(h->Parse({"--bind=cli"}).has_value());
    EXPECT_EQ(s.Bind, "cli");
    EXPECT_EQ(std::count(r->asked.begin(), r->asked.end(), "bind"), 0);
  }
  {
    // The last resolver with a value wins, each leaving a resolved entry in front.
    Service s;
    auto r1 = std::make_shared<MapResolver>(std::map<std::string, nlohmann::json>{{"bind", "one"}});
    auto r2 = std::make_shared<MapResolver>(std::map<std::string, nlohmann::json>{{"bind", "two"}});
    auto h = testing::Make(&s, {testing::WithResolver(r1), testing::WithResolver(r2)});
    auto ctx = h->Parse({});
    ASSERT_TRUE(ctx.has_value());
    EXPECT_EQ(s.Bind, "two");
    // Two resolved entries and the application make 3. Code that expects the application at index
    // 0 would break here, as it has moved to the end. Empty() is still true, because resolved
    // entries are not arguments from the command line.
    ASSERT_EQ((*ctx)->Path.size(), 3u);
    EXPECT_TRUE((*ctx)->Path[0].Resolved && (*ctx)->Path[1].Resolved);
    EXPECT_TRUE((*ctx)->Path[2].App);
    EXPECT_TRUE((*ctx)->Empty());
  }
  {
    Service s;
    // A JSON number is not turned into text for a string field; it is an error carrying the flag's
    // name.
    auto r = std::make_shared<MapResolver>(std::map<std::string, nlohmann::json>{{"bind", 5}});
    auto h = testing::Make(&s, {testing::WithResolver(r)});
    EXPECT_EQ(parseError(*h, {}),
              "--bind: 5 -> string: cannot unmarshal number into value of type string");
  }
}

// Name can come from two sources, while Must is required yet never given on the command line.
struct EnvDefault {
  std::string Name;
  std::string Must;
  static void describe(in::Describer<EnvDefault>& d) {
    INTROSPECT_FIELD(d, Name, R"(env:"VORKA_T_ENVDEF" default:"dflt")");
    INTROSPECT_FIELD(d, Must, R"(required default:"x")");
  }
};

TEST(Resolve, EnvironmentOverDefault) {
  testing::ScopedEnv e("VORKA_T_ENVDEF", "env");
  EnvDefault r;
  auto h = testing::Make(&r);
  ASSERT_TRUE(h->Parse({}).has_value());  // a required flag with a default is set
  EXPECT_EQ(r.Name, "env");
}

// Holds one command more than the five that the error message lists before it shortens the rest to
// "...".
struct Six {
  Deploy A, B, C, D, E, F;
  std::string Mode;
  static void describe(in::Describer<Six>& d) {
    INTROSPECT_FIELD(d, A, "cmd");
    INTROSPECT_FIELD(d, B, "cmd");
    INTROSPECT_FIELD(d, C, "cmd");
    INTROSPECT_FIELD(d, D, "cmd");
    INTROSPECT_FIELD(d, E, "cmd");
    INTROSPECT_FIELD(d, F, "cmd");
  }
};

struct One {
  Deploy Run;
  static void describe(in::Describer<One>& d) { INTROSPECT_FIELD(d, Run, "cmd"); }
};

// The default is not one of the allowed values, so this flag fails validation without being given
// at all.
struct EnumCmd {
  std::string Level;
  static void describe(in::Describer<EnumCmd>& d) {
    d.Name("EnumCmd");
    INTROSPECT_FIELD(d, Level, R"(enum:"low,high" default:"mid")");
  }
};

// The command with the failing default is Other, while the test selects Go. Name is required and
// also left out, so two errors compete.
struct EnumRoot {
  EnumCmd Other;
  Deploy Go;
  std::string Name;
  static void describe(in::Describer<EnumRoot>& d) {
    INTROSPECT_FIELD(d, Other, "cmd");
    INTROSPECT_FIELD(d, Go, "cmd");
    INTROSPECT_FIELD(d, Name, "required");
  }
};

struct Positionals {
  std::string A, B;
  static void describe(in::Describer<Positionals>& d) {
    INTROSPECT_FIELD(d, A, "arg");
    INTROSPECT_FIELD(d, B, "arg");
  }
};

// Each block provokes one kind of validation message, with a new harness per parse.
TEST(Validate, Messages) {
  Six six;
  auto h = testing::Make(&six);
  EXPECT_EQ(parseError(*h, {}), R"(expected one of "a",  "b",  "c",  "d",  "e",  ...)");
  One one;
  auto h1 = testing::Make(&one);
  // With a single candidate the wording drops "one of".
  EXPECT_EQ(parseError(*h1, {}), R"(expected "run")");
  auto h1b = testing::Make(&one);
  EXPECT_EQ(parseError(*h1b, {"run"}), R"(expected "<target>")");
  EnumRoot er;
  auto h2 = testing::Make(&er);
  // Values of commands that were not selected are checked too.
  EXPECT_EQ(parseError(*h2, {"go", "x"}), R"(--level must be one of "high","low" but got "mid")");
  Positionals p;
  auto h3 = testing::Make(&p);
  // "x" fills A, so only the second argument is reported.
  EXPECT_EQ(parseError(*h3, {"x"}), R"(expected "<b>")");
  Service s;
  // The resolver has no values, only an error text, which reaches the caller with no flag name or
  // other prefix.
  auto bad = std::make_shared<MapResolver>(std::map<std::string, nlohmann::json>{}, "bad file");
  auto h4 = testing::Make(&s, {testing::WithResolver(bad)});
  EXPECT_EQ(parseError(*h4, {}), "bad file");
}

struct Required {
  std::string Name;
  int Count = 0;
  static void describe(in::Describer<Required>& d) {
    INTROSPECT_FIELD(d, Name, "required");
    INTROSPECT_FIELD(d, Count, "required");
  }
};

// Only flags not given are listed, in the order of their declaration, each with its placeholder.
TEST(Validate, MissingFlags) {
  Required r;
  auto h = testing::Make(&r);
  EXPECT_EQ(parseError(*h, {"--count=1"}), "missing flags: --name=STRING");
  auto h2 = testing::Make(&r);
  EXPECT_EQ(parseError(*h2, {}), "missing flags: --name=STRING, --count=INT");
}

// The wrapper adds no text of its own, so its message equals that of its cause. The context it
// carries records the same failure, which lets a caller see how far the trace got.
TEST(ParseError, CarriesCauseAndContext) {
  Service s;
  auto h = testing::Make(&s);
  auto ctx = h->Parse({"--nope"});
  ASSERT_FALSE(ctx.has_value());
  const auto* pe = ctx.error().As<ParseError>();
  ASSERT_NE(pe, nullptr);
  EXPECT_EQ(ctx.error().Message(), ctx.error().Cause().Message());
  ASSERT_TRUE(pe->Context);
  EXPECT_EQ(pe->Context->Error.Message(), "unknown flag --nope");
}

}  // namespace
}  // namespace vorka
