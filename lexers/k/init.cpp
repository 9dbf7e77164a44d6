#include "lexers/k/k.h"

namespace tintel::lexers::k {

void Init(internal::Registry&) {}

}  // namespace tintel::lexers::k
