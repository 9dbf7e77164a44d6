#pragma once
// Catalogue unit j: its exported lexers and its initialiser.
#include <string>

#include "lexers/internal/registry.h"

namespace tintel::lexers::j {

// Builds and registers the unit's lexers, in the order of their files.
void Init(internal::Registry& registry);

extern const Lexer* J;
extern const Lexer* Java;
extern tintel::Rules JavascriptRules;
extern const Lexer* Javascript;
extern const Lexer* JSON;
extern const Lexer* JSX;
extern const Lexer* Julia;
extern const Lexer* Jungle;

// An ECMAScript identifier: a start item and any number of part items, each
// a code point of the class (Unicode 11.0 letters and letter numbers, "$" and
// "_"; part items add marks, digits, connectors, ZWNJ and ZWJ) or a "\uXXXX"
// escape. No capture group. Fixed data, whatever Unicode the engine knows;
// shared by the JavaScript-family lexers.
const std::string& JavascriptIdentifier();

// The six states of the JavaScript lexer, as a fresh map (react adds its
// markup states to its own copy).
tintel::Rules javascriptStates();

// One per source file, called by Init in file order.
void initJ(internal::Registry& r);
void initJava(internal::Registry& r);
void initJavascript(internal::Registry& r);
void initJSON(internal::Registry& r);
void initJSX(internal::Registry& r);
void initJulia(internal::Registry& r);
void initJungle(internal::Registry& r);

}  // namespace tintel::lexers::j
