/*
 * Passes one registry to each lexer initialiser in turn, so a new lexer needs its call added here.
 */
#include "lexers/s/s.h"

namespace tintel::lexers::s {

void Init(internal::Registry& r) {
  initSass(r);
  initScala(r);
  initScheme(r);
  initScilab(r);
  initScss(r);
  initSmalltalk(r);
  initSmarty(r);
  initSnobol(r);
  initSolidity(r);
  initSparql(r);
  initSQL(r);
  initSquid(r);
  initSwift(r);
  initSystemd(r);
  initSystemverilog(r);
}

}  // namespace tintel::lexers::s
