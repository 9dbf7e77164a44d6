/*
 * Calls seven initialisers in turn; registration order settles ties between matching lexers.
 */
#include "lexers/j/j.h"

namespace tintel::lexers::j {

void Init(internal::Registry& r) {
  initJ(r);
  initJava(r);
  initJavascript(r);
  initJSON(r);
  initJSX(r);
  initJulia(r);
  initJungle(r);
}

}  // namespace tintel::lexers::j
