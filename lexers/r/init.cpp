/*
 * Fills the registry with this unit's lexers, one initialiser after another.
 */
#include "lexers/r/r.h"

namespace tintel::lexers::r {

void Init(internal::Registry& r) {
  initR(r);
  initRacket(r);
  initRagel(r);
  initRegedit(r);
  initRexx(r);
  initRst(r);
  initRuby(r);
  initRust(r);
}

}  // namespace tintel::lexers::r
