/*
 * Defines the light Solarized theme and files it in the catalogue.
 */
#include "styles/catalogue.h"

namespace tintel::styles {

const Style* SolarizedLight = nullptr;

// Background sets no text colour of its own; the merged one, #586e75, comes from Text.
// KeywordConstant, KeywordType, NameTag and LiteralNumber add only bold and inherit their colour.
void initSolarizedLight() {
  // clang-format off
  const StyleEntries entries = {
      {Background, " bg:#eee8d5"},
      {Keyword, "#859900"},
      {KeywordConstant, "bold"},
      {KeywordNamespace, "#dc322f bold"},
      {KeywordType, "bold"},
      {Name, "#268bd2"},
      {NameBuiltin, "#cb4b16"},
      {NameClass, "#cb4b16"},
      {NameTag, "bold"},
      {Literal, "#2aa198"},
      {LiteralNumber, "bold"},
      {OperatorWord, "#859900"},
      {Comment, "#93a1a1 italic"},
      {Generic, "#d33682"},
      {Text, "bg: #eee8d5 #586e75"},
  };
  // clang-format on
  SolarizedLight = Register(MustNewStyle("solarized-light", entries));
}

}  // namespace tintel::styles
