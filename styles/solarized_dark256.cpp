/*
 * Defines a variant of the dark Solarized theme for the xterm 256-colour palette and files it in
 * the catalogue.
 */
#include "styles/catalogue.h"

namespace tintel::styles {

const Style* SolarizedDark256 = nullptr;

// Each colour is one of that palette, and a new one should be too: either its three bytes are cube
// levels (00, 5f, 87, af, d7, ff), as in #d75f00, or it is a grey of value 8 + 10n, as in #1c1c1c,
// where 28 = 8 + 10 * 2. Operator has the plain text grey #8a8a8a, so OperatorWord needs an entry
// of its own to get the keyword green.
void initSolarizedDark256() {
  // clang-format off
  const StyleEntries entries = {
      {Other, "#d75f00"},
      {Background, "#8a8a8a bg:#1c1c1c"},
      {Keyword, "#5f8700"},
      {KeywordConstant, "#d75f00"},
      {KeywordDeclaration, "#0087ff"},
      {KeywordNamespace, "#d75f00"},
      {KeywordReserved, "#0087ff"},
      {KeywordType, "#af0000"},
      {NameAttribute, "#8a8a8a"},
      {NameBuiltin, "#0087ff"},
      {NameBuiltinPseudo, "#0087ff"},
      {NameClass, "#0087ff"},
      {NameConstant, "#d75f00"},
      {NameDecorator, "#0087ff"},
      {NameEntity, "#d75f00"},
      {NameException, "#af8700"},
      {NameFunction, "#0087ff"},
      {NameTag, "#0087ff"},
      {NameVariable, "#0087ff"},
      {LiteralString, "#00afaf"},
      {LiteralStringBacktick, "#4e4e4e"},
      {LiteralStringChar, "#00afaf"},
      {LiteralStringDoc, "#00afaf"},
      {LiteralStringEscape, "#af0000"},
      {LiteralStringHeredoc, "#00afaf"},
      {LiteralStringRegex, "#af0000"},
      {LiteralNumber, "#00afaf"},
      {Operator, "#8a8a8a"},
      {OperatorWord, "#5f8700"},
      {Comment, "#4e4e4e"},
      {CommentSpecial, "#5f8700"},
      {CommentPreproc, "#5f8700"},
      {GenericDeleted, "#af0000"},
      {GenericEmph, "italic"},
      {GenericError, "#af0000 bold"},
      {GenericHeading, "#d75f00"},
      {GenericInserted, "#5f8700"},
      {GenericStrong, "bold"},
      {GenericSubheading, "#0087ff"},
  };
  // clang-format on
  SolarizedDark256 = Register(MustNewStyle("solarized-dark256", entries));
}

}  // namespace tintel::styles
