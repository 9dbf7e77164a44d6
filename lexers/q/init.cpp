/*
 * Passes the caller's registry to initQbasic, which sets the exported Qbasic pointer.
 */
#include "lexers/q/q.h"

namespace tintel::lexers::q {

void Init(internal::Registry& r) {
  initQbasic(r);
}

}  // namespace tintel::lexers::q
