// Request targets through the router's path cleaning and the static file
// server: every path the server opens is clean and rooted, and no reply
// carries a file from outside the box it serves.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fileserver/fileserver.h"
#include "platform/httpserver/http.h"
#include "platform/router/router.h"
#include "stowa/box.h"
#include "stowa/file.h"

namespace {

namespace fs = platform::fileserver;
namespace http = platform::httpserver;

// Walks the elements between slashes. For "/d/a.txt" the search finds the slash at 2 and checks
// "d", then finds no further slash and checks "a.txt" as the last element. Only whole elements
// count, so "/..a" passes and "/d/.." fails; "/" yields one empty element and passes.
bool cleanRooted(std::string_view p) {
  if (p.empty() || p[0] != '/') return false;
  if (p.find("//") != std::string_view::npos) return false;
  // No "." or ".." element anywhere.
  for (std::size_t i = 0; i < p.size();) {
    std::size_t j = p.find('/', i + 1);
    std::string_view el = p.substr(i + 1, j == std::string_view::npos ? j : j - i - 1);
    if (el == "." || el == "..") return false;
    if (j == std::string_view::npos) break;
    i = j;
  }
  return true;
}

// Checks every path it is asked for; "/" and "/d" are directories, "/d/a.txt"
// a file.
class CheckingFS : public fs::FileSystem {
 public:
  // A path that passes still gets a not-exist error, so this file system tests the paths the
  // server asks for and never supplies a body.
  std::expected<std::unique_ptr<fs::File>, fs::FsErr> Open(const std::string& path) const override {
    if (!cleanRooted(path)) {
      std::fprintf(stderr, "opened unclean path \"%s\"\n", path.c_str());
      std::abort();
    }
    return std::unexpected(fs::NotExist("open", path));
  }
};

// A box on disk beside a file that must never be served.
constexpr std::string_view kSecret = "outside-the-box-7f3a";

struct DiskBox {
  std::unique_ptr<stowa::Box> box;
  std::unique_ptr<stowa::HTTPBox> http;
  DiskBox() {
    // mkdtemp writes the chosen name over the X's, so the template must be a writable array.
    char tmpl[] = "/tmp/tintel-fuzz-XXXXXX";
    const std::filesystem::path root = ::mkdtemp(tmpl);
    std::filesystem::create_directories(root / "box" / "d");
    // Each stream is a temporary that closes at the end of its statement, so the contents are
    // written out before the box is looked up.
    std::ofstream(root / "box" / "d" / "a.txt") << "inside";
    std::ofstream(root / "secret") << kSecret;
    std::ofstream(root / "secret.html") << kSecret;
    // Set before findBox, so that the name "box" resolves to the directory under root. root is
    // captured by value because the hook outlives this constructor.
    stowa::resolveAbsolutePathFromCaller() =
        [root](std::string_view name, const std::source_location&)
        -> std::expected<std::string, tintel::Err> { return (root / std::string(name)).string(); };
    auto b = stowa::findBox("box", {stowa::LocateFS}, std::source_location::current());
    if (!b) std::abort();
    box = std::make_unique<stowa::Box>(std::move(*b));
    http = std::make_unique<stowa::HTTPBox>(*box);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view target(reinterpret_cast<const char*>(data), size);
  // Built once, on the first input, and in this order: boxed is made from disk's HTTP view, and
  // the router's route uses boxed.
  static const DiskBox disk;
  static const CheckingFS checking;
  static const http::Handler checked = fs::FileServer(checking);
  static const http::Handler boxed = fs::FileServer(*disk.http);
  static platform::router::Router router = [] {
    platform::router::Router r;
    r.Handle("/static/{file:.*}", "GET", platform::router::StripPrefix("/static/", boxed));
    return r;
  }();

  const std::string cleaned = platform::router::CleanRequestPath(target);
  if (!cleanRooted(cleaned) && cleaned != "/") std::abort();
  // Cleaning must be a fixed point: a second pass over a cleaned path may change nothing.
  if (platform::router::CleanRequestPath(cleaned) != cleaned) std::abort();

  http::Request r;
  if (!http::ParseTarget(r, target)) return 0;
  r.Method = "GET";
  for (const http::Handler* h : {&checked, &boxed}) {
    // Each handler gets its own copy, so a change one makes to the request cannot reach the next,
    // or the routed request below.
    http::Request copy = r;
    http::Response w;
    (*h)(w, copy);
    if (w.Body.find(kSecret) != std::string::npos) std::abort();
  }
  http::Request routed = r;
  http::Response w;
  router.ServeHTTP(w, routed);
  if (w.Body.find(kSecret) != std::string::npos) std::abort();
  return 0;
}
