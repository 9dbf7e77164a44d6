#include "lexers/n/n.h"

namespace tintel::lexers::n {

void Init(internal::Registry&) {}

}  // namespace tintel::lexers::n
