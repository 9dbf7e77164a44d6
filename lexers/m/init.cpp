#include "lexers/m/m.h"

namespace tintel::lexers::m {

void Init(internal::Registry& r) {
  initMake(r);
  initMako(r);
  initMarkdown(r);
  initMason(r);
}

}  // namespace tintel::lexers::m
