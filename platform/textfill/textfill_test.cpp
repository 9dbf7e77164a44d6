#include "platform/textfill/textfill.h"

#include <gtest/gtest.h>

namespace platform::textfill {
namespace {

TEST(Fill, GreedyWithinWidth) {
  EXPECT_EQ(Fill("Show context-sensitive help.", 80, "", ""), "Show context-sensitive help.\n");
  EXPECT_EQ(Fill("aa bb cc dd", 5, "", ""), "aa bb\ncc dd\n");
  EXPECT_EQ(Fill("aa  bb\ncc", 80, "> ", ""), "> aa bb cc\n");
  // A word longer than the width stands alone; width 0 puts each word alone.
  EXPECT_EQ(Fill("a verylongword b", 4, "", ""), "a\nverylongword\nb\n");
  EXPECT_EQ(Fill("one two", 0, "", ""), "one\ntwo\n");
  EXPECT_EQ(Fill("one two", -5, "", ""), "one\ntwo\n");
}

TEST(Fill, CountsCodePoints) {
  // Each word is 3 code points but 6 bytes.
  EXPECT_EQ(Fill("\xC3\xA9\xC3\xA9\xC3\xA9 \xC3\xA9\xC3\xA9\xC3\xA9", 7, "", ""),
            "\xC3\xA9\xC3\xA9\xC3\xA9 \xC3\xA9\xC3\xA9\xC3\xA9\n");
}

TEST(Fill, ParagraphsAndPreformattedBlocks) {
  const std::string text = "First para\ncontinues.\n\n    code one\n      code two\n\nLast.";
  EXPECT_EQ(Fill(text, 80, "", "  "),
            "First para continues.\n\n  code one\n    code two\n\nLast.\n");
}

TEST(TerminalColumns, NoTerminalGivesNothing) { EXPECT_EQ(TerminalColumns(-1), std::nullopt); }

}  // namespace
}  // namespace platform::textfill
