/*
 * Sets up the unit by registering its one lexer, Kotlin.
 */
#include "lexers/k/k.h"

namespace tintel::lexers::k {

void Init(internal::Registry& r) { initKotlin(r); }

}  // namespace tintel::lexers::k
