/*
 * Builds the perldoc style on the beige background #eeeedd and registers it.
 */
#include "styles/catalogue.h"

namespace tintel::styles {

// Null before initPerldoc() runs. Running that function again would build a second style, point
// this at the new one and leave the first in the catalogue's replaced list.
const Style* Perldoc = nullptr;

// Rows such as Keyword put the colour before the font word, as in #8B008B bold, while
// GenericHeading and GenericSubheading put bold first. #8B008B is on Keyword, NameTag,
// OperatorWord and CommentSpecial, but OperatorWord has it without bold.
void initPerldoc() {
  // clang-format off
  const StyleEntries entries = {
      {Error, "bg:#e3d2d2 #a61717"},
      {Background, " bg:#eeeedd"},
      {Keyword, "#8B008B bold"},
      {KeywordType, "#00688B"},
      {NameAttribute, "#658b00"},
      {NameBuiltin, "#658b00"},
      {NameClass, "#008b45 bold"},
      {NameConstant, "#00688B"},
      {NameDecorator, "#707a7c"},
      {NameException, "#008b45 bold"},
      {NameFunction, "#008b45"},
      {NameNamespace, "#008b45 underline"},
      {NameTag, "#8B008B bold"},
      {NameVariable, "#00688B"},
      {LiteralString, "#CD5555"},
      {LiteralStringHeredoc, "#1c7e71 italic"},
      {LiteralStringOther, "#cb6c20"},
      {LiteralStringRegex, "#1c7e71"},
      {LiteralNumber, "#B452CD"},
      {OperatorWord, "#8B008B"},
      {Comment, "#228B22"},
      {CommentSpecial, "#8B008B bold"},
      {CommentPreproc, "#1e889b"},
      {GenericDeleted, "#aa0000"},
      {GenericEmph, "italic"},
      {GenericError, "#aa0000"},
      {GenericHeading, "bold #000080"},
      {GenericInserted, "#00aa00"},
      {GenericOutput, "#888888"},
      {GenericPrompt, "#555555"},
      {GenericStrong, "bold"},
      {GenericSubheading, "bold #800080"},
      {GenericTraceback, "#aa0000"},
      {GenericUnderline, "underline"},
      {TextWhitespace, "#bbbbbb"},
  };
  // clang-format on
  Perldoc = Register(MustNewStyle("perldoc", entries));
}

}  // namespace tintel::styles
