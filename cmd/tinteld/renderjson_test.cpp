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
      // Ignored keys may hold what no double holds, and any nesting up to 500.
      {R"({"x":1e400,"text":"a"})", {"", "", "a", false}},
      {R"({"x":[-1E+999,{"y":1e400}],"text":"1e400","z":1e-400})", {"", "", "1e400", false}},
      {"{\"x\":" + std::string(400, '9') + ",\"text\":\"a\"}", {"", "", "a", false}},
      {"{\"x\":" + std::string(499, '[') + std::string(499, ']') + ",\"text\":\"a\"}",
       {"", "", "a", false}},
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
  for (const char* bad : {"{", "{\"text\":}", "nonsense", "{\"text\":1,"}) {
    auto got = decodeRenderRequest(bad);
    ASSERT_FALSE(got) << bad;
    EXPECT_NE(got.error().find("parse error"), std::string::npos) << got.error();
  }
}

// Nesting is bounded where it costs (the stack, under a DOM) before it can
// hurt, and a message quotes no more than a few dozen bytes of the body.
TEST(DecodeRenderRequest, HostileBodies) {
  const std::string deep = "nesting too deep: more than 500 levels";
  const std::pair<std::string, std::string> cases[] = {
      {"{\"x\":" + std::string(500, '[') + std::string(500, ']') + "}", deep},
      {"{\"x\":" + std::string(60000, '[') + std::string(60000, ']') + ",\"text\":\"a\"}", deep},
      {std::string(60000, '['), deep},
      {R"({"text":1e400})", "cannot decode number into field \"text\" of type string"},
      {"{\"text\":" + std::string(100000, '9') + "}",
       "cannot decode number into field \"text\" of type string"},
  };
  for (const auto& [body, want] : cases) {
    auto got = decodeRenderRequest(body);
    ASSERT_FALSE(got) << body.substr(0, 40);
    EXPECT_EQ(got.error(), want) << body.substr(0, 40);
  }
  const std::pair<std::string, char> long_[] = {
      {"{\"x\":" + std::string(100000, '1') + "x}", '1'},
      {"{\"x\":\"" + std::string(100000, 'a'), 'a'},
      {"{\"x\":\"" + std::string(100000, 'a') + "\n\"}", 'a'},
      {"{\"x\":tru" + std::string(100000, 'e') + "}", 'e'},
  };
  for (const auto& [bad, filler] : long_) {
    auto got = decodeRenderRequest(bad);
    ASSERT_FALSE(got);
    EXPECT_NE(got.error().find("parse error"), std::string::npos) << got.error().substr(0, 200);
    EXPECT_EQ(got.error().find(std::string(40, filler)), std::string::npos)
        << got.error().substr(0, 300);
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
