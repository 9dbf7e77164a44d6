#pragma once
// Catalogue unit n: its exported lexers and its initialiser.
#include "lexers/internal/registry.h"

namespace tintel::lexers::n {

// Builds and registers the unit's lexers, in the order of their files.
void Init(internal::Registry& registry);

extern const Lexer* Nasm;
extern const Lexer* Newspeak;
extern const Lexer* Nginx;
extern const Lexer* Nim;
extern const Lexer* Nix;

// One per source file, called by Init in file order.
void initNasm(internal::Registry& r);
void initNewspeak(internal::Registry& r);
void initNginx(internal::Registry& r);
void initNim(internal::Registry& r);
void initNix(internal::Registry& r);

}  // namespace tintel::lexers::n
