/*
 * Builds test archives through minizip, one archive member for each Entry.
 */
#include "stowa/ziptest.h"

#include <minizip/zip.h>
#include <zlib.h>

namespace stowa::ziptest {

// After a failure the remaining steps are skipped, but zipClose still runs to release the handle,
// which is why it stands before `ok` in the return.
bool Write(const std::string& path, const std::vector<Entry>& entries, bool append) {
  zipFile zf = zipOpen64(path.c_str(), append ? APPEND_STATUS_CREATEAFTER : APPEND_STATUS_CREATE);
  if (!zf) return false;
  bool ok = true;
  for (const auto& e : entries) {
    zip_fileinfo info{};
    // tm_zip counts months from 0, so March is passed as 2.
    info.tmz_date = tm_zip{static_cast<uInt>(e.second),    static_cast<uInt>(e.minute),
                           static_cast<uInt>(e.hour),      static_cast<uInt>(e.day),
                           static_cast<uInt>(e.month - 1), static_cast<uInt>(e.year)};
    // The upper 16 bits hold the Unix mode, a regular file even for directories.
    info.external_fa = (0100644u) << 16;
    int method = e.deflate && !e.data.empty() ? Z_DEFLATED : 0;
    ok = ok && zipOpenNewFileInZip64(zf, e.name.c_str(), &info, nullptr, 0, nullptr, 0,
                                     e.comment.empty() ? nullptr : e.comment.c_str(), method,
                                     Z_DEFAULT_COMPRESSION, 0) == ZIP_OK;
    ok = ok &&
         zipWriteInFileInZip(zf, e.data.data(), static_cast<unsigned>(e.data.size())) == ZIP_OK;
    ok = ok && zipCloseFileInZip(zf) == ZIP_OK;
  }
  return zipClose(zf, nullptr) == ZIP_OK && ok;
}

}  // namespace stowa::ziptest
