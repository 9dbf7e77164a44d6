/*
 * Defines the dark Solarized theme: a table of 37 token types and their colours is built into a
 * style, filed in the catalogue and published through one variable.
 */
#include "styles/catalogue.h"

namespace tintel::styles {

// Null until initSolarizedDark has run; the catalogue owns the style.
const Style* SolarizedDark = nullptr;

// GenericEmph and GenericStrong set only a font attribute, so their colour is inherited. Hex
// digits may be in either case: the Background text colour #93A1A1 comes out as #93a1a1 in the CSS
// that the catalogue test expects.
void initSolarizedDark() {
  // clang-format off
  const StyleEntries entries = {
      {Other, "#CB4B16"},
      {Background, "#93A1A1 bg:#002B36"},
      {Keyword, "#719e07"},
      {KeywordConstant, "#CB4B16"},
      {KeywordDeclaration, "#268BD2"},
      {KeywordReserved, "#268BD2"},
      {KeywordType, "#DC322F"},
      {NameAttribute, "#93A1A1"},
      {NameBuiltin, "#B58900"},
      {NameBuiltinPseudo, "#268BD2"},
      {NameClass, "#268BD2"},
      {NameConstant, "#CB4B16"},
      {NameDecorator, "#268BD2"},
      {NameEntity, "#CB4B16"},
      {NameException, "#CB4B16"},
      {NameFunction, "#268BD2"},
      {NameTag, "#268BD2"},
      {NameVariable, "#268BD2"},
      {LiteralString, "#2AA198"},
      {LiteralStringBacktick, "#586E75"},
      {LiteralStringChar, "#2AA198"},
      {LiteralStringDoc, "#93A1A1"},
      {LiteralStringEscape, "#CB4B16"},
      {LiteralStringHeredoc, "#93A1A1"},
      {LiteralStringRegex, "#DC322F"},
      {LiteralNumber, "#2AA198"},
      {Operator, "#719e07"},
      {Comment, "#586E75"},
      {CommentSpecial, "#719e07"},
      {CommentPreproc, "#719e07"},
      {GenericDeleted, "#DC322F"},
      {GenericEmph, "italic"},
      {GenericError, "#DC322F bold"},
      {GenericHeading, "#CB4B16"},
      {GenericInserted, "#719e07"},
      {GenericStrong, "bold"},
      {GenericSubheading, "#268BD2"},
  };
  // clang-format on
  SolarizedDark = Register(MustNewStyle("solarized-dark", entries));
}

}  // namespace tintel::styles
