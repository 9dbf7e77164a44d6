#pragma once
// Catalogue unit g: its exported lexers and its initialiser.
#include <string_view>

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
// A delegating lexer: HTML around the template actions.
extern const Lexer* GoHTMLTemplate;
extern const Lexer* GoTextTemplate;
extern const Lexer* Go;
extern const Lexer* Graphql;
extern const Lexer* Groovy;

// The content score of Go: 0.5 for a text holding "package " and "fmt.",
// 0.1 for one holding only "package ".
float goAnalyser(std::string_view text);

// One per source file, called by Init in file order.
void initGas(internal::Registry& r);
void initGDScript(internal::Registry& r);
void initGenshi(internal::Registry& r);
void initGLSL(internal::Registry& r);
void initGnuplot(internal::Registry& r);
void initGo(internal::Registry& r);
void initGraphql(internal::Registry& r);
void initGroovy(internal::Registry& r);

}  // namespace tintel::lexers::g
