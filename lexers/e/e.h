#pragma once
// Catalogue unit e: its exported lexers and its initialiser.
#include "lexers/internal/registry.h"

namespace tintel::lexers::e {

// Builds and registers the unit's lexers, in the order of their files.
void Init(internal::Registry& registry);

extern const Lexer* Ebnf;
extern const Lexer* Elixir;
extern const Lexer* Elm;
extern const Lexer* EmacsLisp;
extern const Lexer* Erlang;

// One per source file, called by Init in file order.
void initEbnf(internal::Registry& r);
void initElixir(internal::Registry& r);
void initElm(internal::Registry& r);
void initEmacsLisp(internal::Registry& r);
void initErlang(internal::Registry& r);

}  // namespace tintel::lexers::e
