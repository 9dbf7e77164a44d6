/*
 * Exercises the style model from single flags up to whole styles: entry texts are parsed and
 * printed back, merged directly with Sub and Inherit, then looked up through built styles,
 * builders with a parent, and Derived. Many results are compared through StyleEntry::String, so
 * the expected texts follow its word order and six-digit colours. Each test builds its own styles,
 * so no state passes between tests.
 */
#include "tintel/style.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace tintel {
namespace {

StyleEntry mustParse(std::string_view text) {
  auto e = ParseStyleEntry(text);
  EXPECT_TRUE(e.has_value()) << text << ": " << (e ? "" : e.error().Message);
  // A failed parse is recorded but not fatal, so a zero entry stands in and the calling test runs
  // on.
  return e.value_or(StyleEntry{});
}

TEST(Trilean, Words) {
  EXPECT_EQ(Yes.String(), "Yes");
  EXPECT_EQ(No.String(), "No");
  EXPECT_EQ(Pass.String(), "Pass");
  EXPECT_EQ(Trilean{7}.String(), "Pass");
  EXPECT_EQ(Yes.Prefix("bold"), "bold");
  EXPECT_EQ(No.Prefix("bold"), "nobold");
  EXPECT_EQ(Pass.Prefix("bold"), "");
}

TEST(ParseStyleEntry, Words) {
  EXPECT_TRUE(mustParse("").IsZero());
  EXPECT_TRUE(mustParse(" \t ").IsZero());
  EXPECT_EQ(mustParse("bold nobold").Bold, No);

  StyleEntry e = mustParse("#F00 bg:#FAA");
  EXPECT_EQ(e.Colour.String(), "#ff0000");
  EXPECT_EQ(e.Background.String(), "#ffaaaa");

  // "bg:" alone clears the background; both colour words set the text colour.
  e = mustParse("bg: #eee8d5 #586e75");
  EXPECT_EQ(e.Colour.String(), "#586e75");
  EXPECT_FALSE(e.Background.IsSet());

  e = mustParse("#04D bg:");
  EXPECT_EQ(e.Colour.String(), "#0044dd");
  EXPECT_FALSE(e.Background.IsSet());

  e = mustParse("  italic underline noinherit border:#123 bg:#black #ansired ");
  EXPECT_EQ(e.Italic, Yes);
  EXPECT_EQ(e.Underline, Yes);
  EXPECT_TRUE(e.NoInherit);
  EXPECT_EQ(e.Border.String(), "#112233");
  EXPECT_EQ(e.Background.String(), "#000000");
  EXPECT_EQ(e.Colour.String(), "#ff0000");
  EXPECT_FALSE(mustParse("noinherit inherit").NoInherit);
  // The flag takes part in the comparison behind IsZero, so an entry that states nothing else is
  // still not zero.
  EXPECT_FALSE(mustParse("noinherit").IsZero());
}

TEST(ParseStyleEntry, Errors) {
  struct Case {
    std::string_view text, message;
  };
  // A '#' must follow "bg:" for the word to count as a colour, so "bg:red" falls through to the
  // unknown-element error, while "border:#" is taken as a colour and fails there.
  const Case cases[] = {
      {"bg:red", R"(unknown style element "bg:red")"},
      {"border:#", R"(invalid border colour "border:#")"},
      {"#ffffffff", R"(invalid colour "#ffffffff")"},
      {"bg:#xyz", R"(invalid background colour "bg:#xyz")"},
      {"Bold", R"(unknown style element "Bold")"},
      {"bold #zz bolder", R"(invalid colour "#zz")"},  // the first failure wins
      {"x\"y", R"(unknown style element "x\"y")"},
  };
  for (const auto& c : cases) {
    auto e = ParseStyleEntry(c.text);
    ASSERT_FALSE(e.has_value()) << c.text;
    EXPECT_EQ(e.error().Message, c.message);
  }
}

TEST(StyleEntry, StringRoundTrips) {
  // Each text is already in the order String writes and has full-length colours; otherwise
  // comparing the output with the input would fail.
  const std::string_view texts[] = {
      "",
      "bold",
      "nobold noitalic nounderline",
      "italic #ff0000",
      "bold italic underline noinherit #010203 bg:#ffffff border:#00ff00",
  };
  for (auto text : texts) {
    StyleEntry e = mustParse(text);
    EXPECT_EQ(e.String(), text);
    EXPECT_EQ(mustParse(e.String()), e);
  }
  EXPECT_EQ(mustParse("#FFF bg:#000 bold").String(), "bold #ffffff bg:#000000");
}

TEST(StyleEntry, SubAndInherit) {
  StyleEntry a = mustParse("bold #111 bg:#fff");
  StyleEntry b = mustParse("bold #222 bg:#fff noinherit");
  // Bold and background match and drop out, leaving the colour; b's noinherit is not compared.
  StyleEntry d = a.Sub(b);
  EXPECT_EQ(d.String(), "#111111");

  StyleEntry noinherit = mustParse("noinherit");
  const StyleEntry ancestors[] = {mustParse("#aaa bg:#bbb italic"), mustParse("#ccc")};
  EXPECT_EQ(noinherit.Inherit(ancestors), noinherit);
  // The last ancestor wins over earlier ones.
  StyleEntry got = StyleEntry{}.Inherit(ancestors);
  // #cccccc comes from the last ancestor; the first then fills only the background and italic,
  // which are still unset.
  EXPECT_EQ(got.String(), "italic #cccccc bg:#bbbbbb");
  EXPECT_EQ(mustParse("noitalic").Inherit(ancestors).Italic, No);
}

// The entries of the built-in styles that these tests look at.
StyleEntries monokaiLight() {
  return {{Text, "#272822"}, {Background, " bg:#fafafa"}, {Name, "#111111"}};
}

TEST(Style, GetMergesAncestors) {
  auto s = MustNewStyle("monokailight", monokaiLight());
  // Background states no colour of its own and takes it from Text, which Get puts among the
  // ancestors of every type.
  EXPECT_EQ(s->Get(Background).String(), "#272822 bg:#fafafa");
  // NameBuiltin has no entry: #111111 from Name is met before Text's #272822, and the background
  // comes from Background.
  EXPECT_EQ(s->Get(NameBuiltin).String(), "#111111 bg:#fafafa");
  EXPECT_EQ(s->Get(Keyword).String(), "#272822 bg:#fafafa");
  EXPECT_EQ(s->Get(Text).String(), "#272822 bg:#fafafa");

  // "bg:" leaves LiteralStringChar's background unset, so it is filled with #fff0f0 from
  // LiteralString before Background's #fff is reached.
  auto c = MustNewStyle("c", {{Background, "bg:#fff"},
                              {LiteralString, "bg:#fff0f0"},
                              {LiteralStringChar, "#04D bg:"},
                              {LiteralStringDoc, "noinherit"}});
  // An unset background is inherited like any other field.
  EXPECT_EQ(c->Get(LiteralStringChar).String(), "#0044dd bg:#fff0f0");
  EXPECT_EQ(c->Get(LiteralStringDoc).String(), "noinherit");
}

TEST(Style, SynthesisedLineEntries) {
  struct Case {
    StyleEntries entries;
    std::string_view highlight, numbers;
  };
  // The first and last cases share #7f7f7f for the numbers: these derive from the colour of the
  // Background entry, which neither case states, and Text's #f8f8f2 plays no part.
  const Case cases[] = {
      {{{Background, "bg:#272822"}, {Text, "#f8f8f2"}}, "#3c3d38", "#7f7f7f"},
      {{{Background, "#lightgray bg:#black"}}, "#191919", "#727272"},
      {{}, "#e5e5e5", "#7f7f7f"},
  };
  for (const auto& c : cases) {
    auto s = MustNewStyle("s", c.entries);
    EXPECT_EQ(s->Get(LineHighlight).Background.String(), c.highlight);
    EXPECT_EQ(s->Get(LineNumbers).Colour.String(), c.numbers);
    EXPECT_EQ(s->Get(LineNumbersTable).Colour.String(), c.numbers);
    EXPECT_TRUE(s->Has(LineNumbers));
    EXPECT_TRUE(s->Has(LineHighlight));
    EXPECT_FALSE(s->Has(Keyword));
  }
  // A stated entry is not replaced.
  auto s = MustNewStyle("s", {{LineNumbers, "#123456"}});
  EXPECT_EQ(s->Get(LineNumbers).Colour.String(), "#123456");
}

TEST(Style, BuildErrors) {
  auto s = NewStyle("s", {{Keyword, "bolder"}});
  ASSERT_FALSE(s.has_value());
  EXPECT_EQ(s.error().Message, R"(invalid entry for Keyword: unknown style element "bolder")");
  s = NewStyle("s", {{TokenType(1234), "#zz"}});
  ASSERT_FALSE(s.has_value());
  EXPECT_EQ(s.error().Message, R"(invalid entry for TokenType(1234): invalid colour "#zz")");
  EXPECT_THROW(MustNewStyle("s", {{Keyword, "bolder"}}), Fault);
}

TEST(Style, BuilderDefersToParent) {
  auto parent = MustNewStyle("monokailight", monokaiLight());
  StyleBuilder b = parent->Builder();
  b.Add(Keyword, "bold #f00").AddEntry(Comment, mustParse("italic"));
  EXPECT_EQ(b.Get(Keyword).String(), "bold #ff0000 bg:#fafafa");
  EXPECT_EQ(b.Get(Name).String(), "#111111 bg:#fafafa");

  auto child = b.Build();
  ASSERT_TRUE(child.has_value());
  const Style& c = **child;
  EXPECT_EQ(c.Name, "monokailight");
  // The child has no Background entry, so get follows the parent pointer for #fafafa; parent must
  // stay alive while c is queried.
  EXPECT_EQ(c.Get(Keyword).String(), "bold #ff0000 bg:#fafafa");
  EXPECT_EQ(c.Get(NameBuiltin).String(), "#111111 bg:#fafafa");
  EXPECT_TRUE(c.Has(Name));
  auto types = c.Types();
  std::sort(types.begin(), types.end());
  EXPECT_EQ(types, (std::vector<TokenType>{Background, Keyword, Name, Comment, Text}));

  // Building again gives an independent style; the builder keeps its texts.
  b.Add(Keyword, "#00f");
  EXPECT_EQ((*b.Build())->Get(Keyword).Colour.String(), "#0000ff");
  EXPECT_EQ(c.Get(Keyword).Colour.String(), "#ff0000");

  // A builder without a parent gives its own entries.
  EXPECT_EQ(StyleBuilder("x").Add(Keyword, "#f00").Get(Keyword).String(), "#ff0000");
  // Get treats the bad text as a zero entry; Build would return an error for it.
  EXPECT_TRUE(StyleBuilder("x").Add(Keyword, "bolder").Get(Keyword).IsZero());
}

TEST(Style, DerivedIsMadeOncePerType) {
  auto s = MustNewStyle("s", {});
  std::atomic<int> made = 0;
  std::vector<std::thread> threads;
  // The threads race for the first request. The maker runs with the style's mutex held, so one
  // thread stores 42 and the others find it under typeid(int).
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&] { EXPECT_EQ(s->Derived<int>([&] { return ++made, 42; }), 42); });
  for (auto& t : threads) t.join();
  EXPECT_EQ(made, 1);
  // A second type gets its own slot beside the int.
  EXPECT_EQ(s->Derived<std::string>([] { return std::string("other"); }), "other");
}

}  // namespace
}  // namespace tintel
