#include "formatters/html/html.h"

#include <array>

#include "formatters/html/css.h"
#include "platform/htmlescape.h"

namespace tintel::html {
namespace {

// The attribute of a span or pre element for each type met in one call,
// remembered because a stream holds few distinct types.
class Attrs {
 public:
  Attrs(const CSSTable& table, bool classes, std::string_view prefix)
      : table_(table), classes_(classes), prefix_(prefix) {}

  const std::string& operator()(TokenType type) {
    if (!memo_.empty() && memo_[last_].first == type) return memo_[last_].second;
    for (std::size_t i = 0; i < memo_.size(); ++i)
      if (memo_[i].first == type) return memo_[last_ = i].second;
    memo_.emplace_back(type, make(type));
    last_ = memo_.size() - 1;
    return memo_.back().second;
  }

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

  const CSSTable& table_;
  bool classes_;
  std::string_view prefix_;
  std::vector<std::pair<TokenType, std::string>> memo_;
  std::size_t last_ = 0;
};

void appendPiece(std::string& out, const std::string& attr, std::string_view text) {
  if (attr.empty()) {
    platform::AppendHTMLEscaped(out, text);
    return;
  }
  out += "<span";
  out += attr;
  out += '>';
  platform::AppendHTMLEscaped(out, text);
  out += "</span>";
}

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
      writeHTML(out, style, it);
    } catch (...) {
      out.clear();
      throw;
    }
    return {};
  }
  std::string doc;
  writeHTML(doc, style, it);
  out += doc;
  return {};
}

std::expected<void, Err> Formatter::Format(Writer& w, const Style& style, Iterator it) const {
  std::string out;
  (void)Format(out, style, std::move(it));
  return w.Write(out);
}

void Formatter::writeHTML(std::string& out, const Style& style, Iterator& it) const {
  const CSSTable& table = cssTable(style);
  Attrs attr(table, Classes, prefix_);
  const std::string bgAttr = attr(Background);

  if (standalone_) {
    out += "<html>\n";
    if (Classes) {
      out += "<style type=\"text/css\">\n";
      WriteCSS(out, style);
      out += "body { ";
      out += table.rows.at(Background);
      out += "; }\n</style>";
    }
    out += "<body";
    out += bgAttr;
    out += ">\n";
  }

  out += preWrapper_.start(true, bgAttr);
  // Each token is written as one piece per line it touches, each line piece
  // keeping its line break, as if cut into lines first. A final line that
  // would hold only one empty piece is not written; one token of lookahead
  // tells which token is the last.
  bool first = true;
  for (Token token = it(), next; !token.IsEOF(); token = std::move(next), first = false) {
    next = it();
    const bool last = next.IsEOF();
    const std::string& a = attr(token.Type);
    std::string_view rest = token.Value;
    bool cut = false;
    for (auto nl = rest.find('\n'); nl != std::string_view::npos; nl = rest.find('\n')) {
      appendPiece(out, a, rest.substr(0, nl + 1));
      rest.remove_prefix(nl + 1);
      cut = true;
    }
    const bool lastLineAlone = last && (cut || first);
    if (!(rest.empty() && lastLineAlone)) appendPiece(out, a, rest);
  }
  out += preWrapper_.end(true);

  if (standalone_) out += "\n</body>\n</html>\n";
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
