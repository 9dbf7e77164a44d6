/*
 * Turns a request path into a file, a directory listing, a redirect or an error, through the
 * FileSystem interface alone. The handler roots and cleans the path, opens it, and lets Stat
 * decide between redirecting to the right slash form, serving an index page or listing, and
 * sending the file. No state is kept between requests, and each return after a successful open
 * closes what was opened.
 */
#include "platform/fileserver/fileserver.h"

#include "platform/htmlescape.h"

#include <algorithm>

namespace platform::fileserver {

namespace {

using httpserver::Request;
using httpserver::Response;

// Kinds other than NotExist and Permission end as a plain 500, so the cause in the error is not
// sent to the client.
void fail(Response& w, const FsErr& e) {
  if (e.Is(ErrKind::NotExist)) return httpserver::NotFound(w);
  if (e.Is(ErrKind::Permission)) return httpserver::Error(w, "403 Forbidden", 403);
  httpserver::Error(w, "500 Internal Server Error", 500);
}

// A redirect relative to the current URL, keeping the query.
void localRedirect(Response& w, const Request& r, std::string target) {
  // A relative Location replaces the query as well as the path, so the query has to be added
  // again.
  if (!r.RawQuery.empty()) target += "?" + r.RawQuery;
  w.Header.Set("Location", std::move(target));
  w.WriteHeader(301);
}

// The last element of the path, its trailing slash dropped: for "/css/" the search starts before
// the final slash, finds the one at 0 and "css/" becomes "css". "/" gives an empty name.
std::string baseName(const std::string& p) {
  auto slash = p.find_last_of('/', p.size() > 1 && p.back() == '/' ? p.size() - 2 : p.size());
  std::string b = slash == std::string::npos ? p : p.substr(slash + 1);
  if (!b.empty() && b.back() == '/') b.pop_back();
  return b;
}

void dirList(Response& w, File& dir) {
  auto listed = dir.Readdir(-1);
  // EndOfFile only marks the end of the listing, so it does not count as a failure.
  if (listed.Err && !listed.Err->Is(ErrKind::EndOfFile))
    return httpserver::Error(w, "Error reading directory", 500);
  auto& entries = listed.Entries;
  std::sort(entries.begin(), entries.end(),
            [](const FileInfo& a, const FileInfo& b) { return a.Name < b.Name; });
  w.Header.Set("Content-Type", "text/html; charset=utf-8");
  std::string body = "<pre>\n";
  for (const auto& e : entries) {
    std::string name = e.Name + (e.IsDir() ? "/" : "");
    // "./" keeps a name with a colon from reading as a scheme.
    body += "<a href=\"" + HTMLEscape("./" + httpserver::PathEscape(name)) + "\">" +
            HTMLEscape(name) + "</a>\n";
  }
  body += "</pre>\n";
  w.Write(body);
}

// The whole file is read before anything is written, so a failed read can still be answered with
// an error status.
void serveContent(Response& w, const Request& r, const std::string& name, File& f,
                  const FileInfo& info) {
  auto content = ReadAll(f);
  if (!content) return fail(w, content.error());
  auto secs = std::chrono::duration_cast<std::chrono::seconds>(info.ModTime.time_since_epoch());
  // A time at or before the epoch, such as the default ModTime, counts as unknown: no
  // Last-Modified is sent and If-Modified-Since is ignored.
  if (secs.count() > 0) {
    if (auto since = httpserver::ParseHTTPDate(r.Header.Get("If-Modified-Since"));
        since && secs.count() <= *since) {
      w.WriteHeader(304);
      return;
    }
    w.Header.Set("Last-Modified", httpserver::HTTPDate(secs.count()));
  }
  std::string type = TypeByExtension(name);
  w.Header.Set("Content-Type", type.empty() ? httpserver::DetectContentType(*content) : type);
  w.Write(*content);
}

}  // namespace


// Only the part from the last dot counts, in lower case: "app.min.JS" gives ".js". For
// "/a.b/readme" that part is ".b/readme", which matches nothing.
std::string TypeByExtension(std::string_view name) {
  auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return {};
  std::string ext(name.substr(dot));
  for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static const std::pair<const char*, const char*> kTypes[] = {
      {".html", "text/html; charset=utf-8"},
      {".htm", "text/html; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".json", "application/json"},
      {".txt", "text/plain; charset=utf-8"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".gif", "image/gif"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".ico", "image/vnd.microsoft.icon"},
      {".webp", "image/webp"},
      {".woff", "font/woff"},
      {".woff2", "font/woff2"},
      {".wasm", "application/wasm"},
      {".xml", "text/xml; charset=utf-8"},
      {".pdf", "application/pdf"},
  };
  for (auto [e, t] : kTypes)
    if (ext == e) return t;
  return {};
}

httpserver::Handler FileServer(const FileSystem& fs) {
  return [&fs](Response& w, Request& r) {
    std::string upath = r.Path;
    if (upath.find('\0') != std::string::npos)
      return httpserver::Error(w, "400 Bad Request: invalid path", 400);
    if (upath.empty() || upath.front() != '/') upath.insert(upath.begin(), '/');
    // Cleaning a rooted path drops every ".." that would climb above the root.
    std::string name = httpserver::CleanPath(upath);
    auto f = fs.Open(name);
    if (!f) return fail(w, f.error());
    auto info = (*f)->Stat();
    if (!info) {
      (*f)->Close();
      return fail(w, info.error());
    }
    // Asked of upath because cleaning drops the trailing slash: "/css/" is opened as "/css".
    bool slash = upath.back() == '/';
    // Relative links in a directory's page resolve against the URL up to its last slash, so
    // without the final slash they would point one level too high.
    if (info->IsDir() && !slash) {
      (*f)->Close();
      return localRedirect(w, r, "./" + baseName(upath) + "/");
    }
    if (!info->IsDir() && slash) {
      (*f)->Close();
      return localRedirect(w, r, "../" + baseName(upath));
    }
    if (info->IsDir()) {
      // The root is left out of the join, or the result would be "//index.html".
      std::string index = (name == "/" ? "" : name) + "/index.html";
      // An index that can't be opened or is itself a directory is no error; the listing is sent
      // instead.
      if (auto ix = fs.Open(index)) {
        auto ixInfo = (*ix)->Stat();
        if (ixInfo && !ixInfo->IsDir()) {
          serveContent(w, r, index, **ix, *ixInfo);
          (*ix)->Close();
          (*f)->Close();
          return;
        }
        (*ix)->Close();
      }
      dirList(w, **f);
      (*f)->Close();
      return;
    }
    serveContent(w, r, name, **f, *info);
    (*f)->Close();
  };
}

}  // namespace platform::fileserver
