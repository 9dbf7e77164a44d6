#pragma once
// The reader of a rule's facts (facts.h): one family of facts per
// file, each a walk over the parsed pattern (walk.h) that fills in
// its part of Facts. Facts::Learn (learn.cpp) calls them in order;
// some read what an earlier one found (a string of escapes defers to a
// lazy body, a class body to every fact that learns from failures).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/regex/facts.h"
#include "platform/regex/tree.h"

namespace platform::regex {

class FactsReader {
 public:
  FactsReader(Facts& f, const Tree& t, std::string_view pattern)
      : f_(f), t_(t), pattern_(pattern) {}

  // facts_start.cpp: where a match can begin.
  void firstChars();
  void lineStart();
  void firstOutsideAscii();

  // facts_run.cpp: runs of one class.
  void wholeRun();
  void leadingRun();
  void prefixable();

  // facts_bodies.cpp: bodies after an opener, and what ends them.
  void lazyBody();
  void keyedBody();
  void escapeString();
  void classBody();

  // facts_parts.cpp: alternatives and an optional end, with facts of
  // their own.
  void alternatives();
  void tail();

  // facts_seconds.cpp: second characters by the first.
  void seconds();

  // facts_required.cpp: what every match holds.
  void requiredChar();
  void requiredText();
  void requiredClass();

 private:
  // The class of a character node as a pattern of its own.
  static std::shared_ptr<const ClassProbe> probe(const Node& n);

  // facts_run.cpp
  void runBeforeBackReference();

  // facts_bodies.cpp
  enum Found { kNone, kFound, kRefused };
  Found stringIn(const Alternatives& alts, bool& hasOthers, int depth);
  bool stringForm(const Sequence& seq);
  bool linesBody(const Sequence& seq, std::size_t j) const;
  bool sameNode(const Node& a, const Node& b) const;
  bool refersOnlyTo(const Node& n, uint32_t groups) const;

  Facts& f_;
  const Tree& t_;
  std::string_view pattern_;
  bool unrolled_ = false;  // the string of escapes found is an unrolled loop
};

}  // namespace platform::regex
