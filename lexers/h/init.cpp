/*
 * Runs the unit's initialisers in a fixed order, which settles equal-priority filename matches.
 */
#include "lexers/h/h.h"

namespace tintel::lexers::h {

void Init(internal::Registry& r) {
  initHandlebars(r);
  initHaskell(r);
  initHaxe(r);
  initHCL(r);
  initHexdump(r);
  initHTML(r);
  initHTTP(r);
  initHy(r);
}

}  // namespace tintel::lexers::h
