/*
 * Checks the box search with all three default places under control: an appended map set by hand,
 * the embedded registry, and a temporary directory that the resolver is pointed at. The fixture
 * undoes the process-wide settings after each test. The last two tests do without it and cover the
 * default resolver and the linking of embedded directory trees.
 */
#include "stowa/box.h"

#include <gtest/gtest.h>

#include <thread>

#include "stowa/testbox.h"

namespace stowa {
namespace {

using testing::namedBox;
using testing::ResolveInto;
using testing::TempDir;

AppendedBoxes appendedNamed(std::initializer_list<const char*> names) {
  AppendedBoxes boxes;
  // The fixed time, 1000 seconds after the epoch, is what the Times test looks for.
  for (const char* n : names) boxes[n] = appendedBox{n, {}, Time(std::chrono::seconds(1000))};
  return boxes;
}

class FindBoxTest : public ::testing::Test {
 protected:
  // The override points at a map local to the test, and the embedded registry lives as long as the
  // process; left in place, either would leak into the next test.
  void TearDown() override {
    setAppendedBoxes(nullptr);
    embedded::EmbeddedBoxes().clear();
  }
  TempDir dir_;
  // Declared after dir_ because it needs that path: members are built in this order and destroyed
  // in reverse.
  ResolveInto resolve_{dir_.path()};
};

TEST_F(FindBoxTest, PlacesInOrder) {
  // "both" is also embedded and "app" also exists on disk, so each shows which place wins; "a-b"
  // competes with the directory a/b.
  auto boxes = appendedNamed({"both", "app", "a-b"});
  setAppendedBoxes(&boxes);
  embedded::EmbeddedBoxes()["both"] = namedBox("both");
  dir_.write("app/x", "");
  dir_.write("disk/x", "");
  dir_.write("a/b/x", "");

  auto both = MustFindBox("both");
  EXPECT_TRUE(both.IsEmbedded());
  auto app = MustFindBox("app");
  EXPECT_TRUE(app.IsAppended());
  auto disk = MustFindBox("disk");
  EXPECT_FALSE(disk.IsAppended() || disk.IsEmbedded());
  EXPECT_EQ(disk.AbsolutePath(), dir_.path() + "/disk");
  EXPECT_TRUE(MustFindBox("a/b").IsAppended());  // looked up as a-b first
  // The override is a pointer to `boxes`, so the erasure takes effect at once and the same name
  // now falls through to the directory.
  boxes.erase("a-b");
  EXPECT_EQ(MustFindBox("a/b").AbsolutePath(), dir_.path() + "/a/b");
}

TEST_F(FindBoxTest, Failures) {
  dir_.write("plain", "a regular file is no box");
  // A regular file and a missing path give the same message; only Searched() tells them apart.
  for (const char* name : {"plain", "nope"}) {
    try {
      MustFindBox(name);
      ADD_FAILURE() << name;
    } catch (const tintel::Fault& f) {
      EXPECT_EQ(std::string(f.what()), std::string("could not locate box \"") + name + "\"");
    }
  }
  try {
    MustFindBox("nope");
  } catch (const BoxNotFound& f) {
    // The lines follow the default order. No override is set here, so the test binary itself is
    // scanned and must hold no boxes.
    EXPECT_EQ(f.Searched(),
              "looked for it:\n"
              "  - among the boxes compiled into the program: there are none\n"
              "  - in a zip archive appended to " +
                  executablePath() +
                  ": there is none with boxes\n"
                  "  - in the directory " +
                  dir_.path() +
                  "/nope, beside the sources the program was built from: "
                  "there is none\n");
  }
  auto abs = findBox("/etc", defaultLocateOrder(), std::source_location::current());
  ASSERT_FALSE(abs);
  EXPECT_EQ(abs.error().Message, "given name/path is absolute");
  // The empty name joins to the source directory itself.
  EXPECT_EQ(MustFindBox("").AbsolutePath(), dir_.path() + "/");
}

// What a failed lookup lists: the boxes that are there, and a path that is no directory.
TEST_F(FindBoxTest, SearchedNamesWhatIsThere) {
  auto boxes = appendedNamed({"static"});
  setAppendedBoxes(&boxes);
  // Two embedded names show the separator and the sorted order in the message.
  embedded::EmbeddedBoxes()["a"] = namedBox("a");
  embedded::EmbeddedBoxes()["b"] = namedBox("b");
  dir_.write("templates", "a regular file is no box");
  try {
    MustFindBox("templates");
    ADD_FAILURE();
  } catch (const BoxNotFound& f) {
    EXPECT_EQ(std::string(f.what()), "could not locate box \"templates\"");
    EXPECT_NE(f.Searched().find("compiled into the program: there are only \"a\", \"b\"\n"),
              std::string::npos)
        << f.Searched();
    EXPECT_NE(f.Searched().find(": it holds only \"static\"\n"), std::string::npos) << f.Searched();
    EXPECT_NE(f.Searched().find("/templates, beside the sources the program was built from: it is "
                                "not a directory\n"),
              std::string::npos)
        << f.Searched();
  }
}

TEST_F(FindBoxTest, WorkingDirectoryOnlyWhenAsked) {
  TempDir cwd;
  cwd.write("wd/x", "");
  // The working directory belongs to the whole process, so it is put back before the assertions,
  // where a failed ASSERT would leave the test early.
  auto saved = std::filesystem::current_path();
  std::filesystem::current_path(cwd.path());
  auto byDefault = findBox("wd", defaultLocateOrder(), std::source_location::current());
  auto asked = findBox("wd", {LocateWorkingDirectory}, std::source_location::current());
  std::filesystem::current_path(saved);
  EXPECT_FALSE(byDefault);
  ASSERT_TRUE(asked);
  // The system reports the working directory with symbolic links resolved, while the temporary
  // path may go through one, so the expected side is resolved too.
  EXPECT_EQ(asked->AbsolutePath(), std::filesystem::canonical(cwd.path()).string() + "/wd");
}

TEST_F(FindBoxTest, Times) {
  auto boxes = appendedNamed({"app"});
  setAppendedBoxes(&boxes);
  dir_.write("disk/x", "");
  auto app = MustFindBox("app");
  EXPECT_EQ(app.Time(), app.Time());
  EXPECT_EQ(app.Time(), Time(std::chrono::seconds(1000)));
  auto disk = MustFindBox("disk");
  auto t1 = disk.Time();
  // A directory box reads the clock at each call; the pause makes sure the second reading is
  // later.
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_GT(disk.Time(), t1);
}

TEST(DefaultResolver, UsesTheCallersSourceDirectory) {
  // No ResolveInto is alive here, so the default resolver is the one under test.
  auto dir = resolveAbsolutePathFromCaller()("templates", std::source_location::current());
  ASSERT_TRUE(dir);
  std::string here = std::source_location::current().file_name();
  EXPECT_EQ(*dir, here.substr(0, here.rfind('/')) + "/templates");
}

TEST(Link, BuildsTreesAndFaultsOnMissingParents) {
  embedded::EmbeddedBox b = namedBox("b");
  // The empty path is the root, which has to be present as the parent of "css" and "index.html".
  b.Dirs[""] = {.Filename = ""};
  b.Dirs["css"] = {.Filename = "css"};
  b.Files["css/a.css"] = {.Filename = "css/a.css"};
  b.Files["index.html"] = {.Filename = "index.html"};
  b.Link();
  EXPECT_EQ(b.Dirs[""].ChildDirs.size(), 1u);
  EXPECT_EQ(b.Dirs[""].ChildFiles.size(), 1u);
  EXPECT_EQ(b.Dirs["css"].ChildFiles.front()->Filename, "css/a.css");

  // "x/y" is added without "x", so Link has no parent to attach it to.
  b.Dirs["x/y"] = {.Filename = "x/y"};
  EXPECT_THROW(
      {
        try {
          // The inner catch checks the message and rethrows, so that EXPECT_THROW can check the
          // type.
          b.Link();
        } catch (const tintel::Fault& f) {
          EXPECT_STREQ(f.what(), "parentDir `x` is missing in embedded box");
          throw;
        }
      },
      tintel::Fault);
  // Link handles directories before files, so this one must go for the missing directory of "q/z"
  // to be reached.
  b.Dirs.erase("x/y");
  b.Files["q/z"] = {.Filename = "q/z"};
  try {
    b.Link();
    ADD_FAILURE();
  } catch (const tintel::Fault& f) {
    EXPECT_STREQ(f.what(), "dir `q` is missing in embedded box");
  }
}

}  // namespace
}  // namespace stowa
