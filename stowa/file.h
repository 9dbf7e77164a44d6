#pragma once
// An open file of a box. It behaves like a file of the operating system
// whichever place its box came from: on disk, an embedded box or the
// appended archive. A File belongs to the task that opened it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/fileserver/fs.h"
#include "stowa/appended.h"
#include "stowa/box.h"
#include "stowa/embedded/embedded.h"

namespace stowa {

using platform::fileserver::ReaddirResult;
using platform::fileserver::ReadResult;

struct virtualFile {
  const embedded::EmbeddedFile* file;
  int64_t offset = 0;
  bool closed = false;
};

struct virtualDir {
  const embedded::EmbeddedDir* dir;
  int64_t offset = 0;
  bool closed = false;
};

struct NamesResult {
  std::vector<std::string> Names;
  std::optional<FsErr> Err;
};

class File : public platform::fileserver::File {
 public:
  static std::unique_ptr<File> onDisk(int fd, std::string path);
  static std::unique_ptr<File> ofEmbeddedFile(const embedded::EmbeddedFile& f);
  static std::unique_ptr<File> ofEmbeddedDir(const embedded::EmbeddedDir& d);
  static std::unique_ptr<File> ofAppended(const appendedFile& f);
  ~File() override;

  std::optional<FsErr> Close() override;
  std::expected<FileInfo, FsErr> Stat() override;
  ReaddirResult Readdir(int count) override;
  NamesResult Readdirnames(int count);
  ReadResult Read(std::span<char> buffer) override;
  std::expected<int64_t, FsErr> Seek(int64_t offset, int whence) override;

 private:
  File() = default;
  ReaddirResult diskReaddir(int count);

  int realF = -1;  // an open descriptor, for a box on disk
  std::string realPath;
  bool realClosed = false;
  void* realDir = nullptr;  // DIR* once listed
  std::optional<virtualFile> virtualF;
  std::optional<virtualDir> virtualD;
  const appendedFile* appendedF = nullptr;
  std::optional<int64_t> appendedFileReader;  // the reader's position
};

// A box seen as the static file server's file system.
class HTTPBox : public platform::fileserver::FileSystem {
 public:
  explicit HTTPBox(const Box& box) : box_(&box) {}
  std::expected<std::unique_ptr<platform::fileserver::File>, FsErr> Open(
      const std::string& path) const override;

 private:
  const Box* box_;
};

// Sorts file information by name, in byte order.
void SortByName(std::vector<FileInfo>& infos);

}  // namespace stowa
