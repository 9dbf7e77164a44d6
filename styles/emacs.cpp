/*
 * Builds the emacs style on a light grey background and registers it, leaving the result in Emacs
 * for code that wants the style without a lookup by name.
 */
#include "styles/catalogue.h"

namespace tintel::styles {

// The null is a constant initialiser, so it is in place even during static start-up; build() fills
// the pointer when Init() first runs.
const Style* Emacs = nullptr;

// #AA22FF links Keyword, NameBuiltin, NameDecorator and OperatorWord, and #BB4444 links
// NameAttribute and LiteralString. KeywordPseudo, LiteralStringDoc, CommentSpecial and
// CommentPreproc have font words and no colour in their own rows.
void initEmacs() {
  // clang-format off
  const StyleEntries entries = {
      {Error, "border:#FF0000"},
      {Background, " bg:#f8f8f8"},
      {Keyword, "bold #AA22FF"},
      {KeywordPseudo, "nobold"},
      {KeywordType, "bold #00BB00"},
      {NameAttribute, "#BB4444"},
      {NameBuiltin, "#AA22FF"},
      {NameClass, "#0000FF"},
      {NameConstant, "#880000"},
      {NameDecorator, "#AA22FF"},
      {NameEntity, "bold #999999"},
      {NameException, "bold #D2413A"},
      {NameFunction, "#00A000"},
      {NameLabel, "#A0A000"},
      {NameNamespace, "bold #0000FF"},
      {NameTag, "bold #008000"},
      {NameVariable, "#B8860B"},
      {LiteralString, "#BB4444"},
      {LiteralStringDoc, "italic"},
      {LiteralStringEscape, "bold #BB6622"},
      {LiteralStringInterpol, "bold #BB6688"},
      {LiteralStringOther, "#008000"},
      {LiteralStringRegex, "#BB6688"},
      {LiteralStringSymbol, "#B8860B"},
      {LiteralNumber, "#666666"},
      {Operator, "#666666"},
      {OperatorWord, "bold #AA22FF"},
      {Comment, "italic #008800"},
      {CommentSpecial, "noitalic bold"},
      {CommentPreproc, "noitalic"},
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
  Emacs = Register(MustNewStyle("emacs", entries));
}

}  // namespace tintel::styles
