/*
 * Runs the unit's initialisers on one registry, in file order, which fixes the order in which the
 * lexers are registered.
 */
#include "lexers/p/p.h"

namespace tintel::lexers::p {

void Init(internal::Registry& r) {
  initPacman(r);
  initPerl(r);
  initPig(r);
  initPkgconfig(r);
  initPlaintext(r);
  initPlsql(r);
  initPostgres(r);
  initPostscript(r);
  initPovray(r);
  initPowershell(r);
  initProlog(r);
  initProtobuf(r);
  initPuppet(r);
  initPython(r);
  initPython3(r);
}

}  // namespace tintel::lexers::p
