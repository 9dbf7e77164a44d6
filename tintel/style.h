#pragma once
// The style model: how each token type looks.
//
// A style is declared as entry texts ("bold #000080", " bg:#ffffff") per
// token type, parsed once, and queried with Get, which merges a type's entry
// with those of its sub-category, category, Text and Background.
#include <cstdint>
#include <expected>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "tintel/colour.h"
#include "tintel/err.h"
#include "tintel/types.h"

namespace tintel {

// A three-valued flag: not stated (inherit), stated on, stated off.
struct Trilean {
  uint8_t value = 0;

  // "Yes", "No" or "Pass".
  std::string_view String() const;
  // s for Yes, "no" + s for No, empty otherwise.
  std::string Prefix(std::string_view s) const;

  friend constexpr bool operator==(Trilean, Trilean) = default;
};

inline constexpr Trilean Pass{0};
inline constexpr Trilean Yes{1};
inline constexpr Trilean No{2};

// The look of one token type. The zero entry states nothing.
struct StyleEntry {
  tintel::Colour Colour;
  tintel::Colour Background;
  // Parsed and merged like the other colours; the HTML formatter ignores it.
  tintel::Colour Border;
  Trilean Bold;
  Trilean Italic;
  Trilean Underline;
  // Takes nothing from ancestors when merged.
  bool NoInherit = false;

  // The entry text that parses back to this entry.
  std::string String() const;
  // The fields in which this entry differs from other (NoInherit cleared).
  StyleEntry Sub(const StyleEntry& other) const;
  // This entry with unstated fields taken from the ancestors, the last one first.
  StyleEntry Inherit(std::span<const StyleEntry> ancestors) const;
  bool IsZero() const { return *this == StyleEntry{}; }

  friend bool operator==(const StyleEntry&, const StyleEntry&) = default;
};

// Parses an entry text; errors: "invalid background colour %q", "invalid
// border colour %q", "invalid colour %q", "unknown style element %q".
std::expected<StyleEntry, Err> ParseStyleEntry(std::string_view text);

// Entry texts by token type: the form in which styles are declared.
using StyleEntries = std::map<TokenType, std::string>;

class Style;

// Collects entry texts before a style is built.
class StyleBuilder {
 public:
  explicit StyleBuilder(std::string name, const Style* parent = nullptr)
      : name_(std::move(name)), parent_(parent) {}

  // Each replaces what the builder held for the type(s).
  StyleBuilder& AddAll(const StyleEntries& entries);
  StyleBuilder& Add(TokenType type, std::string entry);
  StyleBuilder& AddEntry(TokenType type, const StyleEntry& entry);

  // The builder's own entry for the type (an unparsable text counts as zero)
  // merged over the parent's Get; without a parent, the own entry alone.
  StyleEntry Get(TokenType type) const;

  // A new style, or "invalid entry for %s: %s" for the first text (by type)
  // that does not parse. The builder keeps its texts.
  std::expected<std::unique_ptr<Style>, Err> Build() const;

 private:
  friend std::expected<std::unique_ptr<Style>, Err> NewStyle(std::string name,
                                                             const StyleEntries& entries);
  static std::expected<std::unique_ptr<Style>, Err> build(std::string name, const Style* parent,
                                                          const StyleEntries& entries);

  StyleEntries entries_;
  std::string name_;
  const Style* parent_;
};

// A named, immutable set of entries, optionally over a parent style that must
// outlive it. Safe to query from any number of threads.
class Style {
 public:
  std::string Name;

  Style(const Style&) = delete;
  Style& operator=(const Style&) = delete;

  // The merged entry: own, then sub-category, category, Text, Background.
  StyleEntry Get(TokenType type) const;
  // Whether the style (or a parent) states anything for the type; always true
  // for the line-number and line-highlight types, which are made from the
  // background when not stated.
  bool Has(TokenType type) const;
  // The types with an entry here or in a parent, each once.
  std::vector<TokenType> Types() const;
  // A builder whose styles state only what is added and defer the rest here.
  StyleBuilder Builder() const { return StyleBuilder(Name, this); }

  // Data derived from this style, made once by make() on first request and
  // kept for the style's life (a style never changes, so it stays valid).
  // One value per type T.
  template <typename T, typename Make>
  const T& Derived(Make&& make) const {
    std::lock_guard lock(derivedMu_);
    for (const auto& [key, value] : derived_)
      if (key == typeid(T)) return *static_cast<const T*>(value.get());
    auto value = std::make_shared<const T>(make());
    const T& ref = *value;
    derived_.emplace_back(typeid(T), std::move(value));
    return ref;
  }

 private:
  friend class StyleBuilder;
  Style(std::string name, const Style* parent) : Name(std::move(name)), parent_(parent) {}

  StyleEntry get(TokenType type) const;
  static bool synthesisable(TokenType type);
  StyleEntry synthesise(TokenType type) const;

  std::map<TokenType, StyleEntry> entries_;
  const Style* parent_;
  mutable std::mutex derivedMu_;
  mutable std::vector<std::pair<std::type_index, std::shared_ptr<const void>>> derived_;
};

// A style with no parent, or the builder's error.
std::expected<std::unique_ptr<Style>, Err> NewStyle(std::string name, const StyleEntries& entries);
// NewStyle that raises a Fault with the error; for styles fixed at build time.
std::unique_ptr<Style> MustNewStyle(std::string name, const StyleEntries& entries);

}  // namespace tintel
