/*
 * Builds the arduino style from a table of token types and style strings, then registers it and
 * publishes the pointer in Arduino.
 */
#include "styles/catalogue.h"

namespace tintel::styles {

const Style* Arduino = nullptr;

// #728E00 serves Keyword, NameBuiltin, NameOther, Operator and CommentPreproc, while the four
// Keyword subtypes share #00979D, so a palette change touches several rows.
void initArduino() {
  // clang-format off
  const StyleEntries entries = {
      {Error, "#a61717"},
      {Background, " bg:#ffffff"},
      {Keyword, "#728E00"},
      {KeywordConstant, "#00979D"},
      {KeywordPseudo, "#00979D"},
      {KeywordReserved, "#00979D"},
      {KeywordType, "#00979D"},
      {Name, "#434f54"},
      {NameBuiltin, "#728E00"},
      {NameFunction, "#D35400"},
      {NameOther, "#728E00"},
      {LiteralString, "#7F8C8D"},
      {LiteralNumber, "#8A7B52"},
      {Operator, "#728E00"},
      {Comment, "#95a5a6"},
      {CommentPreproc, "#728E00"},
  };
  // clang-format on
  Arduino = Register(MustNewStyle("arduino", entries));
}

}  // namespace tintel::styles
