// The program as users run it: exit statuses, messages, configuration, and
// boxes appended to a copy of the executable.
#include <gtest/gtest.h>

#include <algorithm>

#include "process_util.h"
#include "stowa/ziptest.h"

namespace {

using namespace tinteld::proc;

// The relocated program finds its disk boxes here; the tests decide what is there.
const fs::path kRelocated = TINTELD_RELOCATED_DIR;
const fs::path kSource = TINTELD_SOURCE_DIR;

// The folders sit at one fixed path shared by these tests, so they are cleared on both sides:
// before, in case an earlier run died without its TearDown, and after, so the next test starts
// from nothing. remove_all accepts a missing path, a plain file or a tree, and the tests leave all
// three.
class Relocated : public ::testing::Test {
 protected:
  void SetUp() override { clear(); }
  void TearDown() override { clear(); }
  static void clear() {
    fs::remove_all(kRelocated / "templates");
    fs::remove_all(kRelocated / "static");
  }
};

TEST(Program, HelpListsTheFlagsAndExitsWithOne) {
  auto f = run({TINTELD_BIN, "--help"});
  EXPECT_EQ(f.status, 1);
  // Each search starts at the previous hit, so the texts must appear in this order and not merely
  // somewhere.
  std::size_t at = 0;
  for (const char* line : {"--help ", "Show context-sensitive help.\n", "--config=FILE ",
                           "Load configuration.\n", "--bind=\"127.0.0.1:8080\" ",
                           "HTTP bind address.\n", "--csrf-key=STRING ", "CSRF key.\n"}) {
    auto next = f.out.find(line, at);
    ASSERT_NE(next, std::string::npos) << line << " in\n" << f.out;
    at = next;
  }
}

TEST(Program, HelpThatCannotBeWrittenIsReported) {
  // The shell takes the program's path as $0 and exec replaces the shell with it, so the status is
  // the program's own. Writes to /dev/full fail with ENOSPC, while standard error still goes to
  // the pipe. Help exits with 1 anyway, so the message is what tells the two cases apart.
  auto f = run({"/bin/sh", "-c", "exec \"$0\" --help >/dev/full", TINTELD_BIN});
  EXPECT_EQ(f.status, 1);
  EXPECT_EQ(f.err, "tinteld: error: write error: no space left on device\n");
}

TEST(Program, OptionErrorsExitWithOne) {
  for (std::vector<std::string> args : {std::vector<std::string>{TINTELD_BIN, "--nope"},
                                        std::vector<std::string>{TINTELD_BIN, "extra"}}) {
    auto f = run(args);
    EXPECT_EQ(f.status, 1) << args[1];
    EXPECT_TRUE(f.err.starts_with("tinteld: error: ")) << f.err;
  }
  TempDir dir;
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // program reads it.
  std::ofstream(dir.path() / "bad.hcl") << "colour = \"red\"\n";
  auto unknown = run({TINTELD_BIN, "--config", (dir.path() / "bad.hcl").string()});
  EXPECT_EQ(unknown.status, 1);
  EXPECT_NE(unknown.err.find("unknown configuration key \"colour\""), std::string::npos)
      << unknown.err;
}

TEST(Program, TakenPortFailsAfterStarting) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose a free one, which getsockname reads back below. The socket stays
  // open until run() has returned, so the port is taken for the program's whole life.
  ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  listen(s, 1);
  socklen_t len = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  std::string bindTo = "127.0.0.1:" + std::to_string(ntohs(a.sin_port));
  auto f = run({TINTELD_BIN, "--bind", bindTo});
  close(s);
  EXPECT_EQ(f.status, 1);
  // "2006/01/02 15:04:05 Starting", then the parser's error line.
  auto nl = f.err.find('\n');
  ASSERT_NE(nl, std::string::npos) << f.err;
  // The time stamp and its trailing space take 20 characters and "Starting" 8, which puts the
  // newline at index 28.
  EXPECT_EQ(nl, 28u) << f.err;
  std::string seps;
  // Only the separators of the time stamp are compared, since its digits change with each run.
  for (int i : {4, 7, 10, 13, 16, 19}) seps += f.err[i];
  EXPECT_EQ(seps, "// :: ");
  EXPECT_EQ(f.err.substr(20),
            "Starting\ntinteld: error: listen tcp " + bindTo + ": bind: address already in use\n");
}

TEST(Program, MalformedBindAddressFailsAtOnce) {
  // Under timeout: a port the resolver cut to 16 bits would serve instead.
  for (std::string bindTo : {"127.0.0.1:99999", "127.0.0.1: 80"}) {
    // 99999 cut to 16 bits would be 34463, a valid port. If the program did serve, timeout would
    // end it and exit with 124, so the status check fails instead of run() waiting for ever.
    auto f = run({"/usr/bin/timeout", "10", TINTELD_BIN, "--bind", bindTo});
    EXPECT_EQ(f.status, 1) << bindTo;
    EXPECT_TRUE(f.err.ends_with("Starting\ntinteld: error: listen tcp: address " + bindTo +
                                ": invalid port\n"))
        << f.err;
  }
}

TEST(Program, BindAddressFromTheConfigurationFile) {
  TempDir dir;
  uint16_t port = freePort();
  std::ofstream(dir.path() / "tinteld.hcl") << "bind = \"127.0.0.1:" << port << "\"\n";
  // No --bind is given, so the server answers on this port only if the file's value was used. The
  // constructor polls the port until /static/ answers or its 200 tries are used up.
  Serving srv({TINTELD_BIN, "--config", (dir.path() / "tinteld.hcl").string()}, port);
  auto page = srv.get("/");
  EXPECT_EQ(page.Status, 200);
  EXPECT_EQ(page.Header.Get("Content-Type"), "text/html; charset=utf-8");
}

// The message says where the box was looked for and how to carry the boxes.
TEST_F(Relocated, MissingBoxIsAStartUpFault) {
  const std::string hint =
      "To run it away from its source tree, append the boxes \"templates\" and \"static\" to "
      "it as the README's recipe for a self-contained binary shows.\n";
  auto none = run({TINTELD_RELOCATED_BIN, "--help"});
  // Status 2 rather than the 1 of ordinary help: a missing box ends the program even when only
  // --help was asked for.
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.err,
            "could not locate box \"templates\"\n"
            "looked for it:\n"
            "  - among the boxes compiled into the program: there are none\n"
            "  - in a zip archive appended to " +
                fs::canonical(TINTELD_RELOCATED_BIN).string() +
                ": there is none with boxes\n"
                "  - in the directory " +
                (kRelocated / "templates").string() +
                ", beside the sources the program was built from: there is none\n" + hint);
  // With templates in place the search gets as far as static, where a plain file brings out the
  // other reason, "not a directory".
  fs::copy(kSource / "templates", kRelocated / "templates", fs::copy_options::recursive);
  std::ofstream(kRelocated / "static") << "a file is no box";
  auto noStatic = run({TINTELD_RELOCATED_BIN, "--help"});
  EXPECT_EQ(noStatic.status, 2);
  EXPECT_TRUE(noStatic.err.starts_with("could not locate box \"static\"\nlooked for it:\n"))
      << noStatic.err;
  EXPECT_NE(noStatic.err.find("static, beside the sources the program was built from: it is not a "
                              "directory\n" +
                              hint),
            std::string::npos)
      << noStatic.err;
  EXPECT_EQ(noStatic.out, "");
}

TEST_F(Relocated, BrokenTemplateIsAStartUpFault) {
  fs::create_directories(kRelocated / "templates");
  // An empty static folder is enough to be found as a box, which leaves the template as the only
  // fault.
  fs::create_directories(kRelocated / "static");
  std::ofstream(kRelocated / "templates" / "index.html.tmpl") << "{{if .X}}unclosed";
  auto f = run({TINTELD_RELOCATED_BIN});
  EXPECT_EQ(f.status, 2);
  EXPECT_EQ(f.err, "template: html:1: unexpected EOF\n");
}

TEST_F(Relocated, TemplateExecutionFaultEndsOnlyItsRequest) {
  fs::create_directories(kRelocated / "templates");
  fs::copy(kSource / "static", kRelocated / "static", fs::copy_options::recursive);
  // This template parses, so the program starts; the unknown field shows only when a page is
  // rendered.
  std::ofstream(kRelocated / "templates" / "index.html.tmpl") << "<p>{{.Nope}}</p>";
  uint16_t port = freePort();
  Serving srv({TINTELD_RELOCATED_BIN, "--bind", "127.0.0.1:" + std::to_string(port)}, port);
  // The second request shows that the process outlived the first.
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(Fetch(port, {"GET", "/", {}, ""}));  // cut off
  EXPECT_EQ(srv.get("/static/tinteld.css").Status, 200);
  // Stopping joins the thread that reads standard error, so the log is complete here; the
  // destructor's later call finds no process left and does nothing more.
  std::string log = srv.stopAndReadLog();
  EXPECT_NE(log.find("can't evaluate field Nope"), std::string::npos) << log;
}

TEST_F(Relocated, AppendedBoxesServeWhenTheSourceFoldersAreUnreachable) {
  ASSERT_FALSE(fs::exists(kRelocated / "templates"));
  std::vector<stowa::ziptest::Entry> entries;
  for (const char* box : {"templates", "static"}) {
    entries.push_back(stowa::ziptest::Dir(box));
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(kSource / box)) files.push_back(e.path());
    // Directory iteration has no set order; sorting makes the archive repeatable and puts each
    // folder before its contents.
    std::sort(files.begin(), files.end());
    for (const auto& p : files) {
      // For example, tinteld.css in the static folder becomes "static/tinteld.css".
      std::string name = std::string(box) + "/" + fs::relative(p, kSource / box).string();
      entries.push_back(fs::is_directory(p) ? stowa::ziptest::Dir(name)
                                            : stowa::ziptest::Entry(name, slurp(p)));
    }
  }
  // Declared before the server, so it is destroyed after it: the process has ended before its
  // executable is removed.
  TempDir dir;
  fs::path exe = dir.path() / "tinteld";
  fs::copy_file(TINTELD_RELOCATED_BIN, exe);
  ASSERT_TRUE(stowa::ziptest::Write(exe.string(), entries, true));
  fs::permissions(exe, fs::perms::owner_all);

  uint16_t port = freePort();
  Serving srv({exe.string(), "--bind", "127.0.0.1:" + std::to_string(port)}, port);
  auto page = srv.get("/");
  ASSERT_EQ(page.Status, 200);
  EXPECT_NE(page.Body.find("pellam.csrf.Token"), std::string::npos);
  auto version = [](const std::string& body) {
    auto at = body.find("tinteld.css?v=");
    // 14 is the length of "tinteld.css?v=", so the result is what lies between it and the closing
    // quote.
    return at == std::string::npos ? "" : body.substr(at + 14, body.find('"', at) - at - 14);
  };
  std::string v1 = version(page.Body);
  // Without this, two pages lacking a version would compare equal below.
  EXPECT_FALSE(v1.empty());
  // Longer than a second, so that a version taken from a clock in whole seconds would have
  // changed.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  EXPECT_EQ(version(srv.get("/").Body),
            v1);  // the archive's time, not the clock  // the archive's time, not the clock
  auto js = srv.get("/static/tinteld.js");
  EXPECT_EQ(js.Status, 200);
  EXPECT_EQ(js.Body, slurp(kSource / "static" / "tinteld.js"));
  EXPECT_EQ(srv.get("/static/nope.css").Status, 404);
  EXPECT_NE(srv.get("/static/").Body.find("tinteld.css"), std::string::npos);
}

}  // namespace
