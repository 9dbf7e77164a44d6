#pragma once
// Fixtures of the box tests: a temporary directory and the boxes of each kind
// over the same small tree (index.html, css/a.css, css/b.css).
#include <filesystem>
#include <fstream>
#include <string>

#include "stowa/box.h"

namespace stowa::testing {

class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "stowa-XXXXXX").string();
    path_ = mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  void write(const std::string& rel, const std::string& content) const {
    auto p = std::filesystem::path(path_) / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
  }

 private:
  std::string path_;
};

inline embedded::EmbeddedBox namedBox(std::string name) {
  embedded::EmbeddedBox b;
  b.Name = std::move(name);
  return b;
}

// Points LocateFS at `dir` for the life of the object.
class ResolveInto {
 public:
  explicit ResolveInto(std::string dir) : saved_(resolveAbsolutePathFromCaller()) {
    resolveAbsolutePathFromCaller() = [dir](std::string_view name, const std::source_location&)
        -> std::expected<std::string, tintel::Err> { return dir + "/" + std::string(name); };
  }
  ~ResolveInto() { resolveAbsolutePathFromCaller() = saved_; }

 private:
  CallerResolver saved_;
};

}  // namespace stowa::testing
