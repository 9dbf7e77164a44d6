/*
 * Builds and registers the colorful style from a long table that sets colours for many subtypes of
 * names, strings and numbers as well as for the broad token types.
 */
#include "styles/catalogue.h"

namespace tintel::styles {

// Stays null until initColorful() runs from build(). A later Register() of a style with the same
// Name does not change this pointer; it goes on pointing at the style built here, which the
// catalogue moves to its replaced list.
const Style* Colorful = nullptr;

// Three string subtypes, LiteralStringChar, LiteralStringDoc and LiteralStringSymbol, end in bg:
// with no colour after it, next to a LiteralString row that tints its background with bg:#fff0f0.
// Colours are written with three or six digits, so a search for one shade may need both forms:
// #888 and #888888 are the same grey.
void initColorful() {
  // clang-format off
  const StyleEntries entries = {
      {Error, "#F00 bg:#FAA"},
      {Background, " bg:#ffffff"},
      {Keyword, "bold #080"},
      {KeywordPseudo, "#038"},
      {KeywordType, "#339"},
      {NameAttribute, "#00C"},
      {NameBuiltin, "#007020"},
      {NameClass, "bold #B06"},
      {NameConstant, "bold #036"},
      {NameDecorator, "bold #555"},
      {NameEntity, "bold #800"},
      {NameException, "bold #F00"},
      {NameFunction, "bold #06B"},
      {NameLabel, "bold #970"},
      {NameNamespace, "bold #0e84b5"},
      {NameTag, "#070"},
      {NameVariable, "#963"},
      {NameVariableClass, "#369"},
      {NameVariableGlobal, "bold #d70"},
      {NameVariableInstance, "#33B"},
      {LiteralString, "bg:#fff0f0"},
      {LiteralStringChar, "#04D bg:"},
      {LiteralStringDoc, "#D42 bg:"},
      {LiteralStringEscape, "bold #666"},
      {LiteralStringInterpol, "bg:#eee"},
      {LiteralStringOther, "#D20"},
      {LiteralStringRegex, "bg:#fff0ff #000"},
      {LiteralStringSymbol, "#A60 bg:"},
      {LiteralNumber, "bold #60E"},
      {LiteralNumberFloat, "bold #60E"},
      {LiteralNumberHex, "bold #058"},
      {LiteralNumberInteger, "bold #00D"},
      {LiteralNumberOct, "bold #40E"},
      {Operator, "#333"},
      {OperatorWord, "bold #000"},
      {Comment, "#888"},
      {CommentSpecial, "bold #cc0000"},
      {CommentPreproc, "#579"},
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
  Colorful = Register(MustNewStyle("colorful", entries));
}

}  // namespace tintel::styles
