/*
 * Registers the unit's lexers one by one in a fixed order.
 */
#include "lexers/d/d.h"

namespace tintel::lexers::d {

void Init(internal::Registry& r) {
  initD(r);
  initDart(r);
  initDiff(r);
  initDjango(r);
  initDocker(r);
  initDtd(r);
}

}  // namespace tintel::lexers::d
