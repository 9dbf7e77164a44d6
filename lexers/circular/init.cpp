#include "lexers/circular/circular.h"

namespace tintel::lexers::circular {

void Init(internal::Registry&) {}

}  // namespace tintel::lexers::circular
