#include "lexers/c/c.h"

namespace tintel::lexers::c {

void Init(internal::Registry& r) {
  initC(r);
  initCPP(r);
  initCSS(r);
}

}  // namespace tintel::lexers::c
