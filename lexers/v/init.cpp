/*
 * Registers the unit's five lexers; the registry keeps this order.
 */
#include "lexers/v/v.h"

namespace tintel::lexers::v {

void Init(internal::Registry& r) {
  initVBNet(r);
  initVerilog(r);
  initVHDL(r);
  initViml(r);
  initVue(r);
}

}  // namespace tintel::lexers::v
