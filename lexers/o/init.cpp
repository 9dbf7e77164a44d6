#include "lexers/o/o.h"

namespace tintel::lexers::o {

void Init(internal::Registry&) {}

}  // namespace tintel::lexers::o
