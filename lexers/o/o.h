#pragma once
// Catalogue unit o: its exported lexers and its initialiser.
#include "lexers/internal/registry.h"

namespace tintel::lexers::o {

// Builds and registers the unit's lexers, in the order of their files.
void Init(internal::Registry& registry);

extern const Lexer* ObjectiveC;
extern const Lexer* Ocaml;
extern const Lexer* Octave;
extern const Lexer* OpenSCAD;
extern const Lexer* Org;

// One per source file, called by Init in file order.
void initObjectivec(internal::Registry& r);
void initOcaml(internal::Registry& r);
void initOctave(internal::Registry& r);
void initOpenscad(internal::Registry& r);
void initOrg(internal::Registry& r);

}  // namespace tintel::lexers::o
