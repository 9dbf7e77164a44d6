/*
 * Checks the archive scan against files made on the spot: filler bytes with a zip archive written
 * after them. The cases cover files without an archive, the effect of entry order on child lists,
 * names and times, and an entry with damaged data. Log output is checked by capturing stderr,
 * which needs a Flush before the capture is read.
 */
#include "stowa/appended.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/httpserver/log.h"
#include "stowa/testbox.h"
#include "stowa/ziptest.h"

namespace stowa {
namespace {

using ziptest::Dir;
using ziptest::Entry;

class AppendedTest : public ::testing::Test {
 protected:
  // A fake executable with the archive appended.
  AppendedBoxes scan(const std::vector<Entry>& entries) {
    std::string exe = dir_.path() + "/exe";
    // The filler puts the archive at an offset of 5000 bytes, as a real program in front of it
    // would.
    dir_.write("exe", std::string(5000, '\x7f'));
    EXPECT_TRUE(ziptest::Write(exe, entries, true));
    return scanAppended(exe);
  }
  static std::vector<std::string> paths(const appendedBox& b) {
    std::vector<std::string> out;
    for (const auto& [p, f] : b.Files) out.push_back(p);
    return out;
  }
  // Gives full entry names in the order the scan added them, not sorted as the keys from paths
  // are.
  static std::vector<std::string> children(const appendedBox& b, const std::string& p) {
    std::vector<std::string> out;
    for (const auto& c : b.Files.at(p)->children) out.push_back(c->fullName);
    return out;
  }
  testing::TempDir dir_;
};

TEST_F(AppendedTest, NothingAppended) {
  dir_.write("exe", "just a program");
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(scanAppended(dir_.path() + "/exe").empty());
  EXPECT_TRUE(scanAppended(dir_.path() + "/missing").empty());
  platform::log::Flush();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(AppendedTest, DirectoriesListTheEntriesThatFollowThem) {
  auto boxes = scan({Dir("static"), Dir("static/css"), {"static/css/a.css", "a{}"}});
  const auto& b = boxes.at("static");
  EXPECT_EQ(paths(b), (std::vector<std::string>{"", "css", "css/a.css"}));
  EXPECT_EQ(children(b, ""), (std::vector<std::string>{"static/css"}));
  EXPECT_EQ(children(b, "css"), (std::vector<std::string>{"static/css/a.css"}));
  EXPECT_EQ(*b.Files.at("css/a.css")->content, "a{}");
  EXPECT_TRUE(b.Files.at("css")->dir);

  // Here the file comes before its directories, so no parent exists when it is added and the child
  // lists stay empty. "static/" has to end up under the key "".
  auto reversed = scan({{"static/css/a.css", "a{}"}, Dir("static/css"), Dir("static/")});
  const auto& r = reversed.at("static");
  EXPECT_EQ(paths(r), (std::vector<std::string>{"", "css", "css/a.css"}));
  EXPECT_TRUE(children(r, "").empty());
  EXPECT_TRUE(children(r, "css").empty());
}

TEST_F(AppendedTest, NamesTimesAndEmptyFiles) {
  Entry late{"templates/late.txt", "x"};
  late.year = 2024;
  Entry early{"/templates/index.html.tmpl", "<p>{{.X}}</p>"};
  early.year = 2020;
  // `early` comes first in the archive, and its leading slash must not change the box or the key.
  auto boxes = scan({early, late, {"static/empty", ""}});
  const auto& t = boxes.at("templates");
  EXPECT_TRUE(t.Files.contains("index.html.tmpl"));
  std::time_t secs = std::chrono::system_clock::to_time_t(t.Time);
  std::tm tm{};
  gmtime_r(&secs, &tm);
  EXPECT_EQ(tm.tm_year + 1900, 2020);  // the first entry's time, not the newest
  EXPECT_EQ(tm.tm_hour, 5);            // read as UTC
  // The optional must be set even though the string is empty, since an unset one means a failed
  // read.
  ASSERT_TRUE(boxes.at("static").Files.at("empty")->content);
  EXPECT_EQ(*boxes.at("static").Files.at("empty")->content, "");
}

TEST_F(AppendedTest, CorruptEntryIsLoggedAndKeptWithoutContent) {
  // Data that does not compress, so the damage below lands inside it.
  std::string big(20000, 'q');
  uint32_t x = 12345;
  // The unsigned arithmetic wraps, so the generator yields the same bytes on each run.
  for (auto& c : big) c = static_cast<char>((x = x * 1103515245 + 12345) >> 24);
  std::string exe = dir_.path() + "/exe";
  dir_.write("exe", "prefix");
  ASSERT_TRUE(ziptest::Write(exe, {{"static/bad.txt", big}, {"static/good.txt", "fine"}}, true));
  // Scramble the middle of the first entry's compressed data.
  std::fstream f(exe, std::ios::in | std::ios::out | std::ios::binary);
  // 6 bytes of prefix, 30 of fixed local header and 14 of name ("static/bad.txt") come before the
  // data; 200 more lands at offset 250, well inside it.
  f.seekp(6 + 30 + 14 + 200);
  f.write("\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff", 12);
  // Closing flushes the damage to disk before the scan opens the file.
  f.close();
  ::testing::internal::CaptureStderr();
  auto boxes = scanAppended(exe);
  platform::log::Flush();  // the logger writes on a thread of its own
  std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("error reading data for appended file static/bad.txt: "), std::string::npos)
      << log;
  EXPECT_FALSE(boxes.at("static").Files.at("bad.txt")->content);
  EXPECT_EQ(*boxes.at("static").Files.at("good.txt")->content, "fine");
}

}  // namespace
}  // namespace stowa
