#pragma once
// Catalogue unit v: its exported lexers and its initialiser.
#include "lexers/internal/registry.h"

namespace tintel::lexers::v {

// Builds and registers the unit's lexers, in the order of their files.
void Init(internal::Registry& registry);

extern const Lexer* VBNet;
extern const Lexer* Verilog;
extern const Lexer* VHDL;
extern const Lexer* Viml;
extern const Lexer* Vue;

// One per source file, called by Init in file order.
void initVBNet(internal::Registry& r);
void initVerilog(internal::Registry& r);
void initVHDL(internal::Registry& r);
void initViml(internal::Registry& r);
void initVue(internal::Registry& r);

}  // namespace tintel::lexers::v
