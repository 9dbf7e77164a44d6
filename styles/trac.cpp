/*
 * Defines a light theme with 33 entries and files it in the catalogue under "trac".
 */
#include "styles/catalogue.h"

namespace tintel::styles {

const Style* Trac = nullptr;

// Comment is italic and the types under it inherit that: CommentSpecial stays italic and adds
// bold, while CommentPreproc says noitalic to undo it. KeywordType likewise keeps the bold of
// Keyword and adds #445588. GenericDeleted and GenericInserted set the text to #000000 too, so on
// their tinted backgrounds it does not depend on an inherited colour.
void initTrac() {
  // clang-format off
  const StyleEntries entries = {
      {Error, "bg:#e3d2d2 #a61717"},
      {Background, " bg:#ffffff"},
      {Keyword, "bold"},
      {KeywordType, "#445588"},
      {NameAttribute, "#008080"},
      {NameBuiltin, "#999999"},
      {NameClass, "bold #445588"},
      {NameConstant, "#008080"},
      {NameEntity, "#800080"},
      {NameException, "bold #990000"},
      {NameFunction, "bold #990000"},
      {NameNamespace, "#555555"},
      {NameTag, "#000080"},
      {NameVariable, "#008080"},
      {LiteralString, "#bb8844"},
      {LiteralStringRegex, "#808000"},
      {LiteralNumber, "#009999"},
      {Operator, "bold"},
      {Comment, "italic #999988"},
      {CommentSpecial, "bold #999999"},
      {CommentPreproc, "bold noitalic #999999"},
      {GenericDeleted, "bg:#ffdddd #000000"},
      {GenericEmph, "italic"},
      {GenericError, "#aa0000"},
      {GenericHeading, "#999999"},
      {GenericInserted, "bg:#ddffdd #000000"},
      {GenericOutput, "#888888"},
      {GenericPrompt, "#555555"},
      {GenericStrong, "bold"},
      {GenericSubheading, "#aaaaaa"},
      {GenericTraceback, "#aa0000"},
      {GenericUnderline, "underline"},
      {TextWhitespace, "#bbbbbb"},
  };
  // clang-format on
  Trac = Register(MustNewStyle("trac", entries));
}

}  // namespace tintel::styles
