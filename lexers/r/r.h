#pragma once
// Catalogue unit r: its exported lexers and its initialiser.
#include "lexers/internal/registry.h"

namespace tintel::lexers::r {

// Builds and registers the unit's lexers, in the order of their files.
void Init(internal::Registry& registry);

extern const Lexer* R;
extern const Lexer* Racket;
extern const Lexer* Ragel;
extern const Lexer* Reg;
extern const Lexer* Rexx;
extern const Lexer* Restructuredtext;
extern const Lexer* Ruby;
extern const Lexer* Rust;

// One per source file, called by Init in file order.
void initR(internal::Registry& r);
void initRacket(internal::Registry& r);
void initRagel(internal::Registry& r);
void initRegedit(internal::Registry& r);
void initRexx(internal::Registry& r);
void initRst(internal::Registry& r);
void initRuby(internal::Registry& r);
void initRust(internal::Registry& r);

}  // namespace tintel::lexers::r
