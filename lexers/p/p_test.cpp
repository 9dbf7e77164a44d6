#include <gtest/gtest.h>

#include "lexers/lexers.h"
#include "lexers/p/p.h"
#include "lexers/testing/lexertest.h"

namespace tintel::lexers {
namespace {

using testing::Case;

TEST(PacmanConfTest, Lookups) {
  EXPECT_EQ(Get("PacmanConf"), p::Pacmanconf);
  EXPECT_EQ(Get("pacmanconf"), p::Pacmanconf);
  EXPECT_EQ(Registry().Match("/etc/pacman.conf"), p::Pacmanconf);
  testing::ExpectRuleCounts(p::Pacmanconf, {{"root", 6}});
}

TEST(PacmanConfTest, Tokens) {
  const Case cases[] = {
      {"PacmanConf", "[options]\n+", {{Keyword, "[options]"}, {Error, "\n"}, {Text, "+"}}},
      {"PacmanConf", "[options]\n", {{Keyword, "[options]\n"}}},
      {"PacmanConf", "Include = /etc/%o.conf",
       {{NameAttribute, "Include"}, {Text, " "}, {Operator, "="}, {Text, " "}, {Text, "/"},
        {Text, "e"}, {Text, "t"}, {Text, "c"}, {Text, "/"}, {NameVariable, "%o"}, {Text, "."},
        {Text, "c"}, {Text, "o"}, {Text, "n"}, {Text, "f"}}},
      {"PacmanConf", "ILoveCandy\n+",
       {{Text, ""}, {NameAttribute, "ILoveCandy"}, {Text, ""}, {Error, "\n"}, {Text, "+"}}},
  };
  testing::ExpectCases(cases);
}

}  // namespace
}  // namespace tintel::lexers
