#include "platform/regex/walk.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/regex/pattern.h"

namespace platform::regex::walk {
namespace {

std::string chars(const std::bitset<128>& set) {
  std::string out;
  for (std::size_t c = 0; c < 128; ++c)
    if (set[c]) out.push_back(static_cast<char>(c));
  return out;
}

// The cursor reads the nodes a match passes through once as one flat
// sequence, and what the rest can begin with goes out through the groups
// it entered and past what may take nothing.
TEST(WalkTest, TheCursorReadsThroughGroupsPassedOnce) {
  struct Case {
    const char* pattern;
    std::string flat;  // the literals and classes read in order, "." for any other node
    std::size_t skip;  // nodes stepped over before asking for the rest
    std::string rest;  // what the rest can begin with
    bool mayEnd;
  } cases[] = {
      {"a(b(c)d)e", "abcde", 2, "c", false},
      {"a(?:b)?c", "a.c", 1, "bc", false},  // an optional group is not entered
      {"(a(b)?)c", "a.c", 1, "bc", false},  // out of a finished group, on to the next
      {"ab?", "a.", 1, "b", true},
      {"a(?=x)\\w", "a..", 1, "x", false},  // a look-ahead that needs a character narrows
      {"(?:a|b)c", ".c", 0, "ab", false},
  };
  for (const Case& c : cases) {
    const auto tree = Parse(c.pattern, EngineProbe());
    ASSERT_TRUE(tree && tree->alternatives.size() == 1) << c.pattern;
    std::string flat;
    Cursor all(tree->alternatives[0]);
    for (const Node* n = all.next(true); n; all.skip(), n = all.next(true))
      flat +=
          n->kind == Node::kChar && n->isLiteral && n->once() ? static_cast<char>(n->literal) : '.';
    EXPECT_EQ(flat, c.flat) << c.pattern;
    Cursor at(tree->alternatives[0]);
    for (std::size_t k = 0; k < c.skip; ++k) at.next(true), at.skip();
    std::bitset<128> first;
    WideSet wide;
    EXPECT_EQ(at.firstOfRest(first, &wide), c.mayEnd) << c.pattern;
    EXPECT_EQ(chars(first), c.rest) << c.pattern;
    EXPECT_TRUE(wide.none()) << c.pattern;
  }
}

// Inside a repetition the rest is another repetition or what follows it:
// another that is needed stops the reading there.
TEST(WalkTest, TheRestOfARepetitionIsAnotherOrWhatFollows) {
  const auto tree = Parse("(?:ab){2,}c", EngineProbe());
  ASSERT_TRUE(tree);
  const Sequence& top = tree->alternatives[0];
  const Node& loop = top[0];
  const Cont after{&top, 1, nullptr, false, false, nullptr};
  for (const bool must : {false, true}) {
    const Cont again{nullptr, 0, &loop, must, true, &after};
    std::bitset<128> first;
    EXPECT_FALSE(FirstOfRest(&again, first));
    EXPECT_EQ(chars(first), must ? "a" : "ac");
  }
}

TEST(WalkTest, LengthsAndBoundsOfNodes) {
  struct Case {
    const char* pattern;
    std::size_t least, lo, hi;  // hi 0: unbounded
    std::size_t unbounded;
  } cases[] = {
      {"(?:ab|c){2,3}", 2, 2, 6, 0}, {"(?:a+|bc)", 1, 0, 0, 1},  {"(?:(?=x)a\\b)", 1, 1, 1, 0},
      {"(?:a*(?:b+)+)", 1, 0, 0, 3}, {"(?:(a)\\1)", 1, 0, 0, 0},  // what refers back has no length
                                                                  // known
  };
  for (const Case& c : cases) {
    const auto tree = Parse(c.pattern, EngineProbe());
    ASSERT_TRUE(tree) << c.pattern;
    const Node& n = tree->alternatives[0][0];
    EXPECT_EQ(LeastLength(n), c.least) << c.pattern;
    std::size_t lo = 0, hi = 0;
    EXPECT_EQ(Length(n, lo, hi), c.hi != 0) << c.pattern;
    if (c.hi) {
      EXPECT_EQ(lo, c.lo) << c.pattern;
      EXPECT_EQ(hi, c.hi) << c.pattern;
    }
    EXPECT_EQ(UnboundedIn(n), c.unbounded) << c.pattern;
  }
}

// A class of ASCII members takes nothing outside ASCII but the caseless
// partners of "k" and "s"; its escapes are read as the parser reads them.
TEST(WalkTest, AsciiClassesAreThoseOfAsciiMembersOnly) {
  const std::pair<const char*, bool> cases[] = {
      {"[ab]", true},      {"[\\n\\x1a]", true}, {"[\\x00-\\x7f]", true}, {"[\\]\\-]", true},
      {"[\\cA\\e]", true}, {"[^a]", false},      {"[\\x{e9}]", false},    {"[é]", false},
      {"[\\d]", false},    {"[\\p{L}]", false},  {"[[:alpha:]]", false},  {"[\\Qa\\E]", false},
      {"\\w", false},      {".", false},
  };
  for (const auto& [item, ascii] : cases) {
    const auto tree = Parse(item, EngineProbe());
    ASSERT_TRUE(tree) << item;
    EXPECT_EQ(AsciiClass(tree->alternatives[0][0]), ascii) << item;
  }
}

// What the parser records of a class's members is what the adapter, the
// rewrites and the work bound's reading used to read from its text.
TEST(WalkTest, TheParserRecordsWhatAClassHolds) {
  struct Case {
    const char* item;
    bool adapted, any, wide, other, negated;
    const char* escapes;  // the class escapes among its members
  };
  const Case cases[] = {
      {"[a-z_]", false, false, false, false, false, ""},
      {"[\\s\\S]", false, true, false, false, false, "sS"},
      {"[\\W\\w]", true, true, false, false, false, "wW"},
      {"[\\d\\D_]", false, false, false, false, false, "dD"},
      {"[^\\s\\S]", false, false, false, false, true, "sS"},
      {"[\\s\\D]", false, false, false, false, false, "sD"},
      {"[]a]", true, false, false, false, false, ""},
      {"[^^a]", true, false, false, false, true, ""},
      {"[\\v\\t]", true, false, false, false, false, ""},
      {"[\\u00e9]", true, false, true, false, false, ""},
      {"[\\x{e9}\\xa0]", false, false, true, false, false, ""},
      {"[é\\n]", false, false, true, false, false, ""},
      {"[\\p{L}[:alpha:]]", false, false, false, true, false, ""},
      {"[\\x{41}-\\x{5a}]", false, false, false, false, false, ""},
      {"[\\x{100}-\\x{10FFFF}]", false, false, true, false, false, ""},
      {"[\\u0041\\u00e9]", true, false, true, false, false, ""},
      {"[\\x{}a]", false, false, false, true, false, ""},
      {"[\\x{4g}]", false, false, false, true, false, ""},
      {"[\\x{000000041}]", false, false, false, true, false, ""},
      {"[\\Q]\\E\\h]", false, false, false, true, false, "h"},
  };
  for (const Case& c : cases) {
    const auto tree = Parse(c.item, EngineProbe());
    ASSERT_TRUE(tree) << c.item;
    const Node& n = tree->alternatives[0][0];
    ASSERT_TRUE(n.isClass) << c.item;
    EXPECT_EQ(n.bracket.adapted, c.adapted) << c.item;
    EXPECT_EQ(n.bracket.any, c.any) << c.item;
    EXPECT_EQ(n.bracket.wide, c.wide) << c.item;
    EXPECT_EQ(n.bracket.other, c.other) << c.item;
    EXPECT_EQ(n.bracket.negated, c.negated) << c.item;
    uint16_t escapes = 0;
    for (const char* e = c.escapes; *e; ++e)
      escapes |= static_cast<uint16_t>(1u << BracketClass::kEscapeLetters.find(*e));
    EXPECT_EQ(n.bracket.escapes, escapes) << c.item;
  }
  // A back-reference's group, by its number in any spelling.
  const auto refs = Parse(R"((a)(b)\1\g2\g{2}\k<x>\g{-1}\K)", EngineProbe());
  ASSERT_TRUE(refs);
  const Sequence& seq = refs->alternatives[0];
  ASSERT_EQ(seq.size(), 8u);
  const uint32_t want[] = {1, 2, 2, Node::kUnnumbered, Node::kUnnumbered, 0};
  for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(seq[k + 2].reference, want[k]) << k;
  EXPECT_TRUE(Parse("(?|(a)|(b))", EngineProbe())->branchReset);
  EXPECT_FALSE(Parse("(?:a|b)", EngineProbe())->branchReset);
  EXPECT_TRUE(Parse("(?:a|b)*", EngineProbe())->unboundedGroup);
  EXPECT_FALSE(Parse("(?:a|b){2}c+", EngineProbe())->unboundedGroup);
}

// A word of a word list, escaped punctuation among its characters, is read
// without the general path, into the nodes that path makes (which extended
// mode takes, its flag aside).
TEST(WalkTest, AWordIsReadAsTheGeneralPathReadsIt) {
  for (const char* words : {"ab|c", "let\\*|set\\!|=\\>|x", "a\\-b|\\?|\\\\|'\\ '"}) {
    const std::string general = std::string("(?x:") + words + ")";
    const auto fast = Parse(words, EngineProbe());
    const auto slow = Parse(general, EngineProbe());
    ASSERT_TRUE(fast && slow) << words;
    const Alternatives& got = fast->alternatives;
    const Alternatives& want = slow->alternatives[0][0].alternatives;
    ASSERT_EQ(got.size(), want.size()) << words;
    EXPECT_EQ(fast->nodes + 1, slow->nodes) << words;
    for (std::size_t a = 0; a < got.size(); ++a) {
      ASSERT_EQ(got[a].size(), want[a].size()) << words << " " << a;
      for (std::size_t k = 0; k < got[a].size(); ++k) {
        const Node &g = got[a][k], &w = want[a][k];
        const std::string at =
            std::string(words) + " " + std::to_string(a) + "." + std::to_string(k);
        EXPECT_EQ(g.kind, w.kind) << at;
        EXPECT_TRUE(g.isLiteral && w.isLiteral) << at;
        EXPECT_EQ(g.literal, w.literal) << at;
        EXPECT_EQ(g.item, w.item) << at;
        EXPECT_EQ(g.begin + 4, w.begin) << at;
        EXPECT_EQ(g.end + 4, w.end) << at;
        EXPECT_EQ(g.quantifiedEnd + 4, w.quantifiedEnd) << at;
        EXPECT_EQ(g.min, w.min) << at;
        EXPECT_EQ(g.max, w.max) << at;
        EXPECT_EQ(g.needs, w.needs) << at;
        EXPECT_EQ(g.empty, w.empty) << at;
        EXPECT_EQ(g.innerEmpty, w.innerEmpty) << at;
        EXPECT_EQ(g.flags.caseless, w.flags.caseless) << at;
        EXPECT_EQ(g.probe, w.probe) << at;
        EXPECT_EQ(g.Members() != nullptr, w.Members() != nullptr) << at;
        if (g.Members() && w.Members()) {
          EXPECT_EQ(*g.Members(), *w.Members()) << at;
        }
      }
    }
  }
}

// A tree's nodes live in blocks of its own, some taken from the trees gone
// before it: a tree kept stays as it was while others of every size come
// and go, and a moved one too.
TEST(WalkTest, ATreeKeepsItsNodesWhileOthersComeAndGo) {
  const std::string kept = "(?:ab|[cd]+)e\\1";
  std::optional<Tree> tree = Parse(kept, EngineProbe());
  ASSERT_TRUE(tree);
  for (std::size_t words : {1u, 10u, 1000u, 20000u, 3u}) {
    std::string list;
    for (std::size_t k = 0; k < words; ++k) list += (k ? "|w" : "w") + std::to_string(k);
    const auto other = Parse(list, EngineProbe());
    ASSERT_TRUE(other);
    EXPECT_EQ(other->alternatives.size(), words);
    EXPECT_EQ(other->alternatives.back().back().literal, list.back());
  }
  const Tree moved = std::move(*tree);
  tree.reset();
  const Sequence& seq = moved.alternatives[0];
  ASSERT_EQ(seq.size(), 3u);
  ASSERT_EQ(seq[0].alternatives.size(), 2u);
  EXPECT_EQ(seq[0].alternatives[1][0].item, "[cd]");
  EXPECT_EQ(seq[0].alternatives[0][1].literal, U'b');
  EXPECT_EQ(seq[1].literal, U'e');
  EXPECT_EQ(seq[2].reference, 1u);
}

TEST(WalkTest, TheWholeIsReadThroughTheGroupsAroundIt) {
  bool captures = false;
  const auto plain = Parse("(?:(?:ab))", EngineProbe());
  ASSERT_TRUE(plain);
  EXPECT_EQ(Whole(plain->alternatives[0], &captures).size(), 2u);
  EXPECT_FALSE(captures);
  const auto captured = Parse("(?:(a|b))", EngineProbe());
  ASSERT_TRUE(captured);
  EXPECT_EQ(Whole(captured->alternatives[0], &captures).size(),
            1u);  // two alternatives: not entered
  EXPECT_TRUE(Whole(Parse("((ab))", EngineProbe())->alternatives[0], &captures).size() == 2 && captures);
}

}  // namespace
}  // namespace platform::regex::walk
