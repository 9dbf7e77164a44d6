/*
 * Supplies the autumn style: one table of token types against colours and font words, turned into
 * a Style that the catalogue owns and Autumn points to.
 */
#include "styles/catalogue.h"

namespace tintel::styles {

// Null until initAutumn() runs, which Init() brings about through build(); Registry(), Lookup(),
// Get() and Names() all go through Init() first.
const Style* Autumn = nullptr;

// Colours repeat across rows: #00aaaa is on KeywordType, NameBuiltin and NameNamespace, and
// #0000aa on Keyword, LiteralStringSymbol, OperatorWord and CommentSpecial, so a recolouring has
// to visit each of them.
void initAutumn() {
  // clang-format off
  const StyleEntries entries = {
      {Error, "#F00 bg:#FAA"},
      {Background, " bg:#ffffff"},
      {Keyword, "#0000aa"},
      {KeywordType, "#00aaaa"},
      {NameAttribute, "#1e90ff"},
      {NameBuiltin, "#00aaaa"},
      {NameClass, "underline #00aa00"},
      {NameConstant, "#aa0000"},
      {NameDecorator, "#888888"},
      {NameEntity, "bold #800"},
      {NameFunction, "#00aa00"},
      {NameNamespace, "underline #00aaaa"},
      {NameTag, "bold #1e90ff"},
      {NameVariable, "#aa0000"},
      {LiteralString, "#aa5500"},
      {LiteralStringRegex, "#009999"},
      {LiteralStringSymbol, "#0000aa"},
      {LiteralNumber, "#009999"},
      {OperatorWord, "#0000aa"},
      {Comment, "italic #aaaaaa"},
      {CommentSpecial, "italic #0000aa"},
      {CommentPreproc, "noitalic #4c8317"},
      {GenericDeleted, "#aa0000"},
      {GenericEmph, "italic"},
      {GenericError, "#aa0000"},
      {GenericHeading, "bold #000080"},
      {GenericInserted, "#00aa00"},
      {GenericOutput, "#888888"},
      {GenericPrompt, "#555555"},
      {GenericStrong, "bold"},
      {GenericSubheading, "bold #800080"},
      {GenericTraceback, "#aa0000"},
      {GenericUnderline, "underline"},
      {TextWhitespace, "#bbbbbb"},
  };
  // clang-format on
  Autumn = Register(MustNewStyle("autumn", entries));
}

}  // namespace tintel::styles
