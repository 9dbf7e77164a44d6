#include "vorka/tag.h"

#include <gtest/gtest.h>

namespace vorka {
namespace {

TEST(CamelCase, SplitsNames) {
  struct Case {
    const char* name;
    const char* dashed;
  } cases[] = {
      {"Config", "Config"},
      {"CSRFKey", "CSRF-Key"},
      {"XMLReader", "XML-Reader"},
      {"myField", "my-Field"},
      {"IDs", "I-Ds"},
      {"Port8080", "Port-8080"},
      {"X2Y", "X-2-Y"},
      {"File_Name", "File-_-Name"},
      {"", ""},
      {"a__b", "a-__-b"},
  };
  for (const auto& c : cases) EXPECT_EQ(dashedString(c.name), c.dashed) << c.name;
  EXPECT_TRUE(camelCase("").empty());
  EXPECT_EQ(camelCase("\xFFX").size(), 1u);  // invalid UTF-8 stays one word
}

}  // namespace
}  // namespace vorka
