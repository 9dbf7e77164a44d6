#pragma once
// Boxes read from a zip archive appended to the executable. Every entry is
// "<box>/<path>"; an entry whose comment is "dir" is a directory. All data is
// read into memory by the scan, so reading a file never touches the archive.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/fileserver/fs.h"

namespace stowa {

using platform::fileserver::FileInfo;
using platform::fileserver::Time;

struct appendedDirInfo {
  std::string name;
  Time time{};
};

struct appendedFile {
  std::string fullName;  // the entry's name in the archive
  FileInfo info;         // of the entry: last name element, size, mode, time
  bool dir = false;
  appendedDirInfo dirInfo;
  std::vector<std::shared_ptr<const appendedFile>> children;
  std::optional<std::string> content;  // none when reading it failed

  // The entry name's last element.
  std::string entryName() const;
};

struct appendedBox {
  std::string Name;
  std::map<std::string, std::shared_ptr<appendedFile>> Files;
  platform::fileserver::Time Time{};
};

using AppendedBoxes = std::map<std::string, appendedBox>;

// Reads the archive appended to the file at `path`. No archive, or a file
// that cannot be read, gives no boxes and no message; entries whose data
// cannot be read are logged and kept without content.
AppendedBoxes scanAppended(const std::string& path);

// The running executable's path, symbolic links resolved; empty when unknown.
std::string executablePath();

// The boxes appended to the running executable, scanned on first use.
const AppendedBoxes& appendedBoxes();

}  // namespace stowa
