/*
 * Runs the unit's initialisers in file order, which settles shared file patterns.
 */
#include "lexers/o/o.h"

namespace tintel::lexers::o {

void Init(internal::Registry& r) {
  initObjectivec(r);
  initOcaml(r);
  initOctave(r);
  initOpenscad(r);
  initOrg(r);
}

}  // namespace tintel::lexers::o
