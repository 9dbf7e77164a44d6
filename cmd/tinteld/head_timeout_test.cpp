// The request head's time-out, against the running program. It takes a
// minute, so it runs on its own beside the other tests.
#include <gtest/gtest.h>

#include "process_util.h"

namespace {

using namespace tinteld::proc;

// The request head has a time-out (a minute); the body and the reply have
// none. This test takes that minute.
TEST(HeadTimeout, HalfAHeadIsClosedAndAWaitingBodyIsNot) {
  uint16_t port = freePort();
  Serving srv({TINTELD_BIN, "--bind", "127.0.0.1:" + std::to_string(port)}, port);
  Credentials creds = credentials(port);
  Conn half(port), body(port), idle(port);
  half.send("GET /static/tinteld.css HTTP/1.1\r\nHost: t\r\n");
  const std::string json = R"({"language":"python","text":"pass"})";
  std::string request = renderRequest(creds, json);
  body.send(request.substr(0, request.size() - json.size()));
  auto start = std::chrono::steady_clock::now();
  half.readAll(90s);
  auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(half.closed());
  EXPECT_GT(waited, 50s);
  idle.readAll(5s);
  EXPECT_TRUE(idle.closed()) << "a connection that never sent a byte";
  // Ten seconds on, the body is still waited for.
  EXPECT_EQ(body.readAll(10s), "");
  EXPECT_FALSE(body.closed());
  body.send(json);
  std::string reply = body.readReply(10s);
  EXPECT_EQ(statusOf(reply), 200) << reply;
  EXPECT_NE(reply.find("\"language\":\"Python\""), std::string::npos) << reply;
}

}  // namespace
