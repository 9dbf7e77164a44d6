/*
 * Runs the unit's initialisers in a fixed order, all on one registry.
 */
#include "lexers/g/g.h"

namespace tintel::lexers::g {

void Init(internal::Registry& r) {
  initGas(r);
  initGDScript(r);
  initGenshi(r);
  initGLSL(r);
  initGnuplot(r);
  initGo(r);
  initGraphql(r);
  initGroovy(r);
}

}  // namespace tintel::lexers::g
