#pragma once
// Catalogue unit c: its exported lexers and its initialiser.
#include "lexers/internal/registry.h"

namespace tintel::lexers::c {

// Builds and registers the unit's lexers, in the order of their files.
void Init(internal::Registry& registry);

extern const Lexer* C;
extern const Lexer* CapNProto;
extern const Lexer* Ceylon;
extern const Lexer* Cfengine3;
extern const Lexer* Chaiscript;
extern const Lexer* Cheetah;
extern const Lexer* CommonLisp;
extern const Lexer* Clojure;
extern const Lexer* Cmake;
extern const Lexer* Cobol;
extern const Lexer* Coffeescript;
extern const Lexer* Cfstatement;
extern const Lexer* Coq;
extern const Lexer* CPP;
extern const Lexer* CassandraCQL;
extern const Lexer* Crystal;
extern const Lexer* CSharp;
extern const Lexer* CSS;
extern const Lexer* Cython;

// One per source file, called by Init in file order.
void initC(internal::Registry& r);
void initCapNProto(internal::Registry& r);
void initCeylon(internal::Registry& r);
void initCfengine3(internal::Registry& r);
void initChaiscript(internal::Registry& r);
void initCheetah(internal::Registry& r);
void initCommonLisp(internal::Registry& r);
void initClojure(internal::Registry& r);
void initCmake(internal::Registry& r);
void initCobol(internal::Registry& r);
void initCoffeescript(internal::Registry& r);
void initCfstatement(internal::Registry& r);
void initCoq(internal::Registry& r);
void initCPP(internal::Registry& r);
void initCassandraCQL(internal::Registry& r);
void initCrystal(internal::Registry& r);
void initCSharp(internal::Registry& r);
void initCSS(internal::Registry& r);
void initCython(internal::Registry& r);

}  // namespace tintel::lexers::c
