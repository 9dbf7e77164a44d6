/*
 * Defines a light theme with 20 entries and files it in the catalogue.
 */
#include "styles/catalogue.h"

namespace tintel::styles {

const Style* Xcode = nullptr;

// Name is #000000 and several types under it repeat that, so changing Name alone does not change
// them: NameFunction, for one, would stay black. LiteralNumber repeats the colour of Literal in
// the same way.
void initXcode() {
  // clang-format off
  const StyleEntries entries = {
      {Error, "#000000"},
      {Background, " bg:#ffffff"},
      {Keyword, "#A90D91"},
      {Name, "#000000"},
      {NameAttribute, "#836C28"},
      {NameBuiltin, "#A90D91"},
      {NameBuiltinPseudo, "#5B269A"},
      {NameClass, "#3F6E75"},
      {NameDecorator, "#000000"},
      {NameFunction, "#000000"},
      {NameLabel, "#000000"},
      {NameTag, "#000000"},
      {NameVariable, "#000000"},
      {Literal, "#1C01CE"},
      {LiteralString, "#C41A16"},
      {LiteralStringChar, "#2300CE"},
      {LiteralNumber, "#1C01CE"},
      {Operator, "#000000"},
      {Comment, "#177500"},
      {CommentPreproc, "#633820"},
  };
  // clang-format on
  Xcode = Register(MustNewStyle("xcode", entries));
}

}  // namespace tintel::styles
