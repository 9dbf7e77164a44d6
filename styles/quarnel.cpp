/*
 * Builds the quarnel style on white and registers it, from a table that reaches down to narrow
 * token types such as LiteralStringAffix, NameFunctionMagic and CommentHashbang.
 */
#include "styles/catalogue.h"

namespace tintel::styles {

// If another style is registered later under the same Name, Lookup() returns that one, while this
// pointer still refers to the style built here.
const Style* Quarnel = nullptr;

// #a848a8 is the background of Error but the text colour of LiteralStringChar, LiteralStringOther,
// LiteralStringRegex and OperatorWord. KeywordDeclaration, KeywordType, NameBuiltinPseudo and
// LiteralStringInterpol give a font word without a colour. Comment is italic #888888;
// CommentMultiline repeats the colour without the word italic, and CommentPreproc says noitalic
// outright.
void initQuarnel() {
  // clang-format off
  const StyleEntries entries = {
      {Error, "bg:#a848a8"},
      {Background, " bg:#ffffff"},
      {Keyword, "#2838b0"},
      {KeywordConstant, "italic #444444"},
      {KeywordDeclaration, "italic"},
      {KeywordType, "italic"},
      {NameAttribute, "#388038"},
      {NameBuiltin, "#388038"},
      {NameBuiltinPseudo, "italic"},
      {NameClass, "#287088"},
      {NameConstant, "#b85820"},
      {NameDecorator, "#287088"},
      {NameEntity, "#709030"},
      {NameException, "#908828"},
      {NameFunction, "#785840"},
      {NameFunctionMagic, "#b85820"},
      {NameLabel, "#289870"},
      {NameNamespace, "#289870"},
      {NameTag, "#2838b0"},
      {NameVariable, "#b04040"},
      {NameVariableGlobal, "#908828"},
      {NameVariableMagic, "#b85820"},
      {LiteralString, "#b83838"},
      {LiteralStringAffix, "#444444"},
      {LiteralStringChar, "#a848a8"},
      {LiteralStringDelimiter, "#b85820"},
      {LiteralStringDoc, "italic #b85820"},
      {LiteralStringEscape, "#709030"},
      {LiteralStringInterpol, "underline"},
      {LiteralStringOther, "#a848a8"},
      {LiteralStringRegex, "#a848a8"},
      {LiteralNumber, "#444444"},
      {Operator, "#666666"},
      {OperatorWord, "#a848a8"},
      {Punctuation, "#888888"},
      {Comment, "italic #888888"},
      {CommentHashbang, "#287088"},
      {CommentMultiline, "#888888"},
      {CommentPreproc, "noitalic #289870"},
      {GenericDeleted, "#c02828"},
      {GenericEmph, "italic"},
      {GenericError, "#c02828"},
      {GenericHeading, "#666666"},
      {GenericInserted, "#388038"},
      {GenericOutput, "#666666"},
      {GenericPrompt, "#444444"},
      {GenericStrong, "bold"},
      {GenericSubheading, "#444444"},
      {GenericTraceback, "#2838b0"},
      {GenericUnderline, "underline"},
      {TextWhitespace, "#a89028"},
  };
  // clang-format on
  Quarnel = Register(MustNewStyle("quarnel", entries));
}

}  // namespace tintel::styles
