/*
 * Runs the unit's five initialisers; this sequence fixes their catalogue order.
 */
#include "lexers/n/n.h"

namespace tintel::lexers::n {

void Init(internal::Registry& r) {
  initNasm(r);
  initNewspeak(r);
  initNginx(r);
  initNim(r);
  initNix(r);
}

}  // namespace tintel::lexers::n
