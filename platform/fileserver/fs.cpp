/*
 * Builds the error values that the file server tells apart by kind, and reads a File to its end
 * through repeated Read calls.
 */
#include "platform/fileserver/fs.h"

namespace platform::fileserver {

FsErr PlainErr(std::string cause, ErrKind kind) { return FsErr{kind, "", "", std::move(cause)}; }

FsErr PathErr(std::string op, std::string path, std::string cause, ErrKind kind) {
  return FsErr{kind, std::move(op), std::move(path), std::move(cause)};
}

FsErr NotExist(std::string op, std::string path) {
  return PathErr(std::move(op), std::move(path), "file does not exist", ErrKind::NotExist);
}

FsErr InvalidArgument() { return PlainErr("invalid argument", ErrKind::Invalid); }

FsErr EndOfFile() { return PlainErr("EOF", ErrKind::EndOfFile); }

std::expected<std::string, FsErr> ReadAll(File& f) {
  std::string out;
  char buf[32 * 1024];
  for (;;) {
    auto r = f.Read(buf);
    // Appended before the error is looked at, since a Read may give its last bytes together with
    // EndOfFile. On a real error the bytes gathered so far are dropped.
    out.append(buf, r.N);
    if (r.Err) {
      if (r.Err->Is(ErrKind::EndOfFile)) return out;
      return std::unexpected(*r.Err);
    }
    if (r.N == 0) return out;  // a reader that gives nothing and no error is done
  }
}

}  // namespace platform::fileserver
