/*
 * Loads the zip archive at the end of a file into in-memory boxes, and does so once per process
 * for the running executable. scanAppended makes a single pass in archive order: an entry's first
 * path element picks the box, the rest becomes its key in Files, and readEntry fetches the data of
 * entries that are not directories. Child lists are built in the same pass, so a directory lists
 * just the entries that come after it. Entry data that cannot be read is logged and the pass goes
 * on.
 */
#include "stowa/appended.h"

#include <minizip/unzip.h>
#include <unistd.h>
#include <zlib.h>

#include <climits>
#include <ctime>

#include "platform/httpserver/log.h"

namespace stowa {

namespace {

// tm_unz holds the full year while std::tm counts from 1900, so 2020 becomes 120; months count
// from 0 in both. timegm reads the fields as UTC, which keeps the result independent of the
// machine's time zone.
Time dosTime(const tm_unz& t) {
  std::tm tm{};
  tm.tm_year = static_cast<int>(t.tm_year) - 1900;
  tm.tm_mon = static_cast<int>(t.tm_mon);
  tm.tm_mday = static_cast<int>(t.tm_mday);
  tm.tm_hour = static_cast<int>(t.tm_hour);
  tm.tm_min = static_cast<int>(t.tm_min);
  tm.tm_sec = static_cast<int>(t.tm_sec);
  return std::chrono::system_clock::from_time_t(timegm(&tm));
}

// Trailing slashes go first, so "static/css/" gives "css" and not an empty name.
std::string lastElement(const std::string& name) {
  std::string n = name;
  while (!n.empty() && n.back() == '/') n.pop_back();
  auto slash = n.rfind('/');
  return slash == std::string::npos ? n : n.substr(slash + 1);
}

// Mode bits from the attributes a Unix zip writer keeps in the high half.
uint32_t modeOf(const unz_file_info64& info, bool dir) {
  uint32_t unixMode = static_cast<uint32_t>(info.external_fa >> 16);
  // A zero high half means no Unix mode was recorded, and 0644 stands in. Otherwise the file type
  // bits are cut off: 0100755 gives 0755.
  uint32_t perm = unixMode ? (unixMode & 0777) : 0644;
  return dir ? platform::fileserver::kModeDir : perm;
}

std::string zipError(int code) {
  switch (code) {
    case UNZ_CRCERROR:
      return "zip: checksum error";
    case UNZ_BADZIPFILE:
      return "zip: not a valid zip file";
    case Z_DATA_ERROR:
      return "flate: corrupt input";
    case UNZ_EOF:
      return "unexpected EOF";
    default:
      return "zip: error " + std::to_string(code);
  }
}

// Sets f.content only once all `size` bytes have arrived, so an unset content means failure and an
// empty string means an empty entry.
void readEntry(unzFile zf, appendedFile& f, uint64_t size) {
  std::string content(size, '\0');
  if (size == 0) {
    f.content = std::move(content);
    return;
  }
  if (int rc = unzOpenCurrentFile(zf); rc != UNZ_OK) {
    platform::log::Print("error opening appended file " + f.fullName + ": " + zipError(rc));
    return;
  }
  uint64_t got = 0;
  int rc = 0;
  while (got < size) {
    // The read call takes an unsigned length and returns an int, so a request is capped at 1 GiB
    // to fit both.
    unsigned chunk = static_cast<unsigned>(std::min<uint64_t>(size - got, 1u << 30));
    rc = unzReadCurrentFile(zf, content.data() + got, chunk);
    if (rc <= 0) break;
    got += static_cast<uint64_t>(rc);
  }
  // minizip reports a checksum mismatch when the entry is closed, not while it is read.
  int closeRc = unzCloseCurrentFile(zf);
  if (got < size || rc < 0 || closeRc == UNZ_CRCERROR) {
    int code = rc < 0 ? rc : (closeRc == UNZ_CRCERROR ? closeRc : UNZ_EOF);
    platform::log::Print("error reading data for appended file " + f.fullName + ": " +
                         zipError(code));
    return;
  }
  f.content = std::move(content);
}

}  // namespace

std::string appendedFile::entryName() const { return lastElement(fullName); }

AppendedBoxes scanAppended(const std::string& path) {
  AppendedBoxes boxes;
  unzFile zf = unzOpen64(path.c_str());
  if (!zf) return boxes;
  for (int rc = unzGoToFirstFile(zf); rc == UNZ_OK; rc = unzGoToNextFile(zf)) {
    unz_file_info64 info{};
    char name[4096];
    char comment[256];
    if (unzGetCurrentFileInfo64(zf, &info, name, sizeof name, nullptr, 0, comment,
                                sizeof comment) != UNZ_OK)
      break;
    // info holds the full lengths from the archive, which may exceed the buffers.
    std::string fullName(name, std::min<std::size_t>(info.size_filename, sizeof name - 1));
    std::string note(comment, std::min<std::size_t>(info.size_file_comment, sizeof comment - 1));

    std::string rest = fullName;
    rest.erase(0, rest.find_first_not_of('/') == std::string::npos ? rest.size()
                                                                   : rest.find_first_not_of('/'));
    auto slash = rest.find('/');
    std::string boxName = rest.substr(0, slash);
    std::string inner = slash == std::string::npos ? "" : rest.substr(slash + 1);
    // "static/" names the box's root like "static" does.
    if (inner.find_first_not_of('/') == std::string::npos) inner.clear();
    Time when = dosTime(info.tmu_date);
    // try_emplace leaves an existing box alone, so a box keeps the time of its first entry.
    auto& box = boxes.try_emplace(boxName, appendedBox{boxName, {}, when}).first->second;

    auto f = std::make_shared<appendedFile>();
    f->fullName = fullName;
    f->dir = note == "dir";
    f->info = FileInfo{lastElement(fullName), static_cast<int64_t>(info.uncompressed_size),
                       modeOf(info, f->dir), when};
    if (f->dir) {
      f->dirInfo = appendedDirInfo{lastElement(fullName), when};
    } else {
      readEntry(zf, *f, info.uncompressed_size);
    }
    box.Files[inner] = f;
    if (!inner.empty()) {
      // The parent of "css/a.css" is "css"; that of "a.css" is "", the box's root.
      auto last = inner.rfind('/');
      std::string parent = last == std::string::npos ? "" : inner.substr(0, last);
      if (auto p = box.Files.find(parent); p != box.Files.end() && p->second != f)
        p->second->children.push_back(f);
    }
  }
  unzClose(zf);
  return boxes;
}

std::string executablePath() {
  char buf[PATH_MAX];
  // readlink writes no terminating zero, so the length has to come from n.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n <= 0 ? std::string() : std::string(buf, static_cast<std::size_t>(n));
}

const AppendedBoxes& appendedBoxes() {
  static const AppendedBoxes boxes = [] {
    std::string exe = executablePath();
    return exe.empty() ? AppendedBoxes{} : scanAppended(exe);
  }();
  return boxes;
}

}  // namespace stowa
