/*
 * Turns a table of token types and style strings into the friendly style and registers it, so that
 * it can be reached by name or through Friendly.
 */
#include "styles/catalogue.h"

namespace tintel::styles {

// The style behind this pointer stays alive after a replacement, because Register() parks the old
// object instead of deleting it.
const Style* Friendly = nullptr;

// #007020 appears on Keyword, NameBuiltin, NameException, OperatorWord and CommentPreproc, and
// #4070a0 on NameAttribute, LiteralString and LiteralStringEscape. Weight tells some of them apart
// where the colour matches: Keyword is bold #007020 and NameBuiltin is #007020 without bold.
void initFriendly() {
  // clang-format off
  const StyleEntries entries = {
      {Error, "border:#FF0000"},
      {Background, " bg:#f0f0f0"},
      {Keyword, "bold #007020"},
      {KeywordPseudo, "nobold"},
      {KeywordType, "nobold #902000"},
      {NameAttribute, "#4070a0"},
      {NameBuiltin, "#007020"},
      {NameClass, "bold #0e84b5"},
      {NameConstant, "#60add5"},
      {NameDecorator, "bold #555555"},
      {NameEntity, "bold #d55537"},
      {NameException, "#007020"},
      {NameFunction, "#06287e"},
      {NameLabel, "bold #002070"},
      {NameNamespace, "bold #0e84b5"},
      {NameTag, "bold #062873"},
      {NameVariable, "#bb60d5"},
      {LiteralString, "#4070a0"},
      {LiteralStringDoc, "italic"},
      {LiteralStringEscape, "bold #4070a0"},
      {LiteralStringInterpol, "italic #70a0d0"},
      {LiteralStringOther, "#c65d09"},
      {LiteralStringRegex, "#235388"},
      {LiteralStringSymbol, "#517918"},
      {LiteralNumber, "#40a070"},
      {Operator, "#666666"},
      {OperatorWord, "bold #007020"},
      {Comment, "italic #60a0b0"},
      {CommentSpecial, "noitalic bg:#fff0f0"},
      {CommentPreproc, "noitalic #007020"},
      {GenericDeleted, "#A00000"},
      {GenericEmph, "italic"},
      {GenericError, "#FF0000"},
      {GenericHeading, "bold #000080"},
      {GenericInserted, "#00A000"},
      {GenericOutput, "#888"},
      {GenericPrompt, "bold #c65d09"},
      {GenericStrong, "bold"},
      {GenericSubheading, "bold #800080"},
      {GenericTraceback, "#04D"},
      {GenericUnderline, "underline"},
      {TextWhitespace, "#bbbbbb"},
  };
  // clang-format on
  Friendly = Register(MustNewStyle("friendly", entries));
}

}  // namespace tintel::styles
