#include "lexers/d/d.h"

namespace tintel::lexers::d {

void Init(internal::Registry&) {}

}  // namespace tintel::lexers::d
