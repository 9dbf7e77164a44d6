// The parts of a rule's facts that are compiled on their first need.
#include "platform/regex/facts.h"

#include "platform/regex/pattern.h"

namespace platform::regex {

const Pattern* Facts::WithoutTail() const {
  return withoutTail_ ? withoutTail_->compiled() : nullptr;
}

ClassProbe::ClassProbe(std::string pattern) : pattern_(std::move(pattern)) {}
ClassProbe::~ClassProbe() = default;

const Pattern* ClassProbe::compiled() const {
  std::call_once(once_, [this] {
    if (auto p = Pattern::Compile(pattern_)) compiled_ = std::move(*p);
  });
  return compiled_.get();
}

}  // namespace platform::regex
