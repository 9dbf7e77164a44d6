/*
 * Puts one small tree into an embedded, an appended and a disk box, then checks where the three
 * behave alike and where they differ: end of file, paging, closed files and walk order. SetUp
 * fills process-wide state, namely the embedded registry and the appended boxes, and resolve_
 * redirects the caller resolver. TearDown and the member destructors undo this, so the tests must
 * not run side by side in one process.
 */
#include "stowa/file.h"

#include <gtest/gtest.h>

#include "stowa/testbox.h"
#include "stowa/ziptest.h"

namespace stowa {
namespace {

using platform::fileserver::ErrKind;
using testing::namedBox;

// The same tree as an embedded box "emb", an appended box "app" and a box on
// disk "disk": index.html, css/a.css, css/b.css, css/c.css.
class BoxFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* f : {"index.html", "css/a.css", "css/b.css", "css/c.css"})
      dir_.write(std::string("disk/") + f, std::string("content of ") + f);
    std::string exe = dir_.path() + "/exe";
    // Gives the archive a file with bytes of its own to be appended to.
    dir_.write("exe", "program");
    // c.css goes in ahead of a.css so that stored order differs from byte order and a test can
    // tell which one it gets.
    ASSERT_TRUE(ziptest::Write(exe,
                               {ziptest::Dir("app"),
                                {"app/index.html", "content of index.html"},
                                ziptest::Dir("app/css"),
                                {"app/css/c.css", "content of css/c.css"},
                                {"app/css/a.css", "content of css/a.css"},
                                {"app/css/b.css", "content of css/b.css"}},
                               true));
    appended_ = scanAppended(exe);
    // Registers a pointer to the member, so TearDown has to reset it before the fixture is
    // destroyed.
    setAppendedBoxes(&appended_);
    embedded::EmbeddedBox e = namedBox("emb");
    // Both directories must exist before Link, which treats a missing parent as a fault.
    e.Dirs[""] = {.Filename = ""};
    e.Dirs["css"] = {.Filename = "css"};
    for (const char* f : {"index.html", "css/a.css", "css/b.css", "css/c.css"})
      e.Files[f] = {.Filename = f, .Content = std::string("content of ") + f};
    e.Link();
    embedded::EmbeddedBoxes()["emb"] = std::move(e);
    // Runs last, once all three sources can be found. The order fixes the indexes: 0 embedded, 1
    // appended, 2 disk.
    for (const char* n : {"emb", "app", "disk"}) boxes_.push_back(MustFindBox(n));
  }
  void TearDown() override {
    setAppendedBoxes(nullptr);
    embedded::EmbeddedBoxes().clear();
  }
  const Box& emb() { return boxes_[0]; }
  const Box& app() { return boxes_[1]; }

  // Must be declared before resolve_, whose initializer uses its path; in reverse order, the
  // resolver is then restored before the directory is removed.
  testing::TempDir dir_;
  testing::ResolveInto resolve_{dir_.path()};
  AppendedBoxes appended_;
  std::vector<Box> boxes_;
};

TEST_F(BoxFiles, EveryKindOpensReadsAndSeeksAlike) {
  for (const Box& b : boxes_) {
    SCOPED_TRACE(b.Name());
    EXPECT_EQ(b.Bytes("/index.html"), "content of index.html");
    EXPECT_EQ(b.Bytes("index.html"), "content of index.html");
    auto missing = b.Open("nope.txt");
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().Is(ErrKind::NotExist));
    auto f = b.Open("css/a.css");
    ASSERT_TRUE(f);
    // "content of css/a.css" is 11 + 9 = 20 bytes long.
    EXPECT_EQ((*f)->Seek(0, 2), 20);
    EXPECT_EQ((*f)->Seek(-1, 2), 19);
    char c;
    EXPECT_EQ((*f)->Read({&c, 1}).N, 1u);
    EXPECT_EQ(c, 's');
    // An absolute seek is needed to line the kinds up again: reading the last byte rewound the
    // embedded file to 0 and left the others at 20.
    EXPECT_EQ((*f)->Seek(3, 0), 3);
    // 3 - 100 would be -97.
    EXPECT_FALSE((*f)->Seek(-100, 1));
    EXPECT_EQ((*f)->Seek(0, 1), 3);  // a refused seek keeps the position
    auto info = (*f)->Stat();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Size, 20);
    EXPECT_FALSE(info->IsDir());
    auto root = b.Open("");
    ASSERT_TRUE(root);
    EXPECT_TRUE((*root)->Stat()->IsDir());
  }
  // The disk box is left out because its message holds the absolute path in the temporary
  // directory.
  EXPECT_EQ(emb().Open("nope.txt").error().Error(), "open nope.txt: file does not exist");
  EXPECT_EQ(app().Open("/nope.txt").error().Error(), "open nope.txt: file does not exist");
}

TEST_F(BoxFiles, DiskBoxStaysInsideItsDirectory) {
  dir_.write("secret", "outside");
  const Box& disk = boxes_[2];
  // The file lies next to the box's directory. Each of these paths cleans to "/secret", which is
  // then looked for inside the box and not found.
  for (const char* p : {"../secret", "/../../secret", "css/../../secret", "//secret"}) {
    auto f = disk.Bytes(p);
    EXPECT_FALSE(f) << p;
    EXPECT_TRUE(f.error().Is(ErrKind::NotExist)) << p;
  }
  // The explicit length of 13 keeps the bytes after the NUL, where the plain constructor would
  // stop at "index.html".
  EXPECT_FALSE(disk.Open(std::string("index.html\0.x", 13)));
}

TEST_F(BoxFiles, EmbeddedReadRewindsAtTheEnd) {
  auto f = emb().Open("index.html");
  std::string all(100, '\0');
  auto r = (*f)->Read(all);
  // The 21 bytes do not fill the buffer of 100, so they arrive together with EOF and the next read
  // starts from 0.
  EXPECT_EQ(r.N, 21u);
  ASSERT_TRUE(r.Err);
  EXPECT_TRUE(r.Err->Is(ErrKind::EndOfFile));
  char first[7];
  EXPECT_EQ((*f)->Read(first).N, 7u);
  EXPECT_EQ(std::string(first, 7), "content");
}

TEST_F(BoxFiles, EmbeddedDirectoryListsInPages) {
  auto d = emb().Open("css");
  auto names = [](const ReaddirResult& r) {
    std::string s;
    for (const auto& e : r.Entries) s += e.Name + " ";
    return s + (r.Err ? r.Err->Error() : "");
  };
  EXPECT_EQ(names((*d)->Readdir(2)), "a.css b.css ");
  // 2 + 2 passes the three entries, so the last one comes with EOF and the following call starts
  // over.
  EXPECT_EQ(names((*d)->Readdir(2)), "c.css EOF");
  EXPECT_EQ(names((*d)->Readdir(2)), "a.css b.css ");
  // The offset is 2 at this point, yet a count of 0 still lists from the beginning.
  EXPECT_EQ(names((*d)->Readdir(0)), "a.css b.css c.css ");
  auto n = (*d)->Readdirnames(0);
  EXPECT_EQ(n.Names, (std::vector<std::string>{"a.css", "b.css", "c.css"}));
  EXPECT_FALSE((*d)->Close());
  EXPECT_EQ((*d)->Close()->Error(), "close css: already closed");
  EXPECT_EQ((*d)->Readdir(0).Err->Error(), "readdir css: bad file descriptor");
  EXPECT_EQ((*d)->Read({}).Err->Error(), "read css: bad file descriptor");
}

TEST_F(BoxFiles, AppendedDirectoryAndClosedFile) {
  auto d = app().Open("css");
  for (int i = 0; i < 2; ++i) {
    auto r = (*d)->Readdir(1);
    EXPECT_EQ(r.Entries.size(), 3u);  // every child at every call, archive order
    EXPECT_EQ(r.Entries.front().Name, "c.css");
    EXPECT_FALSE(r.Err);
  }
  EXPECT_EQ((*d)->Read({}).Err->Error(), "read css: is a directory");
  auto f = app().Open("css/a.css");
  EXPECT_FALSE((*f)->Close());
  EXPECT_EQ((*f)->Close()->Error(), "already closed");
  EXPECT_EQ((*f)->Read({}).Err->Error(), "read a.css: file is closed");
  EXPECT_EQ((*f)->Stat().error().Error(), "file is closed");
  EXPECT_EQ((*f)->Readdir(0).Err->Error(), "invalid argument");
}

TEST_F(BoxFiles, AppendedFileWithoutContentFailsToOpen) {
  // Alters the very object that was registered in SetUp, so the box sees the change.
  appended_.at("app").Files.at("css/b.css")->content.reset();
  EXPECT_EQ(app().Open("/css/b.css").error().Error(),
            "open css/b.css: error reading data from zip file");
}

TEST_F(BoxFiles, StringOfEmbeddedBoxTakesExactPaths) {
  EXPECT_TRUE(emb().Open("/index.html"));
  // Open strips the leading slash, but String looks up the exact key.
  auto s = emb().String("/index.html");
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error().Error(), "file does not exist");
  EXPECT_EQ(emb().MustString("index.html"), "content of index.html");
  EXPECT_THROW(emb().MustBytes("nope"), tintel::Fault);
}

TEST_F(BoxFiles, WalkVisitsDepthFirstInByteOrder) {
  for (const Box& b : {emb(), app()}) {
    std::vector<std::string> seen;
    auto err = b.Walk("", [&](const std::string& p, const FileInfo* info, const FsErr*) {
      // Directories are marked with a trailing slash, so the root, whose path is empty, shows as
      // "/".
      seen.push_back(p + (info && info->IsDir() ? "/" : ""));
      return std::optional<FsErr>{};
    });
    EXPECT_FALSE(err);
    EXPECT_EQ(seen, (std::vector<std::string>{"/", "css/", "css/a.css", "css/b.css", "css/c.css",
                                              "index.html"}))
        << b.Name();
  }
  std::vector<std::string> seen;
  boxes_[2].Walk("", [&](const std::string& p, const FileInfo* info, const FsErr*) {
    seen.push_back(p);
    // Leaves out the children of css while index.html, its sibling, is still visited.
    if (info->IsDir() && p == "css") return std::optional(FsErr{ErrKind::SkipDir});
    return std::optional<FsErr>{};
  });
  EXPECT_EQ(seen, (std::vector<std::string>{dir_.path() + "/disk", "css", "index.html"}));
}

}  // namespace
}  // namespace stowa
