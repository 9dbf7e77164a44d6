#include "platform/regex/facts.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/regex/pattern.h"
#include "platform/regex/testing/facts.h"
#include "platform/regex/outlook.h"

namespace platform::regex {
namespace {

using facttest::checkFailures;
using facttest::forEachLongerText;

TEST(RegexTest, KeyedBodiesAreFoundOnlyWhereTheyHold) {
  const struct {
    const char* pattern;
    bool keyed;
  } cases[] = {
      {R"re((?s)(\$)([^$]*)(\$)(.*?)(\$)(\2)(\$)(\s+)(LANGUAGE)?)re", true},
      {R"re((?i)^( *#\+begin_)(\w+)( *\n)([\w\W]*?)(^ *#\+end_\2)( *$))re", true},
      {R"re(\[(=*)\[(?s:.*?)\]\1\])re", true},
      {R"re((=)(x*)(x?)(=)(?s:.*?)\2=)re", false},      // the opener matches in two ways
      {R"re((?i)(=)(x*)(X)(?s:.*?)\2=)re", false},      // "X" is one of x*'s
      {R"re((x+)(?s:.*?)\1)re", false},                 // the body may take what x+ would
      {R"re((=)(x*)(=)(?s:.*?)(=)\4)re", false},         // a group of the rest's own
      {R"re((=)(x*)(=)((?s:.*?))\4)re", false},         // the body's group
      {R"re((=)(x*)(=)(?s:.*?)\G\2)re", false},
      {R"re((=)(x*)(=)(?s:.*?)(?1)\2)re", false},
      {R"re(((=)(x*)(=)(?s:.*?)\3))re", false},         // its groups numbered from 2
      {R"re((=)(x*)(=)(?:.*?)\2)re", false},             // a body without newlines
      {R"re(#<<(.+)\n(^(?!\1$).*$\n)*^\1$)re", true},     // whole lines up to the closing one
      {R"re(#<<(.+) (^(?!\1$).*$\n)*^\1$)re", false},      // the lines walked from mid-line
      {R"re(#<<(.+)\n(^(?!\1).*$\n)*^\1$)re", false},     // a closing line of another kind
      {R"re(#<<(.+)\n(^(?!\1$).*$\n)*^\1$x)re", false},   // more after the closing line
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Pattern::Compile(std::string("\\G(?:") + c.pattern + ")")) << c.pattern;
    EXPECT_EQ(Facts::Learn(c.pattern, "m").KeyedBody(), c.keyed) << c.pattern;
  }
}

// The facts of a lazy body and of a string of escapes reach to the end of
// a line or of the text, or of the string's body: longer texts over fewer
// characters, with openers of one length and of several.
TEST(RegexTest, ALazyBodyThatFailedFailsWhereItReachesNoFurther) {
  const struct {
    const char* pattern;
    std::u32string_view alphabet;
  } cases[] = {
      {"x=.*?a", U"x=a\n"},
      {"x(?:==)?=(?:.|\\n)*?a", U"x=a\n"},
      {"x=[^\\n]*?a\\n", U"x=a\n"},
      {"(?s)x=.+?=a", U"x=a\n"},
      {"(?:x|==)=(?:.|\\n)*?xa", U"x=a\n"},
      {"x=(\\n|[\\w\\W]*?[^a]\\n)", U"x=a\n"},
      {"x(?:a\\n)?=(\\n|(?:.|\\n)*?[^a]\\n)", U"x=a\n"},
      {"(?:x|==)(=a|[\\s\\S]+?a=)", U"x=a\n"},
      {R"re("(?:\\.|[^\\\n"])*")re", U"\"\\x\n"},
      {R"re(`(\\\\|\\[^\\]|[^`\\])*`)re", U"`\\x\n"},
      {R"re("([^"\\]+|\\.)*"x)re", U"\"\\x\n"},
      {R"re((?s)"(\\\\|\\.|[^"\\])*?"\n)re", U"\"\\x\n"},
      {R"re('(?:\\[x']|[^'\\\n])*')re", U"'\\x\n"},
      {R"re(x?"(?:\\.|[^\\"])*"\n)re", U"\"\\x\n"},
      // escapes of several lengths, and of any length
      {R"re('(?:\\[x']|\\u[ux]{2}|[^'\\\n])*')re", U"'\\ux"},
      {R"re((?s)"(\\\\|\\[0-7]+|\\.|[^"\\])*")re", U"\"\\0x"},
      {R"re("(?:\\x[0-9]+\\|\\[x"]|[^\\"])*")re", U"\"\\x0"},
      // overlapping alternatives, openers of several characters or classes
      {R"re([qr]?"(\\\\|\\"|[^"])*"[c]?)re", U"\"\\qc"},
      {R"re(:'(\\\\|\\'|[^'])*')re", U":'\\x"},
      {R"re(<<[^>]*>>)re", U"<>x\n"},
      {R"re(x(?:[x=]|\s)+?(?:\s|=)x)re", U"x= \n"},
      // a quote that may begin a piece: the reading is followed piece by piece
      {R"re(@"(""|[^"])*")re", U"@\"\\x"},
      {R"re("(?:\\"x|[^"])*"\n)re", U"\"\\x\n"},
      {R"re("(?:\\["x]{2}|[^"\\])*"\n)re", U"\"\\x\n"},
      // the unrolled loop, in a group and alone, and as one alternative
      {R"re("([^"\\]*(?:\\.[^"\\]*)*)")re", U"\"\\x\n"},
      {R"re((?:`[^`\\]*(?:\\.[^`\\]*)*`)|(?:[a-z][\w.]*))re", U"`\\x."},
      {R"re(((?:`[^`\\]*(?:\\.[^`\\]*)*`)|(?:[a-z.][\w.]*))\s*(?=\())re", U"`\\x("},
      // two strings, each the other's other alternative
      {R"re("(?:\\.|[^\\"])*"|'(?:\\.|[^\\'])*'x)re", U"\"'\\x"},
      {R"re((?|(")(?:(\\?+).)*?"|(')(?:(\\?+).)*?'))re", U"\"'\\\n"},
      // no opener: the body begins the pattern
      {R"re(([^'\\]|\\.)*')re", U"'\\x\n"},
      // bodies closed by what their opener took
      {R"re((=)(x*)(=)(?s:.*?)(=)(\2)(=)(\s+)a)re", U"=xa "},
      {R"re((=)([ax]*)(=)(?s:.*?)(\2)(=)\n)re", U"=ax\n"},
      {R"re(^(=)(x+)( *\n)([\w\W]*?)(^=\2)( *$))re", U"=x \n"},
      {R"re((?i)^(=)(x+)(\n)([\w\W]*?)(^=\2)$)re", U"=xX\n"},
      {R"re(\[(=*)\[(?s:.*?)\]\1\])re", U"[]=x"},
      {R"re(=(x+)\n(^(?!\1$).*$\n)*^\1$)re", U"=x\na"},
  };
  for (const auto& [pattern, alphabet] : cases) {
    auto p = Pattern::Compile(std::string("\\G(?m)(?:") + pattern + ")");
    ASSERT_TRUE(p) << pattern;
    const Facts facts = Facts::Learn(pattern, "m");
    ASSERT_TRUE(facts.LazyBody() || facts.EscapeString() || facts.KeyedBody()) << pattern;
    SCOPED_TRACE(pattern);
    Matcher m((*p)->CaptureCount());
    std::size_t ruledOut = 0;
    forEachLongerText(alphabet, [&](const std::u32string& text) {
      ruledOut += checkFailures(**p, facts, m, text);
    });
    EXPECT_GT(ruledOut, 0u) << pattern;
  }
}

}  // namespace
}  // namespace platform::regex
