/*
 * Describes small records through their static describe functions, then checks the runtime view
 * built from them. TypeOf gives the type's kind, names, fields and methods, while RefOf wraps a
 * live value for zero tests and formatting. Fields and methods are reached through untyped
 * pointers, so each test must pass the exact C++ type that the description stands for. The last
 * test covers LookupTag, which reads tag strings like those given to the field macros.
 */
#include "platform/introspect/introspect.h"

#include <gtest/gtest.h>

namespace platform::introspect {
namespace {

struct Inner {
  int Port = 0;
  static void describe(Describer<Inner>& d) {
    d.Name("Inner");
    INTROSPECT_FIELD(d, Port, R"(help:"port")");
  }
};

struct Label : Named<std::string> {
  using Named::Named;
  // Left out of describe, so the test reads it directly to prove that a call by name ran on this
  // very object.
  int calls = 0;
  static void describe(Describer<Label>& d) {
    d.Name("Label").Text("pkg.Label");
    d.Method("Touch", &Label::Touch);
  }
  int Touch(const std::string& by) {
    ++calls;
    return static_cast<int>(by.size());
  }
};

struct Rec {
  std::string Name;
  std::vector<std::string> Tags;
  std::map<std::string, int> Counts;
  Inner Net;
  Label Lab;
  // The const is what makes the described field report settable as false.
  const int Fixed = 0;
  static void describe(Describer<Rec>& d) {
    d.Name("Rec");
    INTROSPECT_FIELD(d, Name, R"(help:"the name")");
    INTROSPECT_FIELD(d, Tags);
    INTROSPECT_FIELD(d, Counts);
    INTROSPECT_EMBED(d, Net, R"(prefix:"net-")");
    INTROSPECT_FIELD(d, Lab);
    INTROSPECT_FIELD(d, Fixed);
  }
};

TEST(Introspect, DescribesRecordFieldsInOrder) {
  const Type& t = TypeOf<Rec>();
  EXPECT_EQ(t.kind, Kind::Struct);
  EXPECT_EQ(t.name, "Rec");
  // The embedded Net counts as one field and is not flattened into its Port, hence six.
  ASSERT_EQ(t.fields.size(), 6u);
  EXPECT_EQ(t.fields[0].name, "Name");
  EXPECT_EQ(t.fields[0].tag, R"(help:"the name")");
  EXPECT_EQ(t.fields[1].type->text, "[]string");
  EXPECT_EQ(t.fields[1].type->name, "");
  EXPECT_EQ(t.fields[2].type->text, "map[string]int");
  EXPECT_TRUE(t.fields[3].embedded);
  EXPECT_EQ(t.fields[4].type->kind, Kind::String);
  EXPECT_EQ(t.fields[4].type->name, "Label");
  EXPECT_EQ(t.fields[4].type->text, "pkg.Label");
  EXPECT_FALSE(t.fields[5].settable);

  // The address comes back untyped, so the cast must name the member's own type.
  Rec r;
  *static_cast<std::string*>(t.fields[0].address(&r)) = "x";
  EXPECT_EQ(r.Name, "x");
}

struct Unnamed {
  int X = 0;
  static void describe(Describer<Unnamed>& d) { INTROSPECT_FIELD(d, X); }
};

TEST(Introspect, RecordNamesDefaultToTheCppName) {
  EXPECT_EQ(TypeOf<Unnamed>().name, "Unnamed");
  EXPECT_EQ(TypeOf<Unnamed>().text, "Unnamed");
}

TEST(Introspect, ZeroTestsByKind) {
  Rec r;
  EXPECT_TRUE(RefOf(r).IsZero());
  // One nonzero field inside the embedded record is enough to make the whole Rec nonzero.
  r.Net.Port = 1;
  EXPECT_FALSE(RefOf(r).IsZero());
  // Negative zero compares equal to 0.0, yet it must not count as zero, so a plain == would fail
  // here.
  double neg = -0.0, pos = 0.0, nan = std::nan("");
  EXPECT_TRUE(RefOf(pos).IsZero());
  EXPECT_FALSE(RefOf(neg).IsZero());
  EXPECT_FALSE(RefOf(nan).IsZero());
  std::shared_ptr<textparse::URL> u;
  EXPECT_TRUE(RefOf(u).IsZero());
}

TEST(Introspect, CallsMethodsByName) {
  Label l;
  const Method* m = TypeOf<Label>().FindMethod("Touch");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->result, typeid(int));
  ASSERT_EQ(m->params.size(), 1u);
  EXPECT_EQ(m->params[0], typeid(std::string));
  std::string arg = "abc";
  // Each entry points to an argument, in parameter order; the result comes back in a std::any
  // holding an int, here the length of "abc".
  void* args[] = {&arg};
  EXPECT_EQ(std::any_cast<int>(m->call(&l, args)), 3);
  EXPECT_EQ(l.calls, 1);
  EXPECT_EQ(TypeOf<Label>().FindMethod("Other"), nullptr);
}

TEST(Introspect, DecodesJsonByGoRules) {
  std::vector<std::string> v{"old"};
  // An error is returned on failure and nothing on success, so EXPECT_FALSE means it decoded. The
  // old element is replaced, not appended to.
  EXPECT_FALSE(TypeOf<decltype(v)>().fromJson(&v, nlohmann::json::array({"a", "b"})));
  EXPECT_EQ(v, (std::vector<std::string>{"a", "b"}));
  std::string s;
  auto err = TypeOf<std::string>().fromJson(&s, 5);
  ASSERT_TRUE(err);
  EXPECT_EQ(*err, "cannot unmarshal number into value of type string");
  int8_t small = 0;
  // 300 is above the int8_t maximum of 127, so it is refused rather than wrapped.
  EXPECT_TRUE(TypeOf<int8_t>().fromJson(&small, 300));
  std::map<std::string, int> m{{"a", 1}};
  // Unlike the vector, a map keeps its entries: "a" stays and "b" joins it, giving two.
  EXPECT_FALSE(TypeOf<decltype(m)>().fromJson(&m, nlohmann::json{{"b", 2}}));
  EXPECT_EQ(m.size(), 2u);
}

TEST(Introspect, FormatsDefaultText) {
  std::vector<int> v{1, 2};
  EXPECT_EQ(RefOf(v).Format(), "[1 2]");
  double d = 1.5;
  EXPECT_EQ(RefOf(d).Format(), "1.5");
  EXPECT_EQ(JsonText(nlohmann::json::array({"a", 1})), "[a 1]");
  EXPECT_EQ(JsonLiteral(nlohmann::json::array({"a", 1})), R"([]interface {}{"a", 1})");
}

TEST(LookupTag, ReadsConventionalPairs) {
  // In a raw string the backslashes reach LookupTag untouched, so the unescaping checked below is
  // its own work.
  const std::string tag = R"(help:"Load \"it\"." vorka:"cmd,help='x'" other:"\t")";
  EXPECT_EQ(LookupTag(tag, "help"), std::optional<std::string>("Load \"it\"."));
  EXPECT_EQ(LookupTag(tag, "vorka"), std::optional<std::string>("cmd,help='x'"));
  EXPECT_EQ(LookupTag(tag, "other"), std::optional<std::string>("\t"));
  EXPECT_EQ(LookupTag(tag, "missing"), std::nullopt);
  EXPECT_EQ(LookupTag("cmd help:\"x\"", "help"), std::nullopt);  // not in pair form
}

}  // namespace
}  // namespace platform::introspect
