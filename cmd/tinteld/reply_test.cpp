// Render replies through the running program, which makes them as the
// client reads them: the bytes a client gets are the reply made whole, and
// a client that reads nothing costs the program little more than its text.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/memory.h"
#include "process_util.h"
#include "renderjson.h"
#include "service.h"

namespace {

using namespace tinteld::proc;

// Under the sanitizers freed memory is held back on purpose: the memory
// figures say nothing there.
constexpr bool kSanitized = TINTELD_SANITIZED;

std::string requestJSON(const tinteld::renderRequest& r) {
  return nlohmann::json({{"language", r.Language},
                         {"style", r.Style},
                         {"text", r.Text},
                         {"classes", r.Classes}})
      .dump();
}

// The body of one reply in raw bytes, after checking its length.
std::string bodyOf(const std::string& reply) {
  const auto end = reply.find("\r\n\r\n");
  const auto cl = reply.find("Content-Length: ");
  if (end == std::string::npos || cl > end) return "no reply: " + reply.substr(0, 200);
  const std::string body = reply.substr(end + 4);
  EXPECT_EQ(std::to_string(body.size()), reply.substr(cl + 16, reply.find("\r\n", cl) - cl - 16));
  return body;
}

// Texts of every shape the markup grows on: lines of one escaped line
// break, comments of short lines, dense CSS, and what JSON and HTML escape.
std::string repeated(std::string_view unit, std::size_t bytes) {
  std::string s;
  while (s.size() < bytes) s += unit;
  return s;
}

struct Shape {
  const char* language;
  std::string text;
};

std::vector<Shape> shapes(std::size_t bytes) {
  return {
      {"make", repeated("\\\n", bytes)},
      {"c", "/*" + repeated("a\n", bytes) + "*/\n"},
      {"css", repeated("a.b > c:hover { color: #fff; margin: 0 1px 2em 3%; "
                       "background: url(x.png) } /* c */\n",
                       bytes)},
      {"python", repeated("s = \"a\\\"b\" + 'c' # <tag> & \u2028 é😀\r\n\tif x < 1: pass\n", bytes)},
  };
}

class Replies : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    port_ = freePort();
    srv_ = new Serving({TINTELD_BIN, "--bind", "127.0.0.1:" + std::to_string(port_)}, port_);
    creds_ = new Credentials(credentials(port_));
  }
  static void TearDownTestSuite() {
    delete creds_;
    delete srv_;
  }
  void TearDown() override { ASSERT_TRUE(srv_->alive()) << "the server died"; }

  static uint16_t port_;
  static Serving* srv_;
  static Credentials* creds_;
};

uint16_t Replies::port_ = 0;
Serving* Replies::srv_ = nullptr;
Credentials* Replies::creds_ = nullptr;

// Made in pieces, a reply is the reply made whole (the HTML formatted into
// one string and encoded), inline and as a classes document, in styles
// with and without a background; and the connection serves the next
// request after it.
TEST_F(Replies, AreTheRepliesMadeWhole) {
  for (const Shape& shape : shapes(300 * 1024)) {
    for (const char* style : {"monokailight", "pygments"}) {
      for (bool classes : {false, true}) {
        const tinteld::renderRequest req{shape.language, style, shape.text, classes};
        auto want = tinteld::render(req);
        ASSERT_TRUE(want) << want.error().Message;
        const std::string reply = tinteld::encodeRenderResponse(*want);
        Conn c(port_);
        const std::string request = renderRequest(*creds_, requestJSON(req));
        ASSERT_TRUE(c.send(request + request));
        std::string two = c.readUntil(
            [&](const std::string& got) {
              return got.size() >= 2 * reply.size() && replyCount(got) == 2 && got.ends_with(reply);
            },
            60s);
        const auto second = two.find("HTTP/1.1 ", 1);
        ASSERT_NE(second, std::string::npos) << shape.language << two.substr(0, 300);
        EXPECT_TRUE(bodyOf(two.substr(0, second)) == reply) << shape.language << classes;
        EXPECT_TRUE(bodyOf(two.substr(second)) == reply) << shape.language << classes;
      }
    }
  }
}

// A client that sends its render and reads nothing held its whole reply in
// the program's memory: 45 times the text of lines of one escaped line
// break, 30 times that of a C comment of short lines, 20 times dense CSS.
// It now holds the text, its tokens and a piece of the reply. Read at
// last, the reply comes whole.
TEST_F(Replies, AnUnreadReplyHoldsLittleMoreThanItsText) {
  constexpr std::size_t kText = 4 << 20;
  const pid_t pid = srv_->pid();
  for (const Shape& shape : shapes(kText)) {
    // The lexer's rules are compiled by a first render, and kept.
    const std::string warm =
        renderRequest(*creds_, requestJSON({shape.language, "monokailight", "a\n", false}));
    Conn w(port_);
    w.send(warm);
    ASSERT_TRUE(bodyOf(w.readReply()).starts_with("{\"html\":")) << shape.language;
    std::this_thread::sleep_for(platform::memory::kIdleTrim * 4);
    const double before = statusMB(pid, "VmRSS");

    Conn c(port_);
    ASSERT_TRUE(c.send(
        renderRequest(*creds_, requestJSON({shape.language, "monokailight", shape.text, false}))));
    // The head comes once the text is lexed and the lexer's memory freed;
    // after a rest that memory has gone back.
    const std::string head = c.readUntil(
        [](const std::string& got) {
          const auto end = got.find("\r\n\r\n");
          return end != std::string::npos && got.size() >= end + 4 + 8;
        },
        120s);
    const auto end = head.find("\r\n\r\n"), cl = head.find("Content-Length: ");
    ASSERT_NE(end, std::string::npos) << shape.language;
    ASSERT_LT(cl, end) << shape.language;
    EXPECT_EQ(statusOf(head), 200) << shape.language;
    EXPECT_TRUE(head.substr(end + 4).starts_with("{\"html\":")) << shape.language;
    std::this_thread::sleep_for(platform::memory::kIdleTrim * 4);
    const double held = statusMB(pid, "VmRSS") - before, text = shape.text.size() / 1048576.0;
    if (!kSanitized) {
      EXPECT_LT(held, 4 * text) << shape.language << ": MB held for the reply";
    }

    // Read at last, a megabyte at a time.
    const std::size_t total = end + 4 + std::stoul(head.substr(cl + 16, 20));
    std::size_t got = head.size();
    c.clear();
    while (got < total) {
      const std::size_t want = std::min<std::size_t>(total - got, 1 << 20);
      const std::string part =
          c.readUntil([&](const std::string& s) { return s.size() >= want; }, 60s);
      if (part.empty()) break;
      got += part.size();
      c.clear();
    }
    EXPECT_EQ(got, total) << shape.language;
  }
}

}  // namespace
