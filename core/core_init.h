// Start-up registration of the core's component classes.
#pragma once

namespace vanu {

// Registers TLogicalGroup (class id 0).
void InitCore();

}  // namespace vanu
