/*
 * Hands the registry to each initialiser; earlier registrations win equal-priority filename
 * matches.
 */
#include "lexers/i/i.h"

namespace tintel::lexers::i {

void Init(internal::Registry& r) {
  initIdris(r);
  initIgor(r);
  initIni(r);
  initIo(r);
}

}  // namespace tintel::lexers::i
