/*
 * Runs the per-language initialisers in turn, so their lexers enter the given registry in this
 * order.
 */
#include "lexers/a/a.h"

namespace tintel::lexers::a {

void Init(internal::Registry& r) {
  initAbap(r);
  initAbnf(r);
  initActionscript(r);
  initActionscript3(r);
  initAda(r);
  initAngular2(r);
  initAntlr(r);
  initApache(r);
  initApl(r);
  initApplescript(r);
  initArduino(r);
  initAwk(r);
}

}  // namespace tintel::lexers::a
