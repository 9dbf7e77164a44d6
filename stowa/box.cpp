/*
 * Turns a box name into a Box by trying places in a given order and stopping at the first that has
 * it. findBox does the search and returns a miss as an error; MustFindBox searches in the default
 * order and turns a miss into a fault, for which describeSearch visits the same places again to
 * tell what each holds. A found Box points into the embedded or appended map, or carries a
 * directory path. The override and the resolver are process-wide and have no lock, so change them
 * only while no other thread is searching.
 */
#include "stowa/box.h"

#include <unistd.h>

#include <filesystem>

#include "platform/httpserver/http.h"
#include "platform/quote.h"
#include "stowa/file.h"

namespace stowa {

namespace {

// Not owned; null means the executable's own boxes. A Box found through it points into this map,
// so the map must outlive such boxes.
const AppendedBoxes* appendedOverride = nullptr;

const AppendedBoxes& appended() { return appendedOverride ? *appendedOverride : appendedBoxes(); }

bool isDirectory(const std::string& path) {
  // The error_code form does not throw; a path that cannot be examined counts as no directory.
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

std::expected<std::string, tintel::Err> defaultResolve(std::string_view name,
                                                       const std::source_location& caller) {
  // The path is the one the compiler recorded. For a caller "src/app/main.cpp" and the name
  // "static", the directory is "src/app" and the joined path "src/app/static"; a bare "main.cpp"
  // gives ".".
  std::string file = caller.file_name();
  if (file.empty()) return tintel::Fail("couldn't find caller on stack");
  auto slash = file.rfind('/');
  std::string dir = slash == std::string::npos ? "." : file.substr(0, slash);
  return platform::httpserver::CleanPath(dir + "/" + std::string(name));
}

std::string joinNames(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + platform::Quote(n);
  return out;
}

template <typename Map>
std::vector<std::string> keys(const Map& m) {
  std::vector<std::string> out;
  // Map order is sorted, so the names in messages come out the same each time.
  for (const auto& [k, v] : m) out.push_back(k);
  return out;
}

// Meant for a path that has already failed as a directory, so one that exists must be something
// else.
std::string onDisk(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec) ? "it is not a directory" : "there is none";
}

// What findBox saw at each place of `order`, for a box it did not find.
std::string describeSearch(std::string_view name, const std::vector<LocateMethod>& order,
                           const std::source_location& caller) {
  std::string out = "looked for it:\n";
  auto line = [&out](const std::string& place, const std::string& found) {
    out += "  - " + place + ": " + found + "\n";
  };
  for (LocateMethod m : order) {
    switch (m) {
      case LocateEmbedded: {
        auto names = keys(embedded::EmbeddedBoxes());
        line("among the boxes compiled into the program",
             names.empty() ? "there are none" : "there are only " + joinNames(names));
        break;
      }
      case LocateAppended: {
        std::string exe = executablePath();
        auto names = keys(appended());
        line("in a zip archive appended to " + (exe.empty() ? "the executable" : exe),
             names.empty() ? "there is none with boxes" : "it holds only " + joinNames(names));
        break;
      }
      case LocateFS: {
        // Asks the same resolver as findBox, so the path shown is the path that was searched, even
        // when the resolver has been replaced.
        auto dir = resolveAbsolutePathFromCaller()(name, caller);
        if (dir)
          line("in the directory " + *dir + ", beside the sources the program was built from",
               onDisk(*dir));
        else
          line("beside the sources the program was built from", dir.error().Message);
        break;
      }
      case LocateWorkingDirectory: {
        std::error_code ec;
        auto cwd = std::filesystem::current_path(ec);
        if (ec) {
          line("in the working directory", ec.message());
          break;
        }
        std::string dir = platform::httpserver::CleanPath(cwd.string() + "/" + std::string(name));
        line("in the directory " + dir, onDisk(dir));
        break;
      }
    }
  }
  return out;
}

}  // namespace

CallerResolver& resolveAbsolutePathFromCaller() {
  static CallerResolver resolver = defaultResolve;
  return resolver;
}

void setAppendedBoxes(const AppendedBoxes* boxes) { appendedOverride = boxes; }

std::expected<Box, tintel::Err> findBox(std::string_view name,
                                        const std::vector<LocateMethod>& order,
                                        const std::source_location& caller) {
  Box b;
  b.name_ = std::string(name);
  // Refused before any place is tried, since the name is meant to be joined to a directory.
  if (name.starts_with("/")) return tintel::Fail("given name/path is absolute");
  for (LocateMethod m : order) {
    switch (m) {
      case LocateEmbedded: {
        auto& boxes = embedded::EmbeddedBoxes();
        if (auto it = boxes.find(b.name_); it != boxes.end()) {
          // std::map keeps element addresses when others are added, so the pointer holds until
          // this box is erased or the registry is cleared.
          b.embed_ = &it->second;
          return b;
        }
        break;
      }
      case LocateAppended: {
        // Appended boxes are keyed by one path element, which cannot hold a slash, so "a/b" is
        // looked up as "a-b".
        std::string key = b.name_;
        for (auto& c : key)
          if (c == '/') c = '-';
        if (auto it = appended().find(key); it != appended().end()) {
          b.appendd_ = &it->second;
          return b;
        }
        break;
      }
      case LocateFS: {
        auto dir = resolveAbsolutePathFromCaller()(name, caller);
        // A resolver error is not fatal here: the search moves on to the next place.
        if (!dir) break;
        b.absolutePath_ = *dir;
        if (isDirectory(b.absolutePath_)) return b;
        break;
      }
      case LocateWorkingDirectory: {
        std::error_code ec;
        auto cwd = std::filesystem::current_path(ec);
        if (ec) break;
        b.absolutePath_ = platform::httpserver::CleanPath(cwd.string() + "/" + b.name_);
        if (isDirectory(b.absolutePath_)) return b;
        break;
      }
    }
  }
  return tintel::Fail("could not locate box " + platform::Quote(name));
}

Box MustFindBox(std::string_view name, std::source_location caller) {
  auto b = findBox(name, defaultLocateOrder(), caller);
  if (!b) {
    // An absolute name was never looked for anywhere.
    std::string searched =
        name.starts_with("/") ? "" : describeSearch(name, defaultLocateOrder(), caller);
    // The fault keeps findBox's short message; the account of the search travels beside it.
    throw BoxNotFound(b.error().Message, std::move(searched));
  }
  return std::move(*b);
}

Time Box::Time() const {
  if (embed_) return embed_->Time;
  if (appendd_) return appendd_->Time;
  return std::chrono::system_clock::now();
}

}  // namespace stowa
