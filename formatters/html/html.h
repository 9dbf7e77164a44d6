#pragma once
// The HTML formatter: writes a token stream as a pre element coloured by a
// style, with inline styles or with CSS classes and a style sheet.
//
//   auto f = html::New(html::WithClasses(true), html::Standalone(true));
//   std::string out;
//   f.Format(out, styles::Get("monokailight"), lexer->Tokenise(...));
//
// A formatter holds only its settings and may be used again and from several
// threads at once; styles are only read.
#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tintel/err.h"
#include "tintel/iterator.h"
#include "tintel/style.h"

namespace tintel::html {

// A byte sink. The formatter gives it the output of one call in one write.
class Writer {
 public:
  virtual ~Writer() = default;
  virtual std::expected<void, Err> Write(std::string_view bytes) = 0;
};

class Formatter;

// Changes one setting of a formatter being made by New.
using Option = std::function<void(Formatter&)>;

// A whole HTML document instead of a bare pre element.
Option Standalone(bool b);
// CSS classes (and, in a document, a style sheet) instead of inline styles.
Option WithClasses(bool b);

// Opens and closes the pre block; code is true for the block holding the code.
struct PreWrapper {
  std::function<std::string(bool code, std::string_view styleAttr)> start;
  std::function<std::string(bool code)> end;
};

class Formatter {
 public:
  // CSS classes instead of inline styles.
  bool Classes = false;

  // Appends the HTML of the stream to out; a fault of the lexer passes
  // through with nothing written. Cannot fail otherwise. Room reserved in an
  // empty out is used as it is.
  std::expected<void, Err> Format(std::string& out, const Style& style, Iterator it) const;
  // The same, written to w; gives the write's error.
  std::expected<void, Err> Format(Writer& w, const Style& style, Iterator it) const;
  // The same HTML appended as the contents of a JSON string (no quotes),
  // escaped as platform::json::AppendEscaped escapes, in one pass: what a
  // JSON reply carries, without a second pass and buffer for the escape. A
  // fault of the lexer leaves out as it was.
  std::expected<void, Err> FormatJSONString(std::string& out, const Style& style,
                                            Iterator it) const;

  // The style sheet of the style, one rule per line: the Background rule,
  // then one per type with a class, in ascending type order.
  void WriteCSS(std::string& out, const Style& style) const;
  std::expected<void, Err> WriteCSS(Writer& w, const Style& style) const;

 private:
  friend Option Standalone(bool b);

  template <class Markup>
  void writeHTML(std::string& out, const Style& style, Iterator& it) const;

  bool standalone_ = false;
  // The settings below have no option; their defaults give the output above.
  std::string prefix_;  // put before every class name
  PreWrapper preWrapper_ = defaultPreWrapper();
  int tabWidth_ = 0;
  bool lineNumbers_ = false;
  bool lineNumbersInTable_ = false;
  std::vector<std::pair<int, int>> highlightRanges_;  // first and last line
  int baseLineNumber_ = 1;

  static PreWrapper defaultPreWrapper();
};

// A formatter with the defaults (inline styles, bare pre element), then each
// option applied in order.
template <typename... Options>
Formatter New(Options&&... options) {
  Formatter f;
  (std::forward<Options>(options)(f), ...);
  return f;
}

// The CSS declarations of an entry: "color: #272822; background-color: #fafafa".
// Borders, flags stated off and noinherit give nothing. A style's background
// as CSS is StyleEntryToCSS(style.Get(Background)).
std::string StyleEntryToCSS(const StyleEntry& e);

}  // namespace tintel::html
