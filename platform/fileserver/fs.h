#pragma once
// The file-system interface the static file server reads: Open on cleaned
// paths that begin with "/", and files with Close, Read, Readdir, Seek and
// Stat, whose errors tell "does not exist" and "end of file" apart.
#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::fileserver {

using Time = std::chrono::system_clock::time_point;

enum class ErrKind { Other, NotExist, Permission, Invalid, EndOfFile, SkipDir };

// An error with an optional operation and path: "open x: file does not exist".
struct FsErr {
  ErrKind Kind = ErrKind::Other;
  std::string Op{}, Path{}, Cause{};

  std::string Error() const { return Op.empty() ? Cause : Op + " " + Path + ": " + Cause; }
  bool Is(ErrKind k) const { return Kind == k; }
};

FsErr PlainErr(std::string cause, ErrKind kind = ErrKind::Other);
FsErr PathErr(std::string op, std::string path, std::string cause, ErrKind kind = ErrKind::Other);
FsErr NotExist(std::string op, std::string path);  // cause "file does not exist"
FsErr InvalidArgument();                           // "invalid argument"
FsErr EndOfFile();                                 // "EOF"

inline constexpr uint32_t kModeDir = 1u << 31;

struct FileInfo {
  std::string Name;
  int64_t Size = 0;
  uint32_t Mode = 0;  // permission bits, kModeDir for a directory
  Time ModTime{};
  bool IsDir() const { return Mode & kModeDir; }
};

// Bytes read together with an error or the end-of-file signal (both can come
// at once).
struct ReadResult {
  std::size_t N = 0;
  std::optional<FsErr> Err;
};

// Entries listed together with an error or the end-of-directory signal.
struct ReaddirResult {
  std::vector<FileInfo> Entries;
  std::optional<FsErr> Err;
};

class File {
 public:
  virtual ~File() = default;
  virtual std::optional<FsErr> Close() = 0;
  virtual std::expected<FileInfo, FsErr> Stat() = 0;
  // count <= 0: every entry; else at most count, with EndOfFile at the end.
  virtual ReaddirResult Readdir(int count) = 0;
  virtual ReadResult Read(std::span<char> buffer) = 0;
  // whence 0: from the start, 1: from the position, 2: from the end.
  virtual std::expected<int64_t, FsErr> Seek(int64_t offset, int whence) = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual std::expected<std::unique_ptr<File>, FsErr> Open(const std::string& path) const = 0;
};

// Reads a file from its position to the end.
std::expected<std::string, FsErr> ReadAll(File& f);

}  // namespace platform::fileserver
