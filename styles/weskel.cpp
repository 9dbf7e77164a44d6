/*
 * Defines a light theme with 50 entries, in which strings are marked by a tinted background, and
 * files it in the catalogue.
 */
#include "styles/catalogue.h"

namespace tintel::styles {

// Null until initWeskel has run.
const Style* Weskel = nullptr;

// A bare "bg:" sets no background, so the inherited one stays: LiteralStringChar gets the text
// colour #88F on the #e0e0ff of LiteralString. LiteralStringInterpol names #eee and so replaces
// it. CommentSpecial stays italic like Comment, while CommentPreproc cancels that with noitalic.
// LiteralNumberFloat repeats the values of LiteralNumber, so a change to LiteralNumber alone does
// not reach it.
void initWeskel() {
  // clang-format off
  const StyleEntries entries = {
      {Error, "#F00 bg:#FAA"},
      {Background, " bg:#ffffff"},
      {Keyword, "bold #289"},
      {KeywordPseudo, "#08f"},
      {KeywordType, "#66f"},
      {NameAttribute, "#007"},
      {NameBuiltin, "#072"},
      {NameClass, "bold #e9e"},
      {NameConstant, "bold #5ed"},
      {NameDecorator, "bold #555"},
      {NameEntity, "#800"},
      {NameException, "bold #F00"},
      {NameFunction, "bold #5ed"},
      {NameLabel, "bold #970"},
      {NameNamespace, "bold #0e84b5"},
      {NameTag, "#070"},
      {NameVariable, "#036"},
      {NameVariableClass, "#ccf"},
      {NameVariableGlobal, "#f84"},
      {NameVariableInstance, "#aaf"},
      {LiteralString, "bg:#e0e0ff"},
      {LiteralStringChar, "#88F bg:"},
      {LiteralStringDoc, "#D42 bg:"},
      {LiteralStringEscape, "bold #666"},
      {LiteralStringInterpol, "bg:#eee"},
      {LiteralStringOther, "#f88"},
      {LiteralStringRegex, "bg:#e0e0ff #000"},
      {LiteralStringSymbol, "#fc8 bg:"},
      {LiteralNumber, "bold #60E"},
      {LiteralNumberFloat, "bold #60E"},
      {LiteralNumberHex, "bold #058"},
      {LiteralNumberInteger, "bold #66f"},
      {LiteralNumberOct, "bold #40E"},
      {Operator, "#333"},
      {OperatorWord, "bold #000"},
      {Comment, "#666 italic"},
      {CommentSpecial, "#c00 bold"},
      {CommentPreproc, "#579 noitalic"},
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
  Weskel = Register(MustNewStyle("weskel", entries));
}

}  // namespace tintel::styles
