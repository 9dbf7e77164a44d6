// Hostile requests against the running program over raw sockets: none of
// them may end the process, and each gets the reply HTTP/1.1 asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>

#include "platform/cpus.h"
#include "process_util.h"

namespace {

using namespace tinteld::proc;

// How many threads of a process are running or ready to run.
int runningThreads(pid_t pid) {
  int n = 0;
  for (const auto& t : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
    std::string stat = slurp(t.path() / "stat");
    auto close = stat.rfind(')');
    n += close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'R';
  }
  return n;
}

// One server for the suite; after every test it must still be up and serving.
class Hostile : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    port_ = freePort();
    srv_ = new Serving({TINTELD_BIN, "--bind", "127.0.0.1:" + std::to_string(port_)}, port_);
  }
  // A test that killed the server (before its fault was mended) leaves the
  // next one a fresh server.
  void SetUp() override {
    if (!srv_->alive()) {
      delete srv_;
      srv_ = new Serving({TINTELD_BIN, "--bind", "127.0.0.1:" + std::to_string(port_)}, port_);
    }
  }
  static void TearDownTestSuite() {
    delete srv_;
    srv_ = nullptr;
  }
  void TearDown() override {
    ASSERT_TRUE(srv_->alive()) << "the server died";
    auto css = Fetch(port_, {"GET", "/static/tinteld.css", {}, ""});
    ASSERT_TRUE(css) << css.error();
    EXPECT_EQ(css->Status, 200);
  }

  // One request on its own connection; the reply as raw bytes.
  static std::string exchange(const std::string& request) {
    Conn c(port_);
    EXPECT_TRUE(c.ok());
    c.send(request);
    return c.readReply();
  }

  static uint16_t port_;
  static Serving* srv_;
};

uint16_t Hostile::port_ = 0;
Serving* Hostile::srv_ = nullptr;

// The longest field value or name a reply can carry.
constexpr std::size_t kMaxField = 65533;

TEST_F(Hostile, OversizeRequestFieldsAre431) {
  const std::string big(kMaxField + 1, 'a');
  const std::pair<const char*, std::string> cases[] = {
      {"value", "GET / HTTP/1.1\r\nHost: t\r\nX-Big: " + big + "\r\n\r\n"},
      {"name", "GET / HTTP/1.1\r\nHost: t\r\n" + big + ": x\r\n\r\n"},
      {"cookie", "GET / HTTP/1.1\r\nHost: t\r\nCookie: a=" + std::string(70000, 'b') + "\r\n\r\n"},
      {"render", "POST /api/render HTTP/1.1\r\nHost: t\r\nX-CSRF-Token: " + big +
                     "\r\nContent-Length: 2\r\n\r\n{}"},
  };
  for (const auto& [what, request] : cases) {
    std::string reply = exchange(request);
    EXPECT_EQ(statusOf(reply), 431) << what << ": " << reply.substr(0, 200);
  }
  // Just below the limit is an ordinary request.
  std::string fits = exchange("GET /static/tinteld.css HTTP/1.1\r\nHost: t\r\nX-Big: " +
                              std::string(kMaxField, 'a') + "\r\n\r\n");
  EXPECT_EQ(statusOf(fits), 200) << fits.substr(0, 200);
}

TEST_F(Hostile, UnrepresentableReplyHeaderIsAnErrorReply) {
  const std::string q(65536, 'q');
  std::string allowed;
  while (allowed.size() < 28000) allowed += "Accept, Origin, Accept-Language, Content-Language, ";
  allowed += "Accept";
  // Each line fits; the reply lists all three in one field.
  const std::string asked = "Access-Control-Request-Headers: " + allowed + "\r\n";
  const std::pair<const char*, std::string> cases[] = {
      {"router redirect", "GET //?" + q + " HTTP/1.1\r\nHost: t\r\n\r\n"},
      {"router redirect of a path", "GET /./" + q + " HTTP/1.1\r\nHost: t\r\n\r\n"},
      {"file server redirect", "GET /static/tinteld.css/?" + q + " HTTP/1.1\r\nHost: t\r\n\r\n"},
      {"preflight",
       "OPTIONS /api/render HTTP/1.1\r\nHost: t\r\nOrigin: http://a.example\r\n"
       "Access-Control-Request-Method: POST\r\n" +
           asked + asked + asked + "\r\n"},
  };
  for (const auto& [what, request] : cases) {
    std::string reply = exchange(request);
    EXPECT_EQ(statusOf(reply), 500) << what << ": " << reply.substr(0, 200);
  }
}

TEST_F(Hostile, AnnouncedLengthIsNotReservedBeforeTheBodyArrives) {
  Credentials creds = credentials(port_);
  Conn c(port_);
  ASSERT_TRUE(c.send("POST /api/render HTTP/1.1\r\nHost: t\r\nContent-Type: application/json\r\n" +
                     creds.headers() + "Content-Length: 30000000000\r\n\r\n{\"text\":\"abc"));
  std::this_thread::sleep_for(200ms);
  ASSERT_TRUE(srv_->alive()) << "the server died";
  // Others are served while that body is awaited.
  auto page = Fetch(port_, {"GET", "/", {}, ""});
  ASSERT_TRUE(page) << page.error();
  EXPECT_EQ(page->Status, 200);
}

// A coding other than a final chunked leaves the body's length unknown; read
// as no body, the body would be taken for the next request.
TEST_F(Hostile, TransferEncodingOtherThanChunkedIs400AndCloses) {
  for (const char* coding : {"gzip", "identity", "chunked, identity"}) {
    Conn c(port_);
    c.send(std::string("GET /static/tinteld.css HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: ") +
           coding + "\r\n\r\nGET /nothing HTTP/1.1\r\nHost: t\r\n\r\n");
    std::string got = c.readAll(3s);
    EXPECT_EQ(statusOf(got), 400) << coding << ": " << got.substr(0, 200);
    EXPECT_EQ(replyCount(got), 1) << coding << ": " << got;
    EXPECT_TRUE(c.closed()) << coding;
  }
}

// curl announces bodies over a megabyte with "Expect: 100-continue" and
// waits for the interim reply (here up to five seconds) before it sends them.
TEST_F(Hostile, ExpectContinueIsAnsweredBeforeTheBody) {
  if (!fs::exists("/usr/bin/curl")) GTEST_SKIP() << "curl is not installed";
  Credentials creds = credentials(port_);
  TempDir dir;
  std::ofstream(dir.path() / "body.json")
      << R"({"language":"plaintext","text":")" << std::string(1500000, 'x') << "\"}";
  auto f = run({"/usr/bin/curl", "-sv", "--expect100-timeout", "5", "-o",
                (dir.path() / "reply.json").string(), "-H",
                "Cookie: " + creds.cookie, "-H", "X-CSRF-Token: " + creds.token, "-H",
                "Content-Type: application/json", "--data-binary",
                "@" + (dir.path() / "body.json").string(),
                "http://127.0.0.1:" + std::to_string(port_) + "/api/render"});
  ASSERT_EQ(f.status, 0) << f.err;
  EXPECT_NE(f.err.find("> Expect: 100-continue"), std::string::npos) << f.err;
  EXPECT_NE(f.err.find("< HTTP/1.1 100 Continue"), std::string::npos) << f.err;
  // curl says so when it gives up waiting and sends the body anyway; the
  // whole call's time, which holds the render, told it apart only on an
  // idle machine (4.6 s under TSan on two busy CPUs).
  EXPECT_EQ(f.err.find("Done waiting for 100-continue"), std::string::npos) << f.err;
  std::string reply = slurp(dir.path() / "reply.json");
  EXPECT_TRUE(reply.starts_with("{\"html\":")) << reply.substr(0, 200);
}

// Where the header decides the CSRF check, the refusal comes before the body:
// here no body is sent at all.
TEST_F(Hostile, CsrfRefusalBeforeTheBody) {
  Credentials creds = credentials(port_);
  const std::string start =
      "POST /api/render HTTP/1.1\r\nHost: t\r\nContent-Type: application/json\r\n";
  const std::pair<const char*, std::string> cases[] = {
      {"no cookie, chunked", start + "Transfer-Encoding: chunked\r\n\r\n"},
      {"no cookie, expecting 100-continue",
       start + "Expect: 100-continue\r\nContent-Length: 5000000\r\n\r\n"},
      {"a token that does not verify", start + "Cookie: " + creds.cookie +
                                           "\r\nX-CSRF-Token: " + std::string(88, 'A') +
                                           "\r\nTransfer-Encoding: chunked\r\n\r\n"},
  };
  for (const auto& [what, request] : cases) {
    Conn c(port_);
    c.send(request);
    std::string reply = c.readReply(3s);
    EXPECT_EQ(statusOf(reply), 403) << what << ": " << reply;
    EXPECT_NE(reply.find("Connection: close\r\n"), std::string::npos) << what << ": " << reply;
    EXPECT_TRUE(reply.ends_with("Forbidden - CSRF token invalid\n")) << what << ": " << reply;
  }

  // With the header's token the chunked body is read and rendered.
  Conn ok(port_);
  std::string body = R"({"language":"python","text":"pass"})";
  char size[16];
  std::snprintf(size, sizeof size, "%zx", body.size());
  ok.send(start + creds.headers() + "Transfer-Encoding: chunked\r\n\r\n" + size + "\r\n" + body +
          "\r\n0\r\n\r\n");
  std::string rendered = ok.readReply(10s);
  EXPECT_EQ(statusOf(rendered), 200) << rendered;
  EXPECT_NE(rendered.find("\"language\":\"Python\""), std::string::npos) << rendered;

  // A token that only the form body can carry is waited for.
  Conn form(port_);
  std::string fields = "pellam.csrf.Token=";
  for (char ch : creds.token) {
    char esc[4];
    std::snprintf(esc, sizeof esc, "%%%02X", static_cast<unsigned char>(ch));
    fields += std::isalnum(static_cast<unsigned char>(ch)) ? std::string(1, ch) : esc;
  }
  form.send(
      "POST /api/render HTTP/1.1\r\nHost: t\r\n"
      "Content-Type: application/x-www-form-urlencoded\r\nCookie: " +
      creds.cookie + "\r\nContent-Length: " + std::to_string(fields.size()) + "\r\n\r\n");
  EXPECT_EQ(form.readReply(300ms), "");
  form.send(fields);
  std::string past = form.readReply(10s);
  EXPECT_EQ(statusOf(past), 200) << past;  // past the check; the body is no JSON
}

// Out of descriptors the server waits before it accepts again (instead of
// retrying at once on every core), and serves again once some are free.
TEST(Descriptors, RunningOutBacksOffAndRecovers) {
  uint16_t port = freePort();
  Serving srv({TINTELD_BIN, "--bind", "127.0.0.1:" + std::to_string(port)}, port, maxFiles(40));
  ASSERT_TRUE(srv.alive());
  {
    // A connection that ends at once: the sanitizer build's first check of
    // an end-of-stream error needs a descriptor of its own, which it would
    // not get below.
    Conn c(port);
    c.shutdownWrite();
    c.readAll(2s);
  }
  std::vector<std::unique_ptr<Conn>> held;
  for (int i = 0; i < 60; ++i) held.push_back(std::make_unique<Conn>(port));
  std::this_thread::sleep_for(300ms);
  long before = cpuTicks(srv.pid());
  std::this_thread::sleep_for(1s);
  long used = cpuTicks(srv.pid()) - before;
  EXPECT_LT(used, sysconf(_SC_CLK_TCK) / 5) << "clock ticks used in a second";
  held.clear();
  bool served = false;
  for (int i = 0; i < 30 && !served; ++i) {
    auto css = Fetch(port, {"GET", "/static/tinteld.css", {}, ""});
    served = css && css->Status == 200;
    if (!served) std::this_thread::sleep_for(100ms);
  }
  EXPECT_TRUE(served);
  EXPECT_TRUE(srv.alive());
}

// Renders run on threads of their own: while more renders run than the server
// has connection threads, a static file is answered in a fraction of the time
// a render takes. (On the connection threads it waits for the first of the
// running renders to end.)
TEST_F(Hostile, StaticFileServedWhileRendersRun) {
  Credentials creds = credentials(port_);
  // Each render lexes some megabytes of ordinary Python: the best part of a
  // second of work in proportion to the text, however fast the machine, so
  // the comparison below does not depend on its load.
  std::string text;
  while (text.size() < (3 << 20)) text += "def f(x, y):\\n    return x * 2 + y  # sum\\n";
  const std::string request =
      renderRequest(creds, R"({"language":"python","text":")" + text + "\"}");
  // More than the server's connection threads, which it counts as it is
  // allowed to run: on its usable CPUs.
  const int threads = static_cast<int>(platform::UsableCPUs());
  const int kRenders = threads + 8;
  std::vector<std::chrono::steady_clock::time_point> answered(kRenders);
  std::vector<int> status(kRenders);
  std::vector<std::thread> renders;
  for (int i = 0; i < kRenders; ++i)
    renders.emplace_back([&, i] {
      Conn c(port_);
      c.send(request);
      c.readUntil([](const std::string& got) { return !got.empty(); }, 120s);
      answered[i] = std::chrono::steady_clock::now();
      status[i] = statusOf(c.readReply(120s));
    });
  // The renders are under way once as many of the server's threads run as
  // it has connection threads.
  auto start = std::chrono::steady_clock::now();
  while (runningThreads(srv_->pid()) < threads && std::chrono::steady_clock::now() - start < 30s)
    std::this_thread::sleep_for(1ms);
  auto asked = std::chrono::steady_clock::now();
  auto css = Fetch(port_, {"GET", "/static/tinteld.css", {}, ""});
  auto served = std::chrono::steady_clock::now();
  ASSERT_TRUE(css) << css.error();
  EXPECT_EQ(css->Status, 200);
  for (auto& t : renders) t.join();
  for (int i = 0; i < kRenders; ++i) EXPECT_EQ(status[i], 200) << i;
  auto first = *std::min_element(answered.begin(), answered.end());
  auto ms = [&](auto t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t - asked).count();
  };
  EXPECT_LT(2 * (served - asked), first - asked)
      << "static file after " << ms(served) << " ms, first render after " << ms(first) << " ms";
}

// Request bodies that cost the decoder: deep nesting under an ignored key,
// numbers no double holds, and long tokens in a syntax error.
TEST_F(Hostile, HostileRenderBodies) {
  Credentials creds = credentials(port_);
  const std::pair<std::string, std::string> cases[] = {
      {"{\"x\":" + std::string(60000, '[') + std::string(60000, ']') + ",\"text\":\"a\"}",
       R"({"error":"nesting too deep: more than 500 levels"})"},
      {R"({"x":1e400,"text":"a","language":"plaintext"})",
       R"({"html":"\u003cpre style=\"color:#e5e5e5;background-color:#000\"\u003ea\u003c/pre\u003e")"},
      {"{\"text\":" + std::string(100000, '9') + "}",
       R"({"error":"cannot decode number into field \"text\" of type string"})"},
  };
  for (const auto& [body, want] : cases) {
    std::string reply = exchange(renderRequest(creds, body));
    EXPECT_EQ(statusOf(reply), 200) << body.substr(0, 40) << ": " << reply.substr(0, 300);
    EXPECT_NE(reply.find("\r\n\r\n" + want), std::string::npos)
        << body.substr(0, 40) << ": " << reply.substr(0, 300);
  }
}

}  // namespace
