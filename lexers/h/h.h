#pragma once
// Catalogue unit h: its exported lexers and its initialiser.
#include "lexers/internal/registry.h"

namespace tintel::lexers::h {

// Builds and registers the unit's lexers, in the order of their files.
void Init(internal::Registry& registry);

extern const Lexer* Handlebars;
extern const Lexer* Haskell;
extern const Lexer* Haxe;
extern const Lexer* HCL;
extern const Lexer* Hexdump;
extern const Lexer* HTML;
extern const Lexer* HTTP;
extern const Lexer* Hy;

// One per source file, called by Init in file order.
void initHandlebars(internal::Registry& r);
void initHaskell(internal::Registry& r);
void initHaxe(internal::Registry& r);
void initHCL(internal::Registry& r);
void initHexdump(internal::Registry& r);
void initHTML(internal::Registry& r);
void initHTTP(internal::Registry& r);
void initHy(internal::Registry& r);

}  // namespace tintel::lexers::h
