#include "lexers/s/s.h"

namespace tintel::lexers::s {

void Init(internal::Registry& r) {
  initSass(r);
  initScala(r);
  initScss(r);
}

}  // namespace tintel::lexers::s
