/*
 * Registers unit x in a fixed order, XML before Xorg.
 */
#include "lexers/x/x.h"

namespace tintel::lexers::x {

void Init(internal::Registry& r) {
  initXML(r);
  initXorg(r);
}

}  // namespace tintel::lexers::x
