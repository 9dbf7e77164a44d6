/*
 * Builds and registers the monokailight style, the light counterpart of monokai: #272822, the
 * background there, is the Text colour here.
 */
#include "styles/catalogue.h"

namespace tintel::styles {

const Style* MonokaiLight = nullptr;

// Follows the monokai table with several colours darkened for a #fafafa background, but has no
// GenericDeleted, GenericInserted or GenericSubheading row. Error, KeywordNamespace, NameTag,
// Literal, LiteralNumber, Operator and Comment have the same values in both.
void initMonokaiLight() {
  // clang-format off
  const StyleEntries entries = {
      {Error, "#960050 bg:#1e0010"},
      {Background, " bg:#fafafa"},
      {Keyword, "#00a8c8"},
      {KeywordNamespace, "#f92672"},
      {Name, "#111111"},
      {NameAttribute, "#75af00"},
      {NameClass, "#75af00"},
      {NameConstant, "#00a8c8"},
      {NameDecorator, "#75af00"},
      {NameException, "#75af00"},
      {NameFunction, "#75af00"},
      {NameOther, "#75af00"},
      {NameTag, "#f92672"},
      {Literal, "#ae81ff"},
      {LiteralDate, "#d88200"},
      {LiteralString, "#d88200"},
      {LiteralStringEscape, "#8045FF"},
      {LiteralNumber, "#ae81ff"},
      {Operator, "#f92672"},
      {Punctuation, "#111111"},
      {Comment, "#75715e"},
      {GenericEmph, "italic"},
      {GenericStrong, "bold"},
      {Text, "#272822"},
  };
  // clang-format on
  MonokaiLight = Register(MustNewStyle("monokailight", entries));
}

}  // namespace tintel::styles
