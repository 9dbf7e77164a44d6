/*
 * Defines a dark theme built from named colours and files it in the catalogue, where it also
 * serves as the fallback for unknown names.
 */
#include "styles/catalogue.h"

namespace tintel::styles {

const Style* SwapOff = nullptr;

// Colours may be names as well as hex: the catalogue test expects #lightgray to come out as
// #e5e5e5 and #black as #000000.
void initSwapOff() {
  // clang-format off
  const StyleEntries entries = {
      {Error, "#ansired"},
      {Background, "#lightgray bg:#black"},
      {Keyword, "bold #ansiwhite"},
      {NameAttribute, "#ansiteal"},
      {NameBuiltin, "bold #ansiwhite"},
      {NameKeyword, "bold #ansiwhite"},
      {NameTag, "bold"},
      {LiteralDate, "bold #ansiyellow"},
      {LiteralString, "bold #ansiturquoise"},
      {LiteralNumber, "bold #ansiyellow"},
      {Comment, "#ansiteal"},
      {CommentPreproc, "bold #ansigreen"},
      {GenericHeading, "bold"},
      {GenericStrong, "bold"},
      {GenericSubheading, "bold"},
      {GenericUnderline, "underline"},
  };
  // clang-format on
  SwapOff = Register(MustNewStyle("swapoff", entries));
}

}  // namespace tintel::styles
