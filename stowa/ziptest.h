#pragma once
// Writes zip archives for tests: entries with comments, MS-DOS times and a
// choice of stored or deflated data, appended to an existing file or not.
#include <string>
#include <vector>

namespace stowa::ziptest {

struct Entry {
  Entry(std::string name, std::string data = "", std::string comment = "")
      : name(std::move(name)), data(std::move(data)), comment(std::move(comment)) {}
  std::string name;
  std::string data;
  std::string comment;  // "dir" marks a directory
  int year = 2021, month = 3, day = 4, hour = 5, minute = 6, second = 8;
  bool deflate = true;
};

inline Entry Dir(std::string name) { return Entry(std::move(name), "", "dir"); }

// Writes the archive to `path`; with `append`, after the file's own bytes.
// False when the archive cannot be written.
bool Write(const std::string& path, const std::vector<Entry>& entries, bool append = false);

}  // namespace stowa::ziptest
