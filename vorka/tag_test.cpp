/*
 * Covers annotation parsing in layers: splitting the text into items, filling a Tag from them,
 * reading single values with the typed getters, and cutting names into words. Expected faults are
 * caught and compared by message, so a change of wording breaks these tests as well as a change of
 * behaviour. Most checks use tables whose failure output names the input.
 */
#include "vorka/tag.h"

#include <gtest/gtest.h>

namespace vorka {
namespace {

namespace in = platform::introspect;

using Items = std::map<std::string, std::vector<std::string>>;

// Blanks are not trimmed in the key form: the one after the comma in "cmd, help=" becomes part of
// the key " help". A separator inside quotes stays text, as in 'a, b'.
TEST(TagItems, SplitsBothForms) {
  struct Case {
    std::string text;
    TagChars chars;
    Items want;
  } cases[] = {
      {R"(help:"Load configuration." placeholder:"FILE")",
       kBareFormChars,
       {{"help", {"Load configuration."}}, {"placeholder", {"FILE"}}}},
      {R"(default:"")", kBareFormChars, {{"default", {""}}}},
      {R"(cmd help:"x")", kBareFormChars, {{"cmd", {""}}, {"help", {"x"}}}},
      {"", kBareFormChars, {{"", {""}}}},
      {R"(a:"say \"hi\"")", kBareFormChars, {{"a", {"say \"hi\""}}}},
      {R"(a:"x\ty")", kBareFormChars, {{"a", {R"(x\ty)"}}}},
      {"cmd, help='Run it.'", kKeyFormChars, {{"cmd", {""}}, {" help", {"Run it."}}}},
      {"help='a, b',short=v", kKeyFormChars, {{"help", {"a, b"}}, {"short", {"v"}}}},
      {"set=a=1,set=b=2", kKeyFormChars, {{"set", {"a=1", "b=2"}}}},
  };
  for (const auto& c : cases) EXPECT_EQ(parseTagItems(c.text, c.chars), c.want) << c.text;
}

TEST(TagItems, QuotingErrors) {
  try {
    parseTagItems(R"(help:"x"y)", kBareFormChars);
    FAIL();
  } catch (const Error& e) {
    // Positions count from zero: the second quote, the one followed by y, is at 7.
    EXPECT_EQ(e.Message(), R"(help:"x"y has an unexpected char at pos 7)");
  }
  try {
    parseTagItems(R"(help:"x)", kBareFormChars);
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.Message(), R"(help:"x is not quoted properly)");
  }
}

// Gives a string type its own name, so the placeholder derived from a type name can be told apart
// from that of a plain string.
struct ConfigFlagLike : in::Named<std::string> {
  static void describe(in::Describer<ConfigFlagLike>& d) { d.Name("ConfigFlag"); }
};

TEST(ParseTag, ReadsKeys) {
  const in::Type& str = in::TypeOf<std::string>();
  Tag t =
      parseTag(str, R"(vorka:"arg,default='x',short=verbose,sep=none,set=a=1,set=a=2,set=x=y=z")");
  EXPECT_TRUE(t.Arg);
  EXPECT_TRUE(t.Optional);  // arg with a default
  // The value is "verbose", of which the first character is taken.
  EXPECT_EQ(t.Short, U'v');
  EXPECT_EQ(t.Sep, -1);
  // The later a=2 replaces a=1, and only the first equals sign splits "x=y=z".
  EXPECT_EQ(t.Vars, (Vars{{"a", "2"}, {"x", "y=z"}}));
  EXPECT_EQ(t.PlaceHolder, "STRING");

  EXPECT_EQ(parseTag(str, R"(sep:";")").Sep, ';');
  EXPECT_EQ(parseTag(str, R"(sep:"")").Sep, ',');
  // The value "false" has no effect, since the key's presence is what counts.
  EXPECT_TRUE(parseTag(str, R"(arg required:"false")").Required);
  EXPECT_EQ(parseTag(in::TypeOf<ConfigFlagLike>(), "").PlaceHolder, "CONFIG-FLAG");
  EXPECT_EQ(parseTag(in::TypeOf<ConfigFlagLike>(), R"(placeholder:"FILE")").PlaceHolder, "FILE");
  // A vector type has no name here, so nothing can be derived.
  EXPECT_EQ(parseTag(in::TypeOf<std::vector<std::string>>(), "").PlaceHolder, "");
  EXPECT_EQ(parseTag(in::TypeOf<platform::textparse::Duration>(), "").PlaceHolder, "DURATION");
}

TEST(ParseTag, IgnoredAndKeyForm) {
  const in::Type& str = in::TypeOf<std::string>();
  // The dash wins even though another pair follows it.
  EXPECT_TRUE(parseTag(str, R"(vorka:"-" help:"x")").Ignored);
  Tag empty = parseTag(str, R"(vorka:"" help:"x")");
  EXPECT_FALSE(empty.Ignored);
  EXPECT_EQ(empty.Help, "");  // other pairs are not read in the key form
  // The blank after the comma makes the key " help", which is not the key that fills Help.
  EXPECT_EQ(parseTag(str, "vorka:\"cmd, help='Run it.'\"").Help, "");
}

// The first case fails on contradicting keys, the second on a set item without an equals sign.
TEST(ParseTag, Failures) {
  const in::Type& str = in::TypeOf<std::string>();
  struct Case {
    const char* tag;
    const char* message;
  } cases[] = {
      {"required optional", "can't specify both required and optional"},
      {R"(vorka:"set=x")", R"(set should be in the form key=value but got "x")"},
  };
  for (const auto& c : cases) {
    try {
      parseTag(str, c.tag);
      ADD_FAILURE() << c.tag;
    } catch (const Error& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

TEST(TagGetters, ParseValues) {
  Tag t;
  // The items are filled in by hand, so the getters are tested without the annotation parser.
  t.items = {{"b", {"True"}}, {"n", {"-42"}}, {"f", {"1.5"}}, {"bad", {"yes"}}, {"r", {"\xFF"}}};
  EXPECT_EQ(t.GetBool("b").value(), true);
  EXPECT_FALSE(t.GetBool("bad").has_value());
  EXPECT_FALSE(t.GetBool("missing").has_value());
  EXPECT_EQ(t.GetInt("n").value(), -42);
  // Reading "1.5" as an integer stops at the dot, and the leftover text makes it an error.
  EXPECT_FALSE(t.GetInt("f").has_value());
  EXPECT_EQ(t.GetFloat("f").value(), 1.5);
  EXPECT_EQ(t.GetRune("r").error().Message(), "\xFF has a rune error");
  EXPECT_EQ(t.GetAll("missing").size(), 0u);
}

TEST(CamelCase, SplitsNames) {
  struct Case {
    const char* name;
    const char* dashed;
  } cases[] = {
      {"Config", "Config"},
      {"CSRFKey", "CSRF-Key"},
      {"XMLReader", "XML-Reader"},
      {"myField", "my-Field"},
      {"IDs", "I-Ds"},
      {"Port8080", "Port-8080"},
      {"X2Y", "X-2-Y"},
      {"File_Name", "File-_-Name"},
      {"", ""},
      {"a__b", "a-__-b"},
      // Letters and digits of any script, by their Unicode category.
      {"ÄbcDé", "Äbc-Dé"},
      {"ÉCOLEÉté", "ÉCOLE-Été"},
      {"Port٣٤_٥", "Port-٣٤-_-٥"},
      {"aǅb", "a-ǅ-b"},  // a title-case letter is neither upper nor lower case
      {"ΣΟΦΊΑσοφία", "ΣΟΦΊ-Ασοφία"},
  };
  for (const auto& c : cases) EXPECT_EQ(dashedString(c.name), c.dashed) << c.name;
  // An empty name has no words at all, not one empty word.
  EXPECT_TRUE(camelCase("").empty());
  EXPECT_EQ(camelCase("\xFFX").size(), 1u);  // invalid UTF-8 stays one word
}

TEST(Vars, CloneWithOverlays) {
  Vars a{{"x", "1"}, {"y", "1"}};
  Vars b = a.CloneWith({{"y", "2"}});
  EXPECT_EQ(b, (Vars{{"x", "1"}, {"y", "2"}}));
  // The overlay went into a copy, so the source map keeps its value.
  EXPECT_EQ(a.at("y"), "1");
}

}  // namespace
}  // namespace vorka
