#include "platform/regex/facts.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/regex/pattern.h"
#include "platform/regex/testing/facts.h"
#include "platform/regex/outlook.h"

namespace platform::regex {
namespace {

using facttest::forEachShortText;

TEST(RegexTest, RequiredCharIsOneEveryMatchHolds) {
  struct Case {
    const char* pattern;
    char32_t required;
    std::size_t from;
    char32_t other = 0;  // the other of a closing pair
  } cases[] = {
      {"#.*\\n", U'\n', 1},  {"(\\s*)x", U'x', 0}, {"\"[^\"]*\"", U'"', 1},
      {"(?i)ab", U'b', 1},   {"a|b", 0, 0},        {"x(?i:k)", 0, 0},  // "k" has U+212A
      {"(?<=a)bc", U'c', 1}, {"\\d+", 0, 0},
      {"0[xX][0-9a-f]+", U'x', 1},  // a class of a letter's two cases
      {"a[ux]", U'u', 1, U'x'},     // either of a closing pair
      {"(?:ab|cb)", U'b', 1},       // alternatives that agree
      {"(?:ab|cd)x?", 0, 0},
      {"\\.{3}", U'.', 2},
      {"xé", 0, 0},                 // the last literal is outside ASCII
      {"(a)\\1b", U'b', 1},
      {R"((')(x*)(')\2('))", U'\'', 2},  // a reference takes nothing, at least
      {R"((x)\1(*ACCEPT)y)", 0, 0},      // a verb can end the match first
      // How far into the match the last one lies, at least.
      {R"(:'(\\\\|\\'|[^'])*')", U'\'', 2},
      {R"((?:'a'|'bb'))", U'\'', 2},
      {R"((?:ab|c)?x)", U'x', 0},
      {R"((?:ab|c)x*\.)", U'.', 1},
      {R"("(\\\\|\\"|[^"\n])*["\n])", U'\n', 1, U'"'},
      {R"(:(?:a|bc)[.:])", U'.', 2, U':'},
      {R"(x[ux]|y[xu])", U'u', 1, U'x'},
      {R"(x[ux]|y[xv])", 0, 0},  // pairs that differ
      {R"(a[\n\x1a])", U'\n', 1, U'\x1a'},  // members written as escapes of ASCII characters
  };
  // Every match holds the character (either case) that far in or further.
  const std::u32string alphabet = U"'\\:.abux\n\"";
  for (const auto& c : cases) {
    const Facts facts = Facts::Learn(c.pattern, "");
    EXPECT_EQ(facts.RequiredChar(), c.required) << c.pattern;
    if (!c.required) continue;
    EXPECT_EQ(facts.RequiredFrom(), c.from) << c.pattern;
    auto p = Pattern::Compile(std::string("\\G(?:") + c.pattern + ")");
    ASSERT_TRUE(p) << c.pattern;
    Matcher m((*p)->CaptureCount());
    const char32_t other = c.other                                      ? c.other
                           : std::isalpha(static_cast<int>(c.required)) ? c.required ^ 0x20
                                                                        : c.required;
    std::u32string text;
    for (std::size_t code = 0; code < 10000; ++code) {
      text.clear();
      for (std::size_t k = code, i = 0; i < 4; ++i, k /= 10) text.push_back(alphabet[k % 10]);
      for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if (!m.Match(**p, text, pos)) continue;
        bool held = false;
        for (std::size_t i = pos + facts.RequiredFrom(); i < text.size(); ++i)
          held = held || text[i] == c.required || text[i] == other;
        EXPECT_TRUE(held) << c.pattern << " in text " << code << " at " << pos;
      }
    }
  }
}

TEST(RegexTest, RequiredTextIsTheLastRunEveryMatchHolds) {
  struct Case {
    const char* pattern;
    bool caseless;
    std::u32string want;
  } cases[] = {
      {R"(/\*.*?\*/)", false, U"*/"},
      {R"(/\*(?:.|\n)*?\*/)", true, U"*/"},
      {R"("""(?:.|\n)*?""")", false, U"\"\"\""},
      {R"(x--?)", false, U"x-"},  // the last "-" is optional
      {R"(a{2}--)", false, U"--"},
      {R"(<%doc>.*?</%doc>)", false, U"</%doc>"},
      {R"(<%doc>.*?</%doc>)", true, U"</%"},  // letters fold with others
      {R"(a|b--)", false, U""},               // alternatives at the top
      {R"(("{3})(.*?)((?-i:""")))", true, U"\"\"\""},  // through groups passed once
      {R"((\{php\})(.*?)(\{/php\}))", false, U"{/php}"},
      {R"((<%doc>)(.*?)(</%doc>)(?s))", false, U"</%doc>"},
      {R"((?i)ab--)", false, U"--"},           // letters fold from there on
      {R"(\$/((?!/\$).)*/\$)", false, U"/$"},
      {R"((?=--)x)", false, U""},              // a look-ahead holds no text
      {"(?x)- - # the closing text\n", false, U"--"},  // blanks and comments are no text
      {R"((?:--)?x)", false, U""},             // an optional group
      {R"((?:--|x)y)", false, U""},            // a group of alternatives
      {R"((x)\1--)", false, U"--"},           // a back-reference leaves it required
      {R"((<%(?=.*?</%)\w+)(.*?)(>)(.*?)(</%\2\s*>)(?s))", false, U"</%"},
      {R"((x)\1(*ACCEPT)--)", false, U""},    // a verb can end the match first
      {R"(--+)", false, U""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Facts::Learn(c.pattern, c.caseless ? "i" : "").RequiredText(), c.want)
        << c.pattern << " " << c.caseless;
}

// Where a closing text rules a pattern out (it does not occur again),
// the pattern does not match, back-references or not.
TEST(RegexTest, AClosingTextThatDoesNotFollowRulesOutNoMatch) {
  const char* patterns[] = {"(x)\\1=a", "(<%(?=.*?a=)\\w+)(.*?)(=)(.*?)(a=\\2\\s*<)(?s)",
                            "(x|%)(?:=\\1)?<a", "=a(x)\\1"};
  for (const char* pattern : patterns) {
    auto p = Pattern::Compile(std::string("\\G(?m)(?:") + pattern + ")");
    ASSERT_TRUE(p) << pattern;
    const Facts facts = Facts::Learn(pattern, "m");
    ASSERT_FALSE(facts.RequiredText().empty()) << pattern;
    SCOPED_TRACE(pattern);
    Matcher m((*p)->CaptureCount());
    std::size_t ruledOut = 0;
    forEachShortText([&](const std::u32string& text) {
      Outlook outlook(text);
      Outlook::Memo memo;
      for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if (!outlook.RulesOut(facts, memo, pos)) continue;
        ++ruledOut;
        EXPECT_FALSE(m.Match(**p, text, pos)) << " at " << pos;
      }
    });
    EXPECT_GT(ruledOut, 0u) << pattern;
  }
}

// A long text is read for its closing text in blocks from its end: the
// last occurrence is found wherever it lies, next to pieces of the text
// that do not make it up (its first and last characters apart, or with
// another between them), and without one every try is ruled out. A text
// that holds one found before ("a%=>" after "%=>") is read from where that
// one lies, and so is one after its own characters. Where the closing text
// was first found near a rule's first position, a later position past it
// is ruled out only once the text is read from its end.
TEST(RegexTest, TheLastClosingTextIsFoundAnywhereInALongText) {
  struct Rule {
    const char* pattern;
    std::u32string closer;
  } rules[] = {{R"(x*%=>)", U"%=>"}, {R"(x*a%=>)", U"a%=>"}, {R"(x*%=)", U"%="}};
  const std::u32string_view pieces[] = {U"% >", U"%>%", U">%x", U"%x>", U"%=", U"x>", U"=>", U"=%"};
  std::u32string decoys;
  for (int round = 0; round < 2; ++round)
    for (const std::u32string_view piece : pieces)
      decoys += std::u32string(piece) + std::u32string(37, U'a');
  ASSERT_EQ(decoys.find(U"%=>"), std::u32string::npos);
  std::vector<std::pair<std::unique_ptr<Pattern>, Facts>> learnt;
  for (const Rule& r : rules) {
    auto p = Pattern::Compile(std::string("\\G(?:") + r.pattern + ")");
    ASSERT_TRUE(p) << r.pattern;
    learnt.emplace_back(std::move(*p), Facts::Learn(r.pattern, ""));
    ASSERT_EQ(learnt.back().second.RequiredText(), r.closer) << r.pattern;
  }
  Matcher m(0);
  // In a long text the closing text is first looked for near where a rule
  // is first asked about, and from the end once past it.
  std::u32string longDecoys;
  while (longDecoys.size() < 3 * Outlook::kNearFrom) longDecoys += decoys;
  for (const auto& [all, step] : {std::pair{decoys, 1}, std::pair{longDecoys, 89}}) {
    for (std::size_t at = 0; at <= all.size() + 1; at += step) {
      const std::u32string text =
          at > all.size() ? all : all.substr(0, at) + U"%=>" + all.substr(at);
      Outlook outlook(text);
      for (std::size_t i = 0; i < std::size(rules); ++i) {
        const std::size_t last = text.rfind(rules[i].closer);
        Outlook::Memo memo;
        for (std::size_t pos = 0; pos < text.size(); ++pos) {
          const bool out = outlook.RulesOut(learnt[i].second, memo, pos);
          ASSERT_EQ(out, last == std::u32string::npos || pos > last)
              << rules[i].pattern << " " << text.size() << " " << at << " " << pos;
          if (out) {
            EXPECT_FALSE(m.Match(*learnt[i].first, text, pos)) << at << " " << pos;
          }
        }
      }
    }
  }
}

// A class every match takes a character of, after the repetitions that
// make one try costly: where none follows far enough, the rule is out.
TEST(RegexTest, ARequiredClassThatDoesNotFollowRulesOutNoMatch) {
  struct Case {
    const char* pattern;
    std::size_t from;
  } cases[] = {
      {"^(%)(\\s*)(<.*?>)?(\\s*)([ax]\\w*:?)", 1},
      {"(\\s*)(=?)(\\s*)[xa]", 0},
      {"(?i)(\\s*)(%)(\\s*)[k=]", 1},  // and KELVIN SIGN
      {"(.*)(=*)<[é<]", 1},
      {"(?:x|=)(?:a*)=*(?=%)[^ \\n=]", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    auto p = Pattern::Compile(std::string("\\G(?m)(?:") + c.pattern + ")");
    ASSERT_TRUE(p);
    const Facts facts = Facts::Learn(c.pattern, "m");
    ASSERT_NE(facts.RequiredClass(), nullptr);
    EXPECT_EQ(facts.RequiredClassFrom(), c.from);
    Matcher m((*p)->CaptureCount());
    std::size_t ruledOut = 0;
    forEachShortText([&](const std::u32string& text) {
      Outlook outlook(text, 0);
      Outlook::Memo memo;
      for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if (!outlook.RulesOut(facts, memo, pos)) continue;
        ++ruledOut;
        EXPECT_FALSE(m.Match(**p, text, pos)) << " at " << pos;
      }
    });
    EXPECT_GT(ruledOut, 0u);
  }
  // One repetition without bound makes no try costly; a class of all ASCII
  // rules out little; a literal is the required character's.
  for (const char* pattern :
       {"(\\s*)=[xa]", "(\\s*)(=*)[\\s\\S]", "(a+)\\1\\s*=*[xa]", "(\\s*)(=*)x"})
    EXPECT_EQ(Facts::Learn(pattern, "").RequiredClass(), nullptr) << pattern;
}

}  // namespace
}  // namespace platform::regex
