// Start-up registration of the core's component classes.
#pragma once

namespace vanu {

// Registers TLogicalGroup (class id 0) and makes a failed allocation end
// the process with "out of memory" (OutOfMemory).
void InitCore();

}  // namespace vanu
