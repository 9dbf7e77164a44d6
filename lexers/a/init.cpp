#include "lexers/a/a.h"

namespace tintel::lexers::a {

void Init(internal::Registry&) {}

}  // namespace tintel::lexers::a
