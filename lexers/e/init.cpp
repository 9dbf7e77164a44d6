#include "lexers/e/e.h"

namespace tintel::lexers::e {

void Init(internal::Registry&) {}

}  // namespace tintel::lexers::e
