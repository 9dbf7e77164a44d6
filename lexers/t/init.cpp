/*
 * Passes one registry through sixteen initialisers in turn; the last of them covers three lexers,
 * the TypoScript family.
 */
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
  initTradingView(r);
  initTransactSQL(r);
  initTuring(r);
  initTurtle(r);
  initTwig(r);
  initTypeScript(r);
  initTypoScript(r);
}

}  // namespace tintel::lexers::t
