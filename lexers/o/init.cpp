#include "lexers/o/o.h"

namespace tintel::lexers::o {

void Init(internal::Registry& r) {
  initObjectivec(r);
  initOcaml(r);
  initOctave(r);
}

}  // namespace tintel::lexers::o
