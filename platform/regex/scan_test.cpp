#include "platform/regex/scan.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/regex/adapt.h"
#include "platform/regex/pattern.h"
#include "platform/regex/rewrite.h"
#include "platform/regex/tree.h"

namespace platform::regex {
namespace {

// Only a pattern whose step may scan far pays for the guarded retry.
TEST(ScanTest, StepsThatMayScanFarAreTold) {
  struct Case {
    const char* pattern;
    bool scans;
  };
  for (const Case& c : {
           // What follows each repetition cannot begin with what it takes.
           Case{R"(a*b*c)", false},
           Case{R"(x{2,}y{17,})", false},
           Case{R"((?:a*|b)c*d)", false},
           Case{R"(\d+\s*)", false},
           Case{R"((a*)b+?)", false},
           // Outside ASCII word characters and blanks are apart too; a
           // negated class may take either, a caseless k U+212A.
           Case{R"(\w+\s+x)", false},
           Case{R"(\s+\S+x)", false},
           Case{R"([a-z]+é+x)", false},
           Case{R"([^\x00-\x7f]+\s+x)", true},
           Case{R"([^\s"]+\s+x)", false},
           Case{R"(\S+\h+x)", true},  // U+180E is of \h, not of \s
           Case{R"((?i)[a-z]+\x{212A}+x)", true},
           // A choice repeated a few times, outside a repetition, ends in a
           // few places.
           Case{R"([^:]?[ ,;]*:)", false},
           Case{R"((\s{2,3})(.{1,20})$)", false},
           Case{R"((?:x\s?)*\s+y)", true},
           // A repetition that ends the match runs once.
           Case{R"(a*b*)", false},
           Case{R"(a*(?<name>b*))", false},
           Case{R"((?:a*|b*))", false},
           Case{R"(a*(b*)+)", false},
           Case{R"(\s+.*)", false},
           Case{R"(/(\\\\|\\/|[^\n])*/[gisx]*)", false},  // a regular expression literal
           // Each step of the first enters the scan of the second further on.
           Case{R"(.*?\s+x)", true},
           Case{R"((?:.|\n)*?\s+x)", true},
           Case{R"((a*b*)*c)", true},
           Case{R"(\s+(?>\s*)x)", true},
           // A lazy "." takes a step a character; a lazy class that what
           // follows cannot begin with is made possessive and scans, and a
           // greedy "." gives back in one step.
           Case{R"(^=[a-zA-Z0-9]+\s+.*?\n=cut)", false},  // a block of documentation
           Case{R"((?s)^=[a-zA-Z0-9]+\s+.*?\n=cut)", false},
           Case{R"(\s+[^\n]*?\n)", true},
           Case{R"(\s+.*\n)", true},
           // A look-around's end is not the match's; a negative one fails
           // where its content matches.
           Case{R"(a*(?=b*))", false},
           Case{R"(a*(?!b*))", false},
           Case{R"(.*?(?=\s+))", false},
           Case{R"(.*?(?=\s+)x)", true},
           Case{R"(.*?(?!\s+))", true},
           // What is restless in a look-around or an atomic group stays there.
           Case{R"((?=\s+.*)\s*x)", false},
           Case{R"((?>\s*)\s+x)", false},
           // A repetition of a group never gone back into, possessive or in
           // an atomic group or a look-around that has matched, reads its
           // run without a step, as a run of one character does.
           Case{R"(\s*(?:\s|#)*+x)", true},
           Case{R"(\s*(?:\s|#){17,}+x)", true},
           Case{R"re(.*?(?:\\.|[^"\\])*+")re", true},
           Case{R"(\s*(?>(?:\s|#)*)x)", true},
           Case{R"(\s*(?=(?:\s|#)*)x)", true},
           Case{R"(\s*[\s#]*+x)", true},
           Case{R"((?:\s|#)*+x)", false},
           Case{R"(\s*(?:\s|#){0,16}+x)", false},
           Case{R"(a*(?:\s|#)*+)", false},
           Case{R"((?>(?:\s|#)*)\s*x)", false},
           // Many ways to one place: a repetition whose alternatives begin
           // alike, or a choice that does inside one; a choice alone is
           // bounded by the pattern.
           Case{R"((?:a|a)*\s+x)", true},
           Case{R"((?:(?:a|ab)b?)*\s+x)", true},
           Case{R"((?:\\.|[^"\\])*\s+x)", true},  // the class takes blanks
           Case{R"((?:\\.|[^"\\\s])*\s+x)", false},
           Case{R"((foo|for)\s+x)", false},
           // What the tree reads as opaque, or cannot read.
           Case{R"((*ACCEPT)a*b*)", true},
           Case{R"((a*)\1)", true},
           Case{R"((a)\1)", true},
           Case{R"(\X)", true},
           Case{R"((?:foo|bar)\b)", false},
       }) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(MayScanPerStep(c.pattern, EngineProbe()), c.scans);
    if (!Parse(c.pattern, EngineProbe())) continue;  // the adapter refuses what the tree cannot read
    // As a lexer's rule is compiled.
    auto p = Pattern::Compile(std::string("\\G(?:") + c.pattern + ")");
    ASSERT_TRUE(p) << p.error();
    EXPECT_EQ((*p)->scansPerStep(), c.scans);
  }
}

// The guarded form looks at the deadline just before what may scan far, and
// before every item only where that is not known.
TEST(ScanTest, TheGuardedFormLooksWhereAStepMayScan) {
  struct Case {
    const char* pattern;
    const char* looks;  // the pattern with its callouts; null: everywhere
  };
  for (const Case& c : {
           Case{R"(.*?\s+x)", R"(.*?(?C)\s+x)"},
           Case{R"((v-\d+)(=".+)(:\d+)(>))", R"((v-\d+)(=".+)(:(?C)\d+)(>))"},
           Case{R"((a+)b*?\1)", R"((a+)(?C)b*?(?C)\1)"},
           Case{R"(a*b*c)", ""},  // no step scans
           Case{R"((*ACCEPT)a*b*)", nullptr},
           Case{R"(a\K.*b)", nullptr},
       }) {
    SCOPED_TRACE(c.pattern);
    const ParsedPattern parsed(c.pattern, EngineProbe());
    ASSERT_TRUE(parsed.tree());
    const ScanReading reading = ReadScans(*parsed.tree());
    EXPECT_EQ(reading.everywhere, c.looks == nullptr);
    EXPECT_EQ(reading.scans, c.looks == nullptr || *c.looks != '\0');
    if (c.looks && *c.looks) {
      EXPECT_EQ(AdaptWithLooks(parsed, reading.points), c.looks);
    }
  }
}

}  // namespace
}  // namespace platform::regex
