#include "lexers/c/c.h"

namespace tintel::lexers::c {

void Init(internal::Registry&) {}

}  // namespace tintel::lexers::c
