#pragma once
// Catalogue unit g: its exported lexers and its initialiser.
#include "lexers/internal/registry.h"

namespace tintel::lexers::g {

// Builds and registers the unit's lexers, in the order of their files.
void Init(internal::Registry& registry);

extern const Lexer* Gas;
extern const Lexer* GDScript;
extern const Lexer* GenshiText;
extern const Lexer* GenshiHTMLTemplate;
extern const Lexer* Genshi;
extern const Lexer* GLSL;
extern const Lexer* Gnuplot;

// One per source file, called by Init in file order.
void initGas(internal::Registry& r);
void initGDScript(internal::Registry& r);
void initGenshi(internal::Registry& r);
void initGLSL(internal::Registry& r);
void initGnuplot(internal::Registry& r);

}  // namespace tintel::lexers::g
