#include "lexers/j/j.h"

namespace tintel::lexers::j {

void Init(internal::Registry& r) {
  initJavascript(r);
  initJSON(r);
}

}  // namespace tintel::lexers::j
