// Start-up registration of the application's component classes.
#pragma once

namespace vanu {

// Registers TJApplication (61), TAppState (62) and TSetAppState (63).
void InitApplication();

}  // namespace vanu
