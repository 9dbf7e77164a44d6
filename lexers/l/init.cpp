/*
 * Registers the unit's lexers file by file, which fixes their registry order.
 */
#include "lexers/l/l.h"

namespace tintel::lexers::l {

void Init(internal::Registry& r) {
  initLighttpd(r);
  initLlvm(r);
  initLua(r);
}

}  // namespace tintel::lexers::l
