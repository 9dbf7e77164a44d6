#pragma once
// Catalogue unit l: its exported lexers and its initialiser.
#include "lexers/internal/registry.h"

namespace tintel::lexers::l {

// Builds and registers the unit's lexers, in the order of their files.
void Init(internal::Registry& registry);

extern const Lexer* Lighttpd;
extern const Lexer* Llvm;
extern const Lexer* Lua;

// One per source file, called by Init in file order.
void initLighttpd(internal::Registry& r);
void initLlvm(internal::Registry& r);
void initLua(internal::Registry& r);

}  // namespace tintel::lexers::l
