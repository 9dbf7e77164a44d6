/*
 * Turns entry texts into StyleEntry values and back, and answers style lookups from them.
 * StyleBuilder stores only texts; its static build parses them all into a Style, while
 * StyleBuilder::Get parses on demand. A lookup has two layers: Style::get finds the entry for one
 * exact type (own, synthesised, then the parent's), and Style::Get calls it for the type and its
 * ancestors and merges the results with StyleEntry::Inherit. Parents are plain pointers followed
 * during lookups, so a parent has to outlive its children.
 */
#include "tintel/style.h"

#include <set>

#include "platform/quote.h"

namespace tintel {
namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The error quotes word whole while only colour is parsed: for "bg:#xyz" the parser sees "#xyz"
// and the message names "bg:#xyz". An unset result counts as failure.
std::expected<Colour, Err> colourWord(std::string_view word, std::string_view colour,
                                      std::string_view what) {
  Colour c = ParseColour(colour);
  if (!c.IsSet()) return Fail("invalid " + std::string(what) + " " + platform::Quote(word));
  return c;
}

}  // namespace

std::string_view Trilean::String() const {
  switch (value) {
    case 1:
      return "Yes";
    case 2:
      return "No";
    default:
      return "Pass";
  }
}

std::string Trilean::Prefix(std::string_view s) const {
  if (*this == Yes) return std::string(s);
  if (*this == No) return "no" + std::string(s);
  return "";
}

// Words apply left to right, each overwriting the field it names, so "bold nobold" ends as No. The
// first bad word ends the parse, and the fields read so far are dropped.
std::expected<StyleEntry, Err> ParseStyleEntry(std::string_view text) {
  StyleEntry e;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && isSpace(text[i])) ++i;
    std::size_t start = i;
    while (i < text.size() && !isSpace(text[i])) ++i;
    // Reached only when blanks ran to the end of the text; without it an empty word would be
    // rejected as unknown.
    if (start == i) break;
    std::string_view word = text.substr(start, i - start);

    if (word == "italic") {
      e.Italic = Yes;
    } else if (word == "noitalic") {
      e.Italic = No;
    } else if (word == "bold") {
      e.Bold = Yes;
    } else if (word == "nobold") {
      e.Bold = No;
    } else if (word == "underline") {
      e.Underline = Yes;
    } else if (word == "nounderline") {
      e.Underline = No;
    } else if (word == "inherit") {
      e.NoInherit = false;
    } else if (word == "noinherit") {
      e.NoInherit = true;
    } else if (word == "bg:") {
      e.Background = Colour();
    } else if (word.starts_with("bg:#")) {
      // The offset 3 skips "bg:" but keeps the '#', which belongs to the colour. A word such as
      // "bg:red" matches no branch and ends as unknown.
      auto c = colourWord(word, word.substr(3), "background colour");
      if (!c) return std::unexpected(c.error());
      e.Background = *c;
    } else if (word.starts_with("border:#")) {
      auto c = colourWord(word, word.substr(7), "border colour");
      if (!c) return std::unexpected(c.error());
      e.Border = *c;
    } else if (word.starts_with('#')) {
      auto c = colourWord(word, word, "colour");
      if (!c) return std::unexpected(c.error());
      e.Colour = *c;
    } else {
      return Fail("unknown style element " + platform::Quote(word));
    }
  }
  return e;
}

std::string StyleEntry::String() const {
  std::string out;
  auto word = [&out](std::string_view w) {
    if (w.empty()) return;
    if (!out.empty()) out += ' ';
    out += w;
  };
  word(Bold.Prefix("bold"));
  word(Italic.Prefix("italic"));
  word(Underline.Prefix("underline"));
  if (NoInherit) word("noinherit");
  if (Colour.IsSet()) word(Colour.String());
  if (Background.IsSet()) word("bg:" + Background.String());
  if (Border.IsSet()) word("border:" + Border.String());
  return out;
}

// A field this entry leaves unset stays unset in the result even when other states it, so the
// result holds only values stated here.
StyleEntry StyleEntry::Sub(const StyleEntry& other) const {
  StyleEntry out;
  if (Colour != other.Colour) out.Colour = Colour;
  if (Background != other.Background) out.Background = Background;
  if (Border != other.Border) out.Border = Border;
  if (Bold != other.Bold) out.Bold = Bold;
  if (Italic != other.Italic) out.Italic = Italic;
  if (Underline != other.Underline) out.Underline = Underline;
  return out;
}

StyleEntry StyleEntry::Inherit(std::span<const StyleEntry> ancestors) const {
  StyleEntry out = *this;
  for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
    // Only this entry's own flag counts: ancestors' flags are never copied into out, so a
    // noinherit ancestor does not stop the walk.
    if (out.NoInherit) return out;
    const StyleEntry& a = *it;
    if (!out.Colour.IsSet()) out.Colour = a.Colour;
    if (!out.Background.IsSet()) out.Background = a.Background;
    if (!out.Border.IsSet()) out.Border = a.Border;
    if (out.Bold == Pass) out.Bold = a.Bold;
    if (out.Italic == Pass) out.Italic = a.Italic;
    if (out.Underline == Pass) out.Underline = a.Underline;
  }
  return out;
}

StyleBuilder& StyleBuilder::AddAll(const StyleEntries& entries) {
  for (const auto& [type, text] : entries) entries_[type] = text;
  return *this;
}

StyleBuilder& StyleBuilder::Add(TokenType type, std::string entry) {
  entries_[type] = std::move(entry);
  return *this;
}

StyleBuilder& StyleBuilder::AddEntry(TokenType type, const StyleEntry& entry) {
  return Add(type, entry.String());
}

StyleEntry StyleBuilder::Get(TokenType type) const {
  StyleEntry own;
  if (auto it = entries_.find(type); it != entries_.end()) {
    if (auto parsed = ParseStyleEntry(it->second)) own = *parsed;
  }
  if (parent_ == nullptr) return own;
  StyleEntry inherited = parent_->Get(type);
  return own.Inherit(std::span(&inherited, 1));
}

std::expected<std::unique_ptr<Style>, Err> StyleBuilder::Build() const {
  return build(name_, parent_, entries_);
}

std::expected<std::unique_ptr<Style>, Err> StyleBuilder::build(std::string name,
                                                               const Style* parent,
                                                               const StyleEntries& entries) {
  // The constructor is private to Style and its friend StyleBuilder, so std::make_unique could not
  // call it.
  std::unique_ptr<Style> style(new Style(std::move(name), parent));
  for (const auto& [type, text] : entries) {
    auto entry = ParseStyleEntry(text);
    if (!entry) return Fail("invalid entry for " + type.String() + ": " + entry.error().Message);
    // In order of type, as the map holds them: each goes at the end.
    style->entries_.emplace_hint(style->entries_.end(), type, *entry);
  }
  return style;
}

StyleEntry Style::get(TokenType type) const {
  StyleEntry e;
  // The first source with a non-zero entry is taken whole, not merged field by field: a child's
  // "bold" hides the parent's colour for the same type. A lone noinherit is non-zero and so also
  // stops the search.
  if (auto it = entries_.find(type); it != entries_.end()) e = it->second;
  if (e.IsZero() && synthesisable(type)) e = synthesise(type);
  if (e.IsZero() && parent_ != nullptr) return parent_->get(type);
  return e;
}

bool Style::synthesisable(TokenType type) {
  return type == LineHighlight || type == LineNumbers || type == LineNumbersTable;
}

StyleEntry Style::synthesise(TokenType type) const {
  // Uses get rather than Get, so a colour stated only for Text has no effect. The recursion ends
  // because Background is not synthesisable.
  StyleEntry bg = get(Background);
  StyleEntry out;
  if (type == LineHighlight) {
    out.Background = bg.Background.BrightenOrDarken(0.1);
  } else if (type == LineNumbers || type == LineNumbersTable) {
    out.Colour = bg.Colour.BrightenOrDarken(0.5);
  }
  return out;
}

StyleEntry Style::Get(TokenType type) const {
  // Integer division drops the low digits: 2345 gives category 2000 and sub-category 2300.
  TokenType category(type.value / 1000 * 1000);
  TokenType subCategory(type.value / 100 * 100);
  // Weakest first, since Inherit walks from the back: the sub-category fills unset fields before
  // the category, then Text, then Background.
  const StyleEntry ancestors[] = {get(Background), get(Text), get(category), get(subCategory)};
  return get(type).Inherit(ancestors);
}

bool Style::Has(TokenType type) const { return !get(type).IsZero() || synthesisable(type); }

std::vector<TokenType> Style::Types() const {
  // The set drops repeats of a type stated both here and in a parent, and yields the types in
  // ascending order.
  std::set<TokenType> seen;
  for (const Style* s = this; s != nullptr; s = s->parent_)
    for (const auto& [type, entry] : s->entries_) seen.insert(type);
  return {seen.begin(), seen.end()};
}

std::expected<std::unique_ptr<Style>, Err> NewStyle(std::string name, const StyleEntries& entries) {
  // Parsed from the declared texts: a builder would copy them all first, and
  // every process builds the 36 styles at start-up.
  return StyleBuilder::build(std::move(name), nullptr, entries);
}

std::unique_ptr<Style> MustNewStyle(std::string name, const StyleEntries& entries) {
  auto style = NewStyle(std::move(name), entries);
  if (!style) throw Fault(style.error().Message);
  return std::move(*style);
}

}  // namespace tintel
