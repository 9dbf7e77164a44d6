#pragma once
// Catalogue unit s: its exported lexers and its initialiser.
#include "lexers/internal/registry.h"

namespace tintel::lexers::s {

// Builds and registers the unit's lexers, in the order of their files.
void Init(internal::Registry& registry);

extern const Lexer* Sass;
extern const Lexer* Scala;
extern const Lexer* SchemeLang;
extern const Lexer* Scilab;
extern const Lexer* Scss;
extern const Lexer* Smalltalk;
extern const Lexer* Smarty;
extern const Lexer* Snobol;
extern const Lexer* Solidity;
extern const Lexer* Sparql;
extern const Lexer* SQL;
extern const Lexer* Squidconf;
extern const Lexer* Swift;
extern const Lexer* SYSTEMD;
extern const Lexer* Systemverilog;

// One per source file, called by Init in file order.
void initSass(internal::Registry& r);
void initScala(internal::Registry& r);
void initScheme(internal::Registry& r);
void initScilab(internal::Registry& r);
void initScss(internal::Registry& r);
void initSmalltalk(internal::Registry& r);
void initSmarty(internal::Registry& r);
void initSnobol(internal::Registry& r);
void initSolidity(internal::Registry& r);
void initSparql(internal::Registry& r);
void initSQL(internal::Registry& r);
void initSquid(internal::Registry& r);
void initSwift(internal::Registry& r);
void initSystemd(internal::Registry& r);
void initSystemverilog(internal::Registry& r);

}  // namespace tintel::lexers::s
