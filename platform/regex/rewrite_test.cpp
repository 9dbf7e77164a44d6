#include "platform/regex/rewrite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/regex/adapt.h"
#include "platform/regex/pattern.h"
#include "platform/regex/testing/match.h"
#include "platform/utf8.h"

namespace platform::regex {
namespace {

using testing::AsCompiled;
using testing::AsWritten;
using testing::MatchAt;

// Every text of up to `most` pieces.
std::vector<std::u32string> textsOf(const std::vector<std::u32string>& pieces, int most) {
  std::vector<std::u32string> all{U""}, last{U""};
  for (int n = 0; n < most; ++n) {
    std::vector<std::u32string> next;
    for (const std::u32string& t : last)
      for (const std::u32string& p : pieces) next.push_back(t + p);
    all.insert(all.end(), next.begin(), next.end());
    last = std::move(next);
  }
  return all;
}

// Both forms give the same match and groups at every position of every text.
void expectSameMatches(std::string_view pattern, const std::vector<std::u32string>& pieces,
                       int most) {
  SCOPED_TRACE(std::string(pattern));
  const auto original = AsWritten(pattern), rewritten = AsCompiled(pattern);
  ASSERT_TRUE(original && rewritten);
  ASSERT_EQ(rewritten->CaptureCount(), original->CaptureCount());
  int differ = 0;
  for (const std::u32string& text : textsOf(pieces, most)) {
    for (std::size_t pos = 0; pos <= text.size(); ++pos) {
      const std::string want = MatchAt(*original, text, pos), got = MatchAt(*rewritten, text, pos);
      if (got != want && ++differ <= 3) {
        std::string utf8;
        utf8::AppendUTF8(utf8, text);
        ADD_FAILURE() << "at " << pos << " of \"" << utf8 << "\": " << got << ", not " << want;
      }
    }
  }
}

std::vector<std::u32string> chars(std::u32string_view s) {
  std::vector<std::u32string> out;
  for (char32_t c : s) out.emplace_back(1, c);
  return out;
}

// Pieces of texts of bracketed comments, two levels of them.
const std::vector<std::u32string> kBrackets = {U"--[[", U"--[=[", U"]]", U"]=]", U" ",
                                               U"\n",   U".",     U"x",  U"--"};

struct Case {
  const char* in;
  const char* out;  // nullptr: left as it is
  std::vector<std::u32string> pieces;
  int most;
};

const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      // A run alone in a repeat is taken a character at a time.
      {R"((?:(-)x|\s+)*(\s?)a)", R"((?:(-)x|\s)*(\s?)a)", chars(U"-x a\t"), 6},
      {R"((?:(-)x|\s+)+(\s?)a)", R"((?:(-)x|\s)+(\s?)a)", chars(U"-x a"), 6},
      {R"((?:-x|\s+)*+a)", R"((?:-x|\s)*+a)", chars(U"-x a"), 6},
      {R"((?:\s+)*(\s)a)", R"((?:\s)*(\s)a)", chars(U" a\t"), 6},
      {R"([a-z]+(?=(?:(?:--\[(=*)\[[\s\S]*?\](\1)\])|(?:--.*$)|(?:\s+))*[.:]))",
       R"([a-z]+(?=(?:(?:--\[(=*)\[(?:[^\x{5d}]*+(?!\](?:\1)\](?:\s)*--\[(?:\1)\[)\])*?[^\x{5d}]*+\](\1)\])|(?:--(?!\[(?:\[.*\]\]|=\[.*\]=\]|==\[.*\]==\]|===\[.*\]===\])$).*$)|(?:\s))*[.:]))",
       {U"f", U" ", U"\n", U"--", U"[=[", U"]=]", U"]]", U".", U"x"},
       4},
      {R"(#:(?:\|[^|]*\||\\[\w\W]|[^|\\()[\]{}",\'`;\s]+)+)",
       R"(#:(?:\|[^|]*\||\\[\w\W]|[^|\\()[\]{}",\'`;\s])+)",
       {U"#:", U"|", U"\\", U"a", U" ", U"("},
       5},
      // A lazy body in a repeat: it takes no closer that blanks and an
      // opener of its level follow, and the rest of a line is not tried
      // where a bracket of a few levels fills it: the repeat reaches those
      // ends the other way first.
      {R"((?:--\[(=*)\[[\w\W]*?\](\1)\]|--.*$|\s)*([.:]))",
       R"((?:--\[(=*)\[(?:[^\x{5d}]*+(?!\](?:\1)\](?:\s)*--\[(?:\1)\[)\])*?[^\x{5d}]*+\](\1)\]|--(?!\[(?:\[.*\]\]|=\[.*\]=\]|==\[.*\]==\]|===\[.*\]===\])$).*$|\s)*([.:]))",
       kBrackets, 5},
      {R"((?:--\[(=*)\[[^x]*?\](\1)\]|\s)+(\.))",
       R"((?:--\[(=*)\[(?:(?!\](?:\1)\](?:\s)*--\[(?:\1)\[)[^x])*?\](\1)\]|\s)+(\.))", kBrackets,
       5},
      {R"((?:--.*$|--\[(=*)\[[\s\S]*?\](\1)\]|\s)*(\.))",
       R"((?:--.*$|--\[(=*)\[(?:[^\x{5d}]*+(?!\](?:\1)\](?:\s)*--\[(?:\1)\[)\])*?[^\x{5d}]*+\](\1)\]|\s)*(\.))",
       kBrackets, 5},
      {R"((?:--\[(\**)\[[\s\S]*?\](\1)\]|--.*$|\s)*(\.))",
       R"((?:--\[(\**)\[(?:[^\x{5d}]*+(?!\](?:\1)\](?:\s)*--\[(?:\1)\[)\])*?[^\x{5d}]*+\](\1)\]|--(?!\[(?:\[.*\]\]|\*\[.*\]\*\]|\*\*\[.*\]\*\*\]|\*\*\*\[.*\]\*\*\*\])$).*$|\s)*(\.))",
       {U"--[[", U"--[*[", U"]]", U"]*]", U" ", U"\n", U".", U"x", U"--"}, 5},
      {R"((?:--\[(=*)\[[\s\S]*?\](\1)\]|--.*$)*\n(?!\1))", nullptr, kBrackets, 5},
      {R"((--\[(=*)\[[\s\S]*?\](\2)\]|\s)*\.)", nullptr, kBrackets, 5},
      {R"((?:--\[(=*)\[[\s\S]*?\](\1)\]|[\s\]=])*(\.))",
       R"((?:--\[(=*)\[(?:[^\x{5d}]*+(?!\](?:\1)\](?:[\s\]=])*--\[(?:\1)\[)\])*?[^\x{5d}]*+\](\1)\]|[\s\]=])*(\.))",
       kBrackets, 5},
      {R"((?:<(=*)<[\s\S]*?<(\1)<|\s)*\.)", nullptr, {U"<<", U"<=<", U" ", U"a", U"."}, 6},
      {R"((?:--\[(=*)\[[\s\S]*?\](\1)\]|\s)*+\.)", nullptr, kBrackets, 5},
      {R"((?:--\[(=*)\[[\s\S]*\](\1)\]|\s)*\.)", nullptr, kBrackets, 5},
      // Where it would not be exact (see the next test).
      {R"((-x|\s+)*a)", nullptr, chars(U"-x a"), 5},
      {R"((?:-x|\s+)*?(\s?)a)", nullptr, chars(U"-x a"), 5},
      {R"((?>-x|\s+)*\sa)", nullptr, chars(U"-x a"), 5},
      {R"((?:-x|\s++)*\sa)", nullptr, chars(U"-x a"), 5},
      {R"((?:-x|(?>\s+))*\sa)", nullptr, chars(U"-x a"), 5},
      {R"((?:-x|(\s+))*a)", nullptr, chars(U"-x a"), 5},
      {R"((?: x|\s+)*)", nullptr, chars(U"x a"), 5},
      {R"((?:x?|\s+)*(\s?)a)", nullptr, chars(U"x a"), 5},
      {R"((?:\x{a0}x|\s+)*)", nullptr, chars(U"x \u00a0"), 5},
      {R"((?:-x|\s+){0,3}a)", nullptr, chars(U"-x a"), 5},
      {R"((?:-x|\s+){2,}a)", nullptr, chars(U"-x a"), 5},
      {R"((?:-x|\s+?)*a)", nullptr, chars(U"-x a"), 5},
      // A reference to a group of a few texts, closing a body of anything,
      // is written as each text.
      {R"((?s)<\s*(script|style)\s*.*?>.*?<\s*/\1\s*>)",
       R"((?s)(?|(?:<\s*(script)\s*.*?>.*?<\s*/(?:script)\s*>)|(?:<\s*(style)\s*.*?>.*?<\s*/(?:style)\s*>)))",
       {U"<", U"/", U">", U" ", U"script", U"style", U"\n"},
       5},
      {R"((["'])([\s\S]*?)\1)",
       R"((?|(?:(\x{22})([\s\S]*?)(?:\x{22}))|(?:(\x{27})([\s\S]*?)(?:\x{27}))))", chars(U"\"'a\n"),
       6},
      {R"(x(a??)[\s\S]*?b\1)", R"((?|(?:x()[\s\S]*?b(?:))|(?:x(a)[\s\S]*?b(?:a))))",
       chars(U"xab\n"), 6},
      {R"((a|b)(?:.|\n)*?(?:x|\1)+)",
       R"((?|(?:(a)(?:.|\n)*?(?:x|(?:a))+)|(?:(b)(?:.|\n)*?(?:x|(?:b))+)))", chars(U"abx\n"), 5},
      // Through the groups that capture, out to where the reference is and
      // beyond.
      {R"((?s)(\s)((\*\*|__).*?)\3((?=\W|\n)))",
       R"((?s)(?|(?:(\s)((\x{2a}\x{2a}).*?)(?:\x{2a}\x{2a})((?=\W|\n)))|(?:(\s)((__).*?)(?:__)((?=\W|\n)))))",
       {U" ", U"**", U"*", U"__", U"a", U"\n"},
       5},
      // After a choice of words that one character after them tells apart.
      {R"((?is)(java|javascript)(\s+)(AS)(\s+)('|\$\$)(.*?)(\5))",
       R"((?is)(?|(?:(java|javascript)(\s+)(AS)(\s+)(\x{27})(.*?)((?:\x{27})))|(?:(java|javascript)(\s+)(AS)(\s+)(\x{24}\x{24})(.*?)((?:\x{24}\x{24})))))",
       {U"java", U"script", U"Script", U" ", U"as", U"'", U"$$", U"x"},
       5},
      {R"((a|ab)x(c|bc)[\s\S]*?\2?)",
       R"((?|(?:(a|ab)x(c)[\s\S]*?(?:c)?)|(?:(a|ab)x(bc)[\s\S]*?(?:bc)?)))", chars(U"abcx"), 6},
      // Where the body stays on its line, or there is none: a try costs little.
      {R"((\*\*|__).*?\1)", nullptr, {U"**", U"__", U"a", U"\n"}, 5},
      {R"(:(['"]?)[a-z]\w*\b\1)", nullptr, chars(U":'\"ab "), 5},
      {R"((<<-?)("|')()(\2)(.*?\n))", nullptr, {U"<<", U"-", U"'", U"\"", U"a", U"\n"}, 5},
      {R"((["'])((?:\\.|[^\\])*?)\1)", nullptr, chars(U"\"'\\a\n"), 5},
      // Where it would not be exact (see the next test), or cannot be read.
      {R"(\w*(ab|cd)[\s\S]*?\1)", nullptr, {U"ab", U"cd", U"x"}, 5},
      {R"((a|ab)(c|bc)[\s\S]*?\2?)", nullptr, chars(U"abc"), 5},
      {R"((?:(a|b)(?i)x[\s\S]*?\1|y))", nullptr, chars(U"abxXyY"), 4},
      {R"((?i:(ab|cd))[\s\S]*?\1)", nullptr, {U"ab", U"AB", U"cd", U"Cd"}, 3},
      {R"((a|b)+[\s\S]*?\1)", nullptr, chars(U"ab"), 5},
      {R"((a|b)(c+)[\s\S]*?\1\2)", nullptr, chars(U"abc"), 5},
      {R"((?:(a|b)x|y)[\s\S]*?\1)", nullptr, chars(U"abxy"), 4},
      {R"((?<n>a|b)[\s\S]*?\1)", nullptr, chars(U"ab"), 4},
      {R"((?|(a)|(b))[\s\S]*?\1)", nullptr, chars(U"ab"), 4},
      {R"((a|b)[\s\S]*?\g{-1})", nullptr, chars(U"ab"), 4},
  };
  return all;
}

TEST(RewriteTest, RewritesWhereExactAndOnlyThere) {
  for (const Case& c : cases()) {
    const std::string out = c.out ? c.out : c.in;
    EXPECT_EQ(Rewrite(c.in, EngineProbe()), out) << c.in;
    EXPECT_EQ(Rewrite(out, EngineProbe()), out) << c.in;  // the facts rewrite what the adapter rewrote
  }
}

TEST(RewriteTest, RewrittenPatternsMatchAsTheOriginalsDo) {
  for (const Case& c : cases()) expectSameMatches(c.in, c.pieces, c.most);
}

// What each condition guards against: the rewrite made without it gives
// another match or other groups.
TEST(RewriteTest, WithoutItsConditionsARewriteWouldChangeMatches) {
  struct Naive {
    const char* pattern;
    const char* naive;
    std::u32string text;
  } cases[] = {
      {R"((-x|\s+)*a)", R"((-x|\s)*a)", U"  a"},                   // the repeat captures
      {R"((?:-x|\s+)*?(\s?)a)", R"((?:-x|\s)*?(\s?)a)", U"   a"},  // the repeat is lazy
      {R"((?>-x|\s+)*\sa)", R"((?>-x|\s)*\sa)", U"  a"},           // the repeat is atomic
      {R"((?:-x|\s++)*\sa)", R"((?:-x|\s)*\sa)", U"  a"},          // the run is possessive
      {R"((?:-x|(\s+))*a)", R"((?:-x|(\s))*a)", U"  a"},           // the run captures
      {R"((?: x|\s+)*)", R"((?: x|\s)*)", U"  x"},                 // another begins with it
      {R"((?:x?|\s+)*(\s?)a)", R"((?:x?|\s)*(\s?)a)", U"  a"},     // another may be empty
      {R"((?:\x{a0}x|\s+)*)", R"((?:\x{a0}x|\s)*)", U" \u00a0x"},  // ... outside ASCII
      {R"((?:-x|\s+){0,3}a)", R"((?:-x|\s){0,3}a)", U"    a"},     // the repeat is bounded
      {R"(\w*(ab|cd)[\s\S]*?\1)", R"((?|\w*(ab)[\s\S]*?ab|\w*(cd)[\s\S]*?cd))",
       U"ababcdcd"},  // the run before may take a text
      {R"((a|ab)(c|bc)[\s\S]*?\2?)", R"((?|(a|ab)(c)[\s\S]*?c?|(a|ab)(bc)[\s\S]*?(?:bc)?))",
       U"abc"},  // a choice before that a text may follow either way
      {R"((?:(a|b)(?i)x[\s\S]*?\1|y))", R"((?:(?|(?:(a)(?i)x[\s\S]*?a)|(?:(b)(?i)x[\s\S]*?b))|y))",
       U"Y"},  // the flag reaches y
      {R"((?i:(ab|cd))[\s\S]*?\1)", R"((?|(?i:(ab))[\s\S]*?ab|(?i:(cd))[\s\S]*?cd))",
       U"ABAB"},  // the group is case-blind, the reference is not
      {R"((?:--\[(=*)\[[\s\S]*?\](\1)\]|--.*$)*\n(?!\1))",
       R"((?:--\[(=*)\[[\s\S]*?\](\1)\]|--(?!\[(?:\[.*\]\]|=\[.*\]=\])$).*$)*\n(?!\1))",
       U"--[[x]]\n"},  // what follows refers to the bracket's group
      {R"((?:<(=*)<[\s\S]*?<(\1)<|\s)*\.)",
       R"((?:<(=*)<(?:(?!<(?:\1)<(?:\s)*<(?:\1)<)[\s\S])*?<(\1)<|\s)*\.)",
       U"<<a<< <<."},  // the opener may be a closer
  };
  for (const Naive& c : cases) {
    const auto original = AsWritten(c.pattern), naive = AsWritten(c.naive);
    ASSERT_TRUE(original && naive);
    EXPECT_NE(MatchAt(*naive, c.text, 0), MatchAt(*original, c.text, 0)) << c.pattern;
    EXPECT_EQ(Rewrite(c.pattern, EngineProbe()), c.pattern);
  }
}

// Chains of brackets longer than the texts above reach: Lua's look-ahead
// for a "." after a function's name, on texts of up to 16 random pieces.
TEST(RewriteTest, GuardedBodiesMatchAsTheOriginalsDoOnLongerTexts) {
  const std::string lua =
      R"((?m)(?:[^\W\d]\w*)(?=(?:(?:--\[(=*)\[[\w\W]*?\](\1)\])|(?:--.*$)|(?:\s+))*[.:]))";
  const auto original = AsWritten(lua), rewritten = AsCompiled(lua);
  ASSERT_TRUE(original && rewritten);
  ASSERT_NE(Rewrite(lua, EngineProbe()), lua);
  const std::vector<std::u32string> pieces = {U"f",  U"--[[", U"--[=[", U"]]", U"]=]", U" ",
                                              U"\n", U".",    U":",     U"(",  U"--",  U"x"};
  uint64_t state = 48;
  int differ = 0;
  for (int n = 0; n < 4000; ++n) {
    std::u32string text = U"f";
    for (int k = 0, len = 1 + n % 16; k < len; ++k) {
      state = state * 6364136223846793005u + 1442695040888963407u;
      text += pieces[(state >> 33) % pieces.size()];
    }
    const std::string want = MatchAt(*original, text, 0), got = MatchAt(*rewritten, text, 0);
    if (got != want && ++differ <= 3) {
      std::string utf8;
      utf8::AppendUTF8(utf8, text);
      ADD_FAILURE() << "\"" << utf8 << "\": " << got << ", not " << want;
    }
  }
}

// The rewritten runs try each length once: 40 blanks that the original
// cuts into repetitions in 2^40 ways cost no more than 41 steps of each.
TEST(RewriteTest, ARunAloneInARepeatNoLongerBacktracksExponentially) {
  const std::string lua =
      R"((?:[^\W\d]\w*)(?=(?:(?:--\[(=*)\[[\w\W]*?\](\1)\])|(?:--.*$)|(?:\s+))*[.:]))";
  const auto p = AsCompiled("(?m)" + lua);
  ASSERT_TRUE(p);
  const std::u32string text = U"f\n" + std::u32string(40, U' ') + U"return 1 end\n";
  Matcher m(p->CaptureCount());
  EXPECT_FALSE(m.Match(*p, text, 0));
  EXPECT_FALSE(m.EngineError());
  const auto original = AsWritten("(?m)" + lua);
  ASSERT_TRUE(original);
  Matcher o(original->CaptureCount());
  EXPECT_FALSE(o.Match(*original, text, 0));
  EXPECT_TRUE(o.EngineError());  // the work bound, long before 2^40 steps
}

}  // namespace
}  // namespace platform::regex
