/*
 * Builds the rainbow_dash style on a white background, with #4d4d4d as the Text colour, and
 * registers it.
 */
#include "styles/catalogue.h"

namespace tintel::styles {

// The style is built with an underscore, as "rainbow_dash", where paraiso-dark has a hyphen; a
// spelling that is not registered gets Fallback from Get().
const Style* RainbowDash = nullptr;

// GenericDeleted and GenericInserted combine border: and bg: and set no text colour, so
// border:#c5060b bg:#ffcccc describes a dark red border on pale red. #2c5dcd covers Keyword,
// NameAttribute, NameTag, Operator, GenericHeading, GenericPrompt and GenericSubheading.
void initRainbowDash() {
  // clang-format off
  const StyleEntries entries = {
      {Error, "bg:#cc0000 #ffffff"},
      {Background, " bg:#ffffff"},
      {Keyword, "bold #2c5dcd"},
      {KeywordPseudo, "nobold"},
      {KeywordType, "#5918bb"},
      {NameAttribute, "italic #2c5dcd"},
      {NameBuiltin, "bold #5918bb"},
      {NameClass, "underline"},
      {NameConstant, "#318495"},
      {NameDecorator, "bold #ff8000"},
      {NameEntity, "bold #5918bb"},
      {NameException, "bold #5918bb"},
      {NameFunction, "bold #ff8000"},
      {NameTag, "bold #2c5dcd"},
      {LiteralString, "#00cc66"},
      {LiteralStringDoc, "italic"},
      {LiteralStringEscape, "bold #c5060b"},
      {LiteralStringOther, "#318495"},
      {LiteralStringSymbol, "bold #c5060b"},
      {LiteralNumber, "bold #5918bb"},
      {Operator, "#2c5dcd"},
      {OperatorWord, "bold"},
      {Comment, "italic #0080ff"},
      {CommentSpecial, "bold"},
      {CommentPreproc, "noitalic"},
      {GenericDeleted, "border:#c5060b bg:#ffcccc"},
      {GenericEmph, "italic"},
      {GenericError, "#ff0000"},
      {GenericHeading, "bold #2c5dcd"},
      {GenericInserted, "border:#00cc00 bg:#ccffcc"},
      {GenericOutput, "#aaaaaa"},
      {GenericPrompt, "bold #2c5dcd"},
      {GenericStrong, "bold"},
      {GenericSubheading, "bold #2c5dcd"},
      {GenericTraceback, "#c5060b"},
      {GenericUnderline, "underline"},
      {Text, "#4d4d4d"},
      {TextWhitespace, "#cbcbcb"},
  };
  // clang-format on
  RainbowDash = Register(MustNewStyle("rainbow_dash", entries));
}

}  // namespace tintel::styles
