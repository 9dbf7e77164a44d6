// Learning a rule's facts: the pattern as the engine compiles it, its tree
// handed on from the compile, and each family of facts read from the tree
// by its own file (facts_reader.h lists them).
#include <array>
#include <bitset>
#include <cassert>
#include <memory>
#include <mutex>
#include <unordered_map>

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
  if (f.hasRun_) f.runIn_ = Table(f.run_);
  if (f.wholeRun_) f.wholeIn_ = Table(f.whole_);
  return f;
}

const std::array<bool, 128>* Facts::Table(const std::bitset<128>& set) {
  // Lexers compile on the threads that first use them, each under its own
  // lock; the tables live as long as the process, a few hundred at most.
  static std::mutex mu;
  static std::unordered_map<std::bitset<128>, std::unique_ptr<std::array<bool, 128>>> tables;
  std::lock_guard lock(mu);
  auto& table = tables[set];
  if (!table) {
    table = std::make_unique<std::array<bool, 128>>();
    for (std::size_t c = 0; c < 128; ++c) (*table)[c] = set[c];
  }
  return table.get();
}

}  // namespace platform::regex
