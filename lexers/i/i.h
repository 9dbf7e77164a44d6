#pragma once
// Catalogue unit i: its exported lexers and its initialiser.
#include "lexers/internal/registry.h"

namespace tintel::lexers::i {

// Builds and registers the unit's lexers, in the order of their files.
void Init(internal::Registry& registry);

extern const Lexer* Idris;
extern const Lexer* Igor;
extern const Lexer* Ini;
extern const Lexer* Io;

// One per source file, called by Init in file order.
void initIdris(internal::Registry& r);
void initIgor(internal::Registry& r);
void initIni(internal::Registry& r);
void initIo(internal::Registry& r);

}  // namespace tintel::lexers::i
