#pragma once
// The core's error values and faults: those of the platform layer, and the
// fault of a tokenising call that used up its work budget.
#include "platform/err.h"

namespace tintel {

using platform::Err;
using platform::Fail;
using platform::Fault;

// A tokenising call that used up its work budget: the text, not the lexer's
// definition, is at fault, so a service answers it as an error of the request.
class BudgetExceeded : public Fault {
 public:
  using Fault::Fault;
};

}  // namespace tintel
