#pragma once
// Catalogue unit a: its exported lexers and its initialiser.
#include "lexers/internal/registry.h"

namespace tintel::lexers::a {

// Builds and registers the unit's lexers, in the order of their files.
void Init(internal::Registry& registry);

extern const Lexer* Abap;
extern const Lexer* Abnf;
extern const Lexer* Actionscript;
extern const Lexer* Actionscript3;
extern const Lexer* Ada;
extern const Lexer* Angular2;
extern const Lexer* ANTLR;
extern const Lexer* Apacheconf;
extern const Lexer* Apl;
extern const Lexer* Applescript;
extern const Lexer* Arduino;
extern const Lexer* Awk;

// One per source file, called by Init in file order.
void initAbap(internal::Registry& r);
void initAbnf(internal::Registry& r);
void initActionscript(internal::Registry& r);
void initActionscript3(internal::Registry& r);
void initAda(internal::Registry& r);
void initAngular2(internal::Registry& r);
void initAntlr(internal::Registry& r);
void initApache(internal::Registry& r);
void initApl(internal::Registry& r);
void initApplescript(internal::Registry& r);
void initArduino(internal::Registry& r);
void initAwk(internal::Registry& r);

}  // namespace tintel::lexers::a
