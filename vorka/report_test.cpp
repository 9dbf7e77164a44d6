// Reporting errors, and interpolation of help, default and enum texts.
#include <gtest/gtest.h>

#include "vorka/test_util.h"
#include "vorka/vorka.h"

namespace vorka {
namespace {

namespace in = platform::introspect;
using testing::Service;

// A continuation line is indented by the width of the prefix: "app: error: " has 12 characters, so
// "two" and "three" follow 12 blanks. With an empty root name, Printf writes the first line bare
// and still indents the next one by a single blank.
TEST(Report, Layout) {
  Service s;
  auto h = testing::Make(&s, {}, "app");
  h->parser->Errorf("{}", "m");
  EXPECT_EQ(h->err.str(), "app: error: m\n");
  // The stream accumulates, so it is emptied to let the next expectation see one report alone.
  h->err.str("");
  h->parser->Errorf("one\ntwo\nthree");
  EXPECT_EQ(h->err.str(), "app: error: one\n            two\n            three\n");
  h->parser->Model->Name = "";
  h->parser->Printf("a\nb");
  EXPECT_EQ(h->out.str(), "a\n b\n");
}

// An empty Err makes FatalIfErrorf return without output. A failure is reported on the error
// stream and then leaves through Exit, which the harness turns into a thrown Exited.
TEST(Report, FatalIfErrorf) {
  Service s;
  auto h = testing::Make(&s, {}, "tinteld");
  h->parser->FatalIfErrorf(Err());
  EXPECT_EQ(h->err.str(), "");

  auto failed = h->Parse({"--bnd"});
  ASSERT_FALSE(failed.has_value());
  try {
    h->parser->FatalIfErrorf(failed.error());
    // Reached if FatalIfErrorf returns, which a failing error must not let happen.
    FAIL();
  } catch (const testing::Exited& e) {
    EXPECT_EQ(e.status, 1);
  }
  EXPECT_EQ(h->err.str(), "tinteld: error: unknown flag --bnd, did you mean \"--bind\"?\n");
  EXPECT_EQ(h->out.str(), "");  // no usage: usageOnError is off

  h->err.str("");
  // The formatted text is put before the error's own message, joined by ": ".
  EXPECT_THROW(h->parser->FatalIfErrorf(Err("e"), "serving {}", "x"), testing::Exited);
  EXPECT_EQ(h->err.str(), "tinteld: error: serving x: e\n");
}

// Help alone prints and exits with status 1. Next to an unknown flag, Parse returns the error
// instead and nothing is printed.
TEST(Report, HelpWithABadFlagReportsTheFlag) {
  Service s;
  auto h = testing::Make(&s, {}, "tinteld");
  EXPECT_EQ(h->ParseExit({"--help"}), 1);
  EXPECT_FALSE(h->out.str().empty());
  // A second harness is needed because the first one's output already holds the help text.
  auto h2 = testing::Make(&s, {}, "tinteld");
  EXPECT_FALSE(h2->Parse({"--help", "--nope"}).has_value());
  EXPECT_EQ(h2->out.str(), "");
}

// A reference that is not well formed stays as it is: an empty name, a leading digit, a dash or a
// missing brace. The doubled dollar is no escape; the first one is plain text and the rest
// expands, giving "$x".
TEST(Interpolate, Texts) {
  const Vars vars{{"name", "x"}, {"a_1", "y"}};
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {
      {"${name}", "x"},        {"$${name}", "$x"}, {"$HOME", "$HOME"},   {"$", "$"},
      {"${}", "${}"},          {"${1x}", "${1x}"}, {"${a-b}", "${a-b}"}, {"${a", "${a"},
      {"a ${a_1} b", "a y b"}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(interpolate(c.text, vars).value(), c.want) << c.text;
  // A well-formed reference to an unknown name is an error, not left in place.
  EXPECT_EQ(interpolate("${nope}", vars).error().Message(), "undefined variable ${nope}");
}

struct Wait {
  platform::textparse::Duration Wait{};
  int Count = 0;
  std::string Mode;
  // The member Wait hides the type's name inside the struct, so the type has to be written as
  // struct Wait here.
  static void describe(in::Describer<struct Wait>& d) {
    // The variable from set is visible to the same field's help.
    INTROSPECT_FIELD(d, Wait, R"(help:"Wait ${delay}." set:"delay=5s")");
    INTROSPECT_FIELD(d, Count, R"(help:"Default ${default}." default:"10")");
    INTROSPECT_FIELD(d, Mode,
                     R"(help:"One of ${enum}, ${shared}." enum:"a,b,c" default:"${first}")");
  }
};

struct Undefined {
  platform::textparse::Duration Wait{};
  static void describe(in::Describer<Undefined>& d) {
    INTROSPECT_FIELD(d, Wait, R"(help:"Wait ${delay}.")");
  }
};

struct Sub {
  std::string Name;
  static void describe(in::Describer<Sub>& d) {
    d.Name("Sub");
    INTROSPECT_FIELD(d, Name, R"(help:"${shared}")");
  }
};

struct Scoped {
  Sub A, B;
  static void describe(in::Describer<Scoped>& d) {
    // A and B share the type Sub, so a difference between their help texts can come from this set
    // alone.
    INTROSPECT_FIELD(d, A, R"(cmd set:"shared=mine")");
    INTROSPECT_FIELD(d, B, "cmd");
  }
};

struct BrokenHelp {
  Sub Cmd;
  static void describe(in::Describer<BrokenHelp>& d) {
    INTROSPECT_FIELD(d, Cmd, R"(cmd help:"${missing}")");
  }
};

TEST(Interpolate, Model) {
  struct Wait w;
  auto h = testing::Make(&w, {Vars{{"shared", "everyone"}, {"first", "a"}}});
  const auto& flags = h->parser->Model->Flags;
  // The record's fields start at index 1; slot 0 holds a flag the record does not declare.
  EXPECT_EQ(flags[1]->Help, "Wait 5s.");
  EXPECT_EQ(flags[2]->Help, "Default 10.");
  EXPECT_EQ(flags[3]->Help, "One of a,b,c, everyone.");
  EXPECT_EQ(flags[3]->Default, "a");

  Undefined u;
  EXPECT_EQ(testing::NewError(&u), "help for --wait=DURATION: undefined variable ${delay}");
  Scoped s;
  auto hs = testing::Make(&s, {Vars{{"shared", "option"}}});
  // The variable set on the command wins over the option's inside that command, while its sibling
  // still sees "option".
  EXPECT_EQ(hs->parser->Model->Children[0]->Flags[0]->Help, "mine");
  EXPECT_EQ(hs->parser->Model->Children[1]->Flags[0]->Help, "option");
  BrokenHelp b;
  EXPECT_EQ(testing::NewError(&b), "help for cmd: undefined variable ${missing}");
}

TEST(New, NamesTheRootAfterTheProgram) {
  const auto args = ProcessArgs();
  ASSERT_FALSE(args.empty());
  Service s;
  auto p = Vorka::New(&s);
  ASSERT_TRUE(p.has_value());
  // Holds when the test binary is called vorka_test. Vorka::New is called directly because
  // testing::Make would overwrite the name.
  EXPECT_EQ((*p)->Model->Name, "vorka_test");
}

TEST(New, StopsAtTheFirstFailingOption) {
  Service s;
  bool secondApplied = false;
  auto p = Vorka::New(
      &s, {OptionFunc([](Vorka&) { return Status(Failf("first")); }), OptionFunc([&](Vorka&) {
             secondApplied = true;
             return Ok();
           })});
  ASSERT_FALSE(p.has_value());
  EXPECT_EQ(p.error().Message(), "first");
  EXPECT_FALSE(secondApplied);
}

}  // namespace
}  // namespace vorka
