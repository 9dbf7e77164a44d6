#include "formatters/html/html.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "formatters/html/css.h"
#include "platform/htmlescape.h"
#include "platform/jsonescape.h"

namespace tintel::html {
namespace {

// The two outputs: HTML as it is, and HTML as the contents of a JSON
// string. Markup is written as `form` makes it (once per tag); a line piece
// of a token as its open tag, its text escaped and its close tag, by
// `piece`, which `size` counts without writing.
struct PlainHTML {
  // The most bytes one byte of text becomes: "&amp;".
  static constexpr std::size_t kMost = 5;
  static std::string form(std::string markup) { return markup; }
  static void piece(std::string& out, std::string_view open, std::string_view text,
                    std::string_view close) {
    platform::AppendHTMLEscaped(out, open, text, close);
  }
  static std::size_t size(std::string_view text) {
    std::size_t n = text.size();
    for (const char c : text)
      if (const std::size_t e = platform::HTMLEntity(static_cast<unsigned char>(c)).size())
        n += e - 1;
    return n;
  }
};

struct HTMLInJSON {
  static constexpr std::size_t kMost = platform::json::kHTMLEscapedMost;
  static std::string form(std::string markup) { return platform::json::Escape(markup); }
  static void piece(std::string& out, std::string_view open, std::string_view text,
                    std::string_view close) {
    platform::json::AppendHTMLEscaped(out, open, text, close);
  }
  static std::size_t size(std::string_view text) { return platform::json::HTMLEscapedSize(text); }
};

// The attribute of a span or pre element for each type met, remembered
// because a stream holds few distinct types; with it the span's whole
// opening tag as the output writes markup.
class Attrs {
 public:
  Attrs(const CSSTable& table, bool classes, std::string prefix, std::string (*form)(std::string))
      : table_(table), classes_(classes), prefix_(std::move(prefix)), form_(form) {}

  const std::string& operator()(TokenType type) { return find(type).attr; }
  // "<span" + attribute + ">", or empty when the attribute is.
  const std::string& openTag(TokenType type) { return find(type).open; }

 private:
  std::string make(TokenType type) const {
    if (classes_) {
      std::string cls = cssClass(type, prefix_);
      return cls.empty() ? cls : " class=\"" + cls + "\"";
    }
    // The type's own row, else its sub-category's, else its category's.
    const TokenType candidates[] = {type, TokenType(type.value / 100 * 100),
                                    TokenType(type.value / 1000 * 1000)};
    for (TokenType t : candidates) {
      if (auto it = table_.compressed.find(t); it != table_.compressed.end())
        return " style=\"" + it->second + "\"";
    }
    return "";
  }

  struct Entry {
    TokenType type;
    std::string attr, open;
  };

  // Every token asks, and neighbours differ in type once coalesced: the
  // entry of a type in the usual range is found by index.
  const Entry& find(TokenType type) {
    const bool indexed = type.value >= kLowest && type.value < kLowest + kIndexed;
    if (indexed && index_[type.value - kLowest] != 0)
      return *memo_[index_[type.value - kLowest] - 1];
    return add(type, indexed);
  }

  [[gnu::noinline]] const Entry& add(TokenType type, bool indexed) {
    uint8_t& slot = index_[indexed ? type.value - kLowest : 0];
    for (const auto& e : memo_)
      if (e->type == type) return *e;
    std::string attr = make(type);
    std::string open = attr.empty() ? "" : form_("<span" + attr + ">");
    memo_.push_back(std::make_unique<Entry>(Entry{type, std::move(attr), std::move(open)}));
    if (indexed && memo_.size() < 256) slot = static_cast<uint8_t>(memo_.size());
    return *memo_.back();
  }

  static constexpr int64_t kLowest = -16, kIndexed = 9000 - kLowest;

  const CSSTable& table_;
  bool classes_;
  std::string prefix_;
  std::string (*form_)(std::string);
  std::vector<std::unique_ptr<Entry>> memo_;  // each in place: callers hold references
  std::array<uint8_t, kIndexed> index_{};     // 1 + position in memo_, 0 when absent
};

// Where a text may be cut so that each side escapes as it would within the
// whole: before `at`, or up to three bytes earlier, so that no sequence of a
// lead byte and its continuation bytes is split. Four continuation bytes in
// a row belong to no one sequence, so `at` stands then. May give 0.
std::size_t safeCut(std::string_view s, std::size_t at) {
  auto continuation = [&](std::size_t i) {
    return (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80;
  };
  for (std::size_t k = 0; k <= 3 && k <= at; ++k)
    if (!continuation(at - k)) return at - k;
  return at;
}

// The bytes of the first character of s (a lead byte and its continuations).
std::size_t firstCharacter(std::string_view s) {
  std::size_t n = 1;
  while (n < s.size() && n < 4 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) ++n;
  return n;
}

// Appends to a string, about `most` bytes.
template <class Markup>
struct Fill {
  std::string& out;
  const std::size_t start, most;
  std::size_t room() const {
    const std::size_t written = out.size() - start;
    return written >= most ? 0 : most - written;
  }
  bool empty() const { return out.size() == start; }
  void markup(std::string_view s) { out += s; }
  void piece(std::string_view open, std::string_view text, std::string_view close) {
    Markup::piece(out, open, text, close);
  }
};

// Counts what a Fill without limit would append.
template <class Markup>
struct Count {
  std::size_t n = 0;
  static constexpr std::size_t room() { return SIZE_MAX; }
  static constexpr bool empty() { return false; }
  void markup(std::string_view s) { n += s.size(); }
  void piece(std::string_view open, std::string_view text, std::string_view close) {
    n += open.size() + Markup::size(text) + close.size();
  }
};

}  // namespace

// What a document is made of, and how far the writing has gone.
struct Pieces::State {
  State(const CSSTable& table, bool classes, std::string prefix, TokenList list, bool json)
      : tokens(std::move(list)),
        json(json),
        attrs(table, classes, std::move(prefix), json ? HTMLInJSON::form : PlainHTML::form),
        close((json ? HTMLInJSON::form : PlainHTML::form)("</span>")) {}

  // Each token is written as one piece per line it touches, each line piece
  // keeping its line break, as if cut into lines first. A final line that
  // would hold only one empty piece is not written: such a piece waits for
  // the next token, and is dropped when none comes. A piece too long for
  // the room left is written in parts, its text cut between characters.
  struct Cursor {
    enum class Phase { Head, Body, Tail, Done } phase = Phase::Head;
    std::size_t fixedAt = 0;  // into head or tail
    TokenList::Reader reader;
    bool current = false;  // rest is the part of a token still to write
    std::string_view rest;
    const std::string* open = nullptr;     // the current token's open tag
    const std::string* waiting = nullptr;  // the open tag of a held-back empty piece
    bool cut = false, first = true;
    bool inPiece = false;  // the piece's open tag is written, not all of its text
    bool lineBreak = false;
    std::size_t pieceLeft = 0;  // text of the piece still to write
  };

  // The close tag of a span opened with `open`; none for no span.
  const std::string& closeOf(const std::string& open) const { return open.empty() ? open : close; }

  template <class Sink>
  void run(Cursor& c, Sink& out);

  TokenList tokens;
  bool json;
  Attrs attrs;
  std::string close;  // "</span>" as markup is written
  std::string head, tail;
  Cursor cursor{.reader = tokens.Read()};
  std::optional<std::size_t> length;
};

template <class Sink>
void Pieces::State::run(Cursor& at, Sink& out) {
  using Phase = Cursor::Phase;
  // Worked on in a copy, which the compiler keeps in registers across the
  // calls that write, and stored back on the way out.
  Cursor c = at;
  struct StoreBack {
    Cursor &to, &from;
    ~StoreBack() { to = from; }
  } storeBack{at, c};
  const std::size_t most = json ? HTMLInJSON::kMost : PlainHTML::kMost;
  auto endToken = [&] {
    c.current = false;
    c.first = false;
  };
  for (;;) {
    std::size_t room = out.room();
    if (c.phase == Phase::Done || room == 0) return;
    if (c.phase == Phase::Head || c.phase == Phase::Tail) {
      const std::string& fixed = c.phase == Phase::Head ? head : tail;
      const std::size_t take = std::min(fixed.size() - c.fixedAt, room);
      out.markup(std::string_view(fixed).substr(c.fixedAt, take));
      c.fixedAt += take;
      if (c.fixedAt < fixed.size()) continue;
      c.fixedAt = 0;
      c.phase = c.phase == Phase::Head ? Phase::Body : Phase::Done;
      continue;
    }
    if (!c.current) {
      TokenType type;
      std::string_view value;
      if (!c.reader.Next(type, value)) {
        c.phase = Phase::Tail;
        continue;
      }
      if (c.waiting) out.piece(*c.waiting, {}, closeOf(*c.waiting));
      c.waiting = nullptr;
      c.open = &attrs.openTag(type);
      c.rest = value;
      c.cut = false;
      c.current = true;
    }
    const std::string& close = closeOf(*c.open);
    if (!c.inPiece) {
      const std::size_t nl = c.rest.find('\n');
      if (nl == std::string_view::npos && c.rest.empty() && (c.cut || c.first)) {
        c.waiting = c.open;
        endToken();
        continue;
      }
      c.lineBreak = nl != std::string_view::npos;
      c.pieceLeft = c.lineBreak ? nl + 1 : c.rest.size();
      if (c.open->size() + most * c.pieceLeft + close.size() > room) {
        out.markup(*c.open);
        c.inPiece = true;
        continue;
      }
      out.piece(*c.open, c.rest.substr(0, c.pieceLeft), close);
      c.rest.remove_prefix(c.pieceLeft);
    } else {
      std::size_t take = c.pieceLeft;
      if (most * take > room) {
        take = safeCut(c.rest, room / most);
        // A piece holds at least one character.
        if (take == 0 && !out.empty()) return;
        if (take == 0) take = firstCharacter(c.rest);
      }
      out.piece({}, c.rest.substr(0, take), {});
      c.rest.remove_prefix(take);
      c.pieceLeft -= take;
      if (c.pieceLeft > 0) continue;
      out.markup(close);
      c.inPiece = false;
    }
    if (c.lineBreak)
      c.cut = true;
    else
      endToken();
  }
}

Pieces::Pieces(std::unique_ptr<State> s) : s_(std::move(s)) {}
Pieces::Pieces(Pieces&&) noexcept = default;
Pieces& Pieces::operator=(Pieces&&) noexcept = default;
Pieces::~Pieces() = default;

std::size_t Pieces::Length() {
  if (!s_->length) {
    State::Cursor from{.reader = s_->tokens.Read()};
    if (s_->json) {
      Count<HTMLInJSON> count;
      s_->run(from, count);
      s_->length = count.n;
    } else {
      Count<PlainHTML> count;
      s_->run(from, count);
      s_->length = count.n;
    }
  }
  return *s_->length;
}

bool Pieces::Next(std::string& out, std::size_t most) {
  const std::size_t before = out.size();
  most = std::max<std::size_t>(most, 1);
  if (s_->json) {
    Fill<HTMLInJSON> fill{out, before, most};
    s_->run(s_->cursor, fill);
  } else {
    Fill<PlainHTML> fill{out, before, most};
    s_->run(s_->cursor, fill);
  }
  return out.size() > before;
}

bool Pieces::Done() const { return s_->cursor.phase == State::Cursor::Phase::Done; }

Option Standalone(bool b) {
  return [b](Formatter& f) { f.standalone_ = b; };
}

Option WithClasses(bool b) {
  return [b](Formatter& f) { f.Classes = b; };
}

PreWrapper Formatter::defaultPreWrapper() {
  return {
      .start = [](bool, std::string_view attr) { return "<pre" + std::string(attr) + ">"; },
      .end = [](bool) { return std::string("</pre>"); },
  };
}

Pieces Formatter::Stream(const Style& style, TokenList tokens, Escape escape) const {
  const CSSTable& table = cssTable(style);
  const bool json = escape == Escape::JSONString;
  auto s = std::make_unique<Pieces::State>(table, Classes, prefix_, std::move(tokens), json);
  const std::string bgAttr = s->attrs(Background);
  std::string head;
  if (standalone_) {
    head = "<html>\n";
    if (Classes) {
      head += "<style type=\"text/css\">\n";
      WriteCSS(head, style);
      head += "body { ";
      head += table.rows.at(Background);
      head += "; }\n</style>";
    }
    head += "<body";
    head += bgAttr;
    head += ">\n";
  }
  head += preWrapper_.start(true, bgAttr);
  std::string tail = preWrapper_.end(true);
  if (standalone_) tail += "\n</body>\n</html>\n";
  s->head = json ? HTMLInJSON::form(std::move(head)) : std::move(head);
  s->tail = json ? HTMLInJSON::form(std::move(tail)) : std::move(tail);
  return Pieces(std::move(s));
}

std::expected<void, Err> Formatter::Format(std::string& out, const Style& style,
                                           Iterator it) const {
  TokenList tokens;
  tokens.AppendAll(it);
  Pieces pieces = Stream(style, std::move(tokens));
  while (pieces.Next(out, SIZE_MAX)) {
  }
  return {};
}

std::expected<void, Err> Formatter::Format(Writer& w, const Style& style, Iterator it) const {
  TokenList tokens;
  tokens.AppendAll(it);
  Pieces pieces = Stream(style, std::move(tokens));
  for (std::string piece; pieces.Next(piece); piece.clear())
    if (auto st = w.Write(piece); !st) return st;
  return {};
}

void Formatter::WriteCSS(std::string& out, const Style& style) const {
  const CSSTable& table = cssTable(style);
  out += "/* Background */ .";
  out += prefix_;
  out += "tintel { ";
  out += table.rows.at(Background);
  out += " }\n";
  for (const auto& [type, css] : table.rows) {
    if (type == Background) continue;
    std::string cls = cssClass(type, prefix_);
    if (cls.empty()) continue;
    out += "/* ";
    out += type.String();
    out += " */ .";
    out += prefix_;
    out += "tintel .";
    out += cls;
    out += " { ";
    out += css;
    out += " }\n";
  }
}

std::expected<void, Err> Formatter::WriteCSS(Writer& w, const Style& style) const {
  std::string out;
  WriteCSS(out, style);
  return w.Write(out);
}

}  // namespace tintel::html
