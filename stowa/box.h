#pragma once
// Asset boxes: named groups of files a program finds at run time, among the
// boxes compiled in, in a zip archive appended to the executable, or as a
// directory beside the source file that asked for the box, as that directory
// was when the program was built. The working directory is not searched
// unless asked for.
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fileserver/fs.h"
#include "stowa/appended.h"
#include "stowa/embedded/embedded.h"
#include "tintel/err.h"

namespace stowa {

using platform::fileserver::FsErr;
class File;
class HTTPBox;

enum LocateMethod {
  LocateFS = 0,
  LocateAppended = 1,
  LocateEmbedded = 2,
  LocateWorkingDirectory = 3,
};

inline const std::vector<LocateMethod>& defaultLocateOrder() {
  static const std::vector<LocateMethod> order{LocateEmbedded, LocateAppended, LocateFS};
  return order;
}

// Visitor of Walk: gives nothing to go on, an error of kind SkipDir to skip a
// directory, or any other error to stop.
using WalkFunc = std::function<std::optional<FsErr>(const std::string& path, const FileInfo* info,
                                                    const FsErr* err)>;

class Box {
 public:
  const std::string& Name() const { return name_; }
  bool IsEmbedded() const { return embed_ != nullptr; }
  bool IsAppended() const { return appendd_ != nullptr; }
  // The recorded time of an embedded or appended box; now for one on disk.
  platform::fileserver::Time Time() const;
  const std::string& AbsolutePath() const { return absolutePath_; }

  std::expected<std::unique_ptr<File>, FsErr> Open(std::string_view path) const;
  std::expected<std::string, FsErr> Bytes(std::string_view path) const;
  std::expected<std::string, FsErr> String(std::string_view path) const;
  // Start-up forms: a failure is a fault with the error's message.
  std::string MustBytes(std::string_view path) const;
  std::string MustString(std::string_view path) const;
  stowa::HTTPBox HTTPBox() const;
  std::optional<FsErr> Walk(std::string_view path, const WalkFunc& visit) const;

 private:
  friend std::expected<Box, tintel::Err> findBox(std::string_view, const std::vector<LocateMethod>&,
                                                 const std::source_location&);
  std::optional<FsErr> walkTree(const std::string& path, const std::string& shown,
                                const FileInfo& info, const WalkFunc& visit) const;

  std::string name_;
  std::string absolutePath_;
  const embedded::EmbeddedBox* embed_ = nullptr;
  const appendedBox* appendd_ = nullptr;
};

// The box of that name, searched in `order`; `caller` is the source file
// whose directory LocateFS searches.
std::expected<Box, tintel::Err> findBox(std::string_view name,
                                        const std::vector<LocateMethod>& order,
                                        const std::source_location& caller);

// The fault of a box that is not found: its message is findBox's error, and
// Searched() tells the places looked at, one line each, for a reader who has
// to put the box where the program will find it.
class BoxNotFound : public tintel::Fault {
 public:
  BoxNotFound(const std::string& message, std::string searched)
      : tintel::Fault(message), searched_(std::move(searched)) {}
  const std::string& Searched() const { return searched_; }

 private:
  std::string searched_;
};

// findBox in defaultLocateOrder from the calling source file; a box that is
// not found is a BoxNotFound fault "could not locate box %q".
Box MustFindBox(std::string_view name,
                std::source_location caller = std::source_location::current());

// Where LocateFS looks for a box asked for by code at `caller`; replaceable
// (tests point it elsewhere). The default joins the caller's directory and
// the box name.
using CallerResolver = std::function<std::expected<std::string, tintel::Err>(
    std::string_view name, const std::source_location& caller)>;
CallerResolver& resolveAbsolutePathFromCaller();

// Registries for tests and for generated code: the appended boxes in force
// (the running executable's by default).
void setAppendedBoxes(const AppendedBoxes* boxes);

}  // namespace stowa
