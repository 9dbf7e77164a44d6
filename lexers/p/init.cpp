#include "lexers/p/p.h"

namespace tintel::lexers::p {

void Init(internal::Registry&) {}

}  // namespace tintel::lexers::p
