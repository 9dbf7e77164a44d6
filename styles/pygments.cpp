/*
 * Builds the pygments style and registers it; the table has no Background row, so no background
 * colour is set here.
 */
#include "styles/catalogue.h"

namespace tintel::styles {

// Set when build() reaches initPygments(), and null until then.
const Style* Pygments = nullptr;

// Keyword is bold #008000, while KeywordPseudo is nobold without a colour and KeywordType is
// nobold with #B00040. #008000 also stands on NameBuiltin, NameTag and LiteralStringOther, and
// #0000FF on NameClass, NameFunction and NameNamespace, so recolouring either group means editing
// every one of its rows.
void initPygments() {
  // clang-format off
  const StyleEntries entries = {
      {Error, "border:#FF0000"},
      {Keyword, "bold #008000"},
      {KeywordPseudo, "nobold"},
      {KeywordType, "nobold #B00040"},
      {NameAttribute, "#7D9029"},
      {NameBuiltin, "#008000"},
      {NameClass, "bold #0000FF"},
      {NameConstant, "#880000"},
      {NameDecorator, "#AA22FF"},
      {NameEntity, "bold #999999"},
      {NameException, "bold #D2413A"},
      {NameFunction, "#0000FF"},
      {NameLabel, "#A0A000"},
      {NameNamespace, "bold #0000FF"},
      {NameTag, "bold #008000"},
      {NameVariable, "#19177C"},
      {LiteralString, "#BA2121"},
      {LiteralStringDoc, "italic"},
      {LiteralStringEscape, "bold #BB6622"},
      {LiteralStringInterpol, "bold #BB6688"},
      {LiteralStringOther, "#008000"},
      {LiteralStringRegex, "#BB6688"},
      {LiteralStringSymbol, "#19177C"},
      {LiteralNumber, "#666666"},
      {Operator, "#666666"},
      {OperatorWord, "bold #AA22FF"},
      {Comment, "italic #408080"},
      {CommentPreproc, "noitalic #BC7A00"},
      {GenericDeleted, "#A00000"},
      {GenericEmph, "italic"},
      {GenericError, "#FF0000"},
      {GenericHeading, "bold #000080"},
      {GenericInserted, "#00A000"},
      {GenericOutput, "#888"},
      {GenericPrompt, "bold #000080"},
      {GenericStrong, "bold"},
      {GenericSubheading, "bold #800080"},
      {GenericTraceback, "#04D"},
      {GenericUnderline, "underline"},
      {TextWhitespace, "#bbbbbb"},
  };
  // clang-format on
  Pygments = Register(MustNewStyle("pygments", entries));
}

}  // namespace tintel::styles
