#include "lexers/j/j.h"

namespace tintel::lexers::j {

void Init(internal::Registry&) {}

}  // namespace tintel::lexers::j
