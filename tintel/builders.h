#pragma once
// The rule builders that lexer definitions are written with.
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tintel/regexlexer.h"

namespace tintel {

using EmitterFunction = std::function<Iterator(const Groups& groups, const Lexer& lexer)>;
using MutatorFunction = std::function<Status(LexerState& state)>;

// Plain functions as emitters and mutators.
Emitter EmitterFunc(EmitterFunction f);
Mutator MutatorFunc(MutatorFunction f);

// Each capturing group gets an emitter of its own; a count that differs from
// the groups of the match gives one Error token of the whole match.
Emitter ByGroupsOf(std::vector<Emitter> emitters);
// The per-group emitters of a ByGroups emitter; null for any other emitter.
const std::vector<Emitter>* GroupEmitters(const Emitter& emitter);
template <typename... E>
Emitter ByGroups(E&&... emitters) {
  return ByGroupsOf({Emitter(std::forward<E>(emitters))...});
}

// Lexes the match with another lexer from "root", nested.
Emitter Using(LexerRef lexer);
// Lexes the match with the running lexer from `state`, nested.
Emitter UsingSelf(std::string state);

// Lexes group `codeGroup` with the lexer that `lookup` finds for the text of
// group `nameGroup`; other groups (and the code when none is found) go to
// their own emitters.
using LexerLookup = std::function<const Lexer*(std::string_view name)>;
Emitter UsingByGroupOf(LexerLookup lookup, std::size_t nameGroup, std::size_t codeGroup,
                       std::vector<Emitter> emitters);
template <typename... E>
Emitter UsingByGroup(LexerLookup lookup, std::size_t nameGroup, std::size_t codeGroup,
                     E&&... emitters) {
  return UsingByGroupOf(std::move(lookup), nameGroup, codeGroup,
                        {Emitter(std::forward<E>(emitters))...});
}

// Pushes the states in order ("#pop" pops one); with none, the current state again.
Mutator PushOf(std::vector<std::string> states);
template <typename... S>
Mutator Push(S&&... states) {
  return PushOf({std::string(std::forward<S>(states))...});
}
Mutator Pop(int n);

// Applies each in order; the first error stops.
Mutator MutatorsOf(std::vector<Mutator> mutators);
template <typename... M>
Mutator Mutators(M&&... mutators) {
  return MutatorsOf({Mutator(std::forward<M>(mutators))...});
}

// Pushes one state made of the named states' rules, built at compilation.
Mutator CombinedOf(std::vector<std::string> states);
template <typename... S>
Mutator Combined(S&&... states) {
  return CombinedOf({std::string(std::forward<S>(states))...});
}

// The state names a mutator pushes (through Mutators lists too), for checks
// that every pushed state exists; "#pop" is left out.
std::vector<std::string> PushedStates(const Mutator& mutator);

// A rule that matches the empty text and only applies the mutators.
template <typename... M>
Rule Default(M&&... mutators) {
  return Rule("", nullptr, MutatorsOf({Mutator(std::forward<M>(mutators))...}));
}

// A rule that stands for the rules of another state.
Rule Include(std::string state);

// prefix + "(" + escaped words joined by "|" + ")" + suffix.
std::string Words(std::string_view prefix, std::string_view suffix,
                  std::initializer_list<std::string_view> words);
std::string Words(std::string_view prefix, std::string_view suffix,
                  std::span<const std::string_view> words);
std::string Words(std::string_view prefix, std::string_view suffix,
                  const std::vector<std::string>& words);

}  // namespace tintel
