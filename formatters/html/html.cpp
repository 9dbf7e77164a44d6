#include "formatters/html/html.h"

#include <array>
#include <deque>

#include "formatters/html/css.h"
#include "platform/htmlescape.h"
#include "platform/jsonescape.h"

namespace tintel::html {
namespace {

// The attribute of a span or pre element for each type met in one call,
// remembered because a stream holds few distinct types; with it the span's
// whole opening tag.
template <class Markup>
class Attrs {
 public:
  Attrs(const CSSTable& table, bool classes, std::string_view prefix)
      : table_(table), classes_(classes), prefix_(prefix) {}

  const std::string& operator()(TokenType type) { return find(type).attr; }
  // "<span" + attribute + ">" as the output writes markup, or empty when
  // the attribute is.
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
    uint8_t& slot = index_[indexed ? type.value - kLowest : 0];
    if (indexed && slot != 0) return memo_[slot - 1];
    for (const Entry& e : memo_)
      if (e.type == type) return e;
    std::string attr = make(type);
    std::string open = attr.empty() ? "" : Markup::form("<span" + attr + ">");
    memo_.push_back({type, std::move(attr), std::move(open)});
    if (indexed && memo_.size() < 256) slot = static_cast<uint8_t>(memo_.size());
    return memo_.back();
  }

  static constexpr int64_t kLowest = -16, kIndexed = 9000 - kLowest;

  const CSSTable& table_;
  bool classes_;
  std::string_view prefix_;
  std::deque<Entry> memo_;                 // stable: callers hold references
  std::array<uint8_t, kIndexed> index_{};  // 1 + position in memo_, 0 when absent
};

// The two outputs: HTML as it is, and HTML as the contents of a JSON
// string. Markup is written through form (made once per tag) and append; a
// token's text in its span through piece, or alone when the tag is empty.
struct PlainHTML {
  static std::string form(std::string markup) { return markup; }
  static void append(std::string& out, std::string_view markup) { out += markup; }
  static void piece(std::string& out, const std::string& openTag, std::string_view text) {
    if (openTag.empty()) return platform::AppendHTMLEscaped(out, text);
    platform::AppendHTMLEscaped(out, openTag, text, "</span>");
  }
};

struct HTMLInJSON {
  static std::string form(std::string markup) { return platform::json::Escape(markup); }
  static void append(std::string& out, std::string_view markup) {
    platform::json::AppendEscaped(out, markup);
  }
  static void piece(std::string& out, const std::string& openTag, std::string_view text) {
    static const std::string close = form("</span>");
    platform::json::AppendHTMLEscaped(out, openTag, text, openTag.empty() ? "" : close);
  }
};

}  // namespace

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

std::expected<void, Err> Formatter::Format(std::string& out, const Style& style,
                                           Iterator it) const {
  // A fault of the lexer must leave nothing written. Into an empty string
  // the document goes directly (using whatever room the caller reserved)
  // and is cleared on a fault; otherwise it is made aside and appended.
  if (out.empty()) {
    try {
      writeHTML<PlainHTML>(out, style, it);
    } catch (...) {
      out.clear();
      throw;
    }
    return {};
  }
  std::string doc;
  writeHTML<PlainHTML>(doc, style, it);
  out += doc;
  return {};
}

std::expected<void, Err> Formatter::FormatJSONString(std::string& out, const Style& style,
                                                     Iterator it) const {
  const std::size_t old = out.size();
  try {
    writeHTML<HTMLInJSON>(out, style, it);
  } catch (...) {
    out.resize(old);
    throw;
  }
  return {};
}

std::expected<void, Err> Formatter::Format(Writer& w, const Style& style, Iterator it) const {
  std::string out;
  (void)Format(out, style, std::move(it));
  return w.Write(out);
}

template <class Markup>
void Formatter::writeHTML(std::string& out, const Style& style, Iterator& it) const {
  const CSSTable& table = cssTable(style);
  Attrs<Markup> attr(table, Classes, prefix_);
  const std::string bgAttr = attr(Background);

  if (standalone_) {
    std::string head = "<html>\n";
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
    Markup::append(out, head);
  }

  Markup::append(out, preWrapper_.start(true, bgAttr));
  // Each token is written as one piece per line it touches, each line piece
  // keeping its line break, as if cut into lines first. A final line that
  // would hold only one empty piece is not written: such a piece waits for
  // the next token, and is dropped when none comes.
  const std::string* waiting = nullptr;  // the open tag of a held-back empty piece
  bool first = true;
  for (Token token = it(); !token.IsEOF(); token = it(), first = false) {
    if (waiting) Markup::piece(out, *waiting, {});
    waiting = nullptr;
    const std::string& a = attr.openTag(token.Type);
    std::string_view rest = token.Value;
    bool cut = false;
    for (auto nl = rest.find('\n'); nl != std::string_view::npos; nl = rest.find('\n')) {
      Markup::piece(out, a, rest.substr(0, nl + 1));
      rest.remove_prefix(nl + 1);
      cut = true;
    }
    if (rest.empty() && (cut || first)) {
      waiting = &a;
    } else {
      Markup::piece(out, a, rest);
    }
  }
  Markup::append(out, preWrapper_.end(true));

  if (standalone_) Markup::append(out, "\n</body>\n</html>\n");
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
