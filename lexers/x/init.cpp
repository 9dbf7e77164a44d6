#include "lexers/x/x.h"

namespace tintel::lexers::x {

void Init(internal::Registry&) {}

}  // namespace tintel::lexers::x
