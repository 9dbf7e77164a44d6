/*
 * Registers the unit's lexers file by file; the order test for units k to m relies on this
 * sequence.
 */
#include "lexers/m/m.h"

namespace tintel::lexers::m {

void Init(internal::Registry& r) {
  initMake(r);
  initMako(r);
  initMarkdown(r);
  initMason(r);
  initMathematica(r);
  initMatlab(r);
  initMinizinc(r);
  initModula2(r);
  initMonkeyc(r);
  initMwscript(r);
  initMyghty(r);
  initMysql(r);
}

}  // namespace tintel::lexers::m
