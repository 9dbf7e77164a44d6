/*
 * Opens, reads, seeks, lists and walks box files whose bytes come from the embedded registry, an
 * appended archive or a directory on disk. Box::Open picks the source and returns a File with only
 * that source's fields filled; the File methods test those fields in turn and fall through to the
 * disk descriptor. Bytes, Walk and HTTPBox::Open all go through Box::Open. Embedded and appended
 * Files point into their box's data instead of copying it, so that data must outlive them.
 * Position and closed state belong to each File and are not locked.
 */
#include "stowa/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/httpserver/http.h"

namespace stowa {

namespace fs = platform::fileserver;
using fs::ErrKind;
using fs::PathErr;
using fs::PlainErr;

namespace {

// Drops leading slashes only: "//css/a.css" becomes "css/a.css", while "/" and "" both become "",
// the key of the root directory.
std::string stripSlashes(std::string_view p) {
  auto i = p.find_first_not_of('/');
  return i == std::string_view::npos ? "" : std::string(p.substr(i));
}

// Takes the error number as a value and sorts it into a kind, because callers branch on Is() and
// not on the text. The system's message gets a lower-case first letter so that it reads on after
// the operation and path.
FsErr osErr(std::string op, std::string path, int err) {
  std::string cause = std::strerror(err);
  if (!cause.empty())
    cause[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(cause[0])));
  ErrKind kind = err == ENOENT                   ? ErrKind::NotExist
                 : err == EACCES || err == EPERM ? ErrKind::Permission
                                                 : ErrKind::Other;
  return PathErr(std::move(op), std::move(path), std::move(cause), kind);
}

// "css/a.css" gives "a.css"; a path without a slash comes back whole, and one that ends in a slash
// gives "".
std::string baseOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

FileInfo statInfo(const struct stat& st, std::string name) {
  FileInfo i;
  i.Name = std::move(name);
  // Directories report 0, as they do in embedded and appended boxes, whatever size the file system
  // gives them.
  i.Size = S_ISDIR(st.st_mode) ? 0 : static_cast<int64_t>(st.st_size);
  // Keeps the nine permission bits and the directory flag; other file types, such as symbolic
  // links, carry no mark of their own.
  i.Mode = (st.st_mode & 0777) | (S_ISDIR(st.st_mode) ? fs::kModeDir : 0);
  i.ModTime =
      fs::Time(std::chrono::seconds(st.st_mtim.tv_sec)) +
      std::chrono::duration_cast<fs::Time::duration>(std::chrono::nanoseconds(st.st_mtim.tv_nsec));
  return i;
}

// Names are the last element of Filename, which may hold the path inside the
// box; a walk joins them to the directory's path.
FileInfo embeddedFileInfo(const embedded::EmbeddedFile& f) {
  return {baseOf(f.Filename), static_cast<int64_t>(f.Content.size()), 0555, f.FileModTime};
}

FileInfo embeddedDirInfo(const embedded::EmbeddedDir& d) {
  return {baseOf(d.Filename), 0, fs::kModeDir | 0555, d.DirModTime};
}

// Sets the directory flag alone, without the 0555 permissions that embedded directories carry.
FileInfo appendedDirFileInfo(const appendedDirInfo& d) { return {d.name, 0, fs::kModeDir, d.time}; }

// Base 20 with offset -1 gives 19; base 3 with offset -100 is refused. A position past the end is
// accepted, and the next Read reports the end of the file. Callers store the result only on
// success.
std::expected<int64_t, FsErr> seekTo(int64_t base, int64_t offset) {
  if (base + offset < 0)
    return std::unexpected(PlainErr("seek: negative position", ErrKind::Invalid));
  return base + offset;
}

}  // namespace

void SortByName(std::vector<FileInfo>& infos) {
  std::sort(infos.begin(), infos.end(),
            [](const FileInfo& a, const FileInfo& b) { return a.Name < b.Name; });
}

// ---- Box operations on files ----

std::expected<std::unique_ptr<File>, FsErr> Box::Open(std::string_view path) const {
  // The embedded source is tried first, then the appended one; a box with neither is on disk.
  if (embed_) {
    std::string p = stripSlashes(path);
    // Files are looked up before directories, so a name present in both maps opens as the file.
    if (auto f = embed_->Files.find(p); f != embed_->Files.end())
      return File::ofEmbeddedFile(f->second);
    if (auto d = embed_->Dirs.find(p); d != embed_->Dirs.end())
      return File::ofEmbeddedDir(d->second);
    return std::unexpected(fs::NotExist("open", p));
  }
  if (appendd_) {
    std::string p = stripSlashes(path);
    auto f = appendd_->Files.find(p);
    if (f == appendd_->Files.end()) return std::unexpected(fs::NotExist("open", p));
    // Refusing a file without content here lets Read and Seek dereference the content pointer
    // without a test of their own.
    if (!f->second->dir && !f->second->content)
      return std::unexpected(PathErr("open", p, "error reading data from zip file"));
    return File::ofAppended(*f->second);
  }
  // Rooting the path before it is cleaned keeps ".." from climbing out of
  // the box's directory; a NUL would cut the name short.
  if (path.find('\0') != std::string_view::npos)
    return std::unexpected(
        PathErr("open", std::string(path), "invalid argument", ErrKind::Invalid));
  std::string inner = platform::httpserver::CleanPath("/" + std::string(path));
  // Appending "/" for the root would leave a path ending in a slash, from which baseOf would give
  // Stat an empty name.
  std::string full = inner == "/" ? absolutePath_ : absolutePath_ + inner;
  int fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::unexpected(osErr("open", full, errno));
  // The File owns the descriptor from here on.
  return File::onDisk(fd, full);
}

// Closes the file whether or not the read worked. A read error wins over a close error, and a
// close error alone still discards the content.
std::expected<std::string, FsErr> Box::Bytes(std::string_view path) const {
  auto f = Open(path);
  if (!f) return std::unexpected(f.error());
  auto content = fs::ReadAll(**f);
  auto closed = (*f)->Close();
  if (!content) return content;
  if (closed) return std::unexpected(*closed);
  return content;
}

// An embedded box is searched with the path exactly as given, so "/index.html" fails here although
// Bytes finds it. The other kinds go through Bytes.
std::expected<std::string, FsErr> Box::String(std::string_view path) const {
  if (embed_) {
    auto f = embed_->Files.find(std::string(path));
    if (f == embed_->Files.end())
      return std::unexpected(PlainErr("file does not exist", ErrKind::NotExist));
    return f->second.Content;
  }
  return Bytes(path);
}

std::string Box::MustBytes(std::string_view path) const {
  auto b = Bytes(path);
  if (!b) throw tintel::Fault(b.error().Error());
  return std::move(*b);
}

std::string Box::MustString(std::string_view path) const {
  auto s = String(path);
  if (!s) throw tintel::Fault(s.error().Error());
  return std::move(*s);
}

// The result keeps a pointer to this Box, which must therefore outlive it.
HTTPBox Box::HTTPBox() const { return stowa::HTTPBox(*this); }

std::expected<std::unique_ptr<fs::File>, FsErr> HTTPBox::Open(const std::string& path) const {
  auto f = box_->Open(path);
  if (!f) return std::unexpected(f.error());
  return std::unique_ptr<fs::File>(std::move(*f));
}

// Failing to open or stat the start path is returned directly, without a call to the visitor.
std::optional<FsErr> Box::Walk(std::string_view path, const WalkFunc& visit) const {
  auto f = Open(path);
  if (!f) return f.error();
  auto info = (*f)->Stat();
  (*f)->Close();
  if (!info) return info.error();
  std::string p(path);
  // On disk the start directory reaches the visitor as the absolute path
  // when no path inside the box was given.
  std::string shown = (!embed_ && !appendd_ && p.empty()) ? absolutePath_ : p;
  return walkTree(p, shown, *info, visit);
}

// Visits a directory before its children. An empty result from the visitor goes on, SkipDir on a
// directory leaves out its contents, and another error ends the walk. `path` is what gets opened
// and `shown` what the visitor sees; they differ only for the start directory of a disk box.
std::optional<FsErr> Box::walkTree(const std::string& path, const std::string& shown,
                                   const FileInfo& info, const WalkFunc& visit) const {
  if (auto r = visit(shown, &info, nullptr)) {
    if (r->Is(ErrKind::SkipDir) && info.IsDir()) return std::nullopt;
    return r;
  }
  if (!info.IsDir()) return std::nullopt;
  std::vector<std::string> names;
  std::optional<FsErr> listErr;
  if (auto d = Open(path)) {
    if (auto st = (*d)->Stat(); !st) {
      listErr = st.error();
    } else {
      auto listed = (*d)->Readdir(0);
      if (listed.Err && !listed.Err->Is(ErrKind::EndOfFile)) listErr = listed.Err;
      for (auto& e : listed.Entries) names.push_back(e.Name);
    }
    (*d)->Close();
  } else {
    listErr = d.error();
  }
  // The visitor is called a second time for the same directory, now with the error, and no child
  // is visited even if some names were read. Its answer decides whether the walk goes on.
  if (listErr) return visit(shown, &info, &*listErr);
  // Disk and archive listings come in no useful order; sorting makes the walk repeatable.
  std::sort(names.begin(), names.end());
  for (const auto& name : names) {
    // Below the root the name stands alone, "css" and not "/css", which keeps it equal to the keys
    // of the embedded and appended maps.
    std::string child = path.empty() ? name : path + "/" + name;
    auto f = Open(child);
    if (!f) return f.error();
    auto st = (*f)->Stat();
    (*f)->Close();
    if (!st) {
      // Info is null in this call, so a visitor has to look at the error before it uses the info.
      auto r = visit(child, nullptr, &st.error());
      if (r && !r->Is(ErrKind::SkipDir)) return r;
      continue;
    }
    if (auto r = walkTree(child, child, *st, visit)) {
      // SkipDir returned for a file leaves this loop and so skips the rest of its directory; the
      // level above, if there is one, sees a directory entry and carries on with the next name.
      if (!(r->Is(ErrKind::SkipDir) && st->IsDir())) return r;
    }
  }
  return std::nullopt;
}

// ---- File ----

std::unique_ptr<File> File::onDisk(int fd, std::string path) {
  // The constructor is private, which rules out std::make_unique.
  std::unique_ptr<File> f(new File);
  f->realF = fd;
  f->realPath = std::move(path);
  return f;
}

std::unique_ptr<File> File::ofEmbeddedFile(const embedded::EmbeddedFile& e) {
  std::unique_ptr<File> f(new File);
  f->virtualF = virtualFile{&e};
  return f;
}

std::unique_ptr<File> File::ofEmbeddedDir(const embedded::EmbeddedDir& d) {
  std::unique_ptr<File> f(new File);
  f->virtualD = virtualDir{&d};
  return f;
}

std::unique_ptr<File> File::ofAppended(const appendedFile& a) {
  std::unique_ptr<File> f(new File);
  f->appendedF = &a;
  // For an appended file the position doubles as the open flag: empty means closed. Directories
  // never get one.
  if (!a.dir) f->appendedFileReader = 0;
  return f;
}

// The directory stream holds a duplicate descriptor of its own, so both have to be released. Close
// clears realDir and sets realClosed, which keeps this from closing either twice.
File::~File() {
  if (realDir) closedir(static_cast<DIR*>(realDir));
  if (realF >= 0 && !realClosed) ::close(realF);
}

std::optional<FsErr> File::Close() {
  if (appendedF) {
    // Appended directories have no closed state, so closing one succeeds however often it is done.
    if (appendedF->dir) return std::nullopt;
    if (!appendedFileReader) return PlainErr("already closed");
    appendedFileReader.reset();
    return std::nullopt;
  }
  if (virtualF || virtualD) {
    bool& closed = virtualF ? virtualF->closed : virtualD->closed;
    const std::string& name = virtualF ? virtualF->file->Filename : virtualD->dir->Filename;
    if (closed) return PathErr("close", name, "already closed");
    closed = true;
    return std::nullopt;
  }
  if (realClosed) return PathErr("close", realPath, "file already closed");
  // Set before the descriptor is closed, so that even after a failed close the destructor does not
  // try again on a number that may already belong to another file.
  realClosed = true;
  if (realDir) {
    closedir(static_cast<DIR*>(realDir));
    realDir = nullptr;
  }
  if (::close(realF) != 0) return osErr("close", realPath, errno);
  return std::nullopt;
}

std::expected<FileInfo, FsErr> File::Stat() {
  if (appendedF) {
    if (appendedF->dir) return appendedDirFileInfo(appendedF->dirInfo);
    if (!appendedFileReader) return std::unexpected(PlainErr("file is closed"));
    return appendedF->info;
  }
  if (virtualF) {
    if (virtualF->closed)
      return std::unexpected(PathErr("stat", virtualF->file->Filename, "bad file descriptor"));
    return embeddedFileInfo(*virtualF->file);
  }
  if (virtualD) {
    if (virtualD->closed)
      return std::unexpected(PathErr("stat", virtualD->dir->Filename, "bad file descriptor"));
    return embeddedDirInfo(*virtualD->dir);
  }
  if (realClosed) return std::unexpected(PathErr("stat", realPath, "file already closed"));
  struct stat st {};
  // Asks the open descriptor, not the path, so the answer holds even if the file has since been
  // renamed or removed.
  if (fstat(realF, &st) != 0) return std::unexpected(osErr("stat", realPath, errno));
  return statInfo(st, baseOf(realPath));
}

ReaddirResult File::Readdir(int count) {
  if (appendedF) {
    if (!appendedF->dir) return {{}, fs::InvalidArgument()};
    ReaddirResult r;
    // The count is ignored and no position is kept: each call returns every child, in stored
    // order.
    for (const auto& c : appendedF->children)
      r.Entries.push_back(c->dir ? appendedDirFileInfo(c->dirInfo) : c->info);
    return r;
  }
  if (virtualF) {
    if (virtualF->closed)
      return {{}, PathErr("readdir", virtualF->file->Filename, "bad file descriptor")};
    return {{}, fs::InvalidArgument()};
  }
  if (virtualD) {
    if (virtualD->closed)
      return {{}, PathErr("readdir", virtualD->dir->Filename, "bad file descriptor")};
    // The list is rebuilt and sorted at each call; the offset stays meaningful between pages
    // because the directory does not change.
    std::vector<FileInfo> all;
    for (const auto* d : virtualD->dir->ChildDirs) all.push_back(embeddedDirInfo(*d));
    for (const auto* f : virtualD->dir->ChildFiles) all.push_back(embeddedFileInfo(*f));
    SortByName(all);
    // Returns everything, wherever earlier pages stopped, and rewinds.
    if (count <= 0) {
      virtualD->offset = 0;
      return {std::move(all), std::nullopt};
    }
    auto p = static_cast<std::size_t>(virtualD->offset);
    auto n = static_cast<std::size_t>(count);
    // Strictly less, so the page that reaches the end carries the end-of-file error along with its
    // entries. With three entries and count 2, the first call returns two and sets the offset to
    // 2; the second finds 4 < 3 false, returns the last one with EOF and rewinds.
    if (p + n < all.size()) {
      virtualD->offset = static_cast<int64_t>(p + n);
      return {{all.begin() + static_cast<long>(p), all.begin() + static_cast<long>(p + n)},
              std::nullopt};
    }
    virtualD->offset = 0;
    return {{all.begin() + static_cast<long>(std::min(p, all.size())), all.end()}, fs::EndOfFile()};
  }
  return diskReaddir(count);
}

ReaddirResult File::diskReaddir(int count) {
  if (realClosed) return {{}, PathErr("readdir", realPath, "file already closed")};
  if (!realDir) {
    // closedir closes the descriptor its stream was built on, so the stream gets a duplicate and
    // realF stays usable for Stat and Close.
    int dup = ::dup(realF);
    DIR* d = dup >= 0 ? fdopendir(dup) : nullptr;
    if (!d) {
      // Saved first, since the close below may overwrite errno.
      int err = errno;
      if (dup >= 0) ::close(dup);
      return {{}, osErr("readdirent", realPath, err)};
    }
    realDir = d;
  }
  ReaddirResult r;
  // The stream is kept between calls, so a count of 0 or less returns what is left, not the whole
  // directory again.
  while (count <= 0 || r.Entries.size() < static_cast<std::size_t>(count)) {
    // readdir returns null both at the end and on failure, and only errno tells them apart, so a
    // value left by an earlier call must be cleared.
    errno = 0;
    dirent* e = readdir(static_cast<DIR*>(realDir));
    if (!e) {
      if (errno) r.Err = osErr("readdirent", realPath, errno);
      break;
    }
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    // A link is described itself, not its target, so a dangling one is still listed. An entry that
    // cannot be examined, for instance because it has just been deleted, is left out without an
    // error.
    if (fstatat(dirfd(static_cast<DIR*>(realDir)), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
      continue;
    r.Entries.push_back(statInfo(st, name));
  }
  // A short last page comes without an error; the end is reported by the next call, which finds
  // nothing. A count of 0 or less never yields EOF.
  if (count > 0 && r.Entries.empty() && !r.Err) r.Err = fs::EndOfFile();
  return r;
}

NamesResult File::Readdirnames(int count) {
  if (appendedF) {
    if (!appendedF->dir) return {{}, fs::InvalidArgument()};
    NamesResult r;
    for (const auto& c : appendedF->children)
      r.Names.push_back(c->dir ? c->dirInfo.name : c->entryName());
    return r;
  }
  if (virtualF) {
    if (virtualF->closed)
      return {{}, PathErr("readdirnames", virtualF->file->Filename, "bad file descriptor")};
    return {{}, fs::InvalidArgument()};
  }
  if (virtualD && virtualD->closed)
    return {{}, PathErr("readdir", virtualD->dir->Filename, "bad file descriptor")};
  auto listed = Readdir(count);
  NamesResult r{{}, listed.Err};
  for (auto& e : listed.Entries) {
    r.Names.push_back(baseOf(e.Name));
  }
  if (virtualD) std::sort(r.Names.begin(), r.Names.end());
  return r;
}

ReadResult File::Read(std::span<char> buffer) {
  if (appendedF) {
    if (appendedF->dir) return {0, PathErr("read", appendedF->entryName(), "is a directory")};
    if (!appendedFileReader) return {0, PathErr("read", appendedF->entryName(), "file is closed")};
    const std::string& c = *appendedF->content;
    auto pos = static_cast<std::size_t>(*appendedFileReader);
    // The end is reported alone, on the read after the last bytes, and the position stays there.
    if (pos >= c.size()) return {0, fs::EndOfFile()};
    std::size_t n = std::min(buffer.size(), c.size() - pos);
    std::memcpy(buffer.data(), c.data() + pos, n);
    *appendedFileReader += static_cast<int64_t>(n);
    return {n, std::nullopt};
  }
  if (virtualF) {
    if (virtualF->closed)
      return {0, PathErr("read", virtualF->file->Filename, "bad file descriptor")};
    const std::string& c = virtualF->file->Content;
    auto p = static_cast<std::size_t>(virtualF->offset);
    std::size_t n = buffer.size();
    // Strictly less, so a read that just reaches the end takes the branch below: 21 bytes into a
    // buffer of 21 return all 21 together with EOF.
    if (p + n < c.size()) {
      std::memcpy(buffer.data(), c.data() + p, n);
      virtualF->offset += static_cast<int64_t>(n);
      return {n, std::nullopt};
    }
    // The end rewinds: the next read starts again at the beginning.
    std::size_t left = p < c.size() ? c.size() - p : 0;
    // This point is reached only when p + n >= c.size(), so `left` fits the buffer. A position
    // past the end is clamped and copies nothing.
    std::memcpy(buffer.data(), c.data() + std::min(p, c.size()), left);
    virtualF->offset = 0;
    return {left, fs::EndOfFile()};
  }
  if (virtualD) {
    return {0, PathErr("read", virtualD->dir->Filename,
                       virtualD->closed ? "bad file descriptor" : "is a directory")};
  }
  if (realClosed) return {0, PathErr("read", realPath, "file already closed")};
  // Without this, read would return 0 for the empty buffer and be taken for the end of the file.
  if (buffer.empty()) return {0, std::nullopt};
  ssize_t n;
  // A signal that arrives before any data only interrupts the call, so it is repeated.
  do {
    n = ::read(realF, buffer.data(), buffer.size());
  } while (n < 0 && errno == EINTR);
  if (n < 0) return {0, osErr("read", realPath, errno)};
  if (n == 0) return {0, fs::EndOfFile()};
  return {static_cast<std::size_t>(n), std::nullopt};
}

std::expected<int64_t, FsErr> File::Seek(int64_t offset, int whence) {
  if (appendedF) {
    if (appendedF->dir)
      return std::unexpected(PathErr("seek", appendedF->entryName(), "is a directory"));
    if (!appendedFileReader)
      return std::unexpected(PathErr("seek", appendedF->entryName(), "file is closed"));
    // -1 stands for an unknown whence; real bases are not negative, as seekTo refuses such
    // positions.
    int64_t base = whence == 0   ? 0
                   : whence == 1 ? *appendedFileReader
                   : whence == 2 ? static_cast<int64_t>(appendedF->content->size())
                                 : -1;
    if (base < 0) return std::unexpected(PlainErr("seek: invalid whence", ErrKind::Invalid));
    auto to = seekTo(base, offset);
    if (to) *appendedFileReader = *to;
    return to;
  }
  if (virtualF) {
    if (virtualF->closed)
      return std::unexpected(PathErr("seek", virtualF->file->Filename, "bad file descriptor"));
    int64_t base = whence == 0   ? 0
                   : whence == 1 ? virtualF->offset
                   : whence == 2 ? static_cast<int64_t>(virtualF->file->Content.size())
                                 : -1;
    if (base < 0) return virtualF->offset;  // another whence leaves the position
    auto to = seekTo(base, offset);
    if (to) virtualF->offset = *to;
    return to;
  }
  if (virtualD) {
    return std::unexpected(PathErr("seek", virtualD->dir->Filename,
                                   virtualD->closed ? "bad file descriptor" : "is a directory"));
  }
  if (realClosed) return std::unexpected(PathErr("seek", realPath, "file already closed"));
  // The kernel keeps the position of a disk file, and a refused lseek leaves it as it was.
  off_t r = lseek(realF, offset, whence);
  if (r < 0) return std::unexpected(osErr("seek", realPath, errno));
  return static_cast<int64_t>(r);
}

}  // namespace stowa
