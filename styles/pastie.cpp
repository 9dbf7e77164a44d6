/*
 * Builds the pastie style, which combines bold, text colours and tinted backgrounds, and registers
 * it.
 */
#include "styles/catalogue.h"

namespace tintel::styles {

// Points at an object held by a unique_ptr in the catalogue, so it must not be deleted through
// this pointer.
const Style* Pastie = nullptr;

// Three string rows pair a tinted background with a text colour: LiteralString, LiteralStringOther
// and LiteralStringRegex. The bg: prefix tells the two colours apart: bg:#fff0f0 #dd2200 is red on
// pale pink, and without the prefix the string would hold two bare colours. NameVariable and
// NameVariableClass share #336699, while the global and instance variants have colours of their
// own.
void initPastie() {
  // clang-format off
  const StyleEntries entries = {
      {Error, "bg:#e3d2d2 #a61717"},
      {Background, " bg:#ffffff"},
      {Keyword, "bold #008800"},
      {KeywordPseudo, "nobold"},
      {KeywordType, "#888888"},
      {NameAttribute, "#336699"},
      {NameBuiltin, "#003388"},
      {NameClass, "bold #bb0066"},
      {NameConstant, "bold #003366"},
      {NameDecorator, "#555555"},
      {NameException, "bold #bb0066"},
      {NameFunction, "bold #0066bb"},
      {NameLabel, "italic #336699"},
      {NameNamespace, "bold #bb0066"},
      {NameProperty, "bold #336699"},
      {NameTag, "bold #bb0066"},
      {NameVariable, "#336699"},
      {NameVariableClass, "#336699"},
      {NameVariableGlobal, "#dd7700"},
      {NameVariableInstance, "#3333bb"},
      {LiteralString, "bg:#fff0f0 #dd2200"},
      {LiteralStringEscape, "#0044dd"},
      {LiteralStringInterpol, "#3333bb"},
      {LiteralStringOther, "bg:#f0fff0 #22bb22"},
      {LiteralStringRegex, "bg:#fff0ff #008800"},
      {LiteralStringSymbol, "#aa6600"},
      {LiteralNumber, "bold #0000DD"},
      {OperatorWord, "#008800"},
      {Comment, "#888888"},
      {CommentSpecial, "bg:#fff0f0 bold #cc0000"},
      {CommentPreproc, "bold #cc0000"},
      {GenericDeleted, "bg:#ffdddd #000000"},
      {GenericEmph, "italic"},
      {GenericError, "#aa0000"},
      {GenericHeading, "#333"},
      {GenericInserted, "bg:#ddffdd #000000"},
      {GenericOutput, "#888888"},
      {GenericPrompt, "#555555"},
      {GenericStrong, "bold"},
      {GenericSubheading, "#666"},
      {GenericTraceback, "#aa0000"},
      {GenericUnderline, "underline"},
      {TextWhitespace, "#bbbbbb"},
  };
  // clang-format on
  Pastie = Register(MustNewStyle("pastie", entries));
}

}  // namespace tintel::styles
