/*
 * Defines a light theme with 14 entries and files it in the catalogue.
 */
#include "styles/catalogue.h"

namespace tintel::styles {

const Style* VisualStudio = nullptr;

// Lookups find this style as "vs", not by the name of the variable. OperatorWord repeats the blue
// of Keyword because it does not lie under Keyword.
void initVisualStudio() {
  // clang-format off
  const StyleEntries entries = {
      {Error, "border:#FF0000"},
      {Background, " bg:#ffffff"},
      {Keyword, "#0000ff"},
      {KeywordType, "#2b91af"},
      {NameClass, "#2b91af"},
      {LiteralString, "#a31515"},
      {OperatorWord, "#0000ff"},
      {Comment, "#008000"},
      {CommentPreproc, "#0000ff"},
      {GenericEmph, "italic"},
      {GenericHeading, "bold"},
      {GenericPrompt, "bold"},
      {GenericStrong, "bold"},
      {GenericSubheading, "bold"},
  };
  // clang-format on
  VisualStudio = Register(MustNewStyle("vs", entries));
}

}  // namespace tintel::styles
