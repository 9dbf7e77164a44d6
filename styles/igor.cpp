/*
 * Builds the igor style from a short table of seven rows and registers it.
 */
#include "styles/catalogue.h"

namespace tintel::styles {

const Style* Igor = nullptr;

// Token types such as Operator and LiteralNumber have no row here.
void initIgor() {
  // clang-format off
  const StyleEntries entries = {
      {Background, " bg:#ffffff"},
      {Keyword, "#0000FF"},
      {NameClass, "#007575"},
      {NameDecorator, "#CC00A3"},
      {NameFunction, "#C34E00"},
      {LiteralString, "#009C00"},
      {Comment, "italic #FF0000"},
  };
  // clang-format on
  Igor = Register(MustNewStyle("igor", entries));
}

}  // namespace tintel::styles
