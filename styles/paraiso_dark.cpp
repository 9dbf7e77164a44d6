/*
 * Builds the paraiso-dark style with #e7e9db text on a #2f1e2e background and registers it.
 */
#include "styles/catalogue.h"

namespace tintel::styles {

const Style* ParaisoDark = nullptr;

// Shares its accent colours with the paraiso-light table. Between the two, #2f1e2e and #e7e9db
// trade places and the grey #776e71 becomes #8d8687. An accent edited here, such as the #ef6155 on
// Error and NameVariable, needs the same edit there to keep the pair matched.
void initParaisoDark() {
  // clang-format off
  const StyleEntries entries = {
      {Error, "#ef6155"},
      {Background, "bg:#2f1e2e"},
      {Keyword, "#815ba4"},
      {KeywordNamespace, "#5bc4bf"},
      {KeywordType, "#fec418"},
      {Name, "#e7e9db"},
      {NameAttribute, "#06b6ef"},
      {NameClass, "#fec418"},
      {NameConstant, "#ef6155"},
      {NameDecorator, "#5bc4bf"},
      {NameException, "#ef6155"},
      {NameFunction, "#06b6ef"},
      {NameNamespace, "#fec418"},
      {NameOther, "#06b6ef"},
      {NameTag, "#5bc4bf"},
      {NameVariable, "#ef6155"},
      {Literal, "#f99b15"},
      {LiteralDate, "#48b685"},
      {LiteralString, "#48b685"},
      {LiteralStringChar, "#e7e9db"},
      {LiteralStringDoc, "#776e71"},
      {LiteralStringEscape, "#f99b15"},
      {LiteralStringInterpol, "#f99b15"},
      {LiteralNumber, "#f99b15"},
      {Operator, "#5bc4bf"},
      {Punctuation, "#e7e9db"},
      {Comment, "#776e71"},
      {GenericDeleted, "#ef6155"},
      {GenericEmph, "italic"},
      {GenericHeading, "bold #e7e9db"},
      {GenericInserted, "#48b685"},
      {GenericPrompt, "bold #776e71"},
      {GenericStrong, "bold"},
      {GenericSubheading, "bold #5bc4bf"},
      {Text, "#e7e9db"},
  };
  // clang-format on
  ParaisoDark = Register(MustNewStyle("paraiso-dark", entries));
}

}  // namespace tintel::styles
