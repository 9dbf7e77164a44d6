/*
 * Registers the "abap" style, coloured tokens on a white background, and keeps the result in Abap,
 * which is null until initAbap has run.
 */
#include "styles/catalogue.h"

namespace tintel::styles {

const Style* Abap = nullptr;

void initAbap() {
  // clang-format off
  const StyleEntries entries = {
      {Error, "#F00"},
      {Background, " bg:#ffffff"},
      {Keyword, "#00f"},
      {Name, "#000"},
      {LiteralString, "#5a2"},
      {LiteralNumber, "#3af"},
      {OperatorWord, "#00f"},
      {Comment, "italic #888"},
      {CommentSpecial, "#888"},
  };
  // clang-format on
  Abap = Register(MustNewStyle("abap", entries));
}

}  // namespace tintel::styles
