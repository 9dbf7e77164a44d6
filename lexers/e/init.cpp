/*
 * Runs five initialisers against one registry, from Ebnf to Erlang.
 */
#include "lexers/e/e.h"

namespace tintel::lexers::e {

void Init(internal::Registry& r) {
  initEbnf(r);
  initElixir(r);
  initElm(r);
  initEmacsLisp(r);
  initErlang(r);
}

}  // namespace tintel::lexers::e
