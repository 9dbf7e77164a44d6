/*
 * Registers unit y, whose single lexer is built by initYAML.
 */
#include "lexers/y/y.h"

namespace tintel::lexers::y {

void Init(internal::Registry& r) {
  initYAML(r);
}

}  // namespace tintel::lexers::y
