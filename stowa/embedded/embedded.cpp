/*
 * Holds the process-wide registry of embedded boxes and joins each box's flat path maps into a
 * tree, by hanging every entry on the directory named by its path up to the last slash.
 */
#include "stowa/embedded/embedded.h"

#include "tintel/err.h"

namespace stowa::embedded {

namespace {

std::string parentOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

}  // namespace

void EmbeddedBox::Link() {
  for (auto& [path, dir] : Dirs) {
    // Emptied first, so that linking again does not list children twice.
    dir.ChildDirs.clear();
    dir.ChildFiles.clear();
  }
  for (auto& [path, dir] : Dirs) {
    if (path.empty()) continue;
    auto parent = Dirs.find(parentOf(path));
    if (parent == Dirs.end())
      throw tintel::Fault("parentDir `" + parentOf(path) + "` is missing in embedded box");
    // The pointers lead into this box's own maps, so a copied box must be linked again.
    parent->second.ChildDirs.push_back(&dir);
  }
  for (auto& [path, file] : Files) {
    auto dir = Dirs.find(parentOf(path));
    if (dir == Dirs.end())
      throw tintel::Fault("dir `" + parentOf(path) + "` is missing in embedded box");
    dir->second.ChildFiles.push_back(&file);
  }
}

std::map<std::string, EmbeddedBox>& EmbeddedBoxes() {
  static std::map<std::string, EmbeddedBox> boxes;
  return boxes;
}

}  // namespace stowa::embedded
