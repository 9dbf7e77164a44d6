#pragma once
// Boxes compiled into a program. Generated code files each box here under
// its name after Link has built its directory tree; nothing else writes the
// registry, and it is read-only once start-up is over.
#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace stowa::embedded {

using Time = std::chrono::system_clock::time_point;

struct EmbeddedFile {
  std::string Filename{};
  Time FileModTime{};
  std::string Content{};
};

struct EmbeddedDir {
  std::string Filename{};
  Time DirModTime{};
  std::vector<const EmbeddedDir*> ChildDirs{};
  std::vector<const EmbeddedFile*> ChildFiles{};
};

struct EmbeddedBox {
  std::string Name{};
  embedded::Time Time{};
  int EmbedType = 0;  // 0: generated source, 1: linked object; informative only
  std::map<std::string, EmbeddedFile> Files{};
  std::map<std::string, EmbeddedDir> Dirs{};  // the root under ""

  // Builds every directory's child lists from Files and Dirs; a missing
  // parent directory is a fault.
  void Link();
};

// Box name to box.
std::map<std::string, EmbeddedBox>& EmbeddedBoxes();

}  // namespace stowa::embedded
