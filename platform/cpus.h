#pragma once

namespace platform {

// The CPUs this process may run on: its affinity mask, capped by a control
// group's CPU quota where one is set. The service sizes its threads by it,
// and so must everything that reckons with those threads.
unsigned UsableCPUs();

}  // namespace platform
