#include "lexers/b/b.h"

namespace tintel::lexers::b {

void Init(internal::Registry&) {}

}  // namespace tintel::lexers::b
