#include "lexers/f/f.h"

namespace tintel::lexers::f {

void Init(internal::Registry&) {}

}  // namespace tintel::lexers::f
