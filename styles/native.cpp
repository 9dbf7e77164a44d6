/*
 * Builds the native style, a dark scheme of #d0d0d0 on #202020, and registers it with the
 * catalogue.
 */
#include "styles/catalogue.h"

namespace tintel::styles {

// Null until build() calls initNative(). A copy of this pointer taken before then keeps the null,
// so read it at the time of use.
const Style* Native = nullptr;

// Keyword, NameTag and OperatorWord are all bold #6ab825. The red #d22323 is shared by
// GenericDeleted, GenericError and GenericTraceback, while CommentSpecial has a red of its own on
// a dark red background, bg:#520000.
void initNative() {
  // clang-format off
  const StyleEntries entries = {
      {Error, "bg:#e3d2d2 #a61717"},
      {Background, "#d0d0d0 bg:#202020"},
      {Keyword, "bold #6ab825"},
      {KeywordPseudo, "nobold"},
      {NameAttribute, "#bbbbbb"},
      {NameBuiltin, "#24909d"},
      {NameClass, "underline #447fcf"},
      {NameConstant, "#40ffff"},
      {NameDecorator, "#ffa500"},
      {NameException, "#bbbbbb"},
      {NameFunction, "#447fcf"},
      {NameNamespace, "underline #447fcf"},
      {NameTag, "bold #6ab825"},
      {NameVariable, "#40ffff"},
      {LiteralString, "#ed9d13"},
      {LiteralStringOther, "#ffa500"},
      {LiteralNumber, "#3677a9"},
      {OperatorWord, "bold #6ab825"},
      {Comment, "italic #999999"},
      {CommentSpecial, "noitalic bold #e50808 bg:#520000"},
      {CommentPreproc, "noitalic bold #cd2828"},
      {GenericDeleted, "#d22323"},
      {GenericEmph, "italic"},
      {GenericError, "#d22323"},
      {GenericHeading, "bold #ffffff"},
      {GenericInserted, "#589819"},
      {GenericOutput, "#cccccc"},
      {GenericPrompt, "#aaaaaa"},
      {GenericStrong, "bold"},
      {GenericSubheading, "underline #ffffff"},
      {GenericTraceback, "#d22323"},
      {GenericUnderline, "underline"},
      {TextWhitespace, "#666666"},
  };
  // clang-format on
  Native = Register(MustNewStyle("native", entries));
}

}  // namespace tintel::styles
