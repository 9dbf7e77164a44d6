/*
 * Builds and registers the fruity style, a dark scheme with white text on #111111.
 */
#include "styles/catalogue.h"

namespace tintel::styles {

const Style* Fruity = nullptr;

// The Background row sets a text colour as well as bg:, so the two need to change together if the
// text is to stay readable. Comment and GenericOutput bring backgrounds of their own.
void initFruity() {
  // clang-format off
  const StyleEntries entries = {
      {Background, "#ffffff bg:#111111"},
      {Keyword, "#fb660a bold"},
      {KeywordPseudo, "nobold"},
      {KeywordType, "#cdcaa9 bold"},
      {NameAttribute, "#ff0086 bold"},
      {NameConstant, "#0086d2"},
      {NameFunction, "#ff0086 bold"},
      {NameTag, "#fb660a bold"},
      {NameVariable, "#fb660a"},
      {LiteralString, "#0086d2"},
      {LiteralNumber, "#0086f7 bold"},
      {Comment, "#008800 bg:#0f140f italic"},
      {CommentPreproc, "#ff0007 bold"},
      {GenericHeading, "#ffffff bold"},
      {GenericOutput, "#444444 bg:#222222"},
      {GenericSubheading, "#ffffff bold"},
      {TextWhitespace, "#888888"},
  };
  // clang-format on
  Fruity = Register(MustNewStyle("fruity", entries));
}

}  // namespace tintel::styles
