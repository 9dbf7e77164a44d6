/*
 * Defines a theme of light text on black and files it in the catalogue under "vim".
 */
#include "styles/catalogue.h"

namespace tintel::styles {

const Style* Vim = nullptr;

// Error sets only a border, so its text keeps the inherited #cccccc. GenericOutput and
// GenericTraceback use three-digit colours, in which each digit is doubled as in CSS: #04D is
// #0044DD. OperatorWord repeats the Keyword colour, as it would otherwise inherit #3399cc from
// Operator.
void initVim() {
  // clang-format off
  const StyleEntries entries = {
      {Error, "border:#FF0000"},
      {Background, "#cccccc bg:#000000"},
      {Keyword, "#cdcd00"},
      {KeywordDeclaration, "#00cd00"},
      {KeywordNamespace, "#cd00cd"},
      {KeywordType, "#00cd00"},
      {NameBuiltin, "#cd00cd"},
      {NameClass, "#00cdcd"},
      {NameException, "bold #666699"},
      {NameVariable, "#00cdcd"},
      {LiteralString, "#cd0000"},
      {LiteralNumber, "#cd00cd"},
      {Operator, "#3399cc"},
      {OperatorWord, "#cdcd00"},
      {Comment, "#000080"},
      {CommentSpecial, "bold #cd0000"},
      {GenericDeleted, "#cd0000"},
      {GenericEmph, "italic"},
      {GenericError, "#FF0000"},
      {GenericHeading, "bold #000080"},
      {GenericInserted, "#00cd00"},
      {GenericOutput, "#888"},
      {GenericPrompt, "bold #000080"},
      {GenericStrong, "bold"},
      {GenericSubheading, "bold #800080"},
      {GenericTraceback, "#04D"},
      {GenericUnderline, "underline"},
  };
  // clang-format on
  Vim = Register(MustNewStyle("vim", entries));
}

}  // namespace tintel::styles
