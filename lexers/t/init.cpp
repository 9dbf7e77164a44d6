#include "lexers/t/t.h"

namespace tintel::lexers::t {

void Init(internal::Registry& r) {
  initTasm(r);
  initTcl(r);
  initTcsh(r);
  initTermcap(r);
  initTerminfo(r);
  initTerraform(r);
  initTeX(r);
  initThrift(r);
  initTOML(r);
}

}  // namespace tintel::lexers::t
