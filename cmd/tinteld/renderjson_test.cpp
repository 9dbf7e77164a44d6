#include "renderjson.h"

#include <gtest/gtest.h>

namespace tinteld {
namespace {

TEST(DecodeRenderRequest, Accepts) {
  struct Case {
    std::string body;
    renderRequest want;
  } cases[] = {
      {R"({"language":"py","style":"vim","text":"x","classes":true})", {"py", "vim", "x", true}},
      {R"({"Language":"Go","TEXT":"t","lang":"ignored","extra":[1,2]})", {"Go", "", "t", false}},
      // An exact key wins over one that only matches without regard to case.
      {R"({"language":"exact","LANGUAGE":"folded"})", {"folded", "", "", false}},
      {R"({"LANGUAGE":"folded","language":"exact"})", {"exact", "", "", false}},
      {R"({"text":null,"classes":null})", {"", "", "", false}},
      {R"({"text":"first"} {"text":"second"})", {"", "", "first", false}},
      {R"({"text":"first"} garbage)", {"", "", "first", false}},
      {"{\"text\":\"a\xff\"}", {"", "", "a\xEF\xBF\xBD", false}},
  };
  for (const auto& c : cases) {
    auto got = decodeRenderRequest(c.body);
    ASSERT_TRUE(got) << c.body << ": " << got.error();
    ASSERT_TRUE(*got) << c.body;
    EXPECT_EQ((*got)->Language, c.want.Language) << c.body;
    EXPECT_EQ((*got)->Style, c.want.Style) << c.body;
    EXPECT_EQ((*got)->Text, c.want.Text) << c.body;
    EXPECT_EQ((*got)->Classes, c.want.Classes) << c.body;
  }
  auto null = decodeRenderRequest(" null ");
  ASSERT_TRUE(null);
  EXPECT_FALSE(*null);
}

TEST(DecodeRenderRequest, Refuses) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "EOF"},
      {"  \n", "EOF"},
      {R"({"classes":"true"})", "cannot decode string into field \"classes\" of type bool"},
      {R"({"text":12})", "cannot decode number into field \"text\" of type string"},
      {R"(["text"])", "cannot decode array into a render request object"},
      {R"("text")", "cannot decode string into a render request object"},
  };
  for (auto [body, want] : cases) {
    auto got = decodeRenderRequest(body);
    ASSERT_FALSE(got) << body;
    EXPECT_EQ(got.error(), want) << body;
  }
  for (const char* bad : {"{", "{\"text\":}", "nonsense"}) {
    auto got = decodeRenderRequest(bad);
    ASSERT_FALSE(got) << bad;
    EXPECT_NE(got.error().find("parse error"), std::string::npos) << got.error();
  }
}

TEST(EncodeRenderResponse, OrderEscapesAndOmissions) {
  EXPECT_EQ(encodeRenderResponse({}), "{}\n");
  EXPECT_EQ(encodeRenderResponse({.Error = "EOF"}), "{\"error\":\"EOF\"}\n");
  EXPECT_EQ(encodeRenderResponse(
                {"", "<a href=\"x\">&amp;</a>\n\t\x01 \u2028\u2029 é", "Go", "color: #fff"}),
            "{\"html\":\"\\u003ca href=\\\"x\\\"\\u003e\\u0026amp;\\u003c/a\\u003e\\n\\t\\u0001 "
            "\\u2028\\u2029 é\",\"language\":\"Go\",\"background\":\"color: #fff\"}\n");
}

}  // namespace
}  // namespace tinteld
