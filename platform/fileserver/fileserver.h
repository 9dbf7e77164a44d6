#pragma once
// The static file server over a FileSystem: files with a content type from
// their extension (else from their first bytes), a directory's "index.html"
// or else a listing, 404 for a missing file and 500 for other failures.
// Request paths are decoded, cleaned and rooted before they reach the file
// system, so no path can leave it.
#include <memory>

#include "platform/fileserver/fs.h"
#include "platform/httpserver/http.h"

namespace platform::fileserver {

// `fs` must outlive the handler.
httpserver::Handler FileServer(const FileSystem& fs);

// The content type of a file name's extension, or empty.
std::string TypeByExtension(std::string_view name);

}  // namespace platform::fileserver
