#include "lexers/t/t.h"

namespace tintel::lexers::t {

void Init(internal::Registry&) {}

}  // namespace tintel::lexers::t
