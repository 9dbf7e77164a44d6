/*
 * Turns a style into CSS declarations for each token type that has a class row, and maps token
 * types to class names. The first cssTable call for a style builds its table: each entry is
 * reduced to what differs from the background, written as declarations, given its fixed layout and
 * then stored a second time in short form. Later calls return the same table.
 */
#include "formatters/html/css.h"

#include "formatters/html/html.h"

namespace tintel::html {
namespace {

// Independent of the locale and defined for negative char values, which std::isspace is not.
bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Fixed layout declarations, put in front of what the style gives the type.
constexpr std::pair<TokenType, std::string_view> layout[] = {
    {LineNumbers, "margin-right: 0.4em; padding: 0 0.4em 0 0.4em;"},
    {LineNumbersTable, "margin-right: 0.4em; padding: 0 0.4em 0 0.4em;"},
    {LineHighlight, "display: block; width: 100%;"},
    {LineTable,
     "border-spacing: 0; padding: 0; margin: 0; border: 0; width: auto; overflow: auto; "
     "display: block;"},
    {LineTableTD, "vertical-align: top; padding: 0; margin: 0; border: 0;"},
};

CSSTable makeTable(const Style& style) {
  CSSTable t;
  const StyleEntry bg = style.Get(Background);
  for (const auto& [type, cls] : StandardTypes()) {
    StyleEntry e = style.Get(type);
    // What equals the background is left out. An entry can be non-zero yet write nothing, for
    // instance with only a border, and then keeps an empty row.
    if (type != Background) e = e.Sub(bg);
    if (!e.IsZero()) t.rows.emplace(type, StyleEntryToCSS(e));
  }
  t.rows.try_emplace(Background);
  // Creates the row if the style gave none. The layout text ends in a semicolon, so it can go in
  // front without a separator. This must precede the next loop, which shortens the finished rows.
  for (const auto& [type, text] : layout) t.rows[type].insert(0, text);
  for (const auto& [type, css] : t.rows) t.compressed.emplace(type, compressStyle(css));
  return t;
}

// Collapses white space runs to one blank and trims; then "a: b" to "a:b"
// (the first only); then a trailing #aabbcc to #abc.
void compressPart(std::string& out, std::string_view part) {
  // Earlier parts already stand in out, so the searches below begin here and leave them alone.
  const std::size_t start = out.size();
  for (std::size_t i = 0; i < part.size();) {
    while (i < part.size() && isSpace(part[i])) ++i;
    std::size_t j = i;
    while (j < part.size() && !isSpace(part[j])) ++j;
    if (j > i) {
      if (out.size() > start) out += ' ';
      out.append(part.substr(i, j - i));
    }
    i = j;
  }
  if (auto colon = out.find(": ", start); colon != std::string::npos) out.erase(colon + 1, 1);
  // Six characters at least keep c inside this part. "#111111" has three equal pairs and becomes
  // "#111"; "#f8f8f2" stays, as "f" and "8" differ.
  const std::size_t len = out.size() - start;
  if (len >= 6 && out.find('#', start) != std::string::npos) {
    const char* c = out.data() + out.size() - 6;
    if (c[0] == c[1] && c[2] == c[3] && c[4] == c[5]) {
      // Copied out first, because replace overwrites the characters c points to.
      const char short3[] = {c[0], c[2], c[4]};
      out.replace(out.size() - 6, 6, short3, 3);
    }
  }
}

}  // namespace

// Writes only what is set, in a fixed order; a flag stated off adds nothing.
std::string StyleEntryToCSS(const StyleEntry& e) {
  std::string out;
  auto add = [&out](std::string_view decl, std::string_view value = {}) {
    if (!out.empty()) out += "; ";
    out += decl;
    out += value;
  };
  if (e.Colour.IsSet()) add("color: ", e.Colour.String());
  if (e.Background.IsSet()) add("background-color: ", e.Background.String());
  if (e.Bold == Yes) add("font-weight: bold");
  if (e.Italic == Yes) add("font-style: italic");
  if (e.Underline == Yes) add("text-decoration: underline");
  return out;
}

const CSSTable& cssTable(const Style& style) {
  return style.Derived<CSSTable>([&style] { return makeTable(style); });
}

std::string compressStyle(std::string_view css) {
  std::string out;
  out.reserve(css.size());
  for (std::size_t pos = 0;;) {
    std::size_t semi = css.find(';', pos);
    // At the last part the count is npos, which takes the rest. Empty parts keep their semicolons.
    compressPart(out, css.substr(pos, semi == std::string_view::npos ? semi : semi - pos));
    if (semi == std::string_view::npos) break;
    out += ';';
    pos = semi + 1;
  }
  return out;
}

std::string cssClass(TokenType type, std::string_view prefix) {
  const auto& table = StandardTypes();
  for (;;) {
    if (auto it = table.find(type); it != table.end()) {
      // An empty class ends the search and drops the prefix too, so no bare "p-" comes out.
      if (it->second.empty()) return "";
      return std::string(prefix) + std::string(it->second);
    }
    // Zero is the top of the climb; without this stop a type with no row would loop forever.
    if (type.value == 0) return "";
    type = type.Parent();
  }
}

}  // namespace tintel::html
