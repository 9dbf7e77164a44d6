#include "lexers/h/h.h"

namespace tintel::lexers::h {

void Init(internal::Registry&) {}

}  // namespace tintel::lexers::h
