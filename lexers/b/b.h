#pragma once
// Catalogue unit b: its exported lexers and its initialiser.
#include "lexers/internal/registry.h"

namespace tintel::lexers::b {

// Builds and registers the unit's lexers, in the order of their files.
void Init(internal::Registry& registry);

extern const Lexer* Ballerina;
extern const Lexer* Bash;
extern const Lexer* Batchfile;
extern const Lexer* Bibtex;
extern const Lexer* Blitzbasic;
extern const Lexer* Bnf;
extern const Lexer* Brainfuck;

// One per source file, called by Init in file order.
void initBallerina(internal::Registry& r);
void initBash(internal::Registry& r);
void initBatch(internal::Registry& r);
void initBibtex(internal::Registry& r);
void initBlitz(internal::Registry& r);
void initBnf(internal::Registry& r);
void initBrainfuck(internal::Registry& r);

}  // namespace tintel::lexers::b
