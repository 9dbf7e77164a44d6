#include "lexers/l/l.h"

namespace tintel::lexers::l {

void Init(internal::Registry&) {}

}  // namespace tintel::lexers::l
