/*
 * Builds and registers paraiso-light, the light half of a pair, with #2f1e2e text on #e7e9db.
 */
#include "styles/catalogue.h"

namespace tintel::styles {

// Spelled ParaisoLight in code but built with a hyphen as "paraiso-light"; Lookup() needs the name
// exactly as the style holds it.
const Style* ParaisoLight = nullptr;

// Name, LiteralStringChar, Punctuation, GenericHeading and Text use the foreground #2f1e2e, and
// LiteralStringDoc, Comment and GenericPrompt the grey #8d8687. These eight rows and Background
// are where the table differs from the dark one.
void initParaisoLight() {
  // clang-format off
  const StyleEntries entries = {
      {Error, "#ef6155"},
      {Background, "bg:#e7e9db"},
      {Keyword, "#815ba4"},
      {KeywordNamespace, "#5bc4bf"},
      {KeywordType, "#fec418"},
      {Name, "#2f1e2e"},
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
      {LiteralStringChar, "#2f1e2e"},
      {LiteralStringDoc, "#8d8687"},
      {LiteralStringEscape, "#f99b15"},
      {LiteralStringInterpol, "#f99b15"},
      {LiteralNumber, "#f99b15"},
      {Operator, "#5bc4bf"},
      {Punctuation, "#2f1e2e"},
      {Comment, "#8d8687"},
      {GenericDeleted, "#ef6155"},
      {GenericEmph, "italic"},
      {GenericHeading, "bold #2f1e2e"},
      {GenericInserted, "#48b685"},
      {GenericPrompt, "bold #8d8687"},
      {GenericStrong, "bold"},
      {GenericSubheading, "bold #5bc4bf"},
      {Text, "#2f1e2e"},
  };
  // clang-format on
  ParaisoLight = Register(MustNewStyle("paraiso-light", entries));
}

}  // namespace tintel::styles
