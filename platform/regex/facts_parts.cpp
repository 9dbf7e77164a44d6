// A pattern that is an alternation, and one that ends with an optional
// part: each alternative, and the part, has facts of its own, learnt as a
// pattern of its own.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/regex/facts_reader.h"
#include "platform/regex/walk.h"

namespace platform::regex {

// An alternation whose alternatives may have facts of their own
// (Facts::Alternatives). Only alternatives that repeat something without
// bound can, so keyword lists are not read again.
void FactsReader::alternatives() {
  if (t_.refersBack || f_.LearnsFromFailure() || t_.alternatives.size() != 1) return;
  const Sequence* seq = &walk::Whole(t_.alternatives[0]);
  if (seq->size() != 1) return;
  const Node& group = (*seq)[0];
  if (group.kind != Node::kGroup || group.atomic || !group.once() ||
      group.alternatives.size() < 2 || group.alternatives.size() > 32)
    return;
  bool unbounded = false;
  for (const Sequence& alt : group.alternatives) {
    if (alt.empty()) return;
    for (const Node& n : alt) unbounded = unbounded || walk::UnboundedIn(n) != 0;
  }
  if (!unbounded) return;
  std::vector<Facts> parts;
  std::string rest;
  for (const Sequence& alt : group.alternatives) {
    const std::string text = walk::FlagGroup(alt.front().flags) + "(?:" +
                             std::string(pattern_.substr(
                                 alt.front().begin, alt.back().quantifiedEnd - alt.front().begin)) +
                             ")";
    Facts part = Facts::Learn(text, "");
    if (part.Remembered() && part.parts_.empty()) {
      parts.push_back(std::move(part));
    } else {
      rest += (rest.empty() ? "" : "|") + text;
    }
  }
  if (parts.empty()) return;
  f_.parts_ = std::move(parts);
  if (!rest.empty()) f_.restProbe_ = std::make_shared<const ClassProbe>("\\G(?:" + rest + ")");
}

// The optional part that ends the pattern, through the groups passed
// once that end it (Facts::HasTail). Only a part that repeats something
// without bound is worth the second form.
void FactsReader::tail() {
  if (t_.refersBack || t_.alternatives.size() != 1) return;
  const Sequence* seq = &t_.alternatives[0];
  while (!seq->empty() && seq->back().kind == Node::kGroup && !seq->back().atomic &&
         seq->back().alternatives.size() == 1) {
    const Node& last = seq->back();
    seq = &last.alternatives[0];
    if (last.once()) continue;
    if (last.min != 0 || (last.max != 1 && last.max != kMany) || seq->empty() ||
        std::none_of(seq->begin(), seq->end(),
                     [](const Node& n) { return walk::UnboundedIn(n) != 0; }))
      return;
    Facts part =
        Facts::Learn(walk::FlagGroup(seq->front().flags) + "(?:" +
                         std::string(pattern_.substr(
                             seq->front().begin, seq->back().quantifiedEnd - seq->front().begin)) +
                         ")",
                     "");
    if (!part.required_[0] && part.requiredText_.empty()) return;
    f_.tail_ = std::make_shared<const Facts>(std::move(part));
    f_.withoutTail_ = std::make_shared<const ClassProbe>(
        "\\G" + std::string(pattern_.substr(0, seq->front().begin)) + "(?!)" +
        std::string(pattern_.substr(seq->front().begin)));
    return;
  }
}

}  // namespace platform::regex
