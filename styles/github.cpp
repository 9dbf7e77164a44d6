/*
 * Builds the github style from its table and files it in the catalogue; GitHub is the direct
 * handle to the same object.
 */
#include "styles/catalogue.h"

namespace tintel::styles {

// Read it after Init(), or after a call such as Lookup() that runs Init() itself; before that it
// is null.
const Style* GitHub = nullptr;

// NameVariable and its class, global and instance variants all repeat #008080, and Comment,
// CommentMultiline and CommentSingle all repeat italic #999988, so a change to one of these rows
// alone makes it differ from its siblings. GenericDeleted and GenericInserted are told apart by
// background, #ffdddd against #ddffdd, with the same black text.
void initGitHub() {
  // clang-format off
  const StyleEntries entries = {
      {Error, "bg:#e3d2d2 #a61717"},
      {Background, " bg:#ffffff"},
      {Keyword, "bold #000000"},
      {KeywordType, "bold #445588"},
      {NameAttribute, "#008080"},
      {NameBuiltin, "#0086B3"},
      {NameBuiltinPseudo, "#999999"},
      {NameClass, "bold #445588"},
      {NameConstant, "#008080"},
      {NameDecorator, "bold #3c5d5d"},
      {NameEntity, "#800080"},
      {NameException, "bold #990000"},
      {NameFunction, "bold #990000"},
      {NameLabel, "bold #990000"},
      {NameNamespace, "#555555"},
      {NameTag, "#000080"},
      {NameVariable, "#008080"},
      {NameVariableClass, "#008080"},
      {NameVariableGlobal, "#008080"},
      {NameVariableInstance, "#008080"},
      {LiteralString, "#d14"},
      {LiteralStringRegex, "#009926"},
      {LiteralStringSymbol, "#990073"},
      {LiteralNumber, "#009999"},
      {Operator, "bold #000000"},
      {Comment, "italic #999988"},
      {CommentMultiline, "italic #999988"},
      {CommentSingle, "italic #999988"},
      {CommentSpecial, "bold italic #999999"},
      {CommentPreproc, "bold #999999"},
      {GenericDeleted, "bg:#ffdddd #000000"},
      {GenericEmph, "italic #000000"},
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
  GitHub = Register(MustNewStyle("github", entries));
}

}  // namespace tintel::styles
