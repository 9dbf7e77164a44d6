#include "lexers/b/b.h"

namespace tintel::lexers::b {

void Init(internal::Registry& r) {
  initBash(r);
  initBatch(r);
}

}  // namespace tintel::lexers::b
