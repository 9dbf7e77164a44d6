/*
 * Fills the registry with the unit's one lexer, PHP.
 */
#include "lexers/circular/circular.h"

namespace tintel::lexers::circular {

void Init(internal::Registry& r) {
  initPHP(r);
}

}  // namespace tintel::lexers::circular
