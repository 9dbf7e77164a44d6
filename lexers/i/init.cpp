#include "lexers/i/i.h"

namespace tintel::lexers::i {

void Init(internal::Registry&) {}

}  // namespace tintel::lexers::i
