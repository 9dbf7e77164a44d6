#include "lexers/s/s.h"

namespace tintel::lexers::s {

void Init(internal::Registry&) {}

}  // namespace tintel::lexers::s
