#include "lexers/p/p.h"

namespace tintel::lexers::p {

void Init(internal::Registry& r) {
  initPacman(r);
  initPerl(r);
  initPython(r);
}

}  // namespace tintel::lexers::p
