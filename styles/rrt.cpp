/*
 * Defines the rrt colour theme, bright colours on black, and files it in the style catalogue.
 */
#include "styles/catalogue.h"

namespace tintel::styles {

const Style* Rrt = nullptr;

// The catalogue test expects 11 entries here, each for a different token type.
void initRrt() {
  // clang-format off
  const StyleEntries entries = {
      {Background, "#f8f8f2 bg:#000000"},
      {Keyword, "#ff0000"},
      {KeywordType, "#ee82ee"},
      {NameConstant, "#7fffd4"},
      {NameFunction, "#ffff00"},
      {NameVariable, "#eedd82"},
      {LiteralString, "#87ceeb"},
      {LiteralStringSymbol, "#ff6600"},
      {LiteralNumber, "#ff6600"},
      {Comment, "#00ff00"},
      {CommentPreproc, "#e5e5e5"},
  };
  // clang-format on
  Rrt = Register(MustNewStyle("rrt", entries));
}

}  // namespace tintel::styles
