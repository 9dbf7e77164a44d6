#include "lexers/v/v.h"

namespace tintel::lexers::v {

void Init(internal::Registry&) {}

}  // namespace tintel::lexers::v
