#pragma once
// Catalogue unit t: its exported lexers and its initialiser.
#include "lexers/internal/registry.h"

namespace tintel::lexers::t {

// Builds and registers the unit's lexers, in the order of their files.
void Init(internal::Registry& registry);

extern const Lexer* Tasm;
extern const Lexer* Tcl;
extern const Lexer* Tcsh;
extern const Lexer* Termcap;
extern const Lexer* Terminfo;
extern const Lexer* Terraform;
extern const Lexer* TeX;
extern const Lexer* Thrift;
extern const Lexer* TOML;
extern const Lexer* TradingView;
extern const Lexer* TransactSQL;
extern const Lexer* Turing;
extern const Lexer* Turtle;
extern const Lexer* Twig;
extern const Lexer* TypeScript;
extern const Lexer* TypoScriptCSSData;
extern const Lexer* TypoScriptHTMLData;
extern const Lexer* Typoscript;

// One per source file, called by Init in file order.
void initTasm(internal::Registry& r);
void initTcl(internal::Registry& r);
void initTcsh(internal::Registry& r);
void initTermcap(internal::Registry& r);
void initTerminfo(internal::Registry& r);
void initTerraform(internal::Registry& r);
void initTeX(internal::Registry& r);
void initThrift(internal::Registry& r);
void initTOML(internal::Registry& r);
void initTradingView(internal::Registry& r);
void initTransactSQL(internal::Registry& r);
void initTuring(internal::Registry& r);
void initTurtle(internal::Registry& r);
void initTwig(internal::Registry& r);
void initTypeScript(internal::Registry& r);
// The two TypoScript data lexers, then TypoScript.
void initTypoScript(internal::Registry& r);

}  // namespace tintel::lexers::t
