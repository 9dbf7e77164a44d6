/*
 * Defines the borland style as a table and hands the finished object to the catalogue, keeping a
 * plain pointer in Borland.
 */
#include "styles/catalogue.h"

namespace tintel::styles {

// Does not own the style: the unique_ptr in the catalogue does, and this is the raw pointer that
// Register() returned.
const Style* Borland = nullptr;

// Keyword and NameTag share bold #000080, and LiteralString and LiteralNumber share #0000FF.
// OperatorWord and CommentSpecial are among the rows that give font words without a colour.
void initBorland() {
  // clang-format off
  const StyleEntries entries = {
      {Error, "bg:#e3d2d2 #a61717"},
      {Background, " bg:#ffffff"},
      {Keyword, "bold #000080"},
      {NameAttribute, "#FF0000"},
      {NameTag, "bold #000080"},
      {LiteralString, "#0000FF"},
      {LiteralStringChar, "#800080"},
      {LiteralNumber, "#0000FF"},
      {OperatorWord, "bold"},
      {Comment, "italic #008800"},
      {CommentSpecial, "noitalic bold"},
      {CommentPreproc, "noitalic #008080"},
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
  Borland = Register(MustNewStyle("borland", entries));
}

}  // namespace tintel::styles
