#pragma once
// The states C, C++ and Arduino share. Each lexer assembles its own
// "statements" from the runs of rows below (keeping its own order) and hands
// it to CFamilyRules, which adds the seven states C defines around it; C++
// then replaces "statement" and adds "classname", Arduino adds "classname".
//
//   Rules rules = CFamilyRules(Cat({CStringLiterals(), CFloats(), ...}));
//   rules["classname"] = {...};
//
// The functions live in the tintel_lexers_c library; another unit that uses
// them links it.
#include <array>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "tintel/tintel.h"

namespace tintel::lexers::c {

// The runs joined in order.
std::vector<Rule> Cat(std::initializer_list<std::vector<Rule>> runs);

// "whitespace", "root", "statement", "function", "string", "macro" and "if0"
// as C defines them, plus the given "statements".
Rules CFamilyRules(std::vector<Rule> statements);

// Runs of "statements" rows, in the order C has them.
std::vector<Rule> CStringLiterals();  // optional "L": strings, character constants
std::vector<Rule> CFloats();          // with and without exponent
std::vector<Rule> CIntegers();        // "0x" hex, octal, decimal
std::vector<Rule> COperators();       // "*/" as Error, operators, punctuation
Rule CKeywords();                     // the 25 C keywords
// "inline" and friends, the vector types, "__" and the vendor words (C++
// leaves "wchar_t" out of those).
std::vector<Rule> CReserved(bool withWcharT = true);
std::vector<Rule> CNames();  // true/false/NULL, labels, identifiers

// C++ forms that Arduino shares: raw strings and "u8"/"u"/"U" prefixes.
std::vector<Rule> CppStringPrefixes();

// C++'s 42 keywords; Arduino uses the first 36.
extern const std::array<std::string_view, 42> CppKeywords;

}  // namespace tintel::lexers::c
