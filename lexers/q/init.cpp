#include "lexers/q/q.h"

namespace tintel::lexers::q {

void Init(internal::Registry&) {}

}  // namespace tintel::lexers::q
