/*
 * Hands one registry to this directory's init functions in turn; pointers such as CSharp and
 * Cython stay null until it has run.
 */
#include "lexers/c/c.h"

namespace tintel::lexers::c {

void Init(internal::Registry& r) {
  initC(r);
  initCapNProto(r);
  initCeylon(r);
  initCfengine3(r);
  initChaiscript(r);
  initCheetah(r);
  initCommonLisp(r);
  initClojure(r);
  initCmake(r);
  initCobol(r);
  initCoffeescript(r);
  initCfstatement(r);
  initCoq(r);
  initCPP(r);
  initCassandraCQL(r);
  initCrystal(r);
  initCSharp(r);
  initCSS(r);
  initCython(r);
}

}  // namespace tintel::lexers::c
