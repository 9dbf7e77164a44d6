#include <gtest/gtest.h>

#include <string>

#include "platform/regex/adapt.h"
#include "platform/regex/pattern.h"
#include "platform/regex/testing/facts.h"
#include "platform/regex/rewrite.h"

namespace platform::regex {
namespace {

TEST(AdaptTest, RewritesOnlyWhatDiffers) {
  const std::string w = R"(\p{L}\p{Mn}\p{Nd}\p{Pc}\x{200C}\x{200D})";
  const std::string b =
      "(?:(?<=[" + w + "])(?![" + w + "])|(?<![" + w + "])(?=[" + w + "]))";  // a boundary
  struct Case {
    const char* in;
    std::string out;
  } cases[] = {
      {R"(\v)", R"(\x0b)"},
      {R"([\t\v\f])", R"([\t\x0b\f])"},
      {R"(\\v)", R"(\\v)"},  // an escaped backslash, then a "v"
      {R"(\u00e9)", R"(\x{00e9})"},
      {R"(\w+)", "[" + w + "]+"},
      {R"([\w.])", "[" + w + ".]"},
      {R"([^\w])", "[^" + w + "]"},
      {R"(\W)", "[^" + w + "]"},
      {R"([\W])", "[^" + w + "]"},
      {R"([^\W])", "[" + w + "]"},
      {R"([\Wa])", "(?:[a]|[^" + w + "])"},
      {R"([^\Wa])", "(?:(?![a])[" + w + "])"},
      {R"([\W^])", "(?:[\\^]|[^" + w + "])"},
      {R"([]\w])", "[\\]" + w + "]"},
      {R"([\b])", R"([\b])"},  // backspace inside a class
      {R"([[:alpha:]\w])", "[[:alpha:]" + w + "]"},
      {R"(\Q\w[\E\w)", "\\Q\\w[\\E[" + w + "]"},
      {R"((?#\w[)x)", R"((?#\w[)x)"},
      {"(?x)a # \\w [\nb", "(?x)a # \\w [\nb"},
      {R"(#\w)", "#[" + w + "]"},  // "#" is a comment only in extended mode
      {R"(\cA\w)", "\\cA[" + w + "]"},
      // Beside a word character every match takes, a boundary looks one way.
      {R"(\bif\b)", "(?<![" + w + "])if(?![" + w + "])"},
      {R"(\b(do|if|in|or)\b)", "(?<![" + w + "])(do|i(?:f|n)|or)(?![" + w + "])"},
      {R"(\b(do|if|in|or)?\b)", b + "(do|i(?:f|n)|or)?" + b},
      {R"(\b(do|if|in|o\.)\b)", "(?<![" + w + "])(do|i(?:f|n)|o\\.)" + b},
      {R"(\b(do|if|in|\.o)\b)", b + "(do|i(?:f|n)|\\.o)(?![" + w + "])"},
      {R"(\bi?f\b)", b + "i?f(?![" + w + "])"},
      {R"(x*\b)", "x*" + b},
      {R"(\b\.)", b + "\\."},
      {R"(\b(?:if))", b + "(?:if)"},
      {"(?x)\\b if \\b", "(?x)" + b + " if " + b},
      // Extended mode holds to the end of its group; a "#" in a class, and
      // quoted text, are no comments in it.
      {R"((?x:a b)#\w)", "(?x:a b)#[" + w + "]"},
      {"(?x)a(?-x)#\\w", "(?x)a(?-x)#[" + w + "]"},
      {"(?x)[#\\w] \\w # \\w\n", "(?x)[#" + w + "] [" + w + "] # \\w\n"},
      {"(?x)\\Q# \\w\\E\\w", "(?x)\\Q# \\w\\E[" + w + "]"},
      // A "]" first is a member, negated and beside \W too.
      {R"([^]\W])", "(?:(?![\\]])[" + w + "])"},
      // "[:" begins a POSIX class only where ":]" comes before any "]".
      {R"([[:a]\w:]])", "[[:a][" + w + "]:]]"},
      {R"([[:alpha:]\W])", "(?:[[:alpha:]]|[^" + w + "])"},
      // A word list that holds escaped brackets is a word list all the same.
      {R"(\b(\(|\)|do|if)\b)", b + "(\\(|\\)|do|if)" + b},
      {R"(\b(do|if|in|x\()\b)", "(?<![" + w + "])(do|i(?:f|n)|x\\()" + b},
      {R"(\b(\)x|\(y|\)z|w)\b)", b + "(\\)(?:x|z)|\\(y|w)(?![" + w + "])"},
  };
  for (const auto& c : cases) EXPECT_EQ(Adapt(c.in), c.out) << c.in;
}

TEST(AdaptTest, WordListsBecomeTriesThatChooseAsTheFlatListDoes) {
  EXPECT_EQ(Adapt("(abc|abd|b|ab)"), "(a(?:b(?:c|d|))|b)");
  // An ended word stays where it was among the words it could match with.
  EXPECT_EQ(Adapt("(ab|a|ac|b)"), "(a(?:b||c)|b)");
  EXPECT_EQ(Adapt("(ax|ab|a|axy)"), "(a(?:x|b||xy))");
  EXPECT_EQ(Adapt("(x|y|\\d|z)"), "(x|y|\\d|z)");  // only literals
  // Words that differ in case where they part stay in turn, behind a look
  // at the letter.
  EXPECT_EQ(Adapt("(Ab|ab|b|AC)"), "((?=[Aa])(?:Ab|ab|AC)|b)");
  // Words are gathered from across the list by their next character, the
  // groups in the order their characters first come, each group's words in
  // theirs, on every level and on both sides of an ended word.
  EXPECT_EQ(Adapt("(ba|ab|bc|ac|bab)"), "(b(?:a(?:|b)|c)|a(?:b|c))");
  EXPECT_EQ(Adapt("(xba|xab|xbc|x|xca|xcb|xac)"), "(x(?:b(?:a|c)|ab||c(?:a|b)|ac))");
  // Random lists over a small alphabet, with and without (?i) and against
  // suffixes that make the order of preference matter: the trie must pick
  // the same alternative (the same end of group 1) as the flat list.
  uint32_t seed = 12345;
  auto next = [&](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  const std::string alphabet = "abAB-.";
  auto word = [&](std::size_t maxLen) {
    std::string w;
    for (std::size_t k = next(static_cast<uint32_t>(maxLen)) + 0; k > 0; --k) {
      const char c = alphabet[next(static_cast<uint32_t>(alphabet.size()))];
      if (c == '.') w += "\\";
      w += c;
    }
    return w;
  };
  const char* suffixes[] = {"", "(?![a-z])", "b", "(?=A)", "$"};
  int compared = 0;
  for (int round = 0; round < 300; ++round) {
    std::string list;
    const std::size_t n = 4 + next(8);
    for (std::size_t i = 0; i < n; ++i) list += (i ? "|" : "") + word(4);
    for (const char* flags : {"", "(?i)"}) {
      for (const char* suffix : suffixes) {
        const std::string body = std::string(flags) + "(" + list + ")" + suffix;
        auto flat = Pattern::CompileAdapted("\\G(?:" + body + ")");
        auto trie = Pattern::Compile("\\G(?:" + body + ")");
        ASSERT_TRUE(flat && trie) << body;
        Matcher a(1), b(1);
        for (int t = 0; t < 20; ++t) {
          std::u32string text;
          for (std::size_t k = next(7); k > 0; --k) text += alphabet[next(6)];
          const bool ma = a.Match(**flat, text, 0), mb = b.Match(**trie, text, 0);
          ASSERT_EQ(ma, mb) << body;
          if (ma) {
            ASSERT_EQ(a.End(0), b.End(0)) << body;
            ASSERT_EQ(a.End(1), b.End(1)) << body;
          }
          ++compared;
        }
      }
    }
  }
  EXPECT_EQ(compared, 300 * 2 * 5 * 20);
}

// A rule outside the start state is compiled from a tree that holds its
// word lists as text; what is written must be what the whole tree gives.
TEST(AdaptTest, WordsReadAsTextAreWrittenAsTheirNodesAre) {
  struct Case {
    const char* pattern;
    bool asText;  // whether a group of it is read as text
  } cases[] = {
      {"(abc|abd|b|ab)\\b", true},    // a trie, ending in \w before a boundary
      {"\\b(abc|def|ghi|jkl)", true},  // beginning in one after a boundary
      {"(?:all\\b|al\\b|a\\b|\\?\\b|x)", true},  // boundaries after words, one after a "?"
      {"(a\\-b|\\_x|c\\.d|e\\|f)\\b", true},  // escaped punctuation, "\\_" a letter of \w
      {"\\b(\\_a|\\_b|\\_c|\\_d)", true},
      {"(?i)(Ab|ab|Ac|ad)", true},
      {"(ab|cd|ef|gh)+x", true},
      {"(?<name>ab|cd|ef|gh)\\b", true},  // named: no trie
      {"(a b|c#d|e|f)\\b", true},       // words a trie does not hold
      {"(ab|cd|ef|gh)(x|y)*\\2", true},  // rewritten, so read whole
      {"(abc|abd|b)", false},             // too few words to matter
      {"(?x)(ab|cd|ef|gh)", false},       // extended: blanks could stand between
      {"(ab||cd|ef)", false},             // an empty word
      {"(ab\\bc|cd|ef|gh)", false},      // a boundary inside a word
      {"(?=(aa|bb|cc|dd))", true},        // the group inside the look-ahead
      {"(ab|cd|ef|g[h])", false},
  };
  for (const Case& c : cases) {
    const std::string pattern = std::string("(?m)(?:") + c.pattern + ")";
    const ParsedPattern whole = Rewritten(pattern, EngineProbe());
    const ParsedPattern text = Rewritten(pattern, EngineProbe(), Reading::kForWriting);
    ASSERT_TRUE(whole.tree() && text.tree()) << c.pattern;
    EXPECT_EQ(Parse(pattern, EngineProbe(), Reading::kForWriting)->textWords, c.asText)
        << c.pattern;
    for (const Remember r : {Remember::kNo, Remember::kFailures, Remember::kFailuresAndHolds})
      EXPECT_EQ(Adapt(text, r), Adapt(whole, r)) << c.pattern;
  }
}

// What the engine refuses gives its own message; what it would accept but
// the reader does not know is refused, with where reading stopped, rather
// than compiled with the engine's meaning of \w and \b.
TEST(AdaptTest, WhatCannotBeReadIsRefusedClearly) {
  auto unclosed = Adapt("(a\\w");
  ASSERT_FALSE(unclosed);
  EXPECT_NE(unclosed.error().find("missing closing parenthesis"), std::string::npos);
  for (const char* pattern : {"(a)(?(1)\\w|x)", "a(*pla:\\w)", "x\\R\\w"}) {
    auto adapted = Adapt(pattern);
    ASSERT_FALSE(adapted) << pattern;
    EXPECT_TRUE(adapted.error().starts_with("syntax not supported at offset ")) << adapted.error();
    EXPECT_FALSE(Pattern::Compile(pattern)) << pattern;
  }
}

// A boundary written as one look beside a word character matches where the
// full boundary does.
TEST(AdaptTest, OneSidedBoundariesMatchAsFullOnesDo) {
  const std::string w = R"([\p{L}\p{Mn}\p{Nd}\p{Pc}\x{200C}\x{200D}])";
  const std::string full = "(?:(?<=" + w + ")(?!" + w + ")|(?<!" + w + ")(?=" + w + "))";
  const char* patterns[] = {
      "\\bxa\\b", "\\b(xa|ax|a|xx)\\b", "(?i)\\bXA\\b", "\\ba", "x\\b", "=\\bx|a\\b",
      "(?i)\\b(k|ka|xk|ak)\\b",
  };
  for (const char* pattern : patterns) {
    std::string flat = std::string("\\G(?:") + pattern + ")";
    for (std::size_t at; (at = flat.find("\\b")) != std::string::npos;) flat.replace(at, 2, full);
    auto one = Pattern::Compile(std::string("\\G(?:") + pattern + ")");
    auto two = Pattern::CompileAdapted(flat);
    ASSERT_TRUE(one && two) << pattern;
    Matcher m1((*one)->CaptureCount()), m2((*two)->CaptureCount());
    facttest::forEachShortText([&](const std::u32string& text) {
      for (std::size_t pos = 0; pos < text.size(); ++pos) {
        const bool a = m1.Match(**one, text, pos), b = m2.Match(**two, text, pos);
        ASSERT_EQ(a, b) << pattern << " at " << pos;
        if (a) {
          ASSERT_EQ(m1.End(0), m2.End(0)) << pattern << " at " << pos;
        }
      }
    });
  }
}

}  // namespace
}  // namespace platform::regex
