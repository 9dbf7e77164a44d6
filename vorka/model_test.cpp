// Paths, summaries, placeholders, walks, reset and defaults of the model.
#include <gtest/gtest.h>

#include <cmath>

#include "vorka/test_util.h"
#include "vorka/vorka.h"

namespace vorka {
namespace {

namespace in = platform::introspect;

struct Leaf {
  std::vector<std::string> Files;
  std::string Name;
  static void describe(in::Describer<Leaf>& d) {
    d.Name("Leaf");
    INTROSPECT_FIELD(d, Files, "arg");
    INTROSPECT_FIELD(d, Name, "arg optional");
  }
};

// Used for two commands of Tree, so each of them gets its own visible b and hidden secret.
struct Mid {
  bool Force = false;
  Leaf B;
  Leaf Secret;
  static void describe(in::Describer<Mid>& d) {
    d.Name("Mid");
    INTROSPECT_FIELD(d, Force, "required");
    INTROSPECT_FIELD(d, B, "cmd");
    INTROSPECT_FIELD(d, Secret, "cmd hidden");
  }
};

// Root record of the fixture. Its flags cover the placeholder forms, and its two commands differ
// in visibility. Field order matters, since the tests reach nodes by index and check the visiting
// order.
struct Tree {
  bool Verbose = false;
  std::string Name;
  std::string Quoted;
  int Count = 0;
  std::vector<std::string> List;
  std::map<std::string, int> Pairs;
  std::vector<std::string> Tag;
  bool Debug = false;
  std::string Mode;
  Mid A;
  Mid Hidden;
  static void describe(in::Describer<Tree>& d) {
    d.Name("Tree");
    INTROSPECT_FIELD(d, Verbose, R"(short:"v")");
    INTROSPECT_FIELD(d, Name, R"(short:"n")");
    // The escapes are decoded once when the tag is read, giving a double quote and a line break
    // inside the default; the placeholder test then expects them quoted again.
    INTROSPECT_FIELD(d, Quoted, R"(vorka:"default='a\"b\nc'")");
    INTROSPECT_FIELD(d, Count, R"(default:"10")");
    INTROSPECT_FIELD(d, List, R"(default:"a,b")");
    INTROSPECT_FIELD(d, Pairs);
    INTROSPECT_FIELD(d, Tag);
    INTROSPECT_FIELD(d, Debug, "required hidden");
    // The stray spaces are there to be trimmed by EnumMap.
    INTROSPECT_FIELD(d, Mode, R"(enum:" a , b,c ")");
    INTROSPECT_FIELD(d, A, "cmd");
    INTROSPECT_FIELD(d, Hidden, "cmd hidden");
  }
};

// Searches only the node's own flags, not those of its ancestors, and returns null when the name
// is absent.
Flag* flag(Node& n, const std::string& name) {
  for (const auto& f : n.Flags) {
    if (f->Name == name) return f.get();
  }
  return nullptr;
}

// The model points into t, so t is declared before h: members are destroyed in reverse order and
// the harness goes first.
class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override { h = testing::Make(&t, {}, "prog"); }
  Application& app() { return *h->parser->Model; }
  // Relies on A being the first command field of Tree, as b() relies on B being the first of Mid.
  Node& a() { return *app().Children[0]; }
  Node& b() { return *a().Children[0]; }
  Tree t;
  std::unique_ptr<testing::Harness> h;
};

TEST_F(ModelTest, PathsAndDepth) {
  EXPECT_EQ(app().Path(), "");
  EXPECT_EQ(app().FullPath(), "prog");
  EXPECT_EQ(app().Depth(), 0);
  EXPECT_EQ(a().Depth(), 0);
  // The climb from b counts a and stops at the application, which gives 1.
  EXPECT_EQ(b().Depth(), 1);
  EXPECT_EQ(b().Path(), "a b");
  EXPECT_EQ(b().FullPath(), "prog a b");
}

TEST_F(ModelTest, SummariesAndPlaceholders) {
  Node& leaf = b();
  EXPECT_EQ(leaf.Positional[0]->Summary(), "<files> ...");
  EXPECT_EQ(leaf.Positional[1]->Summary(), "[<name>]");
  EXPECT_EQ(flag(app(), "verbose")->String(), "-v, --verbose");
  // The upper-cased flag name would be NAME, so STRING shows that the model's PlaceHolder field
  // was filled in for this flag.
  EXPECT_EQ(flag(app(), "name")->String(), "-n, --name=STRING");
  EXPECT_EQ(flag(app(), "quoted")->FormatPlaceHolder(), R"("a\"b\nc")");
  EXPECT_EQ(flag(app(), "count")->FormatPlaceHolder(), "10");
  EXPECT_EQ(flag(app(), "list")->FormatPlaceHolder(), "a,b,...");
  EXPECT_EQ(flag(app(), "pairs")->FormatPlaceHolder(), "KEY=VALUE;...");
  EXPECT_EQ(flag(app(), "tag")->FormatPlaceHolder(), "TAG,...");
  // Required flags of the ancestors come first; hidden ones only when asked.
  EXPECT_EQ(leaf.FlagSummary(false), "--debug --force");
  EXPECT_EQ(leaf.FlagSummary(true), "--force");
  // FlagSummary(true) is used inside Summary, so the hidden --debug is missing although it is
  // required.
  EXPECT_EQ(leaf.Summary(), "a b --force <files> ... [<name>]");
  EXPECT_EQ(a().Summary(), "a --force <command>");
}

// Both a and hidden have children and so are never leaves themselves. Hiding drops a's secret
// child and everything under hidden, which reduces four leaves to one.
TEST_F(ModelTest, LeavesAndEnum) {
  auto names = [](const std::vector<Node*>& nodes) {
    std::vector<std::string> out;
    for (const Node* n : nodes) out.push_back(n->Path());
    return out;
  };
  EXPECT_EQ(names(app().Leaves(true)), (std::vector<std::string>{"a b"}));
  EXPECT_EQ(names(app().Leaves(false)),
            (std::vector<std::string>{"a b", "a secret", "hidden b", "hidden secret"}));
  EXPECT_EQ(flag(app(), "mode")->EnumMap(), (std::vector<std::string>{"a", "b", "c"}));
}

// The root comes first, then the help flag and the nine declared flags at 1 to 10, and only then
// the first command at 11.
TEST_F(ModelTest, VisitOrderIsDepthFirst) {
  std::vector<std::string> seen;
  auto st = Visit(&app(), [&](Visitable v, Next next) -> Status {
    if (Node* n = AsNode(v)) seen.push_back("node:" + n->Path());
    if (auto* f = std::get_if<Flag*>(&v)) seen.push_back("flag:" + (*f)->Name);
    // Each flag is visited a second time as a plain Value. Checking the back pointer keeps those
    // out, so only positional arguments are recorded here.
    if (auto* val = std::get_if<Value*>(&v); val && !(*val)->Flag)
      seen.push_back("arg:" + (*val)->Name);
    // The node was recorded above before this return, which is why "node:hidden" appears once
    // while its children do not appear.
    if (Node* n = AsNode(v); n && n->Hidden) return Ok();  // skips the subtree
    return next(Ok());
  });
  ASSERT_TRUE(st.has_value());
  ASSERT_GE(seen.size(), 14u);
  EXPECT_EQ(seen[0], "node:");
  EXPECT_EQ(seen[1], "flag:help");
  EXPECT_EQ(seen[10], "flag:mode");
  EXPECT_EQ(seen[11], "node:a");
  EXPECT_EQ(seen[12], "flag:force");
  EXPECT_EQ(seen[13], "node:a b");
  EXPECT_EQ(seen[14], "arg:files");
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "node:hidden"), 1);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "node:hidden b"), 0);

  // An error handed to next comes straight back, so the walk ends at the root.
  auto stop = Visit(&app(), [](Visitable, Next next) { return next(Failf("stop")); });
  EXPECT_EQ(stop.error().Message(), "stop");
}

// The help flag takes index 0 in the model's Flags, so Name, Port and Ratio are found at 1, 2 and
// 3.
struct EnvRec {
  std::string Name;
  int Port = 0;
  double Ratio = 0;
  static void describe(in::Describer<EnvRec>& d) {
    INTROSPECT_FIELD(d, Name, R"(env:"VORKA_T_NAME" default:"dflt")");
    INTROSPECT_FIELD(d, Port, R"(env:"VORKA_T_PORT" default:"1")");
    INTROSPECT_FIELD(d, Ratio, R"(default:"0.5")");
  }
};

// Covers an empty variable, which gives way to the default, then a usable one, then one that
// cannot be decoded.
TEST(Reset, EnvironmentThenDefault) {
  EnvRec r;
  auto h = testing::Make(&r);
  Flag& name = *h->parser->Model->Flags[1];
  Flag& port = *h->parser->Model->Flags[2];
  {
    testing::ScopedEnv e("VORKA_T_NAME", "");
    ASSERT_TRUE(name.Reset().has_value());
    EXPECT_EQ(r.Name, "dflt");
  }
  {
    testing::ScopedEnv e("VORKA_T_NAME", "from-env");
    ASSERT_TRUE(name.Reset().has_value());
    EXPECT_EQ(r.Name, "from-env");
  }
  testing::ScopedEnv e("VORKA_T_PORT", "x1");
  // The message is built in two layers: Parse puts "--port: " in front, and Reset appends the
  // variable's name and quoted text. The field reads 0 afterwards because Reset zeroes it before
  // decoding.
  auto st = port.Reset();
  ASSERT_FALSE(st.has_value());
  EXPECT_EQ(st.error().Message(),
            R"(--port: expected an int but got "x1" (string) (from envar VORKA_T_PORT="x1"))");
  EXPECT_EQ(r.Port, 0);  // no fall back to the default
}

TEST(ApplyDefault, KeepsValuesTheCallerSet) {
  EnvRec r;
  auto h = testing::Make(&r);
  Flag& name = *h->parser->Model->Flags[1];
  Flag& ratio = *h->parser->Model->Flags[3];
  r.Name = "mine";
  // Compares equal to 0.0 but is not the zero value as IsZero sees it, so the default 0.5 must not
  // replace it.
  r.Ratio = -0.0;
  ASSERT_TRUE(name.ApplyDefault().has_value());
  ASSERT_TRUE(ratio.ApplyDefault().has_value());
  EXPECT_EQ(r.Name, "mine");
  EXPECT_TRUE(std::signbit(r.Ratio));  // negative zero counts as set
  EXPECT_TRUE(name.Set && ratio.Set);
  // A positive zero cannot be told from an untouched field, so this time the default is applied.
  r.Ratio = 0.0;
  ratio.Set = false;
  ASSERT_TRUE(ratio.ApplyDefault().has_value());
  EXPECT_EQ(r.Ratio, 0.5);
}

// Fails in a way chosen by kind: 0 returns a failed Status, 1 throws an Error, and other numbers
// throw a standard exception.
class FaultyMapper : public Mapper {
 public:
  explicit FaultyMapper(int kind) : kind_(kind) {}
  Status Decode(DecodeContext&, in::Ref) const override {
    if (kind_ == 0) return Failf("bad");
    if (kind_ == 1) throw Error("bad");
    throw std::runtime_error("boom");
  }

 private:
  int kind_;
};

TEST(ValueParse, ErrorsAndFaultsFromDecoders) {
  EnvRec r;
  auto h = testing::Make(&r);
  Flag& name = *h->parser->Model->Flags[1];
  // One scanner can serve all the calls because FaultyMapper never reads from it.
  Scanner s = Scanner::Scan({"x"});
  // Both kinds must look alike to the caller: the flag's summary is prefixed, and the cause keeps
  // the bare message.
  for (int kind : {0, 1}) {
    name.Mapper = std::make_shared<FaultyMapper>(kind);
    auto st = name.Parse(s, name.Target);
    ASSERT_FALSE(st.has_value());
    EXPECT_EQ(st.error().Message(), "--name: bad");
    EXPECT_EQ(st.error().Cause().Message(), "bad");
  }
  name.Mapper = std::make_shared<FaultyMapper>(2);
  try {
    (void)name.Parse(s, name.Target);
    // Reached only if Parse returns instead of throwing, so a swallowed exception fails the test.
    FAIL();
  } catch (const Fault& f) {
    EXPECT_EQ(std::string(f.what()),
              "mapper vorka::(anonymous namespace)::FaultyMapper failed to apply to "
              "--name=\"dflt\": boom");
  }
}

}  // namespace
}  // namespace vorka

namespace vorka {
namespace {

// Force precedes B in Mid, so B has a different address from its parent record. Were B the first
// field, Find would return a() for it.
TEST_F(ModelTest, FindsNodesByRecord) {
  EXPECT_EQ(app().Find(&t), &app());
  EXPECT_EQ(app().Find(&t.A.B), &b());
  int other = 0;
  EXPECT_EQ(app().Find(&other), nullptr);
  EXPECT_THROW(app().Find(nullptr), Fault);
}

// Calls ApplyDefaults on a context built directly, with no parse beforehand. The first call turns
// Port from 0 to 1; the second finds it nonzero and leaves it.
TEST(ContextApplyDefaults, FillsOnlyZeroFields) {
  EnvRec r;
  auto h = testing::Make(&r);
  Context ctx(h->parser.get(), {});
  r.Name = "kept";
  ASSERT_TRUE(ctx.ApplyDefaults().has_value());
  EXPECT_EQ(r.Name, "kept");
  EXPECT_EQ(r.Port, 1);
  EXPECT_EQ(r.Ratio, 0.5);
  ASSERT_TRUE(ctx.ApplyDefaults().has_value());  // repeating changes nothing
  EXPECT_EQ(r.Port, 1);
}

}  // namespace
}  // namespace vorka
