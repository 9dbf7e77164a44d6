/*
 * Pins the colour model to exact values: parsing, the name table, component access, printing,
 * shading and distance. Expected numbers are stored values, one above the RGB number, wherever a
 * test reads the value field. Unset colours are checked beside set ones, because they read as
 * white yet print as a negative number.
 */
#include "tintel/colour.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tintel {
namespace {

TEST(Colour, Parse) {
  struct Case {
    std::string_view text;
    int32_t want;  // stored value; 0 = not a colour
  };
  // Without "#", "fff" is the plain number 0x000fff and not the short form. Names match only in
  // lower case and with their "#". "#ffffffff" is 0 because adding one wraps to the unset value,
  // while "#fffffffe" stops one short of that, at -1; "#1ffffffff" fails as it exceeds 32 bits.
  const Case cases[] = {
      {"#fff", 0xffffff + 1},
      {"#FFF", 0xffffff + 1},
      {"fff", 0x000fff + 1},
      {"#ansired", 0xff0000 + 1},
      {"#red", 0xff0000 + 1},
      {"ansired", 0},
      {"#Red", 0},
      {"", 0},
      {"#", 0},
      {"#ggg", 0},
      {"#ffffffff", 0},
      {"#12345", 0x012345 + 1},
      {"#000000", 1},
      {"#f80", 0xff8800 + 1},
      {"#ansibrown", 0x7f7fe0 + 1},
      {"#brown", 0x7f7fe0 + 1},
      {"#-12345", 0},
      {"#+12345", 0},
      {"#0x1234", 0},
      {"#1ffffffff", 0},
      {"#fffffffe", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseColour(c.text).value, c.want) << c.text;
}

TEST(Colour, AnsiTableHasBothSpellingsOfEveryName) {
  const auto& table = ANSI2RGB();
  // Sixteen names, each under "#ansi" and under "#" alone.
  EXPECT_EQ(table.size(), 32u);
  for (const auto& [key, hex] : table) {
    ASSERT_TRUE(key.starts_with('#'));
    if (!key.starts_with("#ansi")) {
      EXPECT_EQ(table.at("#ansi" + key.substr(1)), hex) << key;
    }
  }
}

TEST(Colour, Components) {
  Colour c = ParseColour("#123456");
  EXPECT_EQ(c, NewColour(0x12, 0x34, 0x56));
  EXPECT_EQ(c.Red(), 0x12);
  EXPECT_EQ(c.Green(), 0x34);
  EXPECT_EQ(c.Blue(), 0x56);
  // Unset reads as white.
  EXPECT_FALSE(Colour().IsSet());
  EXPECT_EQ(Colour().Red(), 255);
  EXPECT_EQ(Colour().Blue(), 255);
  EXPECT_EQ(NewColour(0, 0, 0).value, 1);
  // 0xffffff + 1 needs a 25th bit, so the stored value does not fit in three bytes.
  EXPECT_EQ(NewColour(255, 255, 255).value, 16777216);
}

TEST(Colour, TextForms) {
  EXPECT_EQ(ParseColour("#8045FF").String(), "#8045ff");
  EXPECT_EQ(NewColour(0, 0, 0).String(), "#000000");
  EXPECT_EQ(NewColour(255, 255, 255).String(), "#ffffff");
  EXPECT_EQ(ParseColour("#12345").GoString(), "Colour(0x012345)");
  // Printed as a signed number, as the format would.
  EXPECT_EQ(Colour().GoString(), "Colour(0x-00001)");
}

TEST(Colour, Brightness) {
  EXPECT_EQ(NewColour(0, 0, 0).Brightness(), 0.0);
  EXPECT_EQ(NewColour(255, 255, 255).Brightness(), 1.0);
  EXPECT_EQ(Colour().Brightness(), 1.0);
}

TEST(Colour, BrightenAndDarken) {
  struct Case {
    std::string_view from;
    double factor;
    bool orDarken;
    std::string_view want;
  };
  // Truncation shows in the results: 255 * 0.5 is 127.5 and gives 7f. With orDarken a light colour
  // takes the negated factor, so "#fafafa" at 0.1 falls from 250 to 225, e1; without it the same
  // factor rises from 250 to 250.5 and stays fa.
  const Case cases[] = {
      {"#ffffff", 0.5, true, "#7f7f7f"},  {"#fafafa", 0.1, true, "#e1e1e1"},
      {"#272822", 0.1, true, "#3c3d38"},  {"#000000", 0.1, true, "#191919"},
      {"#fafafa", 0.1, false, "#fafafa"}, {"#ffffff", -1, false, "#000000"},
      {"#000000", 1, false, "#ffffff"},
  };
  for (const auto& c : cases) {
    Colour from = ParseColour(c.from);
    Colour got = c.orDarken ? from.BrightenOrDarken(c.factor) : from.Brighten(c.factor);
    EXPECT_EQ(got.String(), c.want) << c.from << " " << c.factor;
  }
  EXPECT_EQ(Colour().BrightenOrDarken(0.5).String(), "#7f7f7f");
}

TEST(Colour, Distance) {
  Colour black = NewColour(0, 0, 0), white = NewColour(255, 255, 255);
  EXPECT_EQ(black.Distance(black), 0.0);
  EXPECT_EQ(black.Distance(white), std::sqrt(584970.0));
  // Red to blue has a mean red of 127 and no green term: 162308 + 162562 = 324870.
  EXPECT_EQ(NewColour(255, 0, 0).Distance(NewColour(0, 0, 255)), std::sqrt(324870.0));
}

}  // namespace
}  // namespace tintel
