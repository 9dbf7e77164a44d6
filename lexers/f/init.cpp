/*
 * Runs unit f's initialisers; Forth must precede F# for ".fs" files.
 */
#include "lexers/f/f.h"

namespace tintel::lexers::f {

void Init(internal::Registry& r) {
  initFactor(r);
  initFish(r);
  initForth(r);
  initFortran(r);
  initFsharp(r);
}

}  // namespace tintel::lexers::f
