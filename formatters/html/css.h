#pragma once
// The CSS table of a style, as the formatter writes it, and the helpers that
// make it. Internal to the formatter.
#include <map>
#include <string>
#include <string_view>

#include "tintel/style.h"
#include "tintel/types.h"

namespace tintel::html {

struct CSSTable {
  // Declarations per type that has a class row; Background is always present.
  std::map<TokenType, std::string> rows;
  // The rows in compressStyle form, for inline styles.
  std::map<TokenType, std::string> compressed;
};

// The table of a style; made once per style and kept with it.
const CSSTable& cssTable(const Style& style);

// Shortens declarations: "color: #111111; font-weight: bold" gives
// "color:#111;font-weight:bold".
std::string compressStyle(std::string_view css);

// The class of a type: the first row of StandardTypes on the way up through
// Parent, after the prefix; empty for no class.
std::string cssClass(TokenType type, std::string_view prefix);

}  // namespace tintel::html
