/*
 * Builds a style that works through bold, italic and their opposites instead of colour; the two
 * colours in its table are the red Error border and the white background.
 */
#include "styles/catalogue.h"

namespace tintel::styles {

const Style* BlackWhite = nullptr;

// The style is built as "bw" although the variable is BlackWhite, and Lookup() matches the whole
// name, case included.
void initBlackWhite() {
  // clang-format off
  const StyleEntries entries = {
      {Error, "border:#FF0000"},
      {Background, " bg:#ffffff"},
      {Keyword, "bold"},
      {KeywordPseudo, "nobold"},
      {KeywordType, "nobold"},
      {NameClass, "bold"},
      {NameEntity, "bold"},
      {NameException, "bold"},
      {NameNamespace, "bold"},
      {NameTag, "bold"},
      {LiteralString, "italic"},
      {LiteralStringEscape, "bold"},
      {LiteralStringInterpol, "bold"},
      {OperatorWord, "bold"},
      {Comment, "italic"},
      {CommentPreproc, "noitalic"},
      {GenericEmph, "italic"},
      {GenericHeading, "bold"},
      {GenericPrompt, "bold"},
      {GenericStrong, "bold"},
      {GenericSubheading, "bold"},
  };
  // clang-format on
  BlackWhite = Register(MustNewStyle("bw", entries));
}

}  // namespace tintel::styles
