#include "lexers/r/r.h"

namespace tintel::lexers::r {

void Init(internal::Registry&) {}

}  // namespace tintel::lexers::r
