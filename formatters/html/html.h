#pragma once
// The HTML formatter: writes a token stream as a pre element coloured by a
// style, with inline styles or with CSS classes and a style sheet.
//
//   auto f = html::New(html::WithClasses(true), html::Standalone(true));
//   std::string out;
//   f.Format(out, styles::Get("monokailight"), lexer->Tokenise(...));
//
// or, to hold only the tokens and one piece of the output at a time:
//
//   html::TokenList tokens(std::move(text));
//   auto it = lexer->Tokenise(nullptr, tokens.Text());
//   tokens.AppendAll(*it);
//   auto pieces = f.Stream(style, std::move(tokens));
//   for (std::string piece; pieces.Next(piece); piece.clear()) send(piece);
//
// A formatter holds only its settings and may be used again and from several
// threads at once; styles are only read.
#include <cstddef>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formatters/html/tokenlist.h"
#include "tintel/err.h"
#include "tintel/iterator.h"
#include "tintel/style.h"

namespace tintel::html {

// A byte sink. The formatter gives it the output a piece at a time.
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

// The HTML of a token list, made a bounded piece at a time as its reader
// takes it (a reply, as the socket drains): what is held is the list and
// one piece, never the whole output. Made by Formatter::Stream.
class Pieces {
 public:
  // A piece that a writer or a socket takes at once.
  static constexpr std::size_t kBytes = 128 * 1024;

  Pieces(Pieces&&) noexcept;
  Pieces& operator=(Pieces&&) noexcept;
  ~Pieces();

  // The bytes of the whole output, counted in a pass of their own.
  std::size_t Length();
  // Appends the next piece to out: about `most` bytes, beyond which it goes
  // at most by the tags around one character of text. False, with nothing
  // appended, once all has been given.
  bool Next(std::string& out, std::size_t most = kBytes);
  bool Done() const;

 private:
  friend class Formatter;
  struct State;
  explicit Pieces(std::unique_ptr<State> s);
  std::unique_ptr<State> s_;
};

// How Stream writes the HTML: as it is, or as the contents of a JSON string
// (no quotes), escaped as platform::json::AppendEscaped escapes.
enum class Escape { None, JSONString };

class Formatter {
 public:
  // CSS classes instead of inline styles.
  bool Classes = false;

  // Appends the HTML of the stream to out; the stream is read whole first,
  // so a fault of the lexer passes through with nothing written. Cannot fail
  // otherwise.
  std::expected<void, Err> Format(std::string& out, const Style& style, Iterator it) const;
  // The same, written to w a piece at a time; gives the first write's error.
  std::expected<void, Err> Format(Writer& w, const Style& style, Iterator it) const;
  // The HTML of tokens read whole already, made as it is taken. The style
  // must outlive the pieces; the formatter need not.
  Pieces Stream(const Style& style, TokenList tokens, Escape escape = Escape::None) const;

  // The style sheet of the style, one rule per line: the Background rule,
  // then one per type with a class, in ascending type order.
  void WriteCSS(std::string& out, const Style& style) const;
  std::expected<void, Err> WriteCSS(Writer& w, const Style& style) const;

 private:
  friend Option Standalone(bool b);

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
