/*
 * Checks the XML and Xorg lexers, each with one test for registry lookups and one for token
 * streams. The expected tokens spell out the fallbacks too, such as one Error token per character
 * where no rule fits.
 */
#include <gtest/gtest.h>

#include <string>

#include "lexers/lexers.h"
#include "lexers/testing/lexertest.h"
#include "lexers/x/x.h"

namespace tintel::lexers {
namespace {

using testing::Case;

constexpr const char* kDq = "\"";
// Wraps a text in double quotes to spare the cases their escapes. It returns a std::string so that
// "<a href=" + q("x") compiles, which two plain literals would not.
std::string q(std::string_view s) { return kDq + std::string(s) + kDq; }

TEST(XMLTest, Lookups) {
  EXPECT_EQ(Get("xml"), x::XML);
  for (const char* file : {"a.xml", "a.xsl", "feed.rss", "a.xsd", "a.wsdl", "a.wsf", "a.svg"})
    EXPECT_EQ(Registry().Match(file), x::XML) << file;
  // "*.xslt" is HTML's too, and HTML is registered earlier.
  EXPECT_EQ(Registry().Match("style.xslt"), Get("HTML"));
  // One lexer answers to several MIME types, so SVG and Atom documents are tokenised as plain XML.
  EXPECT_EQ(Registry().MatchMimeType("image/svg+xml"), x::XML);
  EXPECT_EQ(Registry().MatchMimeType("application/atom+xml"), x::XML);
  // The counts mirror the four states of the XML table, and a rule added to one of them must be
  // counted here.
  testing::ExpectRuleCounts(x::XML, {{"root", 8}, {"comment", 3}, {"tag", 3}, {"attr", 4}});
}

TEST(XMLTest, Tokens) {
  // In the comment case the text rule stops at each dash, the closing rule is tried there, and a
  // lone dash then becomes a token of its own. "disabled" has no equals sign, so no tag rule fits
  // and each of its eight letters is an Error until the bracket closes the tag. In "b =" the blank
  // before the sign belongs to the name, the one after it is Text.
  const Case cases[] = {
      {"XML", "<a href=" + q("x") + ">t</a>",
       {{NameTag, "<a"}, {Text, " "}, {NameAttribute, "href="}, {LiteralString, q("x")},
        {NameTag, ">"}, {Text, "t"}, {NameTag, "</a>"}}},
      {"XML", "AT&T rocks", {{Text, "AT"}, {Error, "&"}, {Text, "T rocks"}}},
      {"XML", "&amp;&#x41;", {{NameEntity, "&amp;"}, {NameEntity, "&#x41;"}}},
      {"XML", "<?xml version=" + q("1.0") + "?>",
       {{CommentPreproc, "<?xml version=" + q("1.0") + "?>"}}},
      {"XML", "<!DOCTYPE note>", {{CommentPreproc, "<!DOCTYPE note>"}}},
      {"XML", "<![CDATA[a\n<b>]]>x",
       {{CommentPreproc, "<![CDATA[a\n<b>]]>"}, {Text, "x"}}},
      {"XML", "<!-- a-b -->x",
       {{Comment, "<!--"}, {Comment, " a"}, {Comment, "-"}, {Comment, "b "}, {Comment, "-->"},
        {Text, "x"}}},
      {"XML", "<input disabled>",
       {{NameTag, "<input"}, {Text, " "}, {Error, "d"}, {Error, "i"}, {Error, "s"},
        {Error, "a"}, {Error, "b"}, {Error, "l"}, {Error, "e"}, {Error, "d"}, {NameTag, ">"}}},
      {"XML", "<a b=c>",
       {{NameTag, "<a"}, {Text, " "}, {NameAttribute, "b="}, {LiteralString, "c"},
        {NameTag, ">"}}},
      {"XML", "<a b = 'c d'>",
       {{NameTag, "<a"}, {Text, " "}, {NameAttribute, "b ="}, {Text, " "},
        {LiteralString, "'c d'"}, {NameTag, ">"}}},
      // Quoted values may span lines; names may hold colons, dots and dashes.
      {"XML", "<x:a xml:lang=" + q("a\nb") + "\n/>",
       {{NameTag, "<x:a"}, {Text, " "}, {NameAttribute, "xml:lang="}, {LiteralString, q("a\nb")},
        {Text, "\n"}, {NameTag, "/>"}}},
      {"XML", "<br/>", {{NameTag, "<br"}, {NameTag, "/>"}}},
      {"XML", "< / a >", {{NameTag, "< / a >"}}},
      {"XML", "< a\n>", {{NameTag, "< a"}, {Text, "\n"}, {NameTag, ">"}}},
  };
  testing::ExpectCases(cases);
}

TEST(XorgTest, Lookups) {
  EXPECT_EQ(Get("xorg.conf"), x::Xorg);
  EXPECT_EQ(Registry().Match("xorg.conf"), x::Xorg);
  // The file pattern has no wildcard, so it must equal the whole file name.
  EXPECT_NE(Registry().Match("my-xorg.conf"), x::Xorg);
  EXPECT_TRUE(x::Xorg->Config().MimeTypes.empty());
  testing::ExpectRuleCounts(x::Xorg, {{"root", 5}});
}

TEST(XorgTest, Tokens) {
  // "Video Card" holds a blank, which the section rule's quoted word does not allow, so the
  // general keyword and value rule takes the line. A value runs up to a # or a newline and thus
  // keeps the blank before "# card". White space between keyword and value may include a newline,
  // which is why "x\nOption" makes Option the value of x.
  const Case cases[] = {
      {"Xorg", "Section " + q("Device"),
       {{KeywordNamespace, "Section"}, {TextWhitespace, " "}, {LiteralStringEscape, q("Device")}}},
      {"Xorg", "SubSection " + q("Display"),
       {{KeywordNamespace, "SubSection"}, {TextWhitespace, " "},
        {LiteralStringEscape, q("Display")}}},
      {"Xorg", "EndSubSection\nEndSection",
       {{KeywordNamespace, "EndSubSection"}, {TextWhitespace, "\n"},
        {KeywordNamespace, "EndSection"}}},
      {"Xorg", "Driver " + q("nv") + " # card",
       {{NameKeyword, "Driver"}, {TextWhitespace, " "}, {LiteralString, q("nv") + " "},
        {Comment, "# card"}}},
      {"Xorg", "Section " + q("Video Card"),
       {{NameKeyword, "Section"}, {TextWhitespace, " "}, {LiteralString, q("Video Card")}}},
      {"Xorg", "Option",
       {{Error, "O"}, {Error, "p"}, {Error, "t"}, {Error, "i"}, {Error, "o"}, {Error, "n"}}},
      {"Xorg", "Option\n",
       {{Error, "O"}, {Error, "p"}, {Error, "t"}, {Error, "i"}, {Error, "o"}, {Error, "n"},
        {TextWhitespace, "\n"}}},
      {"Xorg", "x\nOption",
       {{NameKeyword, "x"}, {TextWhitespace, "\n"}, {LiteralString, "Option"}}},
  };
  testing::ExpectCases(cases);
}

}  // namespace
}  // namespace tintel::lexers
