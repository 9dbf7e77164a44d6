/*
 * Checks the CSS helpers from the smallest up: writing one entry as declarations, shortening them,
 * finding a class name, and finally the whole table of a style. The first three run over lists of
 * input and expected output, and a failure prints its input. The last builds small styles in
 * memory, so the expected colours do not depend on any registered style.
 */
#include "formatters/html/css.h"

#include <gtest/gtest.h>

#include "formatters/html/html.h"

namespace tintel::html {
namespace {

// value() throws on text that does not parse, so a mistyped case fails its test and is not taken
// for an empty entry.
StyleEntry entry(std::string_view text) { return ParseStyleEntry(text).value(); }

TEST(StyleEntryToCSS, Declarations) {
  struct Case {
    std::string_view entry, css;
  };
  // The output order is fixed whatever the order of the input, and "#FFF" comes out as six
  // lower-case digits. Negated flags and a border produce no text.
  const Case cases[] = {
      {"", ""},
      {"nobold noitalic nounderline noinherit border:#f00", ""},
      {"#272822 bg:#fafafa", "color: #272822; background-color: #fafafa"},
      {"underline italic bold bg:#000 #FFF",
       "color: #ffffff; background-color: #000000; font-weight: bold; font-style: italic; "
       "text-decoration: underline"},
      {"italic", "font-style: italic"},
  };
  for (const auto& c : cases) EXPECT_EQ(StyleEntryToCSS(entry(c.entry)), c.css) << c.entry;
}

TEST(CompressStyle, Parts) {
  struct Case {
    std::string_view in, out;
  };
  // In "a:  b ;; c  d: e: f" the first part shrinks to "a:b", the empty one leaves only its
  // semicolon, and the last becomes "c d: e: f" and then "c d:e: f", as only the first colon loses
  // its blank.
  const Case cases[] = {
      {"color: #272822; background-color: #fafafa", "color:#272822;background-color:#fafafa"},
      {"color: #111111; font-weight: bold", "color:#111;font-weight:bold"},
      {"color: #ffffff", "color:#fff"},
      {"color: #f8f8f2", "color:#f8f8f2"},
      {"", ""},
      {"a: b;", "a:b;"},
      {"a:  b ;; c  d: e: f", "a:b;;c d:e: f"},
      {"margin-right: 0.4em; padding: 0 0.4em 0 0.4em;color: #7f7f7f",
       "margin-right:0.4em;padding:0 0.4em 0 0.4em;color:#7f7f7f"},
      // Only a part holding "#" is shortened, and only at its end.
      {"x: aabbcc", "x:aabbcc"},
      {"x: #aabbcc y", "x:#aabbcc y"},
      {"#aabbcc", "#abc"},
  };
  for (const auto& c : cases) EXPECT_EQ(compressStyle(c.in), c.out) << c.in;
}

TEST(CSSClass, FallsBackThroughParent) {
  struct Case {
    TokenType type;
    std::string_view cls;
  };
  // NameKeyword has no row of its own and takes the "n" of Name. Text has a row with an empty
  // class, while 9999 and the negative value find no row at all; both ways give an empty result.
  const Case cases[] = {
      {Keyword, "k"}, {NameKeyword, "n"},     {LiteralStringName, "s"}, {Background, "tintel"},
      {Text, ""},     {TextSymbol, ""},       {TextWhitespace, "w"},    {None, ""},
      {EOFType, ""},  {TokenType(1234), "k"}, {TokenType(9999), ""},    {TokenType(-12345), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(cssClass(c.type, ""), c.cls) << c.type.String();
  EXPECT_EQ(cssClass(Keyword, "p-"), "p-k");
  // The prefix is added only to a class that exists.
  EXPECT_EQ(cssClass(Text, "p-"), "");
}

TEST(CSSTable, RowsDifferFromBackground) {
  // Each entry stands for one way of relating to the background: same colour, an added flag, a
  // type without a class row, a flag stated off, a border alone, and a type that also has fixed
  // layout.
  auto s = MustNewStyle("s", {{Background, "#111 bg:#fff"},
                              {Keyword, "#111"},
                              {Name, "bold"},
                              {NameKeyword, "#f00"},
                              {Comment, "nobold"},
                              {Error, "border:#f00"},
                              {LineNumbers, "#123456"}});
  const CSSTable& t = cssTable(*s);
  // Compares addresses, not contents: the second call must return the very same table.
  EXPECT_EQ(&t, &cssTable(*s));  // made once
  EXPECT_EQ(t.rows.at(Background), "color: #111111; background-color: #ffffff");
  EXPECT_FALSE(t.rows.contains(Keyword));  // same as the background
  EXPECT_EQ(t.rows.at(Name), "font-weight: bold");
  // The style does not mention NameFunction; it inherits bold from Name, and the row shows it.
  EXPECT_EQ(t.rows.at(NameFunction), "font-weight: bold");
  EXPECT_FALSE(t.rows.contains(NameKeyword));  // no class row
  EXPECT_EQ(t.rows.at(Comment), "");           // differs only by a flag stated off
  EXPECT_EQ(t.rows.at(Error), "");             // differs only by its border
  // No blank follows the layout's last semicolon, since the layout is put straight in front of the
  // style's own declarations.
  EXPECT_EQ(t.rows.at(LineNumbers), "margin-right: 0.4em; padding: 0 0.4em 0 0.4em;color: #123456");
  EXPECT_EQ(t.rows.at(LineNumbersTable),
            "margin-right: 0.4em; padding: 0 0.4em 0 0.4em;color: #888888");
  EXPECT_EQ(t.rows.at(LineHighlight), "display: block; width: 100%;background-color: #e5e5e5");
  EXPECT_EQ(t.rows.at(LineTable),
            "border-spacing: 0; padding: 0; margin: 0; border: 0; width: auto; overflow: auto; "
            "display: block;");
  EXPECT_EQ(t.rows.at(LineTableTD), "vertical-align: top; padding: 0; margin: 0; border: 0;");
  // The short form is made from the full row, so both colours lose their doubled digits.
  EXPECT_EQ(t.compressed.at(Background), "color:#111;background-color:#fff");

  // A style without entries still has a Background row, so at() finds it and does not throw.
  auto empty = MustNewStyle("empty", {});
  EXPECT_EQ(cssTable(*empty).rows.at(Background), "");
}

}  // namespace
}  // namespace tintel::html
