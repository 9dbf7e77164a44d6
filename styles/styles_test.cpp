/*
 * Checks the built style catalogue against a table of expected names, variables, entry counts and
 * background colours, then the rules of lookup and the inheritance between token types. The style
 * variables are null until the catalogue is built, so the table holds their addresses and the
 * first test calls Init before it reads through them. A change to the number of a style's entries
 * has to be matched here, both in its row and in the total.
 */
#include "styles/styles.h"

#include <gtest/gtest.h>

#include "formatters/html/html.h"

namespace tintel::styles {
namespace {

struct Expected {
  std::string_view name;
  // The address of the variable, not its value: the build sets the style pointer, and the test
  // reads it through this afterwards.
  const Style* const* variable;
  // The number of distinct token types the style has entries for.
  std::size_t entries;
  std::string_view background;  // CSS of the merged Background entry
};

// The rows stand in ascending byte order of name, since the first test compares them in this order
// with Names(). An empty background, as for pygments, means that no CSS is expected.
const Expected catalogue[] = {
    {"abap", &Abap, 9, "background-color: #ffffff"},
    {"algol", &Algol, 16, "background-color: #ffffff"},
    {"algol_nu", &AlgolNu, 16, "background-color: #ffffff"},
    {"arduino", &Arduino, 16, "background-color: #ffffff"},
    {"autumn", &Autumn, 34, "background-color: #ffffff"},
    {"borland", &Borland, 24, "background-color: #ffffff"},
    {"bw", &BlackWhite, 21, "background-color: #ffffff"},
    {"colorful", &Colorful, 50, "background-color: #ffffff"},
    {"dracula", &Dracula, 72, "color: #f8f8f2; background-color: #282a36"},
    {"emacs", &Emacs, 42, "background-color: #f8f8f8"},
    {"friendly", &Friendly, 42, "background-color: #f0f0f0"},
    {"fruity", &Fruity, 17, "color: #ffffff; background-color: #111111"},
    {"github", &GitHub, 42, "background-color: #ffffff"},
    {"igor", &Igor, 7, "background-color: #ffffff"},
    {"monokai", &Monokai, 27, "color: #f8f8f2; background-color: #272822"},
    {"monokailight", &MonokaiLight, 24, "color: #272822; background-color: #fafafa"},
    {"native", &Native, 33, "color: #d0d0d0; background-color: #202020"},
    {"paraiso-dark", &ParaisoDark, 35, "color: #e7e9db; background-color: #2f1e2e"},
    {"paraiso-light", &ParaisoLight, 35, "color: #2f1e2e; background-color: #e7e9db"},
    {"pastie", &Pastie, 43, "background-color: #ffffff"},
    {"perldoc", &Perldoc, 35, "background-color: #eeeedd"},
    {"pygments", &Pygments, 40, ""},
    {"quarnel", &Quarnel, 51, "background-color: #ffffff"},
    {"rainbow_dash", &RainbowDash, 38, "color: #4d4d4d; background-color: #ffffff"},
    {"rrt", &Rrt, 11, "color: #f8f8f2; background-color: #000000"},
    {"solarized-dark", &SolarizedDark, 37, "color: #93a1a1; background-color: #002b36"},
    {"solarized-dark256", &SolarizedDark256, 39, "color: #8a8a8a; background-color: #1c1c1c"},
    {"solarized-light", &SolarizedLight, 15, "color: #586e75; background-color: #eee8d5"},
    {"swapoff", &SwapOff, 16, "color: #e5e5e5; background-color: #000000"},
    {"tango", &Tango, 70, "background-color: #f8f8f8"},
    {"tobrik", &Tobrik, 42, "background-color: #f0f3f3"},
    {"trac", &Trac, 33, "background-color: #ffffff"},
    {"vim", &Vim, 27, "color: #cccccc; background-color: #000000"},
    {"vs", &VisualStudio, 14, "background-color: #ffffff"},
    {"weskel", &Weskel, 50, "background-color: #ffffff"},
    {"xcode", &Xcode, 20, "background-color: #ffffff"},
};

TEST(Styles, Catalogue) {
  Init();
  std::vector<std::string> names;
  std::size_t total = 0;
  for (const auto& want : catalogue) {
    SCOPED_TRACE(want.name);
    names.emplace_back(want.name);
    const Style* s = Lookup(want.name);
    // Ends the test on a missing name, as the lines below read through s.
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s, *want.variable);
    EXPECT_EQ(s->Name, want.name);
    // Every entry parsed (the style built) and none was lost to a repeated type.
    EXPECT_EQ(s->Types().size(), want.entries);
    total += s->Types().size();
    // The merged entry can hold more than the style's own Background line: solarized-light names
    // no text colour there, yet one is expected.
    EXPECT_EQ(html::StyleEntryToCSS(s->Get(Background)), want.background);
  }
  // The sum of the entries column, so adding or dropping one entry changes two numbers in this
  // test.
  EXPECT_EQ(total, 1143u);
  EXPECT_EQ(Names(), names);  // ascending byte order
  EXPECT_EQ(Registry().size(), 36u);
}

// The first Lookup also builds the catalogue when this test runs alone, so Fallback and Monokai
// are set before they are compared. Names match by exact case: "Monokai" and the empty name get
// the fallback, "monokai" is found.
TEST(Styles, LookupAndFallback) {
  EXPECT_EQ(Lookup("Monokai"), nullptr);
  EXPECT_EQ(&Get("Monokai"), Fallback);
  EXPECT_EQ(&Get(""), Fallback);
  EXPECT_EQ(&Get("monokai"), Monokai);
  EXPECT_EQ(Fallback, SwapOff);
  EXPECT_EQ(Fallback, Registry().at("swapoff").get());
}

TEST(Styles, DataFeatures) {
  // "bg:" alone leaves the background to be inherited.
  EXPECT_EQ(Colorful->Get(LiteralStringChar).String(), "#0044dd bg:#fff0f0");
  // algol and algol_nu differ only in Keyword, and so in the types under it.
  for (const auto& [t, _] : TokenTypeNames()) {
    if (!t.InCategory(Keyword)) {
      EXPECT_EQ(Algol->Get(t).String(), AlgolNu->Get(t).String()) << t.String();
    }
  }
  // KeywordType takes its font attributes from Keyword and its background from the style, so the
  // two results differ just by the underline.
  EXPECT_EQ(Algol->Get(KeywordType).String(), "bold underline bg:#ffffff");
  EXPECT_EQ(AlgolNu->Get(KeywordType).String(), "bold bg:#ffffff");
  // Other has a colour of its own, unlike the merged background.
  for (const Style* s : {Tango, SolarizedDark, SolarizedDark256})
    EXPECT_NE(s->Get(Other).Sub(s->Get(Background)), StyleEntry{}) << s->Name;
}

}  // namespace
}  // namespace tintel::styles
