/*
 * Builds and registers the monokai style, a dark scheme with light #f8f8f2 text on #272822.
 */
#include "styles/catalogue.h"

namespace tintel::styles {

const Style* Monokai = nullptr;

// A small palette covers the table. #a6e22e is on six Name rows and GenericInserted, #f92672 is on
// KeywordNamespace, NameTag, Operator and GenericDeleted, and the text colour is spelled out three
// times, on Name, Punctuation and Text.
void initMonokai() {
  // clang-format off
  const StyleEntries entries = {
      {Error, "#960050 bg:#1e0010"},
      {Background, "bg:#272822"},
      {Keyword, "#66d9ef"},
      {KeywordNamespace, "#f92672"},
      {Name, "#f8f8f2"},
      {NameAttribute, "#a6e22e"},
      {NameClass, "#a6e22e"},
      {NameConstant, "#66d9ef"},
      {NameDecorator, "#a6e22e"},
      {NameException, "#a6e22e"},
      {NameFunction, "#a6e22e"},
      {NameOther, "#a6e22e"},
      {NameTag, "#f92672"},
      {Literal, "#ae81ff"},
      {LiteralDate, "#e6db74"},
      {LiteralString, "#e6db74"},
      {LiteralStringEscape, "#ae81ff"},
      {LiteralNumber, "#ae81ff"},
      {Operator, "#f92672"},
      {Punctuation, "#f8f8f2"},
      {Comment, "#75715e"},
      {GenericDeleted, "#f92672"},
      {GenericEmph, "italic"},
      {GenericInserted, "#a6e22e"},
      {GenericStrong, "bold"},
      {GenericSubheading, "#75715e"},
      {Text, "#f8f8f2"},
  };
  // clang-format on
  Monokai = Register(MustNewStyle("monokai", entries));
}

}  // namespace tintel::styles
