/*
 * Registers unit w, whose single lexer is built by initWDTE.
 */
#include "lexers/w/w.h"

namespace tintel::lexers::w {

void Init(internal::Registry& r) {
  initWDTE(r);
}

}  // namespace tintel::lexers::w
