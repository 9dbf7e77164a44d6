#include "lexers/y/y.h"

namespace tintel::lexers::y {

void Init(internal::Registry&) {}

}  // namespace tintel::lexers::y
