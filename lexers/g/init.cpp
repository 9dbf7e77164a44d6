#include "lexers/g/g.h"

namespace tintel::lexers::g {

void Init(internal::Registry&) {}

}  // namespace tintel::lexers::g
