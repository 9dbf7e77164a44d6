/*
 * Runs the file server's handler directly, without a network, against a small in-memory tree. Each
 * test builds a request through get, which flattens the response into a Reply to compare. MemFS
 * also records the paths it is asked to open, which lets the traversal test check what reaches the
 * file system and not just what comes back.
 */
#include "platform/fileserver/fileserver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace platform::fileserver {
namespace {

// An in-memory tree: a path ending in "/" is a directory; "!broken" content
// makes Open fail with an error other than does-not-exist.
class MemFS : public FileSystem {
 public:
  explicit MemFS(std::map<std::string, std::string> entries) : entries_(std::move(entries)) {}

  std::expected<std::unique_ptr<File>, FsErr> Open(const std::string& path) const override {
    // Recorded before the lookup, so attempts that fail are seen too.
    opened.push_back(path);
    // Directories are stored with a trailing slash but asked for without one: "/css" is looked up
    // as "/css/". The root already is its own key.
    if (entries_.contains(path == "/" ? "/" : path + "/"))
      return std::make_unique<MemFile>(*this, path, true);
    if (auto it = entries_.find(path); it != entries_.end()) {
      if (it->second == "!broken") return std::unexpected(PathErr("open", path, "broken"));
      return std::make_unique<MemFile>(*this, path, false);
    }
    return std::unexpected(NotExist("open", path));
  }
  // Mutable because Open is const. The list grows with each Open, so a test that reads it clears
  // it first.
  mutable std::vector<std::string> opened;

 private:
  // Holds a reference to the MemFS and looks contents up there, so it must not outlive it.
  struct MemFile : File {
    MemFile(const MemFS& fs, std::string path, bool dir)
        : fs(fs), path(std::move(path)), dir(dir) {}
    std::optional<FsErr> Close() override { return std::nullopt; }
    std::expected<FileInfo, FsErr> Stat() override {
      // The fixed time is 22:13:20 GMT on 14 November 2023, the moment that NotModifiedSince
      // compares against.
      FileInfo i{path.substr(path.rfind('/') + 1), 0, dir ? kModeDir | 0755 : 0644,
                 Time(std::chrono::seconds(1700000000))};
      if (!dir) i.Size = static_cast<int64_t>(fs.entries_.at(path).size());
      return i;
    }
    // Ignores the count and gives all direct children, picked out of the flat map by prefix.
    ReaddirResult Readdir(int) override {
      ReaddirResult r;
      std::string prefix = path == "/" ? "/" : path + "/";
      for (const auto& [p, content] : fs.entries_) {
        if (p == prefix || !p.starts_with(prefix)) continue;
        std::string rest = p.substr(prefix.size());
        // The directory's own key was skipped above, so rest is not empty and back() is valid.
        bool sub = rest.back() == '/';
        if (sub) rest.pop_back();
        // A slash still left means a deeper entry: under "/", "/css/a.css" leaves "css/a.css" and
        // is passed over, while "/css/" leaves "css" and is listed.
        if (rest.find('/') != std::string::npos) continue;
        r.Entries.push_back({rest, 0, sub ? kModeDir : 0644u, {}});
      }
      return r;
    }
    ReadResult Read(std::span<char> buf) override {
      if (dir) return {0, PathErr("read", path, "is a directory")};
      const std::string& c = fs.entries_.at(path);
      // pos never passes the size, so the subtraction can't wrap.
      std::size_t n = std::min(buf.size(), c.size() - pos);
      std::memcpy(buf.data(), c.data() + pos, n);
      pos += n;
      // The last bytes come together with EndOfFile, so a reader that looked at the error first
      // would lose them.
      return {n, pos == c.size() ? std::optional(EndOfFile()) : std::nullopt};
    }
    std::expected<int64_t, FsErr> Seek(int64_t, int) override { return 0; }
    const MemFS& fs;
    std::string path;
    bool dir;
    std::size_t pos = 0;
  };
  std::map<std::string, std::string> entries_;
};

struct Reply {
  int status;
  std::string type, location, body;
};

// An empty ims sends no If-Modified-Since header. A Status still at 0 after the call is reported
// as 200.
Reply get(const FileSystem& fs, std::string path, std::string ims = "") {
  auto h = FileServer(fs);
  httpserver::Request r;
  r.Method = "GET";
  r.Path = std::move(path);
  if (!ims.empty()) r.Header.Set("If-Modified-Since", ims);
  httpserver::Response w;
  h(w, r);
  return {w.Status ? w.Status : 200, w.Header.Get("Content-Type"), w.Header.Get("Location"),
          w.Body};
}

// One tree shared by the tests. Directories need entries of their own, since MemFS does not infer
// them from the files below.
const MemFS& tree() {
  static const MemFS fs({{"/", ""},
                         {"/app.js", "let x = 1;"},
                         {"/notes", "plain words"},
                         {"/broken.css", "!broken"},
                         {"/css/", ""},
                         {"/css/a.css", "body{}"},
                         {"/css/<b>&'x'.txt", "x"},
                         {"/css/sub/", ""},
                         {"/site/", ""},
                         {"/site/index.html", "<!DOCTYPE html><title>i</title>"}});
  return fs;
}

// "notes" has no extension, so its type must come from its content. The name with markup shows
// both escapings, percent-encoding in the link and HTML entities in the text, and sorts first
// because "<" comes before letters in byte order.
TEST(FileServer, ServesFilesDirectoriesAndFailures) {
  struct Case {
    const char* path;
    int status;
    const char* type;
    const char* body;
  } cases[] = {
      {"app.js", 200, "text/javascript; charset=utf-8", "let x = 1;"},
      {"/app.js", 200, "text/javascript; charset=utf-8", "let x = 1;"},
      {"notes", 200, "text/plain; charset=utf-8", "plain words"},
      {"missing.txt", 404, "text/plain; charset=utf-8", "404 page not found\n"},
      {"broken.css", 500, "text/plain; charset=utf-8", "500 Internal Server Error\n"},
      {"site/", 200, "text/html; charset=utf-8", "<!DOCTYPE html><title>i</title>"},
      {"css/", 200, "text/html; charset=utf-8",
       "<pre>\n<a href=\"./%3Cb%3E%26%27x%27.txt\">&lt;b&gt;&amp;&#39;x&#39;.txt</a>\n"
       "<a href=\"./a.css\">a.css</a>\n<a href=\"./sub/\">sub/</a>\n</pre>\n"},
      {"", 200, "text/html; charset=utf-8",
       "<pre>\n<a href=\"./app.js\">app.js</a>\n<a href=\"./broken.css\">broken.css</a>\n"
       "<a href=\"./css/\">css/</a>\n<a href=\"./notes\">notes</a>\n<a href=\"./site/\">site/</a>\n"
       "</pre>\n"},
  };
  for (const auto& c : cases) {
    auto got = get(tree(), c.path);
    EXPECT_EQ(got.status, c.status) << c.path;
    EXPECT_EQ(got.type, c.type) << c.path;
    EXPECT_EQ(got.body, c.body) << c.path;
  }
}

TEST(FileServer, RedirectsDirectoriesToTheirSlashForm) {
  EXPECT_EQ(get(tree(), "css").location, "./css/");
  EXPECT_EQ(get(tree(), "app.js/").location, "../app.js");
}

// Paths that climb are not refused but held at the root: "a/../../secret" opens "/secret". The
// checks on the recorded paths cover the index lookups as well.
TEST(FileServer, TraversalNeverLeavesTheRoot) {
  MemFS fs({{"/", ""}, {"/secret", "inside"}});
  for (const char* path : {"../secret", "/../../secret", "//secret", "a/../../secret", "./x/.."}) {
    fs.opened.clear();
    get(fs, path);
    for (const auto& p : fs.opened) {
      EXPECT_TRUE(p.starts_with("/")) << path << " opened " << p;
      EXPECT_EQ(p.find(".."), std::string::npos) << path << " opened " << p;
      EXPECT_EQ(p.find("//"), std::string::npos) << path << " opened " << p;
    }
  }
  EXPECT_EQ(get(fs, "../secret").body, "inside");
  fs.opened.clear();
  // The length is given because a string built from the bare literal would end at the NUL.
  EXPECT_EQ(get(fs, std::string("secret\0/../x", 12)).status, 400);
  EXPECT_TRUE(fs.opened.empty());
}

// A date equal to the file's time counts as unmodified; one second earlier gets the full reply.
TEST(FileServer, NotModifiedSince) {
  EXPECT_EQ(get(tree(), "app.js", "Tue, 14 Nov 2023 22:13:20 GMT").status, 304);
  auto fresh = get(tree(), "app.js", "Tue, 14 Nov 2023 22:13:19 GMT");
  EXPECT_EQ(fresh.status, 200);
}

}  // namespace
}  // namespace platform::fileserver
