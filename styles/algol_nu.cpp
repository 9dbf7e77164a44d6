/*
 * Registers the "algol_nu" style, which sets tokens apart by bold, italic and grey on white, with
 * red used only for the border around errors. The result is kept in AlgolNu, which is null until
 * initAlgolNu has run.
 */
#include "styles/catalogue.h"

namespace tintel::styles {

const Style* AlgolNu = nullptr;

void initAlgolNu() {
  // clang-format off
  const StyleEntries entries = {
      {Error, "border:#FF0000"},
      {Background, " bg:#ffffff"},
      {Keyword, "bold"},
      {KeywordDeclaration, "italic"},
      {NameBuiltin, "bold italic"},
      {NameBuiltinPseudo, "bold italic"},
      {NameClass, "bold italic #666"},
      {NameConstant, "bold italic #666"},
      {NameFunction, "bold italic #666"},
      {NameNamespace, "bold italic #666"},
      {NameVariable, "bold italic #666"},
      {LiteralString, "italic #666"},
      {OperatorWord, "bold"},
      {Comment, "italic #888"},
      {CommentSpecial, "bold noitalic #888"},
      {CommentPreproc, "bold noitalic #888"},
  };
  // clang-format on
  AlgolNu = Register(MustNewStyle("algol_nu", entries));
}

}  // namespace tintel::styles
