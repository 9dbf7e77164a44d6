/*
 * Defines a light theme with 42 entries and files it in the catalogue under "tobrik".
 */
#include "styles/catalogue.h"

namespace tintel::styles {

// Null until initTobrik has run; then it points to a style that the catalogue owns.
const Style* Tobrik = nullptr;

// An entry changes only what it names and inherits the rest. KeywordType sets a colour and stays
// bold like Keyword, while KeywordPseudo needs nobold to drop the bold and keeps #006699. In the
// same way CommentPreproc needs noitalic to be upright, and LiteralStringDoc stays #CC3300 and
// turns italic.
void initTobrik() {
  // clang-format off
  const StyleEntries entries = {
      {Error, "bg:#FFAAAA #AA0000"},
      {Background, " bg:#f0f3f3"},
      {Keyword, "bold #006699"},
      {KeywordPseudo, "nobold"},
      {KeywordType, "#007788"},
      {NameAttribute, "#330099"},
      {NameBuiltin, "#336666"},
      {NameClass, "bold #00AA88"},
      {NameConstant, "#336600"},
      {NameDecorator, "#9999FF"},
      {NameEntity, "bold #999999"},
      {NameException, "bold #CC0000"},
      {NameFunction, "#CC00FF"},
      {NameLabel, "#9999FF"},
      {NameNamespace, "bold #00CCFF"},
      {NameTag, "bold #330099"},
      {NameVariable, "#003333"},
      {LiteralString, "#CC3300"},
      {LiteralStringDoc, "italic"},
      {LiteralStringEscape, "bold #CC3300"},
      {LiteralStringInterpol, "#AA0000"},
      {LiteralStringOther, "#CC3300"},
      {LiteralStringRegex, "#33AAAA"},
      {LiteralStringSymbol, "#FFCC33"},
      {LiteralNumber, "#FF6600"},
      {Operator, "#555555"},
      {OperatorWord, "bold #000000"},
      {Comment, "italic #0099FF"},
      {CommentSpecial, "bold"},
      {CommentPreproc, "noitalic #009999"},
      {GenericDeleted, "border:#CC0000 bg:#FFCCCC"},
      {GenericEmph, "italic"},
      {GenericError, "#FF0000"},
      {GenericHeading, "bold #003300"},
      {GenericInserted, "border:#00CC00 bg:#CCFFCC"},
      {GenericOutput, "#AAAAAA"},
      {GenericPrompt, "bold #000099"},
      {GenericStrong, "bold"},
      {GenericSubheading, "bold #003300"},
      {GenericTraceback, "#99CC66"},
      {GenericUnderline, "underline"},
      {TextWhitespace, "#bbbbbb"},
  };
  // clang-format on
  Tobrik = Register(MustNewStyle("tobrik", entries));
}

}  // namespace tintel::styles
