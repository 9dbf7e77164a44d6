#include "lexers/m/m.h"

namespace tintel::lexers::m {

void Init(internal::Registry&) {}

}  // namespace tintel::lexers::m
