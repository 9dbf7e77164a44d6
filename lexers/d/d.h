#pragma once
// Catalogue unit d: its exported lexers and its initialiser.
#include "lexers/internal/registry.h"

namespace tintel::lexers::d {

// Builds and registers the unit's lexers, in the order of their files.
void Init(internal::Registry& registry);

extern const Lexer* D;
extern const Lexer* Dart;
extern const Lexer* Diff;
extern const Lexer* DjangoJinja;
extern const Lexer* Docker;
extern const Lexer* Dtd;

// One per source file, called by Init in file order.
void initD(internal::Registry& r);
void initDart(internal::Registry& r);
void initDiff(internal::Registry& r);
void initDjango(internal::Registry& r);
void initDocker(internal::Registry& r);
void initDtd(internal::Registry& r);

}  // namespace tintel::lexers::d
