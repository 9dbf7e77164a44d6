#include "lexers/w/w.h"

namespace tintel::lexers::w {

void Init(internal::Registry&) {}

}  // namespace tintel::lexers::w
