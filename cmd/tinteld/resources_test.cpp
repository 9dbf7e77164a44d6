// What one client can make the running program spend: processor time that
// grows faster than the request, memory kept after it, memory beyond what the
// machine can give. Figures come from /proc/PID/stat and /proc/PID/status;
// the bounds sit far from both the mended and the faulty figures, so that a
// loaded machine does not decide them.
#include <gtest/gtest.h>

#include "process_util.h"

namespace {

using namespace tinteld::proc;

// Under the sanitizers freed memory is held back on purpose and every
// allocation costs more: the memory figures say nothing there.
constexpr bool kSanitized = TINTELD_SANITIZED;

class Resources : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    port_ = freePort();
    srv_ = new Serving({TINTELD_BIN, "--bind", "127.0.0.1:" + std::to_string(port_)}, port_);
  }
  static void TearDownTestSuite() {
    delete srv_;
    srv_ = nullptr;
  }
  void TearDown() override { ASSERT_TRUE(srv_->alive()) << "the server died"; }

  // A POST of a form body that the CSRF layer reads for its token: the
  // cookie verifies and no header token is sent.
  static std::string formPost(const std::string& contentType, const std::string& body) {
    Credentials creds = credentials(port_);
    Conn c(port_);
    c.send("POST /static/x HTTP/1.1\r\nHost: t\r\nCookie: " + creds.cookie + "\r\nContent-Type: " +
           contentType + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
    return c.readReply(60s);
  }

  static uint16_t port_;
  static Serving* srv_;
};

uint16_t Resources::port_ = 0;
Serving* Resources::srv_ = nullptr;

// A boundary of 60,000 bytes and content that begins like it at every byte:
// a search that compares the whole boundary at each byte took 4.8 s for this.
TEST_F(Resources, MultipartFormWithALongBoundaryIsReadInLinearTime) {
  const std::string boundary = std::string(59999, '-') + "x";
  const std::string body = "--" + boundary +
                           "\r\nContent-Disposition: form-data; name=\"f\"\r\n\r\n" +
                           std::string(4 << 20, '-');
  const double before = cpuSeconds(srv_->pid());
  std::string reply = formPost("multipart/form-data; boundary=" + boundary, body);
  const double used = cpuSeconds(srv_->pid()) - before;
  EXPECT_EQ(statusOf(reply), 403) << reply.substr(0, 200);
  EXPECT_LT(used, 0.5) << "seconds of processor time";
}

// Ten megabytes of empty pairs: a container per pair made this 3 s and
// 600 MB, most of which stayed with the process.
TEST_F(Resources, UrlencodedFormIsReadWithoutMemoryPerPair) {
  std::string body;
  for (int i = 0; i < 5 << 20; ++i) body += "a&";
  const pid_t pid = srv_->pid();
  const double rss = statusMB(pid, "VmRSS");
  resetPeak(pid);
  const double before = cpuSeconds(pid);
  for (int i = 0; i < 3; ++i) {
    std::string reply = formPost("application/x-www-form-urlencoded", body);
    EXPECT_EQ(statusOf(reply), 403) << reply.substr(0, 200);
  }
  EXPECT_LT(cpuSeconds(pid) - before, 1.5) << "seconds of processor time";
  if (kSanitized) return;
  EXPECT_LT(statusMB(pid, "VmHWM") - rss, 150) << "MB more at the peak";
  EXPECT_LT(statusMB(pid, "VmRSS") - rss, 50) << "MB more after";
}

}  // namespace
