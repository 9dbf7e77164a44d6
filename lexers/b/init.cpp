/*
 * Registers the unit's lexers in one registry, one after another in a fixed order.
 */
#include "lexers/b/b.h"

namespace tintel::lexers::b {

void Init(internal::Registry& r) {
  initBallerina(r);
  initBash(r);
  initBatch(r);
  initBibtex(r);
  initBlitz(r);
  initBnf(r);
  initBrainfuck(r);
}

}  // namespace tintel::lexers::b
