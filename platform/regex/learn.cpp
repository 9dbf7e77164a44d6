// Learning a rule's facts: the pattern as the engine compiles it, its tree
// handed on from the compile, and each family of facts read from the tree
// by its own file (facts_reader.h lists them).
#include <cassert>

#include "platform/regex/facts.h"
#include "platform/regex/facts_reader.h"
#include "platform/regex/pattern.h"
#include "platform/regex/rewrite.h"
#include "platform/regex/tree.h"

namespace platform::regex {

Facts Facts::Learn(std::string_view pattern, std::string_view flags) {
  std::string unanchored;
  if (!flags.empty()) unanchored = "(?" + std::string(flags) + ")";
  unanchored += "(?:";
  unanchored += pattern;
  unanchored += ")";
  return Learn(Rewritten(unanchored, EngineProbe()));  // as Adapt compiles it
}

Facts Facts::Learn(const ParsedPattern& rewritten) {
  Facts f;
  const Tree* tree = rewritten.tree();
  // The adapter refuses a pattern the tree does not read, so no compiled
  // rule is such; a part or probe that were would keep no facts.
  if (!tree) return f;
  assert(!tree->textWords && "facts read a tree read for writing");
  FactsReader read(f, *tree, rewritten.Text());
  read.firstChars();
  read.requiredChar();
  read.lineStart();
  read.wholeRun();
  read.leadingRun();
  read.lazyBody();
  read.keyedBody();
  read.escapeString();
  read.classBody();
  read.prefixable();
  read.alternatives();
  read.tail();
  read.seconds();
  read.requiredText();
  read.requiredClass();
  read.firstOutsideAscii();
  for (std::size_t c = 0; f.hasRun_ && c < 128; ++c) f.runIn_[c] = f.run_[c];
  for (std::size_t c = 0; f.wholeRun_ && c < 128; ++c) f.wholeIn_[c] = f.whole_[c];
  return f;
}

}  // namespace platform::regex
